# Configures the library with settings a user gets wrong, and checks that
# each stops with a message that says what is wrong, what was looked for and
# what to set.
#   cmake -DPROJECT_DIR=<checkout> -DWORK_DIR=<scratch> -DCC=<C compiler>
#         -DCXX=<C++ compiler> -P CheckConfigureErrors.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/empty")

# configure_fails(<name> <pattern the message must match> <cmake arguments>...)
function(configure_fails name pattern)
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${PROJECT_DIR}" -B "${WORK_DIR}/${name}"
    "-DCMAKE_C_COMPILER=${CC}" "-DCMAKE_CXX_COMPILER=${CXX}" -DVDI_INTEROP_BUILD_TESTS=OFF
    -DVDI_INTEROP_BUILD_EXAMPLES=OFF ${ARGN}
    RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX REPLACE "\n +" " " flat "${out}")
  if(NOT failed OR NOT flat MATCHES "${pattern}")
    message(FATAL_ERROR "${name}: configuring with ${ARGN} did not stop with a message "
      "matching '${pattern}':\n${out}")
  endif()
  if(flat MATCHES "set TQX_ROOT to its" AND flat MATCHES "TQX_ROOT is")
    message(FATAL_ERROR "${name}: a root that was set is told to be set:\n${out}")
  endif()
endfunction()

configure_fails(not-a-truth-value "VDI_USE_STANDINS is 'maybe': it takes ON or OFF"
  -DVDI_USE_STANDINS=maybe)
configure_fails(not-a-converter "VDI_CONVERTER is 'mine': it takes platform or own"
  -DVDI_CONVERTER=mine)
configure_fails(root-without-framework
  "TQX_ROOT is [^ ]*empty, which holds no tqx/TQXGUID.h \\(in include/\\), [^ ]*TQXCore"
  -DVDI_USE_STANDINS=OFF "-DTQX_ROOT=${WORK_DIR}/empty" "-DATL_ROOT=${WORK_DIR}/empty"
  "-DIWCFBRIDGE_ROOT=${WORK_DIR}/empty")
configure_fails(no-roots "the agent framework: tqx/TQXGUID.h [^\n]*: set TQX_ROOT to its"
  -DVDI_USE_STANDINS=OFF)
