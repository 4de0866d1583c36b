#!/usr/bin/env bash
# Builds the 32-bit Windows DLL with mingw-w64 and runs the test suite on it
# under Wine. Installs the cross compiler and Wine from Debian's packages
# when they are missing and this runs as root.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/windows-tools.sh

cmake --preset mingw
cmake --build --preset mingw
start_wine
ctest --preset mingw
