#!/usr/bin/env bash
# Builds and runs every test, exactly as CI does: the release build with
# warnings as errors (unit tests, exported-surface check, installed-package
# consumer), every test again under AddressSanitizer and UBSan, the
# concurrency tests under ThreadSanitizer, clang-tidy, and each fuzz target
# for VDI_FUZZ_SECONDS (default 60) from its seed corpus; then the 32-bit
# Windows DLL with mingw-w64 and the test suite on it under Wine
# (scripts/test-windows.sh, which installs what it needs when run as root);
# last, both builds against the stand-ins installed apart from the library,
# as real outside components are (scripts/test-seam.sh).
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

# A workflow, then what its tests (in the given build folder) skipped and why.
workflow() {
    cmake --workflow --preset "$1"
    scripts/show-skipped.sh "$2"
}

# The converter's suites once more on CPUs with fewer features, as glibc's
# loader can be told to present them: each vector kernel in turn, widest
# first, loses the first feature of its target attribute, so that the next
# narrower kernel carries the text. The kernels and their targets are read
# from the converter's list and their headers.
wide_kernel_features() {
    local list name target
    list=$(sed -n 's/^#define VDI_UTF_KERNELS(X) //p' src/convert/utf/KernelList.h | grep -o 'X([a-z0-9]*)' |
        sed 's/X(\(.*\))/\1/' | tac)
    for name in ${list}; do
        target=$(sed -n 's/^#define VDI_[A-Z0-9]*_TARGET "\([^",]*\).*/\1/p' \
            "src/convert/utf/${name}/"*.h 2>/dev/null || true)
        [[ -n ${target} ]] && echo "${target^^}"
    done
}

narrower_cpus() {
    local feature
    for feature in $(wide_kernel_features); do
        echo "--> without ${feature}"
        GLIBC_TUNABLES="glibc.cpu.hwcaps=-${feature}" \
            ctest --preset release -R 'EveryKernel|ToVector|ToString|HugeInput'
        scripts/show-skipped.sh build/release
    done
}

step "release build and tests" workflow test build/release
step "the converter on CPUs with fewer features" narrower_cpus
step "AddressSanitizer + UndefinedBehaviorSanitizer" workflow asan build/asan
step "ThreadSanitizer" workflow tsan build/tsan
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
step "against outside components installed apart, natively and for Windows" scripts/test-seam.sh

echo "==> every step passed in $((SECONDS - started)) s"
