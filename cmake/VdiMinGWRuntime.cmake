# Programs built with MinGW load its C++ runtime DLLs. Copies them beside our
# programs so that those run, under Wine too, with no further set-up; the
# library and its callers then share one C++ runtime, as they must.
# VDI_MINGW_RUNTIME_DLLS lists them, for the install rules.
set(VDI_MINGW_RUNTIME_DLLS "")
if(MINGW)
  foreach(dll libstdc++-6.dll libgcc_s_dw2-1.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
      OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(EXISTS "${path}")
      file(COPY "${path}" DESTINATION "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
      list(APPEND VDI_MINGW_RUNTIME_DLLS "${path}")
    endif()
  endforeach()
endif()
