#!/usr/bin/env bash
# Builds the library against outside components installed apart from it, as
# a user with the real framework, ATL and bridge does: our stand-ins are
# built and installed into a prefix of their own (a project of their own,
# external/), then the library is built with VDI_USE_STANDINS=OFF against
# that prefix and its tests run there. Natively, and for 32-bit Windows
# under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

# install_standins <folder> [cmake arguments]: build and install into <folder>/prefix.
install_standins() {
    local folder=$1
    shift
    cmake -S external -B "${folder}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVDI_STANDINS_WERROR=ON "$@"
    cmake --build "${folder}" -j 8
    cmake --install "${folder}" --prefix "${folder}/prefix"
}

install_standins build/seam-standins
cmake --preset seam
cmake --build --preset seam
ctest --preset seam
scripts/show-skipped.sh build/seam

source scripts/windows-tools.sh
install_standins build/seam-standins-mingw -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-i686.cmake"
cmake --preset mingw-seam
cmake --build --preset mingw-seam
start_wine
ctest --preset mingw-seam
