# Cross build for 32-bit Windows with Debian's mingw-w64 toolchain (posix
# threads: GoogleTest needs them). Programs run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

# Search the cross toolchain's root and the prefixes the user names, which
# hold Windows builds (CMAKE_PREFIX_PATH, and the outside components' roots),
# never the host's own libraries and packages.
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32 ${CMAKE_PREFIX_PATH} ${TQX_ROOT} ${ATL_ROOT}
    ${IWCFBRIDGE_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(VDI_WINE NAMES wine)
if(VDI_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VDI_WINE})
endif()
