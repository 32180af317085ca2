# Every folder under mixer/ is one layer: a static library of the .cpp files it
# holds, plus the platform subfolder that matches the target.
set(HX_WARNINGS -Wall -Wextra -Werror)

function(hx_add_layer name)
  cmake_parse_arguments(L "" "KIND" "DEPS;SUBDIRS" ${ARGN})
  if(NOT L_KIND)
    set(L_KIND STATIC)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub IN LISTS L_SUBDIRS)
    file(GLOB more CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
    list(APPEND sources ${more})
  endforeach()
  add_library(hx_${name} ${L_KIND} ${sources})
  target_include_directories(hx_${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
  target_compile_options(hx_${name} PRIVATE ${HX_WARNINGS})
  target_link_libraries(hx_${name} PUBLIC ${L_DEPS})
endfunction()

# One GoogleTest binary per folder under tests/, discovered when CTest runs
# (under Wine on the win32 target).
function(hx_add_test_dir name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_compile_options(test_${name} PRIVATE ${HX_WARNINGS})
  target_link_libraries(test_${name} PRIVATE ${T_DEPS} GTest::gmock hx_test_main)
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "HX_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# GoogleTest from the machine's sources, built with whatever toolchain this
# build uses, so both targets test with the same framework.
macro(hx_add_googletest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gmock ALIAS gmock)
  endif()
endmacro()
