# The CI build (BRIX_CI_BUILD): every target built once, from a clean clone, on two cores. Most of the time
# of a translation unit goes into Qt's headers, so
#   - the sources of a library or program are compiled in batches (a unity build), each batch reading
#     the headers once; every source ends by including the moc output of its own header
#     (#include "moc_<name>.cpp"), so that it is compiled in the batch too: CMake keeps its moc unit out
#     of the batches, where it read Qt's headers once more for every target;
#   - every unit reuses Qt's common headers precompiled once: the tests a header of their own, the
#     libraries and programs one of the widgets (two, by the visibility their code is compiled with).
#     Loading one costs about a second where parsing the headers took about three, in each of some 140
#     batches. The compiler refuses a precompiled header that does not fit a unit (-Winvalid-pch, an error
#     under BRIX_WERROR); the moc units, empty now, compile without one;
#   - tests that link the same libraries are compiled several to a unit (brix_ci_test_groups).

# A batch is one translation unit: two sources of a target that give a file-local name (anonymous
# namespace, static) two meanings cannot share one. Such a source is compiled on its own, listed below by
# the target that compiles it; a new clash shows in CI as a redefinition inside a Unity/unity_N_cxx.cxx.
set(BRIX_UNITY_ALONE
  brixcommon src/common/qwcommonutilitiessrc.cpp
  labreq_shared src/modules/lab_requests/shared/ticklistsrc.cpp
  Camvet src/modules/reference_lists/Camvet/editMeterformsrc.cpp
  Brackwen src/modules/sample_entry/Brackwen/swsampcondformsrc.cpp
  tobrin_units src/modules/water_levels/Tobrin/WLchecksrc.cpp
  sorrendel_app src/programs/Sorrendel/srchyarbparamssrc.cpp
  brixtest tests/support/pgpeer.cpp)
# Our own loops that every test run spends time in, compiled with -O2 (and so on their own) under a CI
# build that otherwise optimises nothing: the key derivation of every database opened (64000 rounds of
# SHA-1 around the library's block function) and the page cipher.
set(BRIX_CI_OPTIMISED
  brixcore src/platform/db/pagecipher.cpp)
# Targets whose sources clash so often (each picker numbers its own columns) that none is batched.
set(BRIX_UNITY_OFF Prendal)

# The headers most of our libraries' and programs' sources include, directly or through the window kit.
set(BRIX_PCH_LIB_HEADERS
  <memory> <functional> <optional> <algorithm> <vector>
  <QApplication> <QCheckBox> <QCloseEvent> <QComboBox> <QCoreApplication> <QDate> <QDateTime> <QDialog>
  <QDir> <QFile> <QFileInfo> <QFormLayout> <QGridLayout> <QHash> <QHeaderView> <QKeyEvent> <QLabel>
  <QLineEdit> <QList> <QMainWindow> <QMap> <QMessageBox> <QPainter> <QPlainTextEdit> <QPointer>
  <QPushButton> <QRegularExpression> <QScreen> <QSettings> <QStandardItemModel> <QString> <QStringList>
  <QStyle> <QStyledItemDelegate> <QTableView> <QTime> <QTimer> <QVariant> <QWidget>)

# Every test includes <QtTest>, which brings the whole of QtCore, and most the common widgets.
set(BRIX_PCH_TEST_HEADERS
  <QtTest> <QApplication> <QCheckBox> <QCloseEvent> <QComboBox> <QDialog> <QHeaderView> <QKeyEvent> <QLabel>
  <QLineEdit> <QMainWindow> <QMessageBox> <QPushButton> <QScreen> <QStandardItemModel> <QTableView> <QWidget>)
# QtTest's headers test these two, which Qt's CMake sets to each test's own folders; one header for every
# test needs them alike. They only serve QFINDTESTDATA, which no test uses. A test's own code is compiled
# without optimisation: it ships nowhere, and the optimiser spends seconds on every test's long functions
# (-O0 takes two fifths less time over the tests than -O1 on two cores, half the CI build's time being
# the tests), while the code it tests keeps its optimisation.
set(BRIX_PCH_TEST_OPTIONS -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR -O0)

if(BRIX_CI_BUILD)
  file(WRITE ${CMAKE_BINARY_DIR}/brixpch/holder.cpp "int main() { return 0; }\n")
  add_executable(brixpch_test ${CMAKE_BINARY_DIR}/brixpch/holder.cpp)
  set_target_properties(brixpch_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/brixpch
    AUTOMOC OFF AUTOUIC OFF UNITY_BUILD OFF)
  target_link_libraries(brixpch_test PRIVATE Qt6::Widgets Qt6::Test)
  target_compile_options(brixpch_test PRIVATE ${BRIX_PCH_TEST_OPTIONS})
  target_precompile_headers(brixpch_test PRIVATE ${BRIX_PCH_TEST_HEADERS})
endif()

# The libraries' and programs' precompiled headers, one for code compiled with hidden visibility and one
# for the rest: the compiler takes either for either, but the header's declarations keep the visibility
# they were made with. The holders define only what every unit defines (QtCore's macros, NDEBUG): a unit
# may define more, but the compiler refuses the header for a macro the holder defined and the unit does
# not, whether Qt's headers test it or not.
if(BRIX_CI_BUILD)
  foreach(kind hidden plain)
    add_library(brixpch_${kind} STATIC ${CMAKE_BINARY_DIR}/brixpch/holder.cpp)
    set_target_properties(brixpch_${kind} PROPERTIES AUTOMOC OFF AUTOUIC OFF UNITY_BUILD OFF
      POSITION_INDEPENDENT_CODE ON)
    target_link_libraries(brixpch_${kind} PRIVATE Qt6::Core)
    target_include_directories(brixpch_${kind} SYSTEM PRIVATE
      $<TARGET_PROPERTY:Qt6::Gui,INTERFACE_INCLUDE_DIRECTORIES>
      $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>)
    target_precompile_headers(brixpch_${kind} PRIVATE ${BRIX_PCH_LIB_HEADERS})
  endforeach()
  set_target_properties(brixpch_hidden PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endif()

# A test's own precompiled headers (from brix_add_test).
function(brix_ci_test_headers target)
  if(BRIX_CI_BUILD)
    target_compile_options(${target} PRIVATE ${BRIX_PCH_TEST_OPTIONS})
    target_precompile_headers(${target} REUSE_FROM brixpch_test)
  endif()
endfunction()

# moc without the compiler's own include folders (cmake/brixmoc.in), for every target that runs it.
if(BRIX_CI_BUILD)
  get_target_property(BRIX_REAL_MOC Qt6::moc IMPORTED_LOCATION)
  set(dropped)
  foreach(dir ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
    list(APPEND dropped "\"-I${dir}\"")
  endforeach()
  list(JOIN dropped " | " BRIX_MOC_DROPPED)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/brixmoc.in ${CMAKE_BINARY_DIR}/brixmoc/moc
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE @ONLY)
endif()

# For every target that compiles: moc without the compiler's folders, and the widgets' precompiled headers
# for every library, module and program (and benchmark); the tests and the holders have theirs already.
function(brix_ci_every_target dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    # A target's moc unit compiles without a precompiled header: every source compiles its own moc code,
    # the unit is empty, and loading the header would be all its cost.
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${CMAKE_BINARY_DIR}/brixmoc/moc)
      get_target_property(bindir ${target} BINARY_DIR)
      set_source_files_properties(${bindir}/${target}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${target}
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    if(reused OR own)
      continue()
    endif()
    get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
    if(visibility STREQUAL "hidden")
      target_precompile_headers(${target} REUSE_FROM brixpch_hidden)
    else()
      target_precompile_headers(${target} REUSE_FROM brixpch_plain)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    brix_ci_every_target(${sub})
  endforeach()
endfunction()

# Tests compiled together: a test's unit spends one to two seconds instantiating what Qt's headers
# need (the compiler does it again in every unit, precompiled header or not), as much again on the
# templates every test uses, and has a program of its own to link. So the CI build compiles up to
# BRIX_TEST_GROUP_SIZE tests that link the same libraries as one unit and one program: each test's source
# is included inside a namespace of its own (brixgrouped_<test>), its main among them, after the includes
# of all of them at file level; the program's own main runs the test its name (argv[0]) names, and each
# test's name is a link to the program in the tests' folder. Left alone: a test with more than one source
# or definitions of its own, and one whose code needs file level (a metatype declared, a C function, a
# main of its own: those start their program again as a child of their own kind).
set(BRIX_TEST_GROUP_SIZE 8)

function(brix_ci_test_group number members)
  set(group brixtests_${number})
  set(hoisted)
  set(bodies)
  set(dispatch)
  set(sources)
  set(depends)
  foreach(test ${members})
    get_target_property(source ${test} SOURCES)
    get_target_property(dir ${test} SOURCE_DIR)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir})
    cmake_path(GET source PARENT_PATH folder)
    list(APPEND sources ${source})
    file(STRINGS ${source} includes REGEX "^#include ")
    foreach(line ${includes})
      if(line MATCHES "\\.moc\"")
        continue()
      elseif(line MATCHES "^#include \"([^\"]*)\"")
        if(EXISTS ${folder}/${CMAKE_MATCH_1})
          set(line "#include \"${folder}/${CMAKE_MATCH_1}\"")
        endif()
        list(APPEND hoisted "${line}")
      elseif(line MATCHES "^#include <")
        list(APPEND hoisted "${line}")
      endif()
    endforeach()
    string(APPEND bodies "namespace brixgrouped_${test} {\n#include \"${source}\"\n}\n")
    string(APPEND dispatch "        if (std::strcmp(name, \"${test}\") == 0) {\n\
            setenv(\"BRIX_GROUPED_TEST\", name, 1);\n\
            return brixgrouped_${test}::main(argc, argv);\n        }\n")
    get_target_property(more ${test} MANUALLY_ADDED_DEPENDENCIES)
    if(more)
      list(APPEND depends ${more})
    endif()
    # The test's own program is still defined (a developer may build it by name), but not built by default
    # and not where the link of its name lies.
    set_target_properties(${test} PROPERTIES EXCLUDE_FROM_ALL ON
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/testalone)
  endforeach()
  list(REMOVE_DUPLICATES hoisted)
  list(JOIN hoisted "\n" hoisted)
  set(unit ${CMAKE_BINARY_DIR}/brixtests/${group}.cpp)
  file(GENERATE OUTPUT ${unit} CONTENT "// Generated by cmake/BrixCI.cmake: the tests ${members} as one unit.\n\
${hoisted}\n\n${bodies}\n#include <cstdio>\n#include <cstdlib>\n#include <cstring>\n\n\
int main(int argc, char* argv[])\n{\n\
    const char* slash = std::strrchr(argv[0], '/');\n\
    const char* name = slash ? slash + 1 : argv[0];\n\
    // A test that starts its own program again (a part listing its rows) starts this one by its file name.\n\
    const char* started = std::getenv(\"BRIX_GROUPED_TEST\");\n\
    for (int pass = 0; pass < 2; ++pass) {\n\
${dispatch}\
        if (!started)\n\
            break;\n\
        name = started;\n\
    }\n\
    std::fprintf(stderr, \"%s: no such test in this program; run it by a test's name\\n\", name);\n\
    return 2;\n}\n")
  add_executable(${group} ${unit} ${sources})
  # The tests' sources are compiled inside the unit; listed, moc still makes their moc code.
  set_source_files_properties(${sources} TARGET_DIRECTORY ${group} PROPERTIES HEADER_FILE_ONLY ON)
  list(GET members 0 first)
  get_target_property(libs ${first} LINK_LIBRARIES)
  get_target_property(includes ${first} INCLUDE_DIRECTORIES)
  target_link_libraries(${group} PRIVATE ${libs})
  target_include_directories(${group} PRIVATE ${includes})
  set_target_properties(${group} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${BRIX_TEST_BIN_DIR} UNITY_BUILD OFF)
  brix_ci_test_headers(${group})
  # The compiler holds a test's source to the rules of a header (no type of an anonymous namespace inside a
  # class of a named one), which guard code that several units share; each source is in this unit alone.
  target_compile_options(${group} PRIVATE -Wno-subobject-linkage)
  if(depends)
    list(REMOVE_DUPLICATES depends)
    add_dependencies(${group} ${depends})
  endif()
  set(links)
  foreach(test ${members})
    list(APPEND links COMMAND ${CMAKE_COMMAND} -E create_symlink ${group} ${BRIX_TEST_BIN_DIR}/${test})
  endforeach()
  add_custom_command(TARGET ${group} POST_BUILD ${links} VERBATIM)
endfunction()

function(brix_ci_test_groups)
  get_property(tests GLOBAL PROPERTY BRIX_CI_TESTS)
  set(keys)
  foreach(test ${tests})
    get_target_property(source ${test} SOURCES)
    get_target_property(defs ${test} COMPILE_DEFINITIONS)
    list(LENGTH source count)
    if(NOT count EQUAL 1 OR defs)
      continue()
    endif()
    get_target_property(dir ${test} SOURCE_DIR)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir})
    file(READ ${source} text)
    if(text MATCHES "Q_DECLARE_METATYPE|int main\\(|extern \"C\"")
      continue()
    endif()
    get_target_property(libs ${test} LINK_LIBRARIES)
    string(MD5 key "${libs}")
    if(NOT key IN_LIST keys)
      list(APPEND keys ${key})
    endif()
    list(APPEND members_${key} ${test})
  endforeach()
  set(number 0)
  foreach(key ${keys})
    set(chunk)
    set(names)
    foreach(test ${members_${key}})
      get_target_property(source ${test} SOURCES)
      cmake_path(GET source FILENAME file)
      list(LENGTH chunk size)
      # moc names a source's output by its file name, one folder for the program.
      if(size EQUAL BRIX_TEST_GROUP_SIZE OR file IN_LIST names)
        if(size GREATER 1)
          brix_ci_test_group(${number} "${chunk}")
          math(EXPR number "${number} + 1")
        endif()
        set(chunk)
        set(names)
      endif()
      list(APPEND chunk ${test})
      list(APPEND names ${file})
    endforeach()
    list(LENGTH chunk size)
    if(size GREATER 1)
      brix_ci_test_group(${number} "${chunk}")
      math(EXPR number "${number} + 1")
    endif()
  endforeach()
endfunction()

# The batches' exceptions and the precompiled headers. Call once, after every target is defined.
function(brix_ci_finish)
  brix_ci_test_groups()
  brix_ci_every_target(${PROJECT_SOURCE_DIR})
  set(pairs ${BRIX_UNITY_ALONE})
  while(pairs)
    list(POP_FRONT pairs target source)
    if(TARGET ${target})
      set_source_files_properties(${PROJECT_SOURCE_DIR}/${source} TARGET_DIRECTORY ${target}
        PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endwhile()
  set(pairs ${BRIX_CI_OPTIMISED})
  while(pairs)
    list(POP_FRONT pairs target source)
    if(TARGET ${target})
      set_source_files_properties(${PROJECT_SOURCE_DIR}/${source} TARGET_DIRECTORY ${target}
        PROPERTIES COMPILE_OPTIONS -O2 SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endwhile()
  foreach(target ${BRIX_UNITY_OFF})
    if(TARGET ${target})
      set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
    endif()
  endforeach()
endfunction()
