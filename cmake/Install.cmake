# cmake --install: the library (with its import library on Windows), the
# header, a pkg-config file and the CMake package hxwavemix::hxwavemix.
include(CMakePackageConfigHelpers)
set(HX_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/hxwavemix)
set(HX_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# Two components, as the packages split them: Runtime is what a program
# needs to run, Development what it needs to be built.
install(TARGETS hxwavemix EXPORT hxwavemixTargets
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime NAMELINK_COMPONENT Development
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)
install(FILES ${PROJECT_SOURCE_DIR}/include/hxwavemix.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development)
if(WIN32)
  # The list the import library is made from, for toolchains that make their own.
  install(FILES ${PROJECT_BINARY_DIR}/hxwavemix-implib.def DESTINATION ${CMAKE_INSTALL_LIBDIR} RENAME hxwavemix.def
          COMPONENT Development)
endif()

install(EXPORT hxwavemixTargets NAMESPACE hxwavemix:: DESTINATION ${HX_CMAKE_DIR} COMPONENT Development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/hxwavemixConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/hxwavemixConfig.cmake INSTALL_DESTINATION ${HX_CMAKE_DIR})
# Within a major version the interface only grows.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/hxwavemixConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/hxwavemixConfig.cmake ${PROJECT_BINARY_DIR}/hxwavemixConfigVersion.cmake
        DESTINATION ${HX_CMAKE_DIR} COMPONENT Development)

# The file finds the prefix from its own place, so an installed tree can move.
file(RELATIVE_PATH HX_PKGCONFIG_TO_PREFIX /${HX_PKGCONFIG_DIR} /)
string(REGEX REPLACE "/$" "" HX_PKGCONFIG_TO_PREFIX "${HX_PKGCONFIG_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/hxwavemix.pc.in ${PROJECT_BINARY_DIR}/hxwavemix.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/hxwavemix.pc DESTINATION ${HX_PKGCONFIG_DIR} COMPONENT Development)
