# Install rules and the exported package: find_package(VdiInterop) gives vdi::interop.
include(CMakePackageConfigHelpers)

set(vdi_config_dir "${CMAKE_INSTALL_LIBDIR}/cmake/VdiInterop")

install(TARGETS vdiinterop TQXCore TQXFunctionalityCore vdi_external_headers tqx_headers
  EXPORT VdiInteropTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})

install(DIRECTORY include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY "${PROJECT_BINARY_DIR}/generated/" DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES external/atl/atlstr.h external/bridge/include/IWcfBridge.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY external/tqx/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(EXPORT VdiInteropTargets NAMESPACE vdi:: DESTINATION ${vdi_config_dir})

configure_package_config_file(cmake/VdiInteropConfig.cmake.in
  "${PROJECT_BINARY_DIR}/VdiInteropConfig.cmake" INSTALL_DESTINATION ${vdi_config_dir})
write_basic_package_version_file("${PROJECT_BINARY_DIR}/VdiInteropConfigVersion.cmake"
  COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/VdiInteropConfig.cmake"
  "${PROJECT_BINARY_DIR}/VdiInteropConfigVersion.cmake" DESTINATION ${vdi_config_dir})
