# vdi_warnings(<target>): the project's warning flags, private to the target.
function(vdi_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${VDI_INTEROP_WERROR}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion
                                             -Wshadow $<$<BOOL:${VDI_INTEROP_WERROR}>:-Werror>)
  endif()
endfunction()
