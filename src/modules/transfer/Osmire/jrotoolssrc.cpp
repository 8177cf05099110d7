/*
 * Text helpers and the two file jobs behind the national-server settings. parse_tnsnames turns a
 * tnsnames.ora into "server:database" entries, using the blank and "=" helpers on each line.
 * rewrite_yarb_dsn replaces the SERVER= and DBQ= lines of a file DSN by writing a full copy beside
 * it and renaming the copy over the original.
 */
#include "jrotoolssrc.h"

#include "common/EnvVarUtilSrc.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <stdexcept>

QString text_before_colon(const QString& line)
{
    return line.section(QLatin1Char(':'), 0, 0);
}

// "a:b:c" gives "b"; a line without a colon gives an empty text.
QString text_after_colon(const QString& line)
{
    return line.section(QLatin1Char(':'), 1, 1);
}

// Only spaces and TABs are removed; other whitespace stays.
QString remove_blanks(const QString& line)
{
    QString s = line;
    s.remove(QLatin1Char(' '));
    s.remove(QLatin1Char('\t'));
    return s;
}

QString text_after_last_equals(const QString& line)
{
    const qsizetype i = line.lastIndexOf(QLatin1Char('='));
    return (i < 0 ? line : line.mid(i + 1)).trimmed();
}

QString text_before_first_equals(const QString& line)
{
    const qsizetype i = line.indexOf(QLatin1Char('='));
    return (i < 0 ? line : line.left(i)).trimmed();
}

bool parse_tnsnames(const QString& path, QStringList& list)
{
    list.clear();
    QFile f(path);
    if (path.trimmed().isEmpty() || !f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QStringList lines;
    QTextStream in(&f);
    while (!in.atEnd())
        lines << in.readLine();
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).trimmed().isEmpty())
            continue;
        const QString line = remove_blanks(lines.at(i));
        if (!line.contains(QLatin1String("#DBName=")))
            continue;
        // Example: "# DBName = SALES" becomes "#DBName=SALES" and gives database SALES. If the
        // next non-blank line is "PROD = (DESCRIPTION = ...", the entry is "PROD:SALES". An entry
        // with an empty server or database is dropped.
        const QString database = text_after_last_equals(line);
        int j = i + 1;
        while (j < lines.size() && remove_blanks(lines.at(j)).isEmpty())
            ++j;
        if (j >= lines.size())
            break;
        const QString server = text_before_first_equals(lines.at(j));
        if (!server.isEmpty() && !database.isEmpty())
            list << server + QLatin1Char(':') + database;
        // The loop's ++i lands on the service line, so that line is itself checked for a marker.
        i = j - 1;
    }
    return true;
}

QString tns_admin_path()
{
    // Without the variable there is no folder to look in: the root of the disk is no default.
    QString dir = get_env_var(QStringLiteral("TNS_ADMIN"));
    if (dir.isEmpty())
        return QString();
    // The slash is added only when missing, so "dir" and "dir/" give the same path.
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir + QStringLiteral("tnsnames.ora");
}

void rewrite_yarb_dsn(const QString& dsnPath, const QString& server, const QString& database)
{
    auto failWith = [](const QString& m) { throw std::runtime_error(m.toStdString()); };
    QFile dsn(dsnPath);
    if (!QFileInfo(dsnPath).isFile() || !dsn.open(QIODevice::ReadOnly))
        failWith(QStringLiteral("The file DSN of the national server, %1, was not found: the settings were saved, "
                                "but the server and database could not be written into it. Put the YARB.dsn file "
                                "of the ODBC driver there and save again.").arg(dsnPath));
    const QByteArray old = dsn.readAll();
    dsn.close();
    // The file keeps its own line ends.
    const QByteArray eol = old.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    // Splitting on LF leaves an empty last piece when the file ends in a line end; that piece is
    // dropped here and the line end restored after the loop.
    QList<QByteArray> lines = old.split('\n');
    const bool endsWithEol = old.endsWith('\n');
    if (endsWithEol)
        lines.removeLast();
    QByteArray out;
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        // A line holding "DBQ=" anywhere is replaced whole. DBQ= is tested first, so a line
        // holding both keys gets the database.
        if (line.contains("DBQ="))
            line = "DBQ=" + database.trimmed().toUtf8();
        else if (line.contains("SERVER="))
            line = "SERVER=" + server.trimmed().toUtf8();
        out += line + eol;
    }
    if (!endsWithEol && out.endsWith(eol))
        out.chop(eol.size());

    const QString tmp = QFileInfo(dsnPath).absolutePath() + QStringLiteral("/TMP.dsn");
    // A leftover TMP.dsn is removed first; if writing fails, the copy is removed and the DSN is
    // left as it was.
    QFile::remove(tmp);
    QFile t(tmp);
    if (!t.open(QIODevice::WriteOnly) || t.write(out) != out.size() || !t.flush()) {
        t.close();
        QFile::remove(tmp);
        failWith(QStringLiteral("The file DSN %1 could not be rewritten: %2 could not be written.").arg(dsnPath, tmp));
    }
    t.close();
    // Replaced in one step: a reader sees the old file or the new one, never none.
    if (::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(dsnPath).constData()) != 0) {
        QFile::remove(tmp);
        failWith(QStringLiteral("The file DSN %1 could not be replaced; it is unchanged.").arg(dsnPath));
    }
}
