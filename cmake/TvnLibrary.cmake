# One static library per folder of the layout, added after the libraries it
# links (DEPS). Sources are the folder's *.cpp
# files; tests are tests/*.cpp beside them, built into one GoogleTest binary.
# Every test binary also sees the framework's shared test helpers
# (framework/qcommon2/tests: LogCapture.h, TestTempFolder.h, ...).
#
#   tvn_library(NAME qcommon2 DEPS ... [SYSTEM_DEPS ...] [TEST_DEPS ...]
#               [TEST_ENV_MODES "label=VAR=value" ...] [FOLDERS sub ...]
#               [UNITY] [PRECOMPILE <header> ...] [TEST_DEMO_DATA])
#
# FOLDERS splits a large library into sub-folders of its folder: each
# sub-folder's *.cpp files are sources of the one library and its tests/*.cpp
# tests of the one test binary; every sub-folder is an include directory, so
# includes name a header by its file name alone.
#
# UNITY compiles the library's C++ sources in unity batches of
# TVN_UNITY_BATCH sources (folder by folder, by name), as the tests are:
# the heavy headers are parsed once per batch instead of once per source.
# Shipped code keeps its flags. A name at file scope of a source, in its
# anonymous namespace too, must then differ from those of the other sources
# of its batch: a clash is a redefinition error, or worse a second overload
# that a call of the other source may pick; a using-directive at file scope
# reaches the sources after it. Give file-local helpers names of their own;
# -DTVN_UNITY_BATCH=1 compiles every source alone (to find the source of a
# clash or to rebuild one file quickly).
#
# PRECOMPILE names the headers that most of the library's sources include
# (standard ones as <vector>, the project's by file name): they are compiled
# once into a precompiled header that every C++ source of the library starts
# with, instead of being parsed again for each source (the standard library's
# headers are most of what a source of the game's libraries parses). Pick
# headers that most sources include anyway: every source pays for loading
# the precompiled header, and a change to one of them rebuilds the whole
# library. Because every source sees these headers first, a source that
# forgets an include may still build; -DTVN_PRECOMPILED_HEADERS=OFF builds
# every source alone with only its own includes (do that to check includes,
# or when a source needs a macro defined before one of these headers).
#
# TEST_ENV_MODES registers every test once more per mode, with the variable
# set, so a library can be checked under several run-time switches.
#
# TEST_DEMO_DATA: the tests copy the demo data (tvn/pl_common/tests/
# PLCO_DemoSources.h). They then need the CTest fixture demo_data, which
# writes a ready copy of it once per run (tools/CMakeLists.txt), and get its
# folder in TVN_DEMO_DATA: a test's copy is made of links to its files.
#
# Test binaries are most of the build's compile time, and each test source
# parses the same heavy headers (GoogleTest, the engine's) again: they are
# compiled in unity batches of TVN_TEST_UNITY_BATCH sources, and where the
# shipped code is optimised with debug information (RelWithDebInfo) with
# TVN_TEST_COMPILE_OPTIONS after its flags. Shipped code keeps its flags.
# -DTVN_TEST_UNITY_BATCH=1 compiles every test source alone (to find the
# source of a clash or to rebuild one file quickly), and
# -DTVN_TEST_COMPILE_OPTIONS= gives the tests the shipped flags (full debug
# information for a debugger).
option(TVN_PRECOMPILED_HEADERS "Compile the PRECOMPILE headers of each library once (OFF: every source parses its includes itself)" ON)
# A coverage build compiles every source alone with its includes as written:
# its notes and counts stay one file per source, as its report expects.
if(TVN_COVERAGE)
  set(TVN_PRECOMPILED_HEADERS OFF CACHE BOOL "" FORCE)
endif()
# ccache cannot look into a precompiled header for the macros or the date
# and time macros it uses: the libraries with one compile through a launcher
# that tells ccache to trust the precompiled header's own check, set here so
# that every checkout gets it (not a personal ccache.conf). Only those
# libraries: elsewhere __DATE__ keeps a source out of the cache (the build
# stamps of the program and the crash log).
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(TVN_PCH_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

set(TVN_UNITY_BATCH 8 CACHE STRING "Sources of a UNITY library compiled together in one unity batch (1: each alone)")
if(TVN_COVERAGE)
  set(TVN_UNITY_BATCH 1 CACHE STRING "" FORCE)
endif()

# Most of a test batch's time is code generation, a good part of it for the
# inline functions and templates its sources share (GoogleTest's, the
# engine's, the test fixtures'), which a batch generates once: from cold
# without ccache the test sources compiled in 829 CPU s in batches of 32
# against 940 in batches of 16 (a batch of 32 takes about 1 GB).
set(TVN_TEST_UNITY_BATCH 32 CACHE STRING "Test sources compiled together in one unity batch (1: each alone)")
# The test sources' own code is little of what the suite runs (the libraries
# keep their flags): two clean clones built side by side on two cores
# without ccache compiled the test sources in 389 CPU seconds at -O0 against
# 608 at -O1 (the whole build in 443 s against 538), while the suite's tests
# outside the program's checks ran 742 CPU seconds against 701.
set(TVN_TEST_COMPILE_OPTIONS "-O0;-g1" CACHE STRING "Compile options of the test sources in a RelWithDebInfo build")
# Test binaries link every library below them with its debug information:
# where lld is missing (every binary links with it otherwise, see the
# top-level file), with gold where the compiler takes it, in about two thirds
# of the time of the default linker.
include(CheckLinkerFlag)
if(NOT TVN_LINKER_LLD)
  check_linker_flag(CXX "-fuse-ld=gold" TVN_LINKER_GOLD)
endif()
function(tvn_test_build_options TARGET)
  if(TVN_LINKER_GOLD AND NOT TVN_LINKER_LLD AND NOT TVN_SANITIZE AND NOT TVN_FUZZ)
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

# The tests of TARGET that the last gtest_discover_tests of it added (ctest
# adds them as it starts) need the fixture demo_data and get the ready copy's
# folder in TVN_DEMO_DATA. A file that ctest includes after the discovered
# tests sets that: the discovery's PROPERTIES keep one entry a property.
set(TVN_DEMO_DATA ${PROJECT_BINARY_DIR}/testtmp/demo-data)
function(tvn_test_demo_data TARGET SUFFIX)
  set(_file ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_demo_data${SUFFIX}.cmake)
  file(WRITE ${_file}
    "if(${TARGET}_TESTS)\n"
    "  set_tests_properties(\${${TARGET}_TESTS} PROPERTIES FIXTURES_REQUIRED demo_data\n"
    "    ENVIRONMENT \"TVN_TEST_TMP=${PROJECT_BINARY_DIR}/testtmp;TVN_DEMO_DATA=${TVN_DEMO_DATA}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_file})
endfunction()

# A check of the frames that one case of a test binary draws on the GL back
# end against their golden PNGs (tools/fixtures/check_golden_images.py):
#
#   tvn_golden_check(NAME TESTS FILTER SCRATCH GOLDENS PICTURE...)
#
# The test NAME runs the case FILTER (a gtest filter) of the test binary
# target TESTS with its frames written under testtmp/SCRATCH, and compares
# each frame PICTURE.bmp with PICTURE.png of GOLDENS, a folder below the
# calling folder. To record the goldens again, run the command that
# `ctest -R NAME -N -V` prints with --record before the test binary, and
# look at each picture before committing it.
function(tvn_golden_check NAME TESTS FILTER SCRATCH GOLDENS)
  add_test(NAME ${NAME}
    COMMAND ${TVN_SYSTEM_PYTHON} ${PROJECT_SOURCE_DIR}/tools/fixtures/check_golden_images.py
      $<TARGET_FILE:${TESTS}> ${FILTER} ${PROJECT_BINARY_DIR}/testtmp/${SCRATCH} ${CMAKE_CURRENT_SOURCE_DIR}/${GOLDENS}
      ${ARGN})
endfunction()

function(tvn_library)
  cmake_parse_arguments(L "UNITY;TEST_DEMO_DATA" "NAME" "DEPS;SYSTEM_DEPS;TEST_DEPS;TEST_ENV_MODES;FOLDERS;PRECOMPILE" ${ARGN})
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
  if(L_UNITY AND TVN_UNITY_BATCH GREATER 1)
    set_target_properties(${L_NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TVN_UNITY_BATCH})
    # A batch includes its sources, so GCC takes a class of a header whose
    # member's type is in a source's anonymous namespace for one of a header.
    target_compile_options(${L_NAME} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  if(L_PRECOMPILE AND TVN_PRECOMPILED_HEADERS)
    set(_pch)
    foreach(_header ${L_PRECOMPILE})
      if(NOT _header MATCHES "^<")
        set(_header "\"${_header}\"")
      endif()
      list(APPEND _pch "$<$<COMPILE_LANGUAGE:CXX>:${_header}>")
    endforeach()
    target_precompile_headers(${L_NAME} PRIVATE ${_pch})
    # clang records the headers' times in the precompiled header and refuses
    # one from ccache made in another checkout.
    target_compile_options(${L_NAME} PRIVATE "$<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:Clang>>:SHELL:-Xclang -fno-pch-timestamp>")
    if(TVN_PCH_COMPILER_LAUNCHER)
      set_target_properties(${L_NAME} PROPERTIES CXX_COMPILER_LAUNCHER "${TVN_PCH_COMPILER_LAUNCHER}")
    endif()
  endif()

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
    # Every case runs in its own process: the software renderer's compiled
    # shaders are kept in one cache of the build tree (the tests point HOME
    # and XDG_CACHE_HOME at their own folders), so each shader is compiled
    # once per build instead of once per case.
    gtest_discover_tests(${_t} DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "TVN_TEST_TMP=${PROJECT_BINARY_DIR}/testtmp"
        ENVIRONMENT_MODIFICATION "MESA_SHADER_CACHE_DIR=set:${PROJECT_BINARY_DIR}/testtmp/mesa_shader_cache")
    if(L_TEST_DEMO_DATA)
      tvn_test_demo_data(${_t} "")
    endif()
    foreach(_mode ${L_TEST_ENV_MODES})
      string(REPLACE "=" ";" _parts "${_mode}")
      list(GET _parts 0 _label)
      list(GET _parts 1 _var)
      list(GET _parts 2 _value)
      # One entry a property: the properties reach the generated test files
      # as a flat list, where a second entry of one property is lost.
      gtest_discover_tests(${_t} DISCOVERY_MODE PRE_TEST TEST_SUFFIX ".${_label}"
        PROPERTIES ENVIRONMENT "TVN_TEST_TMP=${PROJECT_BINARY_DIR}/testtmp"
          ENVIRONMENT_MODIFICATION "${_var}=set:${_value}")
      if(L_TEST_DEMO_DATA)
        tvn_test_demo_data(${_t} ".${_label}")
      endif()
    endforeach()
  endif()
endfunction()
