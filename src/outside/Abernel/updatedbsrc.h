#pragma once
// The database upgrade: schema/NNN_topic.sql applied in order, one transaction per file, each recorded
// in updates_log. PRAGMA user_version holds the number of the last file applied. A step that has more to
// say than its first comment line (rows it left alone for someone to look at) puts it in the rows of a
// temporary table upgrade_note (note TEXT), which its line of updates_log then carries after the comment.

#include <QList>
#include <QString>

struct SchemaStep {
    int number = 0;
    QString name;     // file name, "001_foundation.sql"
    QString comment;  // the file's first comment line
    QString sql;
    QString file;     // where sql and comment are read from when they are empty
};

// The steps built into this library, in order. Only their numbers and names: a database that is up to
// date needs no step's text, so each text is read when its step is applied (a start-up reads none).
QList<SchemaStep> schema_steps();

struct UpgradeResult {
    bool ok = false;
    bool created = false;
    bool tooNew = false;  // made by a newer program: left as it is
    int fromVersion = 0;
    int toVersion = 0;
    QString message;  // why it failed, for the user
};

// Upgrades the database at `path`. A missing file is created only when `mayCreate` is set; a file
// that is not a database, has the wrong password, or is newer than these steps is left untouched.
UpgradeResult upgrade_database(const QString& path, const QString& password, bool mayCreate,
                               const QList<SchemaStep>& steps);

// Version text written to updates_log for a step.
QString schema_version_text(int number);
