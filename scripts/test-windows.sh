#!/usr/bin/env bash
# Builds the 32-bit Windows DLL with mingw-w64, once with the platform's
# converter and once with our own, and runs the test suite on each under
# Wine. Installs the cross compiler and Wine from Debian's packages when they
# are missing and this runs as root.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/windows-tools.sh

for preset in mingw mingw-own; do
    cmake --preset "${preset}"
    cmake --build --preset "${preset}"
done
start_wine
for preset in mingw mingw-own; do
    echo "--> the DLL with VDI_CONVERTER=$(sed -n 's/^VDI_CONVERTER:STRING=//p' "build/${preset}/CMakeCache.txt")"
    ctest --preset "${preset}"
    scripts/show-skipped.sh "build/${preset}"
done
