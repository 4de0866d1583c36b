# FindATL
# -------
# Finds the headers of ATL's string class (atlstr.h).
#
# Hints:
#   ATL_ROOT          a folder that holds atlstr.h, or its include/ or
#                     atlmfc/include/ (also read from the environment)
#
# Imported target:
#   ATL::ATL          the headers
#
# Result variables:
#   ATL_FOUND, ATL_INCLUDE_DIR
include(FindPackageHandleStandardArgs)

find_path(ATL_INCLUDE_DIR NAMES atlstr.h HINTS ${ATL_ROOT} $ENV{ATL_ROOT}
  PATH_SUFFIXES include atlmfc/include)
find_package_handle_standard_args(ATL REQUIRED_VARS ATL_INCLUDE_DIR
  REASON_FAILURE_MESSAGE "set ATL_ROOT to the folder of ATL's headers")

if(ATL_FOUND AND NOT TARGET ATL::ATL)
  add_library(ATL::ATL INTERFACE IMPORTED)
  set_target_properties(ATL::ATL PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ATL_INCLUDE_DIR}")
endif()
mark_as_advanced(ATL_INCLUDE_DIR)
