/*
 * Reads and writes a sample's field-parameter rows in qw_sample_fldparm. Rows at a form location
 * are read and written straight through the local database. Rows by parameter key go through a
 * FldparmDataset, which keeps one query's result in memory with a current row that locate sets and
 * text reads. After a write by key the dataset is read again, so it holds the row just written.
 * get_parm_form_loc and get_family_fldparm reach the rows through the sample's parameter map.
 */
#include "common/qw_sample_IOtools_src.h"

#include "common/conndbsrc.h"
#include "platform/logging.h"

using brix::db::Connection;
using brix::db::Params;
using brix::db::RowSet;
using brix::db::Transaction;

// The query does not run until open or the first locate.
FldparmDataset::FldparmDataset(const QString& sql, const Params& params, const Connection& db)
    : m_sql(sql), m_params(params), m_db(db)
{
}

// Closing drops the old rows, so the next locate reads with the new query.
void FldparmDataset::setQuery(const QString& sql, const Params& params)
{
    close();
    m_sql = sql;
    m_params = params;
}

Connection FldparmDataset::connection() const
{
    // Without an open connection, each use falls back to a fresh local one.
    return m_db.isOpen() ? m_db : open_local_db();
}

void FldparmDataset::open()
{
    // No row is current after a read until locate finds one.
    m_current = -1;
    m_rows = connection().select(m_sql, m_params);
    m_open = true;
}

void FldparmDataset::close()
{
    m_rows = RowSet();
    m_open = false;
    m_current = -1;
}

QString FldparmDataset::text(const QString& column) const
{
    // With no current row, every column reads empty.
    if (m_current < 0 || m_current >= m_rows.count())
        return QString();
    // A query such as "qw_sample_fldparm.*, parm.parm_unt_tx" carries a name twice: the joined column,
    // which comes last, is the one meant.
    const QStringList& columns = m_rows.columns();
    // Names compare without case. A duplicate that is NULL in the current row gives way to an
    // earlier column of that name; a column that no query column matches reads empty.
    for (int c = columns.size() - 1; c >= 0; --c) {
        if (columns.at(c).compare(column, Qt::CaseInsensitive) != 0)
            continue;
        const QVariant v = m_rows.value(m_current, c);
        if (!v.isNull())
            return v.toString();
    }
    return QString();
}

int FldparmDataset::locate(int qw_sample_id, const QString& column, const QString& value)
{
    // The dataset opens itself on first use, so a caller need not call open.
    if (!m_open)
        open();
    // Cleared first, so a failed search leaves no row current and text returns empty.
    m_current = -1;
    const int idCol = m_rows.columnIndex(QStringLiteral("qw_sample_id"));
    const int keyCol = m_rows.columnIndex(column);
    // A query lacking either column finds nothing.
    if (idCol < 0 || keyCol < 0)
        return -1;
    for (int r = 0; r < m_rows.count(); ++r) {
        const QVariant id = m_rows.value(r, idCol);
        // The sample id compares as a whole number and the key without case, so "abc" finds a row
        // stored as "ABC". The first match in the query's order wins.
        if (id.isNull() || id.toLongLong() != qw_sample_id)
            continue;
        const QVariant key = m_rows.value(r, keyCol);
        if (!key.isNull() && key.toString().compare(value, Qt::CaseInsensitive) == 0) {
            m_current = r;
            return r;
        }
    }
    return -1;
}

bool get_parm_form_loc(int qw_sample_id, const QString& parm_fam_cd, QString& parm_form_loc)
{
    // The family is trimmed, but the map's stored family must then equal that text exactly.
    const QString family = parm_fam_cd.trimmed();
    if (family.isEmpty())
        return false;
    const RowSet rows = open_local_db().select(
        QStringLiteral("SELECT qw_parm_map_detail.parm_form_loc AS parm_form_loc FROM qw_sample INNER JOIN qw_parm_map_detail "
                       "ON qw_sample.qw_parm_map_id = qw_parm_map_detail.qw_parm_map_id "
                       "WHERE qw_sample.qw_sample_id = :id AND qw_parm_map_detail.parm_fam_cd = :fam "
                       "ORDER BY qw_parm_map_detail.parm_loc_id"),
        {{QStringLiteral("id"), qw_sample_id}, {QStringLiteral("fam"), family}});
    // Of several locations for the family, the one with the lowest parm_loc_id is answered.
    if (rows.isEmpty())
        return false;
    parm_form_loc = rows.text(0, QStringLiteral("parm_form_loc")).trimmed();
    return true;
}

bool write_fldparm_at_loc(int qw_sample_id, const QString& parm_form_loc, const QString& parm_cd,
                          const QString& meth_cd, const QString& rmk_cd, const QString& valq_cd,
                          const QString& fld_va, const QString& result_cm)
{
    // The location is the row's key: an untrimmed one would never be found or deleted again.
    const QString loc = parm_form_loc.trimmed();
    if (loc.isEmpty())
        return false;
    const Connection db = open_local_db();
    // The lookup and the write share one transaction. A failing statement throws to the caller
    // before the commit is reached.
    Transaction t(db);
    const Params key{{QStringLiteral("id"), qw_sample_id}, {QStringLiteral("loc"), loc}};
    // Where several rows share the location, the one with the lowest id is the one updated.
    const QVariant rowId = db.scalar(
        QStringLiteral("SELECT qwsample_fldparm_id FROM qw_sample_fldparm WHERE qw_sample_id = :id AND "
                       "parm_form_loc = :loc ORDER BY qwsample_fldparm_id LIMIT 1"),
        key);
    // The values are stored as given; only the location is trimmed.
    Params values{{QStringLiteral("parm_cd"), parm_cd},   {QStringLiteral("meth_cd"), meth_cd},
                  {QStringLiteral("fld_va"), fld_va},     {QStringLiteral("rmk_cd"), rmk_cd},
                  {QStringLiteral("valq_cd"), valq_cd},   {QStringLiteral("result_cm"), result_cm}};
    if (rowId.isValid()) {
        values.insert(QStringLiteral("row"), rowId);
        db.exec(QStringLiteral("UPDATE qw_sample_fldparm SET parm_cd = :parm_cd, meth_cd = :meth_cd, fld_va = :fld_va, "
                               "rmk_cd = :rmk_cd, valq_cd = :valq_cd, result_cm = :result_cm "
                               "WHERE qwsample_fldparm_id = :row"),
                values);
    } else {
        values.insert(key);
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va, "
                               "rmk_cd, valq_cd, result_cm) VALUES (:id, :loc, :parm_cd, :meth_cd, :fld_va, :rmk_cd, "
                               ":valq_cd, :result_cm)"),
                values);
    }
    t.commit();
    return true;
}

bool delete_fldparm_at_loc(int qw_sample_id, const QString& parm_form_loc)
{
    const QString loc = parm_form_loc.trimmed();
    if (loc.isEmpty())
        return false;
    // Every row of the sample at the location is deleted, and true is answered even when there was
    // none.
    open_local_db().exec(
        QStringLiteral("DELETE FROM qw_sample_fldparm WHERE qw_sample_id = :id AND parm_form_loc = :loc"),
        {{QStringLiteral("id"), qw_sample_id}, {QStringLiteral("loc"), loc}});
    return true;
}

namespace {

bool readRow(FldparmDataset* rows, int qw_sample_id, const QString& column, const QString& value,
             QString& parm_cd, QString& meth_cd, QString& rmk_cd, QString& valq_cd, QString& fld_va,
             QString& result_cm, QString& parm_unt_tx)
{
    // The outputs are emptied first, so a false answer never leaves an earlier row's values
    // behind.
    for (QString* out : {&parm_cd, &meth_cd, &rmk_cd, &valq_cd, &fld_va, &result_cm, &parm_unt_tx})
        out->clear();
    const QString wanted = value.trimmed();
    if (!rows || wanted.isEmpty())
        return false;
    // locate receives the trimmed value.
    if (rows->locate(qw_sample_id, column, wanted) < 0)
        return false;
    // A dataset without one of the columns (a query that did not join parm) leaves that output empty.
    parm_cd = rows->text(QStringLiteral("parm_cd")).trimmed();
    meth_cd = rows->text(QStringLiteral("meth_cd")).trimmed();
    rmk_cd = rows->text(QStringLiteral("rmk_cd")).trimmed();
    valq_cd = rows->text(QStringLiteral("valq_cd")).trimmed();
    fld_va = rows->text(QStringLiteral("fld_va")).trimmed();
    result_cm = rows->text(QStringLiteral("result_cm")).trimmed();
    parm_unt_tx = rows->text(QStringLiteral("parm_unt_tx")).trimmed();
    return true;
}

}  // namespace

bool read_fldparm_at_loc(FldparmDataset* rows, int qw_sample_id, const QString& parm_form_loc, QString& parm_cd,
                         QString& meth_cd, QString& rmk_cd, QString& valq_cd, QString& fld_va, QString& result_cm,
                         QString& parm_unt_tx)
{
    return readRow(rows, qw_sample_id, QStringLiteral("parm_form_loc"), parm_form_loc, parm_cd, meth_cd, rmk_cd,
                   valq_cd, fld_va, result_cm, parm_unt_tx);
}

bool read_fldparm_by_key(FldparmDataset* rows, int qw_sample_id, const QString& parm_key_cd, QString& parm_cd,
                         QString& meth_cd, QString& rmk_cd, QString& valq_cd, QString& fld_va, QString& result_cm,
                         QString& parm_unt_tx)
{
    return readRow(rows, qw_sample_id, QStringLiteral("parm_key_cd"), parm_key_cd, parm_cd, meth_cd, rmk_cd,
                   valq_cd, fld_va, result_cm, parm_unt_tx);
}

bool write_fldparm_by_key(FldparmDataset* rows, int qw_sample_id, const QString& parm_key_cd, const QString& parm_cd,
                          const QString& meth_cd, const QString& rmk_cd, const QString& valq_cd,
                          const QString& fld_va, const QString& result_cm)
{
    const QString key = parm_key_cd.trimmed();
    if (!rows || key.isEmpty())
        return false;
    try {
        const int found = rows->locate(qw_sample_id, QStringLiteral("parm_key_cd"), key);
        // Unlike write_fldparm_at_loc, every value is trimmed before it is stored.
        Params values{{QStringLiteral("parm_cd"), parm_cd.trimmed()}, {QStringLiteral("meth_cd"), meth_cd.trimmed()},
                      {QStringLiteral("rmk_cd"), rmk_cd.trimmed()},   {QStringLiteral("valq_cd"), valq_cd.trimmed()},
                      {QStringLiteral("fld_va"), fld_va.trimmed()},   {QStringLiteral("result_cm"), result_cm.trimmed()}};
        const Connection db = rows->connection();
        Transaction t(db);
        if (found >= 0) {
            // Throws when the dataset does not carry the row id: nothing is written then.
            values.insert(QStringLiteral("row"), rows->rows().value(found, QStringLiteral("qwsample_fldparm_id")));
            const int changed = db.exec(
                QStringLiteral("UPDATE qw_sample_fldparm SET parm_cd = :parm_cd, meth_cd = :meth_cd, rmk_cd = :rmk_cd, "
                               "valq_cd = :valq_cd, fld_va = :fld_va, result_cm = :result_cm "
                               "WHERE qwsample_fldparm_id = :row"),
                values);
            // Anything but one changed row, as when the row left the table after the dataset read
            // it, returns before the commit.
            if (changed != 1)
                return false;
        } else {
            // A new row is keyed by parm_key_cd and has no form location.
            values.insert(QStringLiteral("id"), qw_sample_id);
            values.insert(QStringLiteral("key"), key);
            db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_key_cd, parm_cd, meth_cd, rmk_cd, "
                                   "valq_cd, fld_va, result_cm) VALUES (:id, :key, :parm_cd, :meth_cd, :rmk_cd, "
                                   ":valq_cd, :fld_va, :result_cm)"),
                    values);
        }
        t.commit();
    } catch (const std::exception&) {
        qCWarning(brix::log::common()) << "field parameter" << key << "of sample" << qw_sample_id
                                       << "not written:" << brix::log::currentExceptionText();
        return false;
    }
    // The row is saved; a dataset that cannot be read again is left closed and reopens at its next use.
    try {
        rows->open();
        // Reading again takes in a row just inserted, which the old result did not hold, and makes
        // it current.
        rows->locate(qw_sample_id, QStringLiteral("parm_key_cd"), key);
    } catch (const std::exception&) {
        qCWarning(brix::log::common()) << "field parameters of sample" << qw_sample_id
                                       << "not read again:" << brix::log::currentExceptionText();
        rows->close();
    }
    return true;
}

bool get_family_fldparm(int qw_sample_id, const QString& parm_fam_cd, QString& fld_va, QString& meth_cd,
                        QString& parm_cd)
{
    // An empty family answers false without a query.
    const QString family = parm_fam_cd.trimmed();
    if (family.isEmpty())
        return false;
    // Only the locations of the sample's own map count: a location that another sample's map gives the
    // family may hold a different parameter in this sample.
    const RowSet rows = open_local_db().select(
        QStringLiteral("SELECT f.parm_cd AS parm_cd, f.meth_cd AS meth_cd, f.fld_va AS fld_va FROM qw_sample s "
                       "INNER JOIN qw_parm_map_detail d ON d.qw_parm_map_id = s.qw_parm_map_id "
                       "INNER JOIN qw_sample_fldparm f ON TRIM(f.parm_form_loc) = TRIM(d.parm_form_loc) "
                       "AND f.qw_sample_id = s.qw_sample_id "
                       "WHERE s.qw_sample_id = :id AND d.parm_fam_cd = :fam "
                       "ORDER BY d.parm_loc_id, f.qwsample_fldparm_id LIMIT 1"),
        {{QStringLiteral("id"), qw_sample_id}, {QStringLiteral("fam"), family}});
    // The first map location that holds a row for the sample is answered, with its lowest row id
    // first. The join trims both locations, so stray blanks in either still match.
    if (rows.isEmpty())
        return false;
    parm_cd = rows.text(0, QStringLiteral("parm_cd")).trimmed();
    meth_cd = rows.text(0, QStringLiteral("meth_cd")).trimmed();
    fld_va = rows.text(0, QStringLiteral("fld_va")).trimmed();
    return true;
}
