# Installs the built library into a fresh prefix, then configures, builds and
# runs the consumer project against it with find_package(VdiInterop), as a
# user would. The outside components come from the roots given, or else our
# stand-ins are built and installed into a prefix of their own, as a third
# party's installation would be.
#   cmake -DBUILD_DIR=<build tree> -DWORK_DIR=<scratch> -DSOURCE_DIR=<consumer>
#         -DSTANDINS_DIR=<external/> -DCXX=<compiler> [-DCXX_FLAGS=...]
#         [-DEXE_LINKER_FLAGS=...] [-DCONFIG=<config>] [-DTOOLCHAIN=<file>]
#         [-DEMULATOR=<program>] [-DEXE_SUFFIX=.exe] [-DTQX_ROOT=... -DATL_ROOT=... -DIWCFBRIDGE_ROOT=...]
#         [-DREADME=<the README, whose complete program is built and run too>]
#         [-DOBJDUMP=<objdump, to see that an installed DLL has no debug sections>]
#         -P RunConsumer.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed)
  if(failed)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed: ${command}")
  endif()
endfunction()

set(tools "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
  "-DCMAKE_EXE_LINKER_FLAGS=${EXE_LINKER_FLAGS}" "-DCMAKE_SHARED_LINKER_FLAGS=${EXE_LINKER_FLAGS}")
if(TOOLCHAIN)
  list(APPEND tools "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}")
endif()
if(CONFIG)
  set(config_args --config ${CONFIG})
  list(APPEND tools "-DCMAKE_BUILD_TYPE=${CONFIG}")
endif()

if(NOT TQX_ROOT)
  set(components "${WORK_DIR}/components")
  run(${CMAKE_COMMAND} -S "${STANDINS_DIR}" -B "${WORK_DIR}/standins" ${tools})
  run(${CMAKE_COMMAND} --build "${WORK_DIR}/standins" ${config_args})
  run(${CMAKE_COMMAND} --install "${WORK_DIR}/standins" --prefix "${components}" ${config_args})
  # Found through CMAKE_PREFIX_PATH alone, as installed packages are.
  set(search "${prefix};${components}")
  set(roots "")
else()
  set(search "${prefix}")
  set(roots "-DTQX_ROOT=${TQX_ROOT}" "-DATL_ROOT=${ATL_ROOT}" "-DIWCFBRIDGE_ROOT=${IWCFBRIDGE_ROOT}")
  set(components "${TQX_ROOT}")
endif()

run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}" ${config_args})
foreach(file IN ITEMS include/vdi/Version.h lib/pkgconfig/vdiinterop.pc share/doc/VdiInterop/LICENSE)
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "the installed package lacks ${file}")
  endif()
endforeach()
# Every installed DLL, ours and the C++ runtime's, carries no debug
# sections but in a debug build.
if(OBJDUMP AND NOT CONFIG STREQUAL "Debug")
  file(GLOB dlls "${prefix}/bin/*.dll")
  list(FIND dlls "${prefix}/bin/vdiinterop.dll" ours)
  if(ours EQUAL -1)
    message(FATAL_ERROR "the package installs no vdiinterop.dll in bin/: ${dlls}")
  endif()
  foreach(dll IN LISTS dlls)
    execute_process(COMMAND "${OBJDUMP}" -h ${dll} OUTPUT_VARIABLE sections RESULT_VARIABLE failed)
    if(failed OR sections MATCHES "\\.debug_")
      message(FATAL_ERROR "the installed ${dll} carries debug sections:\n${sections}")
    endif()
  endforeach()
endif()
# Only the library installs: none of the outside components.
file(GLOB_RECURSE strays RELATIVE "${prefix}" "${prefix}/*TQXCore*" "${prefix}/*TQXFunctionalityCore*"
  "${prefix}/*atlstr.h" "${prefix}/*IWcfBridge.h" "${prefix}/include/tqx/*")
if(strays)
  message(FATAL_ERROR "the installed package holds outside components: ${strays}")
endif()
find_program(PKG_CONFIG NAMES pkg-config pkgconf)
if(PKG_CONFIG AND NOT TOOLCHAIN)
  # Our stand-ins' own pkg-config files, which the library's requires
  # where it was built against them.
  file(GLOB_RECURSE component_pcs "${components}/*/tqx.pc")
  set(pc_path "${prefix}/lib/pkgconfig")
  foreach(pc IN LISTS component_pcs)
    get_filename_component(pc_dir "${pc}" DIRECTORY)
    string(APPEND pc_path ":${pc_dir}")
  endforeach()
  set(ENV{PKG_CONFIG_PATH} "${pc_path}")
  execute_process(COMMAND ${PKG_CONFIG} --cflags --libs vdiinterop OUTPUT_VARIABLE flags
    RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed OR NOT flags MATCHES "-lvdiinterop")
    message(FATAL_ERROR "pkg-config does not give the library: ${flags}")
  endif()
  message(STATUS "pkg-config: ${flags}")
endif()
# A list does not survive the command line here: an initial cache carries it.
file(WRITE "${WORK_DIR}/search.cmake" "set(CMAKE_PREFIX_PATH \"${search}\" CACHE PATH \"\")\n")
run(${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}/build" ${tools}
  -C "${WORK_DIR}/search.cmake" ${roots} "-DVDI_README=${README}")
run(${CMAKE_COMMAND} --build "${WORK_DIR}/build" ${config_args})

# On Windows a program finds its DLLs beside it: the library's (with the C++
# runtime it installs) and the framework's.
file(GLOB dlls "${prefix}/bin/*.dll" "${components}/bin/*.dll")
if(dlls)
  file(COPY ${dlls} DESTINATION "${WORK_DIR}/build")
endif()
# Elsewhere a library built against installed components finds them on its
# own run path, and the loader is told nothing. One built against our
# stand-ins in its tree links components installed nowhere: the loader is
# told where this test put them, as the README says a user must.
unset(ENV{LD_LIBRARY_PATH})
if(NOT roots)
  set(ENV{LD_LIBRARY_PATH} "${components}/lib")
endif()
run(${EMULATOR} "${WORK_DIR}/build/consumer${EXE_SUFFIX}")
if(README)
  run(${EMULATOR} "${WORK_DIR}/build/first_program${EXE_SUFFIX}")
endif()

# Every root relative, from the folder cmake is started in, which is not
# the build folder, as the README says; a consumer with an old
# cmake_minimum_required takes them without a policy warning; a root that
# names no folder, or a folder without the component, is said so.
if(NOT roots)
  file(WRITE "${WORK_DIR}/library.cmake" "set(CMAKE_PREFIX_PATH \"${prefix}\" CACHE PATH \"\")\n")
  file(MAKE_DIRECTORY "${WORK_DIR}/started-here")
  file(RELATIVE_PATH relative "${WORK_DIR}/started-here" "${components}")
  foreach(consumer IN ITEMS "${SOURCE_DIR}" "${SOURCE_DIR}/old-minimum")
    get_filename_component(name "${consumer}" NAME)
    execute_process(COMMAND ${CMAKE_COMMAND} -S "${consumer}" -B "${WORK_DIR}/relative-${name}"
      ${tools} -C "${WORK_DIR}/library.cmake" "-DTQX_ROOT=${relative}" "-DATL_ROOT=${relative}"
      "-DIWCFBRIDGE_ROOT=${relative}"
      WORKING_DIRECTORY "${WORK_DIR}/started-here" RESULT_VARIABLE failed OUTPUT_VARIABLE out
      ERROR_VARIABLE out)
    if(failed)
      message(FATAL_ERROR "relative roots (${relative}) from the folder cmake started in are "
        "not found by ${consumer}:\n${out}")
    endif()
    if(out MATCHES "CMP0074|Warning[^\n]*VdiInterop")
      message(FATAL_ERROR "${consumer} warns where it finds the package:\n${out}")
    endif()
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}/empty" ${tools}
    -C "${WORK_DIR}/library.cmake" "-DTQX_ROOT=${WORK_DIR}/started-here"
    RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT failed OR NOT out MATCHES "TQX_ROOT is [^\n]*started-here, which holds no tqx/TQXGUID.h")
    message(FATAL_ERROR "a root that holds no framework is not said to, with what was looked "
      "for:\n${out}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}/absent" ${tools}
    -C "${WORK_DIR}/library.cmake" "-DTQX_ROOT=${WORK_DIR}/nowhere"
    RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT failed OR NOT out MATCHES "TQX_ROOT is [^\n]*nowhere, which is not a folder")
    message(FATAL_ERROR "a root that names no folder is not said to:\n${out}")
  endif()
endif()
