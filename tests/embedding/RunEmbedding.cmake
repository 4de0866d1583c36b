# Configures, builds and runs the embedding project.
#   cmake -DSOURCE_DIR=<embedding> -DWORK_DIR=<scratch> -DVDI_SOURCE_DIR=<this project>
#         -DTAKE_IN=<subdirectory or fetch> -DCC=<C compiler> -DCXX=<C++ compiler>
#         -P RunEmbedding.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
foreach(step IN ITEMS configure build run)
  if(step STREQUAL "configure")
    set(command ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}" "-DCMAKE_C_COMPILER=${CC}" "-DCMAKE_CXX_COMPILER=${CXX}"
      "-DVDI_SOURCE_DIR=${VDI_SOURCE_DIR}" "-DVDI_TAKE_IN=${TAKE_IN}")
  elseif(step STREQUAL "build")
    set(command ${CMAKE_COMMAND} --build "${WORK_DIR}" --target embedding -j 4)
  else()
    set(command "${WORK_DIR}/embedding")
  endif()
  execute_process(COMMAND ${command} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "embedding: the ${step} step failed")
  endif()
endforeach()
