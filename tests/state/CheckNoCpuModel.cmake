# Fails when a library holds the compiler runtime's CPU-model data or its
# constructor: state of its own, and code that runs when it is loaded.
#   cmake -DLIBRARY=<file> -DLISTER=<nm> -P CheckNoCpuModel.cmake
execute_process(COMMAND ${LISTER} ${LIBRARY} OUTPUT_VARIABLE listing RESULT_VARIABLE failed
  ERROR_VARIABLE errors)
if(failed)
  message(FATAL_ERROR "CheckNoCpuModel: ${LISTER} failed on ${LIBRARY}: ${errors}")
endif()
string(REGEX MATCHALL "__cpu_(model|features2?|indicator_init)" found "${listing}")
if(found)
  list(REMOVE_DUPLICATES found)
  message(FATAL_ERROR "${LIBRARY} holds ${found}")
endif()
string(REGEX MATCHALL "\n" lines "${listing}")
list(LENGTH lines count)
if(count EQUAL 0)
  message(FATAL_ERROR "CheckNoCpuModel: ${LIBRARY} has no symbol table to check")
endif()
message(STATUS "None of ${count} symbols of ${LIBRARY} is the compiler runtime's CPU model")
