# The components outside the library: the agent framework (TQX::TQXCore,
# TQX::TQXFunctionalityCore), ATL's string class (ATL::ATL) and the bridge's
# records (IWcfBridge::IWcfBridge). With VDI_USE_STANDINS they are our
# stand-ins in external/, built here; without, the user's installations,
# found from TQX_ROOT, ATL_ROOT and IWCFBRIDGE_ROOT.
#
# Sets VDI_HAVE_MEMORY_MESSAGE: whether the framework has the stand-ins'
# in-memory message, which some tests and the example use.
include(VdiRoots)
include(VdiComponentHints)
vdi_absolute_roots()
if(CMAKE_CROSSCOMPILING)
  foreach(root TQX_ROOT ATL_ROOT IWCFBRIDGE_ROOT)
    if(${root})
      list(APPEND CMAKE_FIND_ROOT_PATH "${${root}}")
    endif()
  endforeach()
endif()

if(VDI_USE_STANDINS)
  if(TARGET TQX::TQXCore AND TARGET TQX::TQXFunctionalityCore AND TARGET ATL::ATL
     AND TARGET IWcfBridge::IWcfBridge)
    message(STATUS "Outside components: the enclosing project's")
  else()
    set(VDI_STANDINS_WERROR ${VDI_INTEROP_WERROR})
    add_subdirectory(external)
    vdi_tidy(vdi_standin_TQXCore vdi_standin_TQXFunctionalityCore)
    message(STATUS "Outside components: our stand-ins in external/")
  endif()
  set(VDI_HAVE_MEMORY_MESSAGE TRUE)
  return()
endif()

# Quiet: what is missing is said once, below, with what was looked for.
find_package(TQX QUIET)
find_package(ATL QUIET)
find_package(IWcfBridge QUIET)
vdi_missing_components(missing)
if(missing)
  list(JOIN missing "\n  " missing_text)
  message(FATAL_ERROR "VDI_USE_STANDINS is OFF and these outside components were not found:\n"
    "  ${missing_text}\n"
    "Or configure with -DVDI_USE_STANDINS=ON to build against our stand-ins.")
endif()
set(VDI_HAVE_MEMORY_MESSAGE ${TQX_MEMORY_MESSAGE_FOUND})
message(STATUS "Outside components: TQX in ${TQX_INCLUDE_DIR}, ATL in ${ATL_INCLUDE_DIR}, "
  "the bridge in ${IWCFBRIDGE_INCLUDE_DIR}")
if(WIN32 AND TQX_RUNTIME_DLLS)
  # Programs here find the framework's DLLs beside them, as they do in use.
  file(COPY ${TQX_RUNTIME_DLLS} DESTINATION "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
endif()
