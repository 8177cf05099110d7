#pragma once
// Files.

#include <QString>

// Moves or renames the file `existing_name` to `new_name`, also to another file system (copied, then
// the file at the old name removed). An existing `new_name` is never replaced. True on success; on failure the
// file stays where it was and a message says why.
bool file_move(const QString& existing_name, const QString& new_name);
