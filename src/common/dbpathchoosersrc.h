#pragma once
// The outside database-path chooser as every path box calls it.

#include <QString>

class QWidget;

// Loads Yelverton and calls getdbfilepath with the trimmed path. True when the user picked a file: `path`
// then holds it, trimmed. "Unable to Load  Yelverton.dll" and "@getdbfilepath nill! " are shown here.
bool choose_db_path(QWidget* parent, QString& path);
