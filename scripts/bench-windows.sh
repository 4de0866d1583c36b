#!/usr/bin/env bash
# Builds the 32-bit Windows DLL twice, optimised (the platform's converter,
# and our own), and runs the DLL benchmark under Wine on both in one
# process; bench/report.py then reads the JSON as it reads the Linux run's.
#   scripts/bench-windows.sh <Google Benchmark source checkout> [benchmark flags]
# The corpora are read from VDI_BENCH_CORPUS, or ../shared/bench/corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/windows-tools.sh
gbench=${1:?"usage: $0 <Google Benchmark source checkout> [benchmark flags]"}
shift
cmake --preset mingw-bench >/dev/null
cmake --build --preset mingw-bench --target vdiinterop
cmake --preset mingw-own-bench -DVDI_BENCH_GBENCH_DIR="$(realpath "${gbench}")" >/dev/null
cmake --build --preset mingw-own-bench --target vdiinterop dll_benchmark
start_wine
wine build/mingw-own-bench/bin/dll_benchmark.exe \
    --dll-platform="$(winepath -w build/mingw-bench/bin/vdiinterop.dll)" \
    --dll-own="$(winepath -w build/mingw-own-bench/bin/vdiinterop.dll)" "$@"
