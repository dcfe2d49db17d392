# Every test runs in the same fixed surroundings: offscreen windows, a fixed
# time zone and locale, and a private HOME so no real settings are touched.
set(QM_TEST_HOME "${CMAKE_BINARY_DIR}/test-home")
file(MAKE_DIRECTORY "${QM_TEST_HOME}")
set(QM_TEST_ENV
    "QT_QPA_PLATFORM=offscreen"
    "TZ=UTC"
    "LANG=C.UTF-8"
    "LC_ALL=C.UTF-8"
    "HOME=${QM_TEST_HOME}"
    "XDG_CONFIG_HOME=${QM_TEST_HOME}/config"
    "XDG_RUNTIME_DIR=${QM_TEST_HOME}/runtime"
    "QM_PROGRAM_DIR=${CMAKE_BINARY_DIR}/progdir"
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tools/lsan.supp:print_suppressions=0")

include(GoogleTest)

# qm_add_test(NAME name SOURCES ... LIBS ... [TIMEOUT s] [GTEST] [UNITY])
# A GoogleTest executable registers each of its cases with CTest, so that a
# failing case is named in the summary.
function(qm_add_test)
  cmake_parse_arguments(T "GTEST;UNITY" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 240)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS})
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  if(T_UNITY)
    # A test file's compile is mostly GoogleTest's headers and templates:
    # compiled in batches, they are paid once a batch instead of once a file.
    # The files of a batch share one scope: names at file level must differ.
    set_target_properties(${T_NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
  if(T_GTEST)
    # Each case runs in the shared surroundings through `cmake -E env`: the
    # discovered tests' ENVIRONMENT property cannot carry a list.
    set_target_properties(${T_NAME} PROPERTIES CROSSCOMPILING_EMULATOR
                          "${CMAKE_COMMAND};-E;env;${QM_TEST_ENV}")
    gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES TIMEOUT ${T_TIMEOUT})
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${QM_TEST_ENV}" TIMEOUT ${T_TIMEOUT})
  endif()
endfunction()
