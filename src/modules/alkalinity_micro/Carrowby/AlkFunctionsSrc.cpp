/*
 * Looks up, in a fixed table of four rows keyed by titration type and filtering, the names,
 * parameter codes and method codes of a titration's alkalinity, bicarbonate and carbonate results,
 * choosing the method cells by titrator and speciation. It also copies a sample's pH-meter
 * calibration to another sample. For each of two tables in turn, the target's rows at the
 * calibration location are deleted and then refilled from the source's. The buffer readings go
 * first and the meter row second, both inside one transaction.
 */
#include "AlkFunctionsSrc.h"

#include "common/conndbsrc.h"
#include "platform/db/database.h"

#include <QStringList>

using brix::db::Connection;
using brix::db::Params;

namespace {

// One row per pair of titration type and filtering. alk_meth is indexed by titrator (0 digital, 1
// burette) and speciation_meth by titrator, then speciation (0 simple, 1 advanced), matching the
// enum values.
struct code_row {
    const char* type;
    bool filtered;
    const char* alk_nm;
    const char* alk_parm;
    const char* alk_meth[2];  // digital, burette
    const char* bcarb_nm;
    const char* bcarb_parm;
    const char* carb_nm;
    const char* carb_parm;
    const char* speciation_meth[2][2];  // [titrator][speciation]: simple, advanced
};

// In the Gran rows of an unfiltered sample the two species carry no names.
const code_row kCodeRows[] = {
    {"Incremental Equivalence", true, "Alkalinity", "39086", {"TT061", "TT062"}, "Bicarbonate", "00453", "Carbonate",
     "00452", {{"SSM01", "ASM01"}, {"SSM02", "ASM02"}}},
    {"Incremental Equivalence", false, "ANC", "00419", {"TT065", "TT066"}, "Bicarbonate", "00450", "Carbonate", "00447",
     {{"SSM09", "ASM09"}, {"SSM10", "ASM10"}}},
    {"Gran Titration", true, "Alkalinity", "29802", {"TT056", "TT057"}, "Bicarbonate", "63786", "Carbonate", "63788",
     {{"SSM03", "ASM03"}, {"SSM04", "ASM04"}}},
    {"Gran Titration", false, "ANC", "29813", {"TT058", "TT059"}, "", "29797", "", "29798",
     {{"SSM11", "ASM11"}, {"SSM12", "ASM12"}}},
};

// Replaces the target's "alkphcal" rows of `table` with the source's, every column but the sample id
// and the table's own key taken over by name.
void copyRows(const Connection& db, const QString& table, int target, int source)
{
    const brix::db::RowSet info = db.select(QStringLiteral("PRAGMA table_info(%1)").arg(db.checkedTable(table)));
    QStringList columns;
    for (int i = 0; i < info.count(); ++i) {
        const QString name = info.text(i, QStringLiteral("name"));
        if (info.value(i, QStringLiteral("pk")).toInt() > 0 || name.compare(QLatin1String("qw_sample_id"), Qt::CaseInsensitive) == 0)
            continue;
        // Names are spliced unquoted into the SQL below, so anything that is not a plain
        // identifier is left out of the copy.
        if (!brix::db::isPlainIdentifier(name))
            continue;
        columns << name;
    }
    const Params key{{QStringLiteral("target"), target},
                     {QStringLiteral("source"), source},
                     {QStringLiteral("loc"), QLatin1String(kAlkPhCalLoc)}};
    // Deleting first makes the copy a replacement: copying twice leaves one set of target rows,
    // not two.
    db.exec(QStringLiteral("DELETE FROM %1 WHERE qw_sample_id = :target AND parm_form_loc = :loc").arg(table),
            {{QStringLiteral("target"), target}, {QStringLiteral("loc"), QLatin1String(kAlkPhCalLoc)}});
    const QString list = columns.join(QStringLiteral(", "));
    // One INSERT … SELECT copies every source row at the location, with the target id in place of
    // the source's. Because key columns are left out of the list, the database gives the new rows
    // keys of their own.
    db.exec(QStringLiteral("INSERT INTO %1 (qw_sample_id, %2) SELECT :target, %2 FROM %1 "
                           "WHERE qw_sample_id = :source AND parm_form_loc = :loc")
                .arg(table, list),
            key);
}

}  // namespace

bool alk_parameter_codes(const QString& titration_type, bool filtered, alk_titrator titrator,
                         alk_speciation speciation, alk_codes& codes)
{
    // Any titrator other than burette counts as digital, and any speciation other than advanced as
    // simple. Example: "Gran Titration", unfiltered, burette, advanced matches the fourth row and
    // gives alk_meth_cd "TT059", species method "ASM12" and empty species names.
    const int t = titrator == alk_burette ? 1 : 0;
    const int s = speciation == alk_advanced ? 1 : 0;
    for (const code_row& r : kCodeRows) {
        if (titration_type != QLatin1String(r.type) || filtered != r.filtered)
            continue;
        codes.alk_nm = QLatin1String(r.alk_nm);
        codes.alk_parm_cd = QLatin1String(r.alk_parm);
        codes.alk_meth_cd = QLatin1String(r.alk_meth[t]);
        codes.bcarb_nm = QLatin1String(r.bcarb_nm);
        codes.bcarb_parm_cd = QLatin1String(r.bcarb_parm);
        // Bicarbonate and carbonate take the same method code from the same cell.
        codes.bcarb_meth_cd = QLatin1String(r.speciation_meth[t][s]);
        codes.carb_nm = QLatin1String(r.carb_nm);
        codes.carb_parm_cd = QLatin1String(r.carb_parm);
        codes.carb_meth_cd = QLatin1String(r.speciation_meth[t][s]);
        return true;
    }
    return false;
}

int copy_alk_ph_calibration(int target_qw_sample_id, int source_qw_sample_id)
{
    if (target_qw_sample_id == source_qw_sample_id)
        return 0;
    const Connection db = Connection::open(access_connection_string(local_db_path()));
    brix::db::Transaction tx(db);
    // The readings table is copied before the meter row. tx is committed only after both copies,
    // so a throw out of either one ends the scope without the commit.
    copyRows(db, QStringLiteral("qw_sample_fldparm_ph_rdngs"), target_qw_sample_id, source_qw_sample_id);
    copyRows(db, QStringLiteral("qw_sample_fldparm_ph"), target_qw_sample_id, source_qw_sample_id);
    tx.commit();
    return 1;
}
