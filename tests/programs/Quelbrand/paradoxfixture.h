#pragma once
// Paradox tables in the previous version's layouts, written with pxlib into a folder of the test's own.

#include <QDate>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVariant>

namespace pxfixture {

enum class Kind { Alpha, Number, Logical, Date, Long, Memo };

struct Column {
    QString name;
    Kind kind;
    int len;  // Alpha: characters; Memo: bytes kept in the record (10 of them say where the rest lies)
};

// Writes one table; a row's value is a QString, double, bool, QDate or int, or invalid for null.
// Memo texts longer than the record part go into <table>.MB beside it. False when pxlib fails.
bool writeTable(const QString& folder, const QString& table, const QList<Column>& columns,
                const QList<QVariantList>& rows);

// The columns of every old table the import reads.
const QMap<QString, QList<Column>>& layouts();

// A folder of old tables: every table of layouts() with the rows given (none by default), except the
// tables in `omit`.
struct Brix6Folder {
    QMap<QString, QList<QVariantList>> rows;
    QSet<QString> omit;
    bool write(const QString& folder) const;
};

}  // namespace pxfixture
