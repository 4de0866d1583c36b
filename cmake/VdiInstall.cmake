# Install rules: the library, its headers, its CMake package
# (find_package(VdiInterop) gives vdi::interop), a pkg-config file and the
# licence. The outside components are not installed: the package finds them
# again where the user has them (TQX_ROOT, ATL_ROOT, IWCFBRIDGE_ROOT).
include(CMakePackageConfigHelpers)

set(vdi_config_dir "${CMAKE_INSTALL_LIBDIR}/cmake/VdiInterop")

install(TARGETS vdiinterop EXPORT VdiInteropTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES "${PROJECT_BINARY_DIR}/generated/vdi/export.h"
  "${PROJECT_BINARY_DIR}/generated/vdi/Version.h" DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vdi)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The C++ runtime the DLL was built with, beside it, as Windows loads it.
if(MINGW)
  install(FILES ${VDI_MINGW_RUNTIME_DLLS} DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The installed DLLs, ours and the runtime's, without their debug
  # sections, which more than double ours and make libstdc++'s 21 MB,
  # unless the build is a debug one; the build tree's copies keep them for
  # a debugger.
  if(CMAKE_STRIP)
    set(vdi_installed_dlls "$<TARGET_FILE_NAME:vdiinterop>")
    foreach(dll IN LISTS VDI_MINGW_RUNTIME_DLLS)
      get_filename_component(name "${dll}" NAME)
      list(APPEND vdi_installed_dlls "${name}")
    endforeach()
    install(CODE "
      if(NOT \"\${CMAKE_INSTALL_CONFIG_NAME}\" STREQUAL \"Debug\")
        foreach(dll ${vdi_installed_dlls})
          execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${dll}\"
            RESULT_VARIABLE failed)
          if(failed)
            message(FATAL_ERROR \"could not strip the debug sections of the installed \${dll}\")
          endif()
        endforeach()
      endif()")
  endif()
endif()

install(EXPORT VdiInteropTargets NAMESPACE vdi:: DESTINATION ${vdi_config_dir})
configure_package_config_file(cmake/VdiInteropConfig.cmake.in
  "${PROJECT_BINARY_DIR}/VdiInteropConfig.cmake" INSTALL_DESTINATION ${vdi_config_dir})
write_basic_package_version_file("${PROJECT_BINARY_DIR}/VdiInteropConfigVersion.cmake"
  COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/VdiInteropConfig.cmake"
  "${PROJECT_BINARY_DIR}/VdiInteropConfigVersion.cmake"
  cmake/FindTQX.cmake cmake/FindATL.cmake cmake/FindIWcfBridge.cmake cmake/VdiRoots.cmake
  cmake/VdiComponentHints.cmake DESTINATION ${vdi_config_dir})

# The .pc file finds the prefix from its own folder, as many levels up as
# the libdir is deep (lib/, lib64/, lib/x86_64-linux-gnu/ ...), so that the
# installed tree may move, and be read under a sysroot or DESTDIR.
set(vdi_pc_dir "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(VDI_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  string(REGEX REPLACE "[^/]+" ".." vdi_pc_up "${vdi_pc_dir}")
  set(VDI_PC_PREFIX "\${pcfiledir}/${vdi_pc_up}")
endif()
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(VDI_PC_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(VDI_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
# The outside components: our stand-ins install pkg-config files of their
# own, which the library's requires; the real components have none, so the
# library's carries what the build found of them.
set(VDI_PC_REQUIRES "")
set(VDI_PC_COMPONENT_CFLAGS "")
set(VDI_PC_COMPONENT_LIBS "")
if(VDI_USE_STANDINS)
  set(VDI_PC_REQUIRES "Requires: tqx iwcfbridge atl")
else()
  set(dirs ${TQX_INCLUDE_DIR} ${ATL_INCLUDE_DIR} ${IWCFBRIDGE_INCLUDE_DIR})
  list(REMOVE_DUPLICATES dirs)
  foreach(dir IN LISTS dirs)
    string(APPEND VDI_PC_COMPONENT_CFLAGS " -I${dir}")
  endforeach()
  set(dirs "")
  foreach(library IN LISTS TQX_TQXFunctionalityCore_LIBRARY TQX_TQXCore_LIBRARY)
    get_filename_component(dir "${library}" DIRECTORY)
    list(APPEND dirs "${dir}")
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(dir IN LISTS dirs)
    string(APPEND VDI_PC_COMPONENT_LIBS " -L${dir}")
  endforeach()
  string(APPEND VDI_PC_COMPONENT_LIBS " -lTQXFunctionalityCore -lTQXCore")
endif()
configure_file(cmake/vdiinterop.pc.in "${PROJECT_BINARY_DIR}/vdiinterop.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/vdiinterop.pc" DESTINATION ${vdi_pc_dir})
