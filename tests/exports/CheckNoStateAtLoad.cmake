# The library runs no code of its own when it is loaded and holds no
# writable state of its own:
# - no dynamic initializer: GCC and Clang name each one _GLOBAL__sub_I_<file>,
#   which the loader runs at load (from .init_array on ELF, from the CRT's
#   constructor list on a DLL);
# - no object of ours in a writable section (.data, .bss): ours by their
#   mangled names (our namespaces, the anonymous one, internal linkage,
#   function-local statics and their guards). Data that is read-only once
#   relocated (.data.rel.ro, a DLL's .rdata) is not state.
#   cmake -DLIBRARY=<file> -DLISTER=<objdump (ELF) or nm (PE)> -DFORMAT=elf|pe
#         -P CheckNoStateAtLoad.cmake
foreach(var LIBRARY LISTER FORMAT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckNoStateAtLoad: ${var} is not set")
  endif()
endforeach()
if(FORMAT STREQUAL "pe")
  execute_process(COMMAND ${LISTER} --defined-only ${LIBRARY} OUTPUT_VARIABLE listing
    RESULT_VARIABLE failed)
  # "address type name": b, d for .bss and .data.
  set(entry "^[0-9a-fA-F]+ ([A-Za-z]) (.+)$")
  set(writable "^[bBdD]$")
else()
  execute_process(COMMAND ${LISTER} -t ${LIBRARY} OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
  # "address flags section<tab>size name".
  set(entry "^[0-9a-fA-F]+ .......  *([^ \t]+)\t[0-9a-fA-F]+ +(.+)$")
  set(writable "^\\.(data|bss|tbss|tdata)(\\..*)?$")
  set(read_only "^\\.data\\.rel\\.ro")
endif()
if(failed)
  message(FATAL_ERROR "CheckNoStateAtLoad: ${LISTER} failed on ${LIBRARY}")
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

# Mangled names of our code, with the leading underscore a 32-bit DLL adds.
set(ours "^_?_Z(Z|L|GV|N3vdi|N3VDI|N7Convert|N12_GLOBAL__N_1)")
set(initializers "")
set(state "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "${entry}")
    continue()
  endif()
  set(where "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" name)
  if(name MATCHES "^_+GLOBAL__(sub_)?I_")
    list(APPEND initializers "${name}")
  endif()
  if(where MATCHES "${writable}" AND NOT (read_only AND where MATCHES "${read_only}")
     AND name MATCHES "${ours}")
    list(APPEND state "${name} (${where})")
  endif()
endforeach()

if(initializers)
  list(JOIN initializers "\n  " text)
  message(FATAL_ERROR "${LIBRARY} runs code of its own at load:\n  ${text}")
endif()
if(state)
  list(JOIN state "\n  " text)
  message(FATAL_ERROR "${LIBRARY} holds writable state of its own:\n  ${text}")
endif()
message(STATUS "${LIBRARY}: no initializer of its own, no writable state of its own")
