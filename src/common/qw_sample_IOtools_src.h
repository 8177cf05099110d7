#pragma once
// Field-parameter rows of a sample (qw_sample_fldparm) for the forms that show or set a single field
// result outside the parameter libraries: the location a family has in the sample's parameter map, and
// the row at a location or under a key.
//
// Locations are keys: they are trimmed before use. Values are written as given, except by
// write_fldparm_by_key, which trims them. Database errors of the look-ups reach the caller as
// brix::db::DbError.

#include "platform/db/database.h"

#include <QString>

// Field-parameter rows a form has read: a query over qw_sample_fldparm (possibly joined with parm or
// meth), read into memory when opened, and the row the last successful locate found.
class FldparmDataset {
public:
    FldparmDataset() = default;
    // The rows are read from `db` when given, else from the local database.
    explicit FldparmDataset(const QString& sql, const brix::db::Params& params = {},
                            const brix::db::Connection& db = brix::db::Connection());

    void setQuery(const QString& sql, const brix::db::Params& params = {});
    // Reads the rows again; the current row is lost.
    void open();
    void close();
    bool isOpen() const { return m_open; }

    const brix::db::RowSet& rows() const { return m_rows; }
    int count() const { return m_rows.count(); }
    // The row the last locate found; -1 when none.
    int currentRow() const { return m_current; }
    // A column of the current row, "" when there is none or no such column.
    QString text(const QString& column) const;

    // The first row whose qw_sample_id is `id` and whose `column` equals `value` (without regard to
    // case), made the current row; -1 when none. Opens the dataset when it is closed.
    int locate(int qw_sample_id, const QString& column, const QString& value);

    brix::db::Connection connection() const;

private:
    QString m_sql;
    brix::db::Params m_params;
    brix::db::Connection m_db;
    brix::db::RowSet m_rows;
    bool m_open = false;
    int m_current = -1;
};

// The trimmed location the sample's own parameter map gives the family. False for an empty trimmed
// family or when the map has no row for it; `parm_form_loc` is then left as it was.
bool get_parm_form_loc(int qw_sample_id, const QString& parm_fam_cd, QString& parm_form_loc);

// Updates the sample's row at the trimmed location, or appends one; the values are stored as given.
// False for an empty trimmed location (nothing is written).
bool write_fldparm_at_loc(int qw_sample_id, const QString& parm_form_loc, const QString& parm_cd,
                          const QString& meth_cd, const QString& rmk_cd, const QString& valq_cd,
                          const QString& fld_va, const QString& result_cm);

// Deletes the sample's rows at the trimmed location. False for an empty trimmed location.
bool delete_fldparm_at_loc(int qw_sample_id, const QString& parm_form_loc);

// The row of `rows` with the sample's id and the trimmed location, made the current row: true and its
// seven values, each trimmed (a column the dataset lacks gives ""). The outputs are emptied first; false
// when `rows` is null, the trimmed location empty (the dataset untouched) or no row matches.
bool read_fldparm_at_loc(FldparmDataset* rows, int qw_sample_id, const QString& parm_form_loc,
                         QString& parm_cd, QString& meth_cd, QString& rmk_cd, QString& valq_cd,
                         QString& fld_va, QString& result_cm, QString& parm_unt_tx);

// As read_fldparm_at_loc, located by parm_key_cd.
bool read_fldparm_by_key(FldparmDataset* rows, int qw_sample_id, const QString& parm_key_cd,
                         QString& parm_cd, QString& meth_cd, QString& rmk_cd, QString& valq_cd,
                         QString& fld_va, QString& result_cm, QString& parm_unt_tx);

// Writes the six trimmed values into the sample's qw_sample_fldparm row under the trimmed key, found
// in `rows` (the dataset must carry qwsample_fldparm_id), or appends one; the dataset is read again and
// the written row made current. Nothing for a null dataset or an empty trimmed key. Errors are not
// raised: nothing is written and the result is false.
bool write_fldparm_by_key(FldparmDataset* rows, int qw_sample_id, const QString& parm_key_cd,
                          const QString& parm_cd, const QString& meth_cd, const QString& rmk_cd,
                          const QString& valq_cd, const QString& fld_va, const QString& result_cm);

// The sample's row of the family's location in the sample's own parameter map: true and its trimmed
// value, method and parameter codes. False (outputs untouched) for an empty trimmed family or no row.
bool get_family_fldparm(int qw_sample_id, const QString& parm_fam_cd, QString& fld_va, QString& meth_cd,
                        QString& parm_cd);
