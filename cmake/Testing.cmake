# marlo_add_test(<name> SOURCES ... LIBS ... [LABELS ...])
# One GoogleTest binary; each test case becomes a CTest test.
if(MARLO_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

function(marlo_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  marlo_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    MARLO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" MARLO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # A list passed on to the discovered tests keeps its items only escaped.
  string(REPLACE ";" "\\;" labels "${T_LABELS}")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${labels}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
