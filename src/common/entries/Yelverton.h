#pragma once
// Yelverton: the file and folder choosers.
#include <QString>

// In: the current database path. Non-zero when the user picked a file; its path is then in `path`.
using getdbfilepath_t = int (*)(QString& path);
// `key` names the chooser's purpose (and its remembered folder); in: the caller's current text.
// Non-zero when the user chose: `path` then holds the file, or a path inside the chosen folder.
using get_path_t = int (*)(const QString& key, QString& path);
