#pragma once
// Where the running program lives. Settings files, the default database and the libraries loaded by
// name are all found beside the program file.

#include <QString>

namespace brix {

// Absolute path of the running program's file (the host program, also inside a loaded library).
QString programFilePath();
// Folder of the program file, with a trailing "/".
QString programFolder();
// Folder the loader takes libraries from: the real program folder (a test may name another one).
QString libraryFolder();

// Tests run against a program folder of their own: this makes programFilePath() (and so the settings
// file and the default database) answer as if the program were `path`. Empty restores the real one.
void setProgramFilePathForTesting(const QString& path);

// Tests and benchmarks are built outside the program folder, which holds only what ships, and a test may
// make a program folder of its own with test libraries in it: this makes libraryFolder() answer
// `folder`. Empty restores the real one.
void setLibraryFolderForTesting(const QString& folder);

}  // namespace brix
