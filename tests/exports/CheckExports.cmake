# Compares every symbol a shared library exports with the documented family.
#   cmake -DLIBRARY=<file> -DEXPECTED=<family.txt> -DLISTER=<nm or objdump> -DDEMANGLER=<c++filt>
#         [-DFORMAT=elf|pe] -P CheckExports.cmake
# Every defined dynamic symbol counts, of any kind: functions, data, weak
# symbols and template instantiations alike. Each one must be in the family,
# and each of the family must be there.
foreach(var LIBRARY EXPECTED LISTER)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckExports: ${var} is not set")
  endif()
endforeach()
if(NOT DEFINED FORMAT)
  set(FORMAT elf)
endif()

if(FORMAT STREQUAL "pe")
  execute_process(COMMAND ${LISTER} -p ${LIBRARY} OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
  # Names in the export table: lines "[ordinal] name" after "[Ordinal/Name Pointer] Table".
  string(FIND "${listing}" "[Ordinal/Name Pointer] Table" names_at)
  if(names_at LESS 0)
    message(FATAL_ERROR "CheckExports: ${LIBRARY} has no export name table")
  endif()
  string(SUBSTRING "${listing}" ${names_at} -1 listing)
  string(FIND "${listing}" "\n\n" table_end)
  string(SUBSTRING "${listing}" 0 ${table_end} listing)
  set(entry_pattern "\\[ *[0-9]+\\] [^\n]+")   # "[ordinal] name"
  set(not_the_name "^\\[ *[0-9]+\\] ")
else()
  execute_process(COMMAND ${LISTER} -D --defined-only --format=posix ${LIBRARY}
    OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
  set(entry_pattern "[^\n]+ [A-Za-z] [^\n]*")   # "name type address size": any kind
  set(not_the_name " .*")
endif()
if(failed)
  message(FATAL_ERROR "CheckExports: ${LISTER} failed on ${LIBRARY}")
endif()

string(REGEX MATCHALL "${entry_pattern}" entries "${listing}")
set(mangled "")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "${not_the_name}" "" name "${entry}")
  list(APPEND mangled "${name}")
endforeach()

string(JOIN "\n" mangled_text ${mangled})
get_filename_component(library_name "${LIBRARY}" NAME)
set(mangled_file "${CMAKE_CURRENT_BINARY_DIR}/${library_name}.exports")
file(WRITE "${mangled_file}" "${mangled_text}\n")
execute_process(COMMAND ${DEMANGLER} INPUT_FILE "${mangled_file}"
  OUTPUT_VARIABLE demangled RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "CheckExports: ${DEMANGLER} failed")
endif()

set(exported "")
string(REPLACE "\n" ";" lines "${demangled}")
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  string(REPLACE "[abi:cxx11]" "" line "${line}")
  string(REGEX REPLACE "ATL::CStringT<[a-z0-9_]+, ATL::StrTraitATL<[a-z0-9_]+, ATL::ChTraitsCRT<[a-z0-9_]+> > >"
    "WideString" line "${line}")
  string(REGEX REPLACE "std::(__cxx11::)?basic_string<char, std::char_traits<char>, std::allocator<char> >"
    "std::string" line "${line}")
  list(APPEND exported "${line}")
endforeach()
list(SORT exported)
list(REMOVE_DUPLICATES exported)

file(STRINGS ${EXPECTED} family REGEX "^[^#]")
list(SORT family)

set(missing ${family})
list(REMOVE_ITEM missing ${exported})
set(extra ${exported})
list(REMOVE_ITEM extra ${family})
list(LENGTH exported count)
if(missing OR extra)
  list(JOIN missing "\n  " missing_text)
  list(JOIN extra "\n  " extra_text)
  message(FATAL_ERROR "Exported symbols differ from the family.\n"
    "Missing:\n  ${missing_text}\nNot in the family:\n  ${extra_text}")
endif()
message(STATUS "All ${count} exported symbols are the documented family")
