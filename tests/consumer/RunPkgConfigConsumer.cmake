# Installs the library under a DESTDIR with the prefix /usr, in two layouts
# (the build tree's own libdir, and a fresh configuration for /usr, which on
# Debian puts the library in lib/<multiarch>/), beside our stand-ins of the
# outside components, then compiles and runs the consumer program with what
# `pkg-config --cflags --libs vdiinterop` says and nothing more, told the
# sysroot, as a distribution's build would.
#   cmake -DBUILD_DIR=<build tree> -DPROJECT_DIR=<this project> -DWORK_DIR=<scratch>
#         -DCONSUMER=<main.cpp> -DSTANDINS_DIR=<external/> -DCC=<compiler> -DCXX=<compiler>
#         -DPKG_CONFIG=<pkg-config> [-DC_FLAGS=...] [-DCXX_FLAGS=...] [-DEXE_LINKER_FLAGS=...]
#         [-DCOMPONENTS=<the outside components' prefix, where the library was built against them>]
#         -P RunPkgConfigConsumer.cmake
file(REMOVE_RECURSE "${WORK_DIR}")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(failed)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed: ${command}\n${out}")
  endif()
endfunction()

# The build's own compiler and flags (a sanitizer's among them) for every
# part, the consumer too.
set(tools "-DCMAKE_C_COMPILER=${CC}" "-DCMAKE_C_FLAGS=${C_FLAGS}"
  "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
  "-DCMAKE_EXE_LINKER_FLAGS=${EXE_LINKER_FLAGS}" "-DCMAKE_SHARED_LINKER_FLAGS=${EXE_LINKER_FLAGS}")
separate_arguments(compile_flags UNIX_COMMAND "${CXX_FLAGS} ${EXE_LINKER_FLAGS}")

run(${CMAKE_COMMAND} -S "${STANDINS_DIR}" -B "${WORK_DIR}/standins" ${tools}
  -DCMAKE_INSTALL_PREFIX=/usr)
run(${CMAKE_COMMAND} --build "${WORK_DIR}/standins" -j 4)

set(multiarch "${WORK_DIR}/usr-build")
run(${CMAKE_COMMAND} -S "${PROJECT_DIR}" -B "${multiarch}" ${tools}
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DVDI_INTEROP_BUILD_TESTS=OFF
  -DVDI_INTEROP_BUILD_EXAMPLES=OFF)
run(${CMAKE_COMMAND} --build "${multiarch}" --target vdiinterop -j 4)

foreach(layout IN ITEMS build usr)
  if(layout STREQUAL "build")
    set(tree "${BUILD_DIR}")
  else()
    set(tree "${multiarch}")
  endif()
  set(root "${WORK_DIR}/root-${layout}")
  run(${CMAKE_COMMAND} -E env "DESTDIR=${root}" ${CMAKE_COMMAND} --install "${tree}" --prefix /usr)
  run(${CMAKE_COMMAND} -E env "DESTDIR=${root}" ${CMAKE_COMMAND} --install "${WORK_DIR}/standins"
    --prefix /usr)
  # Outside components the library was built against, at their own prefix
  # in the sysroot too, as a distribution's sysroot holds them.
  set(components_libdir "")
  if(COMPONENTS)
    file(COPY "${COMPONENTS}/" DESTINATION "${root}${COMPONENTS}")
    set(components_libdir "${root}${COMPONENTS}/lib:")
  endif()
  file(GLOB_RECURSE pc "${root}/*/vdiinterop.pc")
  file(GLOB_RECURSE standins_pc "${root}/usr/*/tqx.pc")
  if(NOT pc OR NOT standins_pc)
    message(FATAL_ERROR "${layout}: no vdiinterop.pc or tqx.pc installed under ${root}")
  endif()
  get_filename_component(pc_dir "${pc}" DIRECTORY)
  get_filename_component(standins_pc_dir "${standins_pc}" DIRECTORY)
  file(RELATIVE_PATH libdir "${root}/usr" "${pc_dir}/..")
  file(RELATIVE_PATH standins_libdir "${root}/usr" "${standins_pc_dir}/..")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "PKG_CONFIG_PATH=${pc_dir}:${standins_pc_dir}"
      "PKG_CONFIG_SYSROOT_DIR=${root}" ${PKG_CONFIG} --cflags --libs vdiinterop
    OUTPUT_VARIABLE flags RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed)
    message(FATAL_ERROR "${layout}: pkg-config failed on ${pc}")
  endif()
  message(STATUS "${layout} layout (libdir ${libdir}): pkg-config --cflags --libs: ${flags}")
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(program "${WORK_DIR}/consumer-${layout}")
  run(${CXX} -std=c++17 ${compile_flags} "${CONSUMER}" ${flags} -o "${program}")
  run(${CMAKE_COMMAND} -E env
    "LD_LIBRARY_PATH=${root}/usr/${libdir}:${root}/usr/${standins_libdir}:${components_libdir}$ENV{LD_LIBRARY_PATH}"
    "${program}")
endforeach()
