#pragma once
// Look-ups between the codes stored in samples and the names shown on forms: the code tables of the
// national system (one per coded field, named after the field) and the fixed values of coded
// parameters (`fxd`). Each routine opens its own connection to the local database.
//
// Output arguments are written only when a row was found. A query error (a field name without "_cd",
// a code table that does not exist, a field name that is not a plain identifier) makes a routine
// return false and leave its output as it was; medium_env_qa_flag alone lets a query error reach its
// caller.

#include <QString>
#include <QStringList>

// The code-table prefix of a field: the characters before its first "_cd" (medium_cd -> medium,
// hyd_event_cd -> hyd_event); empty when there is no "_cd" or it stands first.
void cd_table_prefix(const QString& field_name, QString& prefix);

// The trimmed code of the first row whose name equals the trimmed `name`.
bool get_code_from_name(const QString& field_name, const QString& name, QString& code);

// The trimmed name of the first row with `code`; the code is looked up as given, blanks included.
bool get_name_from_code(const QString& field_name, const QString& code, QString& name);

// Clears `list` and fills it with the trimmed names of the valid rows in sort order. A row is valid when
// its flag is a number other than zero or the national text flag "Y". False for a null list or a query
// error (the list is then left as it was); true also when no row is valid.
bool load_valid_names(const QString& field_name, QStringList* list);

// The trimmed name of the fixed value `fxd_va` of parameter `parm_cd`. False without a query when the
// trimmed value is empty. A numeric value matches the stored value as a number ("50" finds 50 and
// "50.0"), any other value matches as text.
bool get_fxd_name(const QString& parm_cd, const QString& fxd_va, QString& fxd_nm);

// The trimmed fixed value of parameter `parm_cd` whose name is `fxd_nm`.
bool get_fxd_value(const QString& parm_cd, const QString& fxd_nm, QString& fxd_va);

// True when the medium is marked "Y" for environmental quality-control samples. False for an empty
// code or an unknown medium. A database error is thrown (brix::db::DbError).
bool medium_env_qa_flag(const QString& medium_cd);

// True when `table` is a plain identifier ([A-Za-z0-9_]) naming a table of the local database `db`
// connects to. Every table name built from a caller's text passes through here before use.
namespace brix::db { class Connection; }
bool is_known_table(const brix::db::Connection& db, const QString& table);
