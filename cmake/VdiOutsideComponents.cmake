# The components outside the library: the agent framework (TQX::TQXCore,
# TQX::TQXFunctionalityCore), ATL's string class (ATL::ATL) and the bridge's
# records (IWcfBridge::IWcfBridge). With VDI_USE_STANDINS they are our
# stand-ins in external/, built here; without, the user's installations,
# found from TQX_ROOT, ATL_ROOT and IWCFBRIDGE_ROOT.
#
# Sets VDI_HAVE_MEMORY_MESSAGE: whether the framework has the stand-ins'
# in-memory message, which some tests and the example use.
# The roots as paths, once, where they enter: a relative one given on the
# command line is taken from the folder cmake was started in and made
# absolute, so that it means the same in the consumer projects that the
# tests configure in other folders.
set(TQX_ROOT "" CACHE PATH "The agent framework's installation prefix")
set(ATL_ROOT "" CACHE PATH "The folder of ATL's headers (atlstr.h), or its prefix")
set(IWCFBRIDGE_ROOT "" CACHE PATH "The folder of the bridge's headers (IWcfBridge.h), or its prefix")
foreach(root TQX_ROOT ATL_ROOT IWCFBRIDGE_ROOT)
  if(${root} AND NOT IS_ABSOLUTE "${${root}}")
    # Given as a plain variable or with another type: from the build folder.
    get_filename_component(absolute "${${root}}" ABSOLUTE BASE_DIR "${CMAKE_BINARY_DIR}")
    get_property(doc CACHE ${root} PROPERTY HELPSTRING)
    set(${root} "${absolute}" CACHE PATH "${doc}" FORCE)
  endif()
  if(${root} AND CMAKE_CROSSCOMPILING)
    list(APPEND CMAKE_FIND_ROOT_PATH "${${root}}")
  endif()
endforeach()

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

find_package(TQX)
find_package(ATL)
find_package(IWcfBridge)
# What to tell the user of a component that was not found: that its root
# names no folder, where it names one that is not there.
function(vdi_root_hint out root advice)
  if(${root} AND NOT IS_DIRECTORY "${${root}}")
    set(${out} "${root} is ${${root}}, which is not a folder" PARENT_SCOPE)
  else()
    set(${out} "${advice}" PARENT_SCOPE)
  endif()
endfunction()

set(missing "")
if(NOT TQX_FOUND)
  vdi_root_hint(why TQX_ROOT "set TQX_ROOT to its prefix")
  list(APPEND missing "the agent framework (TQXCore, TQXFunctionalityCore): ${why}")
endif()
if(NOT ATL_FOUND)
  vdi_root_hint(why ATL_ROOT "set ATL_ROOT to the folder of its headers")
  list(APPEND missing "ATL's string class (atlstr.h): ${why}")
endif()
if(NOT IWcfBridge_FOUND)
  vdi_root_hint(why IWCFBRIDGE_ROOT "set IWCFBRIDGE_ROOT to the folder of its headers")
  list(APPEND missing "the bridge's records (IWcfBridge.h): ${why}")
endif()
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
