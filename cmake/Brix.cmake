# The program folder (BRIX_BIN_DIR, build/bin) holds only what ships. Tests, the libraries only tests load,
# and benchmarks are built beside it; run from there, tests and benchmarks take the shipped libraries from
# the program folder (tests/support/buildtree.cpp).
set(BRIX_TEST_BIN_DIR ${CMAKE_BINARY_DIR}/testbin)
set(BRIX_TEST_LIB_DIR ${CMAKE_BINARY_DIR}/testlib)
set(BRIX_BENCH_BIN_DIR ${CMAKE_BINARY_DIR}/benchbin)

# brix_add_module(<Library> SOURCES ... [LIBS ...])
#   A library that a program loads by file name: <Library>.so (exact case, no "lib" prefix) in the program
#   folder. Only its extern "C" entries are visible.
function(brix_add_module name)
  cmake_parse_arguments(M "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${M_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${name} PRIVATE brixcommon brixcore Qt6::Widgets PkgConfig::SQLCIPHER ${M_LIBS})
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
endfunction()

# brix_add_units(<name> SOURCES ... [LIBS ...])
#   The units of a library that its tests call directly: compiled once, linked by the library and by the
#   tests, where each test compiling the sources again cost the CI build a minute of its two cores. Hidden
#   like the library's own code, so that a test that also loads the library sees one copy of each.
function(brix_add_units name)
  cmake_parse_arguments(U "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${U_SOURCES})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${name} PUBLIC brixcommon brixcore Qt6::Core PkgConfig::SQLCIPHER ${U_LIBS})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# brix_add_test_module(<Library> SOURCES ... [LIBS ...])
#   A library only tests load: built in BRIX_TEST_LIB_DIR, never in the program folder. A test puts it
#   into a program folder of its own (brixtest::TempProgram::installTestLibraries).
function(brix_add_test_module name)
  brix_add_module(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${BRIX_TEST_LIB_DIR})
endfunction()

# brix_add_program(<Program> SOURCES ... [LIBS ...])
#   Programs link SQLCipher themselves, so that it is the SQLite every later-loaded library binds to.
function(brix_add_program name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  target_link_libraries(${name} PRIVATE brixcommon brixcore Qt6::Widgets PkgConfig::SQLCIPHER ${P_LIBS})
endfunction()

# The tests' offscreen screen: the field laptop's 1366x768 (Qt's offscreen platform gives 800x800 by
# default, where the width tests of the wide windows could not run). scripts/test sets the same.
set(BRIX_TEST_PLATFORM "offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/support/offscreen.json")

# brix_add_test(<name> SOURCES ... [LIBS ...] [FIXTURES ...] [DEPENDS modules...] [TIMEOUT seconds] [PARTS n])
#   One QtTest executable per area, run offscreen under CTest, built in BRIX_TEST_BIN_DIR. TIMEOUT only for
#   a test that waits on peers for most of its time, with the reason beside it (brix_test_properties).
#   PARTS: a long program runs as n entries side by side, <name>_1 to <name>_n, each taking every n-th of
#   its test functions (BRIX_TEST_MAIN, tests/support/testmain.h), so that no entry comes near its limit
#   on a busy machine. WAITS: the test's time is waiting on a peer (brix_test_waits), for every entry.
function(brix_add_test name)
  cmake_parse_arguments(T "WAITS" "TIMEOUT;PARTS" "SOURCES;LIBS;FIXTURES;DEPENDS;ARGS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  # A test is one source (and perhaps one of the code it tests): nothing to batch in a unity build.
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${BRIX_TEST_BIN_DIR} UNITY_BUILD OFF)
  target_link_libraries(${name} PRIVATE brixbuildtree brixtest brixcommon brixcore Qt6::Widgets Qt6::Test PkgConfig::SQLCIPHER ${T_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  brix_ci_test_headers(${name})
  if(T_DEPENDS)
    add_dependencies(${name} ${T_DEPENDS})
  endif()
  # CTest runs the program by its path: in a CI build the program may be one shared with other tests
  # (brix_ci_test_groups), reached through a link of the test's name.
  if(BRIX_CI_BUILD)
    set(program ${BRIX_TEST_BIN_DIR}/${name})
    set_property(GLOBAL APPEND PROPERTY BRIX_CI_TESTS ${name})
  else()
    set(program ${name})
  endif()
  if(T_PARTS)
    list(GET T_SOURCES 0 main_source)
    file(READ ${CMAKE_CURRENT_SOURCE_DIR}/${main_source} text)
    if(NOT text MATCHES "BRIX_TEST_MAIN\\(|brixtest::execPart\\(")
      message(FATAL_ERROR "${name}: PARTS needs BRIX_TEST_MAIN (or brixtest::execPart) in ${main_source}; with QTEST_MAIN every part runs it all")
    endif()
    foreach(part RANGE 1 ${T_PARTS})
      add_test(NAME ${name}_${part} COMMAND ${program} ${T_ARGS})
      brix_test_properties(${name}_${part} "${T_TIMEOUT}" "${T_FIXTURES}")
      set_property(TEST ${name}_${part} APPEND PROPERTY ENVIRONMENT "BRIX_TEST_PART=${part}/${T_PARTS}")
      if(T_WAITS)
        brix_test_waits(${name}_${part})
      endif()
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${program} ${T_ARGS})
    brix_test_properties(${name} "${T_TIMEOUT}" "${T_FIXTURES}")
    if(T_WAITS)
      brix_test_waits(${name})
    endif()
  endif()
endfunction()

# brix_add_test_run(<name> <test executable> ARGS <functions or function:row ...> [TIMEOUT s]): one more CTest
# entry for a test built by brix_add_test, running only what ARGS names, so that a long table runs in parts
# side by side.
function(brix_add_test_run name executable)
  cmake_parse_arguments(T "" "TIMEOUT" "ARGS;FIXTURES" ${ARGN})
  if(BRIX_CI_BUILD)
    set(executable ${BRIX_TEST_BIN_DIR}/${executable})
  endif()
  add_test(NAME ${name} COMMAND ${executable} ${T_ARGS})
  brix_test_properties(${name} "${T_TIMEOUT}" "${T_FIXTURES}")
endfunction()

# brix_test_waits(<test> ...): tests whose time is waiting on a peer (the SSH server's fixed pauses, its
# stand-in loader), not work: they take no core but one of a few places for peers, and carry the label
# "waits".
function(brix_test_waits)
  set_tests_properties(${ARGN} PROPERTIES LABELS waits RESOURCE_GROUPS "peers:1")
endfunction()

function(brix_test_properties name T_TIMEOUT T_FIXTURES)
  # A time limit says what a hang is, not how fast a machine is: ten minutes, more where a test waits on
  # peers for most of its time. A test given longer starts first (COST), so that a clean run without
  # CTest's timings of an earlier one does not end on it alone.
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  # Instrumented and unoptimised (scripts/test --sanitize), a test takes two to four times as long.
  if(BRIX_SANITIZE)
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * 3")
  endif()
  # Every test takes a place on a core ("cpu" in the resources file scripts/test hands CTest, two a core); the
  # tests that mostly wait on a peer take a place for one instead (brix_test_waits), so that they run beside
  # the others.
  # QtTest's own watchdog ends a test function after five minutes, whatever the entry's limit: a function that
  # copies a database or runs several programs may take longer on a busy machine without hanging. It is set a
  # minute past CTest's limit, so that CTest's limit is the one that says what a hang is.
  math(EXPR watchdog_ms "(${T_TIMEOUT} + 60) * 1000")
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} COST ${T_TIMEOUT} RESOURCE_GROUPS "cpu:1"
    ENVIRONMENT "QT_QPA_PLATFORM=${BRIX_TEST_PLATFORM};BRIX_SOURCE_DIR=${PROJECT_SOURCE_DIR};QTEST_FUNCTION_TIMEOUT=${watchdog_ms}")
  if(T_FIXTURES)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${T_FIXTURES}")
  endif()
endfunction()

# brix_add_subdirectories(<glob>): every folder matching the glob (relative to the current one) that has
# a CMakeLists.txt, so a new program, library or test area needs no edit elsewhere.
function(brix_add_subdirectories pattern)
  file(GLOB dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
  foreach(dir ${dirs})
    if(EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
