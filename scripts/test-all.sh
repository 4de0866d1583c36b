#!/usr/bin/env bash
# Builds and runs every test, exactly as CI does: the release build with
# warnings as errors (unit tests, exported-surface check, installed-package
# consumer), every test again under AddressSanitizer and UBSan, the
# concurrency tests under ThreadSanitizer, clang-tidy, and each fuzz target
# for VDI_FUZZ_SECONDS (default 60) from its seed corpus; then the 32-bit
# Windows DLL with mingw-w64 and the test suite on it under Wine
# (scripts/test-windows.sh, which installs what it needs when run as root).
# Each step is also a CMake workflow preset: cmake --workflow --preset <name>.
set -euo pipefail
cd "$(dirname "$0")/.."

fuzz_seconds=${VDI_FUZZ_SECONDS:-60}
started=$SECONDS

step() {
    local name=$1
    shift
    local begin=$SECONDS
    echo "==> ${name}"
    "$@"
    echo "==> ${name}: done in $((SECONDS - begin)) s"
}

step "release build and tests" cmake --workflow --preset test
step "AddressSanitizer + UndefinedBehaviorSanitizer" cmake --workflow --preset asan
step "ThreadSanitizer" cmake --workflow --preset tsan
step "clang-tidy" cmake --workflow --preset tidy

fuzz() {
    cmake --preset fuzz -DVDI_FUZZ_SECONDS="${fuzz_seconds}" >/dev/null
    cmake --build --preset fuzz
    local status=0
    ctest --preset fuzz || status=$?
    # What each target ran: executions in all, and per second.
    grep -E '^[0-9]+/[0-9]+ Test: |stat::number_of_executed_units|stat::average_exec_per_sec' \
        build/fuzz/Testing/Temporary/LastTest.log || true
    return "${status}"
}
step "fuzz targets, ${fuzz_seconds} s each" fuzz

step "32-bit Windows DLL, tests under Wine" scripts/test-windows.sh

echo "==> every step passed in $((SECONDS - started)) s"
