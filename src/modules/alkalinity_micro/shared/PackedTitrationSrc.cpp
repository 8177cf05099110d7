/*
 * Reads and writes the packed titration text, where each cell ends with CR LF and each row ends
 * with "^". Every reader trims the ends first and ignores whatever follows the last "^". The
 * import reader handles a different plain text of one pH, a tab and a titrant reading per line.
 */
#include "PackedTitrationSrc.h"

#include "platform/text/numtext.h"

#include <QRegularExpression>

namespace titration {

namespace {

bool isBlankOrControl(QChar c)
{
    // The space and every code point below it count, so tabs, CR and LF are cut from the ends as
    // well as blanks.
    return c.unicode() <= 0x20;
}

}  // namespace

QString trim_packed(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankOrControl(text.at(begin)))
        ++begin;
    while (end > begin && isBlankOrControl(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

WorkingTable unpack_titration_table(const QString& text, int columns)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    WorkingTable rows;
    const QString trimmed = trim_packed(text);
    QString rowText;
    // Characters gather until a "^" closes the row, so text after the last one is never turned
    // into a row. Example: "7.1\r\n0\r\n^" with 2 columns splits into "7.1", "0", "". It gives one
    // row {"7.1", "0"}, dropping the empty piece after the last CR LF.
    for (const QChar c : trimmed) {
        if (c != QLatin1Char('^')) {
            rowText.append(c);
            continue;
        }
        const QStringList lines = rowText.split(lineEnd);
        QStringList cells;
        for (int k = 0; k < columns; ++k)
            cells.append(k < lines.size() ? lines.at(k).trimmed() : QString());
        rows.append(cells);
        rowText.clear();
    }
    return rows;
}

QString pack_titration_table(const WorkingTable& rows)
{
    QString text;
    for (const QStringList& row : rows) {
        for (const QString& cell : row) {
            text += cell;
            // Every cell, the last one included, ends with CR LF, so splitting a row gives one
            // empty piece more than it has cells.
            text += QLatin1String("\r\n");
        }
        text += QLatin1Char('^');
    }
    return text;
}

QStringList titration_print_lines(const QString& text)
{
    QStringList lines;
    QString line;
    for (const QChar c : trim_packed(text)) {
        if (c == QLatin1Char('^')) {
            lines.append(line);
            line.clear();
        } else if (c == QLatin1Char('\n')) {
            // LF becomes the tab after each cell and CR is dropped. So "7.1\r\n0\r\n^" prints as
            // "7.1\t0\t".
            line += QLatin1Char('\t');
        } else if (c != QLatin1Char('\r')) {
            line += c;
        }
    }
    // A row is printed only once its "^" closes it: what follows the last one is no row.
    return lines;
}

QList<ImportedReading> read_titration_import(const QString& text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QList<ImportedReading> readings;
    for (const QString& line : text.split(lineEnd)) {
        // Headings are recognised by their first character: only a line that begins with an ASCII
        // digit is read.
        if (line.isEmpty() || line.at(0) < QLatin1Char('0') || line.at(0) > QLatin1Char('9'))
            continue;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        // With no tab the whole line is the pH and the titrant is empty, so the line is skipped.
        const QString ph = (tab < 0 ? line : line.left(tab)).trimmed();
        const QString vol = tab < 0 ? QString() : line.mid(tab + 1).trimmed();
        ImportedReading r;
        if (ph.isEmpty() || vol.isEmpty() || !brix::text::parseFloat(ph, &r.ph) || !brix::text::parseFloat(vol, &r.vol))
            continue;
        readings.append(r);
    }
    return readings;
}

}  // namespace titration
