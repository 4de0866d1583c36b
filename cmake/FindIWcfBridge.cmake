# FindIWcfBridge
# --------------
# Finds the bridge interface's declarations of its records (IWcfBridge.h),
# which use ATL's string class.
#
# Hints:
#   IWCFBRIDGE_ROOT   a folder that holds IWcfBridge.h, or its include/ (also
#                     read from the environment)
#
# Imported target:
#   IWcfBridge::IWcfBridge   the headers, with ATL::ATL
#
# Result variables:
#   IWcfBridge_FOUND, IWCFBRIDGE_INCLUDE_DIR
include(FindPackageHandleStandardArgs)

find_path(IWCFBRIDGE_INCLUDE_DIR NAMES IWcfBridge.h HINTS ${IWCFBRIDGE_ROOT}
  $ENV{IWCFBRIDGE_ROOT} PATH_SUFFIXES include)
find_package_handle_standard_args(IWcfBridge REQUIRED_VARS IWCFBRIDGE_INCLUDE_DIR
  REASON_FAILURE_MESSAGE "set IWCFBRIDGE_ROOT to the folder of the bridge's headers")

if(IWcfBridge_FOUND AND NOT TARGET IWcfBridge::IWcfBridge)
  add_library(IWcfBridge::IWcfBridge INTERFACE IMPORTED)
  set_target_properties(IWcfBridge::IWcfBridge PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${IWCFBRIDGE_INCLUDE_DIR}")
  if(TARGET ATL::ATL)
    set_property(TARGET IWcfBridge::IWcfBridge APPEND PROPERTY INTERFACE_LINK_LIBRARIES ATL::ATL)
  endif()
endif()
mark_as_advanced(IWCFBRIDGE_INCLUDE_DIR)
