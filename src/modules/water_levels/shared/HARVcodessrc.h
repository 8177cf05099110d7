#pragma once
// The site-inventory codes of a water level (FLU_HARV_PARAMCODES_DETAIL): per item number (without the
// "C": "238", "243" ...) its codes, each with its description (Label) and the national method code
// (YARBMETHOD). Look-ups compare exactly, with regard to case, and give an empty text when nothing matches.

#include <QList>
#include <QString>

namespace brix::db {
class Connection;
}

struct HarvCode {
    QString paramcode, code, label, yarbmethod;
};

class HarvCodeTable {
public:
    HarvCodeTable() = default;
    explicit HarvCodeTable(QList<HarvCode> rows) : m_rows(std::move(rows)) {}
    // Every row of FLU_HARV_PARAMCODES_DETAIL. Throws brix::db::DbError.
    static HarvCodeTable read(const brix::db::Connection& db);

    // GETHARVDESCRIPTION: the label of `code` of item `paramcode`.
    QString description(const QString& paramcode, const QString& code) const;
    // GETHARVPARAMVAL: the code whose label is `label`.
    QString code(const QString& paramcode, const QString& label) const;
    // GetYarbMethodCode: the national method code of `code`.
    QString yarbMethod(const QString& paramcode, const QString& code) const;

    const QList<HarvCode>& rows() const { return m_rows; }

private:
    QList<HarvCode> m_rows;
};
