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

# qm_add_test(NAME name SOURCES ... LIBS ... [TIMEOUT s] [GTEST] [UNITY] [APART filter])
# A GoogleTest executable runs as one test: started once per case, the
# sanitizer build spent most of its run starting and leak-checking processes
# (a failing case is named in the output shown on failure). The cases that
# APART selects (a GoogleTest filter) run as a test of their own, beside the
# rest, so that a long one does not hold up the others.
function(qm_add_test)
  cmake_parse_arguments(T "GTEST;UNITY" "NAME;TIMEOUT;APART" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 240)
  endif()
  if(T_UNITY)
    # A test file's compile is mostly GoogleTest's headers and templates:
    # compiled in batches, they are paid once a batch instead of once a file.
    # The files of a batch share one scope: names at file level must differ.
    # The batches name their files relative to themselves, so that another
    # clone's build finds the same compiles in the compile cache.
    set(batches)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_batches)
    list(LENGTH T_SOURCES count)
    set(index 0)
    set(batch 0)
    while(index LESS count)
      set(text "")
      foreach(k RANGE 7)
        if(index LESS count)
          list(GET T_SOURCES ${index} source)
          file(RELATIVE_PATH relative ${dir} ${source})
          string(APPEND text "#include \"${relative}\"\n")
          math(EXPR index "${index} + 1")
        endif()
      endforeach()
      file(CONFIGURE OUTPUT ${dir}/batch_${batch}.cpp CONTENT "${text}")
      list(APPEND batches ${dir}/batch_${batch}.cpp)
      math(EXPR batch "${batch} + 1")
    endwhile()
    add_executable(${T_NAME} ${batches})
    target_include_directories(${T_NAME} PRIVATE ${dir})
  else()
    add_executable(${T_NAME} ${T_SOURCES})
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS})
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  set(runs ${T_NAME})
  if(T_GTEST AND T_APART)
    add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_filter=-${T_APART})
    add_test(NAME ${T_NAME}_apart COMMAND ${T_NAME} --gtest_filter=${T_APART})
    list(APPEND runs ${T_NAME}_apart)
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  endif()
  set_tests_properties(${runs} PROPERTIES ENVIRONMENT "${QM_TEST_ENV}" TIMEOUT ${T_TIMEOUT})
endfunction()
