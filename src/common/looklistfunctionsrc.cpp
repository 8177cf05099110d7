#include "common/looklistfunctionsrc.h"

#include "common/conndbsrc.h"
#include "platform/db/database.h"
#include "platform/logging.h"

#include <cmath>
#include <exception>

using brix::db::Connection;
using brix::db::RowSet;

namespace {

// Identifiers here have passed isPlainIdentifier, so quoting cannot be broken out of; it only keeps
// a name such as "1_cd" from reading as a number. Brackets, not double quotes: SQLite reads a double-
// quoted name that is no column as a text, which would hide a missing column.
QString ident(const QString& name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// The code table of a field and the connection it was found on; empty prefix when the field has no
// code table that may be queried.
struct CodeTable {
    Connection db;
    QString prefix;
    QString table() const { return ident(prefix + QStringLiteral("_cd")); }
    QString column(const char* suffix) const { return ident(prefix + QLatin1String(suffix)); }
};

CodeTable openCodeTable(const QString& field_name)
{
    CodeTable t;
    cd_table_prefix(field_name, t.prefix);
    if (t.prefix.isEmpty() || !brix::db::isPlainIdentifier(t.prefix))
        throw brix::db::DbError(QStringLiteral("%1 has no code table.").arg(field_name));
    t.db = open_local_db();
    if (!is_known_table(t.db, t.prefix + QStringLiteral("_cd")))
        throw brix::db::DbError(QStringLiteral("The code table %1_cd does not exist.").arg(t.prefix));
    return t;
}

// The earlier Windows release compared a fixed value without quotes, so a number matched by value.
bool sameFixedValue(const QVariant& stored, const QString& wanted, bool wantedIsNumber, double wantedNumber)
{
    const QString text = stored.toString();
    if (text.compare(wanted, Qt::CaseInsensitive) == 0)
        return true;
    if (!wantedIsNumber)
        return false;
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) && v == wantedNumber;
}

// The `to` column of the row of the field's code table whose `from` column holds `value`, trimmed.
bool lookUp(const QString& field_name, const char* from, const QString& value, const char* to, QString& result)
{
    try {
        const CodeTable t = openCodeTable(field_name);
        const RowSet rows = t.db.select(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :value").arg(t.column(to), t.table(), t.column(from)),
            {{QStringLiteral("value"), value}});
        if (rows.isEmpty())
            return false;
        result = rows.value(0, 0).toString().trimmed();
        return true;
    } catch (const std::exception&) {
        qCWarning(brix::log::common()) << "code table of" << field_name << "not read:" << brix::log::currentExceptionText();
        return false;
    }
}

}  // namespace

bool is_known_table(const Connection& db, const QString& table)
{
    return brix::db::isPlainIdentifier(table) && db.tableExists(table);
}

void cd_table_prefix(const QString& field_name, QString& prefix)
{
    const int at = field_name.indexOf(QLatin1String("_cd"));
    prefix = at > 0 ? field_name.left(at) : QString();
}

bool get_code_from_name(const QString& field_name, const QString& name, QString& code)
{
    return lookUp(field_name, "_nm", name.trimmed(), "_cd", code);
}

bool get_name_from_code(const QString& field_name, const QString& code, QString& name)
{
    return lookUp(field_name, "_cd", code, "_nm", name);
}

bool load_valid_names(const QString& field_name, QStringList* list)
{
    if (!list)
        return false;
    try {
        const CodeTable t = openCodeTable(field_name);
        // Most valid flags are yes/no numbers (-1/0); a few tables keep the national text flag "Y"/"N".
        const QString flag = t.column("_vld_fg");
        const RowSet rows = t.db.select(
            QStringLiteral("SELECT %1 FROM %2 WHERE CAST(%3 AS REAL) <> 0 OR upper(trim(%3)) IN ('Y', 'YES', 'TRUE') "
                           "ORDER BY %4")
                .arg(t.column("_nm"), t.table(), flag, t.column("_srt_nu")));
        list->clear();
        for (int r = 0; r < rows.count(); ++r)
            list->append(rows.value(r, 0).toString().trimmed());
        return true;
    } catch (const std::exception&) {
        qCWarning(brix::log::common()) << "valid names of" << field_name << "not read:" << brix::log::currentExceptionText();
        return false;
    }
}

bool get_fxd_name(const QString& parm_cd, const QString& fxd_va, QString& fxd_nm)
{
    const QString wanted = fxd_va.trimmed();
    if (wanted.isEmpty())
        return false;
    try {
        bool isNumber = false;
        const double number = wanted.toDouble(&isNumber);
        isNumber = isNumber && std::isfinite(number);
        const RowSet rows = open_local_db().select(QStringLiteral("SELECT fxd_va, fxd_nm FROM fxd WHERE parm_cd = :parm_cd"),
                                                   {{QStringLiteral("parm_cd"), parm_cd}});
        for (int r = 0; r < rows.count(); ++r) {
            if (sameFixedValue(rows.value(r, 0), wanted, isNumber, number)) {
                fxd_nm = rows.value(r, 1).toString().trimmed();
                return true;
            }
        }
        return false;
    } catch (const std::exception&) {
        qCWarning(brix::log::common()) << "fixed values of" << parm_cd << "not read:" << brix::log::currentExceptionText();
        return false;
    }
}

bool get_fxd_value(const QString& parm_cd, const QString& fxd_nm, QString& fxd_va)
{
    try {
        const RowSet rows = open_local_db().select(
            QStringLiteral("SELECT fxd_va FROM fxd WHERE parm_cd = :parm_cd AND fxd_nm = :fxd_nm"),
            {{QStringLiteral("parm_cd"), parm_cd}, {QStringLiteral("fxd_nm"), fxd_nm}});
        if (rows.isEmpty())
            return false;
        fxd_va = rows.value(0, 0).toString().trimmed();
        return true;
    } catch (const std::exception&) {
        qCWarning(brix::log::common()) << "fixed values of" << parm_cd << "not read:" << brix::log::currentExceptionText();
        return false;
    }
}

bool medium_env_qa_flag(const QString& medium_cd)
{
    const QString code = medium_cd.trimmed();
    if (code.isEmpty())
        return false;
    const RowSet rows = open_local_db().select(
        QStringLiteral("SELECT medium_cd, medium_env_qa_cd FROM medium_cd WHERE medium_cd = :medium_cd"),
        {{QStringLiteral("medium_cd"), code}});
    if (rows.isEmpty())
        return false;
    return rows.text(0, QStringLiteral("medium_env_qa_cd")).trimmed() == QLatin1String("Y");
}
