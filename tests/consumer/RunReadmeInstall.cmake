# Runs the README's "Installing" steps as they stand, in a copy of the
# checkout: the stand-ins installed into one prefix, the library built
# against them and installed into another, both reached by relative roots,
# then the README's program built with find_package and with pkg-config,
# and run with no loader variable set.
#   cmake -DPROJECT_DIR=<checkout> -DWORK_DIR=<scratch> -P RunReadmeInstall.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
set(checkout "${WORK_DIR}/checkout")

file(READ "${PROJECT_DIR}/README.md" readme)
if(NOT readme MATCHES "<!-- install-steps -->\n```sh\n([^`]*)```\n<!-- end install-steps -->")
  message(FATAL_ERROR "the README holds no install steps between its markers")
endif()
set(steps "${CMAKE_MATCH_1}")
if(NOT readme MATCHES "<!-- first-program -->\n```cpp\n(.*)\n```\n<!-- end first-program -->")
  message(FATAL_ERROR "the README holds no complete program between its markers")
endif()
set(program "${CMAKE_MATCH_1}")

# The checkout without its build folders, and the program saved as the
# README says.
file(MAKE_DIRECTORY "${checkout}")
file(GLOB entries RELATIVE "${PROJECT_DIR}" "${PROJECT_DIR}/*" "${PROJECT_DIR}/.clang-*")
list(REMOVE_ITEM entries build .git)
foreach(entry IN LISTS entries)
  file(COPY "${PROJECT_DIR}/${entry}" DESTINATION "${checkout}")
endforeach()
file(WRITE "${checkout}/main.cpp" "${program}\n")

# The steps in one shell, which stops at the first that fails; the
# loader is told nothing.
unset(ENV{LD_LIBRARY_PATH})
unset(ENV{PKG_CONFIG_PATH})
execute_process(COMMAND sh -e -x -c "${steps}" WORKING_DIRECTORY "${checkout}"
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the README's install steps failed (in ${checkout})")
endif()
