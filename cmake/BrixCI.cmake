# The CI build (BRIX_CI_BUILD): every target built once, from a clean clone, on two cores. Most of the time
# of a translation unit goes into Qt's headers, so
#   - the sources of a library or program are compiled in batches (a unity build), each batch reading
#     the headers once; every source ends by including the moc output of its own header
#     (#include "moc_<name>.cpp"), so that it is compiled in the batch too: CMake keeps its moc unit out
#     of the batches, where it read Qt's headers once more for every target;
#   - the tests, one source each, reuse Qt's headers precompiled once (the compiler refuses a precompiled
#     header that does not fit a unit: -Winvalid-pch, an error under BRIX_WERROR). Libraries gain
#     nothing from one here: their batches read the headers once already, and loading the header costs
#     their small moc units more than it saves.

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

# A test's own precompiled headers (from brix_add_test). Its moc unit stays without: a test's classes are
# moc'ed into its source, the unit is empty, and loading the header would be all its cost.
function(brix_ci_test_headers target)
  if(BRIX_CI_BUILD)
    target_compile_options(${target} PRIVATE ${BRIX_PCH_TEST_OPTIONS})
    target_precompile_headers(${target} REUSE_FROM brixpch_test)
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
      PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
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

function(brix_ci_moc_everywhere dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${CMAKE_BINARY_DIR}/brixmoc/moc)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    brix_ci_moc_everywhere(${sub})
  endforeach()
endfunction()

# The batches' exceptions. Call once, after every target is defined.
function(brix_ci_finish)
  brix_ci_moc_everywhere(${PROJECT_SOURCE_DIR})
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
        PROPERTIES COMPILE_OPTIONS -O2 SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endwhile()
  foreach(target ${BRIX_UNITY_OFF})
    if(TARGET ${target})
      set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
    endif()
  endforeach()
endfunction()
