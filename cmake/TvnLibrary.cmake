# One static library per folder of the layout, added after the libraries it
# links (DEPS). Sources are the folder's *.cpp
# files; tests are tests/*.cpp beside them, built into one GoogleTest binary.
# Every test binary also sees the framework's shared test helpers
# (framework/qcommon2/tests: LogCapture.h, TestTempFolder.h, ...).
#
#   tvn_library(NAME qcommon2 DEPS ... [SYSTEM_DEPS ...] [TEST_DEPS ...]
#               [TEST_ENV_MODES "label=VAR=value" ...] [FOLDERS sub ...])
#
# FOLDERS splits a large library into sub-folders of its folder: each
# sub-folder's *.cpp files are sources of the one library and its tests/*.cpp
# tests of the one test binary; every sub-folder is an include directory, so
# includes name a header by its file name alone.
#
# TEST_ENV_MODES registers every test once more per mode, with the variable
# set, so a library can be checked under several run-time switches.
# Test binaries are most of the build's compile time, and each test source
# parses the same heavy headers (GoogleTest, the engine's) again: they are
# compiled in unity batches of TVN_TEST_UNITY_BATCH sources, and where the
# shipped code is optimised with debug information (RelWithDebInfo) with
# TVN_TEST_COMPILE_OPTIONS after its flags. Shipped code keeps its flags.
# -DTVN_TEST_UNITY_BATCH=1 compiles every test source alone (to find the
# source of a clash or to rebuild one file quickly), and
# -DTVN_TEST_COMPILE_OPTIONS= gives the tests the shipped flags (full debug
# information for a debugger).
set(TVN_TEST_UNITY_BATCH 16 CACHE STRING "Test sources compiled together in one unity batch (1: each alone)")
set(TVN_TEST_COMPILE_OPTIONS "-O1;-g1" CACHE STRING "Compile options of the test sources in a RelWithDebInfo build")
# Test binaries link with gold where the compiler takes it: each one links
# every library below it with its debug information, which gold does in
# about two thirds of the time of the default linker. The shipped program
# keeps the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=gold" TVN_LINKER_GOLD)
function(tvn_test_build_options TARGET)
  if(TVN_LINKER_GOLD AND NOT TVN_SANITIZE AND NOT TVN_FUZZ)
    target_link_options(${TARGET} PRIVATE -fuse-ld=gold)
  endif()
  if(TVN_TEST_UNITY_BATCH GREATER 1)
    set_target_properties(${TARGET} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TVN_TEST_UNITY_BATCH})
    # A batch includes its sources, so GCC takes their test fixtures in the
    # anonymous namespace for types of a header.
    target_compile_options(${TARGET} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  foreach(_option ${TVN_TEST_COMPILE_OPTIONS})
    target_compile_options(${TARGET} PRIVATE $<$<CONFIG:RelWithDebInfo>:${_option}>)
  endforeach()
endfunction()

function(tvn_library)
  cmake_parse_arguments(L "" "NAME" "DEPS;SYSTEM_DEPS;TEST_DEPS;TEST_ENV_MODES;FOLDERS" ${ARGN})
  # Libraries are added bottom-up: a library that links one added later
  # breaks the order the top-level file keeps.
  foreach(_dep ${L_DEPS})
    if(NOT TARGET ${_dep})
      message(FATAL_ERROR "${L_NAME} links ${_dep}, which is not added yet: add ${_dep} first")
    endif()
  endforeach()
  set(_dirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(_folder ${L_FOLDERS})
    list(APPEND _dirs ${CMAKE_CURRENT_SOURCE_DIR}/${_folder})
  endforeach()
  set(_src_globs)
  set(_test_globs)
  set(_test_dirs)
  foreach(_dir ${_dirs})
    list(APPEND _src_globs ${_dir}/*.cpp ${_dir}/*.c)
    list(APPEND _test_globs ${_dir}/tests/*.cpp)
    list(APPEND _test_dirs ${_dir}/tests)
  endforeach()
  file(GLOB _src CONFIGURE_DEPENDS ${_src_globs})
  add_library(${L_NAME} STATIC ${_src})
  target_include_directories(${L_NAME} PUBLIC ${_dirs})
  target_link_libraries(${L_NAME} PUBLIC ${L_DEPS} Threads::Threads PRIVATE ${L_SYSTEM_DEPS})

  file(GLOB _tests CONFIGURE_DEPENDS ${_test_globs})
  if(_tests)
    set(_t ${L_NAME}_tests)
    add_executable(${_t} ${_tests})
    target_include_directories(${_t} PRIVATE ${_test_dirs} ${PROJECT_SOURCE_DIR}/framework/qcommon2/tests)
    target_link_libraries(${_t} PRIVATE ${L_NAME} ${L_TEST_DEPS} GTest::gtest GTest::gtest_main)
    tvn_test_build_options(${_t})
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
