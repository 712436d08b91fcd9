# client_glob_library(NAME DIR...): a static library of every .cpp under the given folders.
# New files are picked up on the next build (CONFIGURE_DEPENDS).
function(client_glob_library name)
  set(sources)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "${PROJECT_SOURCE_DIR}/apps/")
  if(NOT sources)
    set(empty ${CMAKE_BINARY_DIR}/generated/empty_${name}.cpp)
    file(WRITE ${empty} "// ${name} has no sources yet\n")
    set(sources ${empty})
  endif()
  add_library(${name} STATIC ${sources})
endfunction()

# client_test_suite(NAME DIR LIBS...): one GoogleTest executable of every .cpp under tests/DIR,
# registered with CTest under the label DIR.
function(client_test_suite name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  if(client IN_LIST ARGN)
    list(APPEND sources ${PROJECT_SOURCE_DIR}/tests/DomainSetup.cpp)  # the domains registered, as at start-up
    list(APPEND sources ${PROJECT_SOURCE_DIR}/tests/DataFolderPerTest.cpp)  # a data folder of its own per test
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${dir} TIMEOUT 120)
endfunction()
