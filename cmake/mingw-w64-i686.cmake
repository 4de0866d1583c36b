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
# The outside components' roots are searched as roots of their own; a
# relative one is taken from the build folder, as the package takes it.
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32 ${CMAKE_PREFIX_PATH})
foreach(_vdi_root IN LISTS TQX_ROOT ATL_ROOT IWCFBRIDGE_ROOT)
  get_filename_component(_vdi_root "${_vdi_root}" ABSOLUTE BASE_DIR "${CMAKE_BINARY_DIR}")
  list(APPEND CMAKE_FIND_ROOT_PATH "${_vdi_root}")
endforeach()
unset(_vdi_root)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(VDI_WINE NAMES wine)
if(VDI_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VDI_WINE})
endif()
