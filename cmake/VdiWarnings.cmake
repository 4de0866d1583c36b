# vdi_warnings(<target>): the project's warning flags, private to the target.
function(vdi_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${VDI_INTEROP_WERROR}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion
                                             -Wshadow $<$<BOOL:${VDI_INTEROP_WERROR}>:-Werror>)
  endif()
endfunction()

# vdi_tidy(<target>...): clang-tidy on the target's sources when VDI_INTEROP_CLANG_TIDY is on.
function(vdi_tidy)
  if(NOT VDI_INTEROP_CLANG_TIDY)
    return()
  endif()
  find_program(VDI_CLANG_TIDY NAMES clang-tidy clang-tidy-14 REQUIRED)
  set_target_properties(${ARGN} PROPERTIES CXX_CLANG_TIDY "${VDI_CLANG_TIDY};--warnings-as-errors=*")
endfunction()
