/*
 * Loads the whole code table from FLU_HARV_PARAMCODES_DETAIL in one query and answers each look-up
 * by scanning those rows in memory.
 */
#include "HARVcodessrc.h"

#include "platform/db/database.h"

HarvCodeTable HarvCodeTable::read(const brix::db::Connection& db)
{
    // The table is sorted by byte value. Each scan returns the first match in that order, so if
    // two codes of one item share a label, code() gives the one that sorts first.
    const brix::db::RowSet rs = db.select(QStringLiteral(
        "SELECT HARVPARAMCODE, HARVCODE, Label, YARBMETHOD FROM FLU_HARV_PARAMCODES_DETAIL "
        "ORDER BY HARVPARAMCODE COLLATE BINARY, HARVCODE COLLATE BINARY"));
    QList<HarvCode> rows;
    rows.reserve(rs.count());
    for (int r = 0; r < rs.count(); ++r)
        rows.append({rs.text(r, QStringLiteral("HARVPARAMCODE")), rs.text(r, QStringLiteral("HARVCODE")),
                     rs.text(r, QStringLiteral("Label")), rs.text(r, QStringLiteral("YARBMETHOD"))});
    return HarvCodeTable(std::move(rows));
}

QString HarvCodeTable::description(const QString& paramcode, const QString& code) const
{
    for (const HarvCode& c : m_rows)
        if (c.paramcode == paramcode && c.code == code)
            return c.label;
    return QString();
}

// This is the reverse of description(): it matches the label and returns the code.
QString HarvCodeTable::code(const QString& paramcode, const QString& label) const
{
    for (const HarvCode& c : m_rows)
        if (c.paramcode == paramcode && c.label == label)
            return c.code;
    return QString();
}

QString HarvCodeTable::yarbMethod(const QString& paramcode, const QString& code) const
{
    for (const HarvCode& c : m_rows)
        if (c.paramcode == paramcode && c.code == code)
            return c.yarbmethod;
    return QString();
}
