#include "updatedbsrc.h"

#include "platform/db/database.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using brix::db::Connection;
using brix::db::DbError;
using brix::db::Transaction;

namespace {

// "NNN_topic.sql": three digits, an underscore, letters, digits and underscores.
bool isStepFileName(const QString& name)
{
    static const QLatin1String suffix(".sql");
    if (name.size() <= 4 + suffix.size() || !name.endsWith(suffix) || name.at(3) != QLatin1Char('_'))
        return false;
    for (int i = 0; i < 3; ++i)
        if (name.at(i) < QLatin1Char('0') || name.at(i) > QLatin1Char('9'))
            return false;
    for (int i = 4; i < name.size() - suffix.size(); ++i) {
        const QChar c = name.at(i);
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_'))
            return false;
    }
    return true;
}

// The step with its text and comment, read from its file when it does not carry them.
SchemaStep withText(const SchemaStep& step)
{
    if (!step.sql.isEmpty() || step.file.isEmpty())
        return step;
    SchemaStep s = step;
    QFile f(s.file);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("The schema step %1 cannot be read.").arg(s.name));
    s.sql = QString::fromUtf8(f.readAll());
    const QString first = s.sql.section(QLatin1Char('\n'), 0, 0).trimmed();
    s.comment = first.startsWith(QLatin1String("--")) ? first.mid(2).trimmed() : s.name;
    return s;
}

// The step's comment, followed by what the step itself left to be read in its line of the log: the rows
// of the temporary table upgrade_note, which is dropped, so that it neither stays with the connection nor
// reaches the next step. A step that leaves none has its comment alone.
QString withNotes(const Connection& db, const QString& comment)
{
    if (db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_temp_master WHERE type = 'table' AND name = 'upgrade_note'")).toInt()
        == 0)
        return comment;
    QStringList lines{comment};
    const brix::db::RowSet notes = db.select(QStringLiteral("SELECT note FROM temp.upgrade_note ORDER BY rowid"));
    for (int i = 0; i < notes.count(); ++i)
        lines << notes.text(i, QStringLiteral("note"));
    db.execScript(QStringLiteral("DROP TABLE temp.upgrade_note;"));
    return lines.join(QLatin1Char(' '));
}

}  // namespace

QList<SchemaStep> schema_steps()
{
    QList<SchemaStep> steps;
    const QDir dir(QStringLiteral(":/brix/schema"));
    // No name filter: QDir would compile one into a regular expression on every start.
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        if (!isStepFileName(name))
            continue;
        SchemaStep s;
        s.number = QStringView(name).left(3).toInt();
        s.name = name;
        s.file = dir.filePath(name);
        steps << s;
    }
    return steps;
}

QString schema_version_text(int number)
{
    return QStringLiteral("BRIX 7.2.%1").arg(number, 3, 10, QLatin1Char('0'));
}

UpgradeResult upgrade_database(const QString& path, const QString& password, bool mayCreate,
                               const QList<SchemaStep>& steps)
{
    UpgradeResult r;
    const int known = steps.isEmpty() ? 0 : steps.last().number;
    if (password.isEmpty()) {
        // An empty key would make or open a database without encryption, which no part of the system
        // can open with the real password afterwards.
        r.message = QStringLiteral("The database password is empty, so the database %1 was neither made nor "
                                   "opened.")
                        .arg(path);
        return r;
    }
    Connection db;
    bool creating = false;
    try {
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
            if (!mayCreate) {
                r.message = QStringLiteral("The database file %1 does not exist.").arg(path);
                return r;
            }
            creating = true;
            db = Connection::createFile(path, password);
            r.created = true;
        } else {
            db = Connection::openFile(path, password);
        }
        // Read outside any transaction: a database on a read-only volume or share that is already up
        // to date must open without a write lock ever being asked for.
        r.fromVersion = db.scalar(QStringLiteral("PRAGMA user_version")).toInt();
        r.toVersion = r.fromVersion;
        if (r.fromVersion > known) {
            r.tooNew = true;
            r.message = QStringLiteral("The database %1 was made by a newer version of BRIX (schema %2; this program "
                                       "knows up to %3). Nothing was changed.")
                            .arg(path)
                            .arg(r.fromVersion)
                            .arg(known);
            return r;
        }
        for (const SchemaStep& listed : steps) {
            if (listed.number <= r.toVersion)
                continue;
            const SchemaStep s = withText(listed);
            Transaction t(db);
            // Read again inside the transaction: another program may have upgraded meanwhile.
            const int current = db.scalar(QStringLiteral("PRAGMA user_version")).toInt();
            if (s.number <= current) {
                r.toVersion = current;
                continue;
            }
            db.execScript(s.sql);
            db.exec(QStringLiteral("INSERT INTO updates_log (version, ver_short, vdate, Comments) "
                                   "VALUES (:version, :short, :vdate, :comments)"),
                    {{QStringLiteral("version"), schema_version_text(s.number)},
                     {QStringLiteral("short"), QStringLiteral("7.2")},
                     {QStringLiteral("vdate"), QDateTime::currentDateTime()},
                     {QStringLiteral("comments"), withNotes(db, s.comment)}});
            db.execScript(QStringLiteral("PRAGMA user_version = %1;").arg(s.number));
            t.commit();
            r.toVersion = s.number;
        }
        r.ok = true;
    } catch (const DbError& e) {
        r.message = e.message();
        if (creating) {
            // A new file that did not get its schema, or a file left by a make that failed half-way, would
            // be taken for a working database later. Nothing stood at the path before this call.
            db.close();
            brix::db::closeAllConnections();
            QFile::remove(path);
            QFile::remove(path + QStringLiteral("-journal"));
        }
    }
    return r;
}
