# cpack: on Linux the Debian packages libhxwavemix2 (the library) and
# libhxwavemix-dev (header, pkg-config file, CMake package); on Windows a zip
# with the library of this build and of the Windows builds HX_PACKAGE_WITH
# names, each in its own folder (x86, x64) as an installed tree, with the
# examples and the HTML reference beside them.
set(CPACK_PACKAGE_NAME hxwavemix)
set(CPACK_PACKAGE_VENDOR Halvix)
set(CPACK_PACKAGE_CONTACT "Halvix <kavrel95@halvix.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Kavrel95 3D positional audio mixing library")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)

if(WIN32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(HX_WINDOWS_ARCH x86 CACHE INTERNAL "The folder of this build's library in the Windows zip")
  else()
    set(HX_WINDOWS_ARCH x64 CACHE INTERNAL "The folder of this build's library in the Windows zip")
  endif()
  set(HX_PACKAGE_WITH "" CACHE STRING "Other Windows build trees whose library the zip also holds")
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME hxwavemix-${PROJECT_VERSION}-windows)
  set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/${HX_WINDOWS_ARCH}")
  foreach(tree IN LISTS HX_PACKAGE_WITH)
    load_cache(${tree} READ_WITH_PREFIX other_ HX_WINDOWS_ARCH)
    if(NOT other_HX_WINDOWS_ARCH OR other_HX_WINDOWS_ARCH STREQUAL HX_WINDOWS_ARCH)
      message(FATAL_ERROR "HX_PACKAGE_WITH: ${tree} is not a Windows build of the other architecture")
    endif()
    list(APPEND CPACK_INSTALL_CMAKE_PROJECTS "${tree};${PROJECT_NAME};ALL;/${other_HX_WINDOWS_ARCH}")
  endforeach()
  set(CPACK_INSTALLED_DIRECTORIES "${PROJECT_SOURCE_DIR}/examples;examples")
  # The reference is made while packing, so a plain build needs no Doxygen.
  configure_file(${CMAKE_CURRENT_LIST_DIR}/package-reference.cmake.in ${PROJECT_BINARY_DIR}/package-reference.cmake
                 @ONLY)
  set(CPACK_INSTALL_SCRIPTS ${PROJECT_BINARY_DIR}/package-reference.cmake)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL Runtime Development)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION libs)
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libhxwavemix${PROJECT_VERSION_MAJOR})
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "Mixes waves on a fixed set of channels, places each around a listener and
plays the result on loudspeakers or headphones, or renders it into a file.")
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libhxwavemix-dev)
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
  set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "Development files: the header hxwavemix.h, the pkg-config file
and the CMake package hxwavemix::hxwavemix for programs that use it.")
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
      "libhxwavemix${PROJECT_VERSION_MAJOR} (= ${PROJECT_VERSION})")
endif()
include(CPack)
