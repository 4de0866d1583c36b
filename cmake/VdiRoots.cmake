# The roots of the outside components (TQX_ROOT, ATL_ROOT, IWCFBRIDGE_ROOT)
# made absolute once, where they enter, the same way in the library's own
# build and in its installed package: a relative root given on the command
# line (-DTQX_ROOT=...) is taken from the folder cmake was started in, as
# CMake takes every path given there; one set otherwise (a variable of the
# project's, say) from the build folder.
function(vdi_absolute_roots)
  set(docs_TQX_ROOT "The agent framework's installation prefix")
  set(docs_ATL_ROOT "The folder of ATL's headers (atlstr.h), or its prefix")
  set(docs_IWCFBRIDGE_ROOT "The folder of the bridge's headers (IWcfBridge.h), or its prefix")
  foreach(root TQX_ROOT ATL_ROOT IWCFBRIDGE_ROOT)
    # The caller's variable where it has one, else the cache's.
    set(value "${${root}}")
    get_property(type CACHE ${root} PROPERTY TYPE)
    if(type STREQUAL "UNINITIALIZED" OR NOT DEFINED CACHE{${root}})
      # Given the type PATH, an entry from the command line is made absolute
      # from the folder cmake was started in.
      set(cached "$CACHE{${root}}")
      set(${root} "" CACHE PATH "${docs_${root}}")
      if(value STREQUAL cached)
        set(value "$CACHE{${root}}")
      endif()
    endif()
    if(value AND NOT IS_ABSOLUTE "${value}")
      get_filename_component(value "${value}" ABSOLUTE BASE_DIR "${CMAKE_BINARY_DIR}")
    endif()
    set(${root} "${value}" PARENT_SCOPE)
  endforeach()
endfunction()
