# One static library per folder of the layout, added after the libraries it
# links (DEPS). Sources are the folder's *.cpp
# files; tests are tests/*.cpp beside them, built into one GoogleTest binary.
# Every test binary also sees the framework's shared test helpers
# (framework/qcommon2/tests: LogCapture.h, TestTempFolder.h, ...).
#
#   tvn_library(NAME qcommon2 DEPS ... [SYSTEM_DEPS ...] [TEST_DEPS ...]
#               [TEST_ENV_MODES "label=VAR=value" ...])
#
# TEST_ENV_MODES registers every test once more per mode, with the variable
# set, so a library can be checked under several run-time switches.
function(tvn_library)
  cmake_parse_arguments(L "" "NAME" "DEPS;SYSTEM_DEPS;TEST_DEPS;TEST_ENV_MODES" ${ARGN})
  # Libraries are added bottom-up: a library that links one added later
  # breaks the order the top-level file keeps.
  foreach(_dep ${L_DEPS})
    if(NOT TARGET ${_dep})
      message(FATAL_ERROR "${L_NAME} links ${_dep}, which is not added yet: add ${_dep} first")
    endif()
  endforeach()
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  add_library(${L_NAME} STATIC ${_src})
  target_include_directories(${L_NAME} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${L_NAME} PUBLIC ${L_DEPS} Threads::Threads PRIVATE ${L_SYSTEM_DEPS})

  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(_tests)
    set(_t ${L_NAME}_tests)
    add_executable(${_t} ${_tests})
    target_include_directories(${_t} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/framework/qcommon2/tests)
    target_link_libraries(${_t} PRIVATE ${L_NAME} ${L_TEST_DEPS} GTest::gtest GTest::gtest_main)
    target_compile_definitions(${_t} PRIVATE
      TVN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      TVN_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests"
      TVN_BINARY_DIR="${PROJECT_BINARY_DIR}")
    gtest_discover_tests(${_t} DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "TVN_TEST_TMP=${PROJECT_BINARY_DIR}/testtmp")
    foreach(_mode ${L_TEST_ENV_MODES})
      string(REPLACE "=" ";" _parts "${_mode}")
      list(GET _parts 0 _label)
      list(GET _parts 1 _var)
      list(GET _parts 2 _value)
      gtest_discover_tests(${_t} DISCOVERY_MODE PRE_TEST TEST_SUFFIX ".${_label}"
        PROPERTIES ENVIRONMENT "${_var}=${_value};TVN_TEST_TMP=${PROJECT_BINARY_DIR}/testtmp")
    endforeach()
  endif()
endfunction()
