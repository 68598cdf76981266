# marlo_add_test(<name> [THREADS] SOURCES ... LIBS ... [LABELS ...])
# One GoogleTest binary; each test case becomes a CTest test.
# THREADS marks a binary that runs threads of ours (the library's, the
# transport's, topupd's, the client's workers, windows that start workers):
# its tests get the label `threads`, and the target `thread_tests` builds it,
# so that a ThreadSanitizer build can build and run just those:
#   cmake --build build-tsan --target thread_tests && ctest -L threads
if(MARLO_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
  add_custom_target(thread_tests)
endif()

# What every test runs with. Under ThreadSanitizer, the reports that are only
# the uninstrumented libraries' own synchronisation are suppressed (tsan.supp);
# child processes (topupd) inherit the setting.
set(marlo_test_environment "QT_QPA_PLATFORM=offscreen")
if(MARLO_SANITIZE STREQUAL "thread")
  list(APPEND marlo_test_environment "TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tsan.supp")
endif()

function(marlo_add_test name)
  cmake_parse_arguments(T "THREADS" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  marlo_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    MARLO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" MARLO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(T_THREADS)
    list(APPEND T_LABELS threads)
    add_dependencies(thread_tests ${name})
  endif()
  # gtest_discover_tests (CMake 3.25) expands the properties several times
  # before set_tests_properties sees them: a list keeps its items only with
  # each ";" escaped that deep (8 backslashes; fewer lose all but the first).
  string(REPEAT "\\" 8 escape)
  string(REPLACE ";" "${escape};" labels "${T_LABELS}")
  string(REPLACE ";" "${escape};" environment "${marlo_test_environment}")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${labels}" ENVIRONMENT "${environment}")
endfunction()
