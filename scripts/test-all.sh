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
# The steps marked (workflow) in the README are CMake workflow presets too:
# cmake --workflow --preset <name>.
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

# A pass without a feature changes nothing on a CPU that lacks it: said in
# a line, and skipped. The skipped tests of each pass that runs are
# counted; the list of the release build's was printed above.
narrower_cpus() {
    local feature skipped
    for feature in $(wide_kernel_features); do
        if ! grep -q -w -i "${feature}" /proc/cpuinfo; then
            echo "--> without ${feature}: skipped, this CPU has no ${feature} to mask"
            continue
        fi
        echo "--> without ${feature}: the kernels that need it drop out, the next narrower carries the text"
        GLIBC_TUNABLES="glibc.cpu.hwcaps=-${feature}" \
            ctest --preset release -R 'EveryKernel|ToVector|ToString|HugeInput'
        skipped=$(scripts/show-skipped.sh build/release | grep -c -v '^skipped: none$' || true)
        echo "--> without ${feature}: ${skipped} tests skipped (the kernels it masks among them)"
    done
}

step "release build and tests: every unit test, the exports, the consumers and the README's steps" \
    workflow test build/release
step "the converter on CPUs with fewer features: each narrower kernel carrying the text" narrower_cpus
step "AddressSanitizer + UndefinedBehaviorSanitizer: every test for memory errors and undefined behaviour" \
    workflow asan build/asan
step "ThreadSanitizer: the concurrency tests for data races" workflow tsan build/tsan
step "clang-tidy: the library's own code, warnings as errors" cmake --workflow --preset tidy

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
step "fuzz targets, ${fuzz_seconds} s each: every entry point and the kernels against each other" fuzz

step "32-bit Windows DLL, tests under Wine: with the platform's converter and with ours" \
    scripts/test-windows.sh
step "against outside components installed apart, natively and for Windows" scripts/test-seam.sh

echo "==> every step passed in $((SECONDS - started)) s"
