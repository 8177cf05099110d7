#pragma once
// The packed titration table: one titration's readings as a single text, as the titration windows hand
// it to the alkalinity form, the form stores it and the field sheets print it. A row is its cells, each
// followed by CR LF, and then "^"; there is no header and no row count.

#include <QList>
#include <QString>
#include <QStringList>

namespace titration {

using WorkingTable = QList<QStringList>;

// The text with blanks and control characters cut from both ends, as every reader takes it first.
QString trim_packed(const QString& text);

// The rows of the text, each cut or padded to `columns` cells. Characters after the last "^" are no row;
// a row's lines (split at CR LF, CR or LF) are its cells, an empty line an empty cell, lines beyond
// `columns` dropped. Cells are trimmed of blanks. A text that trims to nothing gives no row.
WorkingTable unpack_titration_table(const QString& text, int columns);

// Every row's cells, each followed by CR LF, then "^".
QString pack_titration_table(const WorkingTable& rows);

// The rows as the field sheets print them: every cell followed by a tab. As when unpacking, characters
// after the last "^" are no row.
QStringList titration_print_lines(const QString& text);

// The readings of a titration import file (one pH, a tab and a titrant reading to a line). Lines that
// are empty or do not begin with a digit are headings; a line whose pH or titrant (all after the first
// tab) is empty or not a number is skipped.
struct ImportedReading {
    double ph = 0;
    double vol = 0;
};
QList<ImportedReading> read_titration_import(const QString& text);

}  // namespace titration
