// Tests and benchmarks are built outside the program folder, which holds only what ships. Run from where
// the build put them, they take the libraries from the program folder, as a program there would; a copy
// that a test runs from a program folder of its own keeps that folder.

#include "platform/process.h"

#include <QDir>

namespace {

[[maybe_unused]] const bool g_libraryFolderSet = [] {
    const QString own = QDir(brix::libraryFolder()).canonicalPath();
    for (const char* built : {BRIX_TEST_BIN_DIR, BRIX_BENCH_BIN_DIR}) {
        if (own == QDir(QString::fromUtf8(built)).canonicalPath()) {
            brix::setLibraryFolderForTesting(QString::fromUtf8(BRIX_BIN_DIR));
            return true;
        }
    }
    return false;
}();

}  // namespace
