# FindTQX
# -------
# Finds the agent framework: its headers (tqx/TQXGUID.h) and its libraries
# TQXCore and TQXFunctionalityCore.
#
# Hints:
#   TQX_ROOT             the framework's installation prefix (also read from
#                        the environment)
#
# Imported targets:
#   TQX::TQXCore, TQX::TQXFunctionalityCore
#
# Result variables:
#   TQX_FOUND            whether the headers and both libraries were found
#   TQX_INCLUDE_DIR      the folder that holds tqx/
#   TQX_<name>_LIBRARY   the library (on Windows, its import library)
#   TQX_<name>_DLL       on Windows, the DLL the program loads
#   TQX_RUNTIME_DLLS     on Windows, both DLLs
#   TQX_MEMORY_MESSAGE_FOUND  whether the installation has the in-memory
#                        message of our stand-ins (tqx/TQXMemoryMessage.h),
#                        which the real framework lacks
include(FindPackageHandleStandardArgs)

set(_tqx_hints ${TQX_ROOT} $ENV{TQX_ROOT})
find_path(TQX_INCLUDE_DIR NAMES tqx/TQXGUID.h HINTS ${_tqx_hints} PATH_SUFFIXES include)

set(_tqx_names TQXCore TQXFunctionalityCore)
set(TQX_RUNTIME_DLLS "")
foreach(_tqx_name IN LISTS _tqx_names)
  find_library(TQX_${_tqx_name}_LIBRARY NAMES ${_tqx_name} HINTS ${_tqx_hints}
    PATH_SUFFIXES lib lib32)
  if(WIN32)
    find_file(TQX_${_tqx_name}_DLL NAMES ${_tqx_name}.dll lib${_tqx_name}.dll
      HINTS ${_tqx_hints} PATH_SUFFIXES bin)
    if(TQX_${_tqx_name}_DLL)
      list(APPEND TQX_RUNTIME_DLLS "${TQX_${_tqx_name}_DLL}")
    endif()
  endif()
endforeach()

if(TQX_INCLUDE_DIR AND EXISTS "${TQX_INCLUDE_DIR}/tqx/TQXMemoryMessage.h")
  set(TQX_MEMORY_MESSAGE_FOUND TRUE)
else()
  set(TQX_MEMORY_MESSAGE_FOUND FALSE)
endif()

find_package_handle_standard_args(TQX
  REQUIRED_VARS TQX_INCLUDE_DIR TQX_TQXCore_LIBRARY TQX_TQXFunctionalityCore_LIBRARY
  REASON_FAILURE_MESSAGE "set TQX_ROOT to the agent framework's installation prefix")

if(TQX_FOUND)
  foreach(_tqx_name IN LISTS _tqx_names)
    if(TARGET TQX::${_tqx_name})
      continue()
    endif()
    if(WIN32 AND TQX_${_tqx_name}_DLL)
      add_library(TQX::${_tqx_name} SHARED IMPORTED)
      set_target_properties(TQX::${_tqx_name} PROPERTIES
        IMPORTED_IMPLIB "${TQX_${_tqx_name}_LIBRARY}"
        IMPORTED_LOCATION "${TQX_${_tqx_name}_DLL}")
    elseif(TQX_${_tqx_name}_LIBRARY MATCHES "\\.so(\\.|$)|\\.dylib$")
      # Shared: programs linked with it get its folder on their run path.
      add_library(TQX::${_tqx_name} SHARED IMPORTED)
      set_target_properties(TQX::${_tqx_name} PROPERTIES
        IMPORTED_LOCATION "${TQX_${_tqx_name}_LIBRARY}")
    else()
      add_library(TQX::${_tqx_name} UNKNOWN IMPORTED)
      set_target_properties(TQX::${_tqx_name} PROPERTIES
        IMPORTED_LOCATION "${TQX_${_tqx_name}_LIBRARY}")
    endif()
    set_target_properties(TQX::${_tqx_name} PROPERTIES
      INTERFACE_INCLUDE_DIRECTORIES "${TQX_INCLUDE_DIR}")
  endforeach()
  set_property(TARGET TQX::TQXFunctionalityCore APPEND PROPERTY
    INTERFACE_LINK_LIBRARIES TQX::TQXCore)
endif()

mark_as_advanced(TQX_INCLUDE_DIR TQX_TQXCore_LIBRARY TQX_TQXFunctionalityCore_LIBRARY
  TQX_TQXCore_DLL TQX_TQXFunctionalityCore_DLL)
unset(_tqx_hints)
unset(_tqx_names)
