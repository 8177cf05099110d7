#pragma once
// What every benchmark starts with: a program folder of its own with a fresh default database, made by
// the real upgrade entry.

#include "common/entries/Abernel.h"
#include "platform/loader/library.h"
#include "platform/process.h"

#include <QTemporaryDir>
#include <QTextStream>

// Makes `folder` the program folder of `programName` and its default database; false (and says so)
// when the database could not be made.
inline bool make_bench_database(const QTemporaryDir& folder, const QString& programName, QTextStream& out)
{
    brix::setProgramFilePathForTesting(folder.filePath(programName));
    brix::Library abernel(QStringLiteral("Abernel"), QStringLiteral("Unable to Load Abernel"));
    auto update_db = abernel.entry<update_db_t>("update_db");
    if (!update_db || update_db() == 0) {
        out << "the default database could not be made\n";
        return false;
    }
    return true;
}
