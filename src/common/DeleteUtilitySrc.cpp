/*
 * Deletes rows from the local database in cascades: a sample with its lab requests, child tables,
 * subsamples and their readings (including each sample a reading points to), one child table's
 * rows of a sample, and the rows of one form location together with its family's detail tables.
 * Each exported function opens its own connection and runs its work in one transaction, whose
 * commit is only reached once every statement has run. The recursive helpers share a set of the
 * samples under deletion, so a reading that leads back to one of them ends the recursion.
 * delete_sample_rows and delete_asr catch DbError, log it and return false; the other functions
 * return 1 and let errors reach their caller.
 */
#include "common/DeleteUtilitySrc.h"

#include "common/conndbsrc.h"
#include "common/qwcommonutilitiessrc.h"
#include "platform/db/database.h"
#include "platform/logging.h"

#include <QSet>
#include <QStringList>

using brix::db::Connection;
using brix::db::DbError;
using brix::db::Params;
using brix::db::RowSet;
using brix::db::Transaction;

namespace {

// Tables whose rows belong to one sample by its qw_sample_id, deleted before the subsample logs and the
// sample's header rows. Lab requests go first, each with its lists.
const QStringList kSampleChildren = {
    QStringLiteral("qw_sample_yarbpomvist"),       QStringLiteral("qw_sample_lotum"),
    QStringLiteral("qw_sample_lots"),              QStringLiteral("qw_sample_fxd_parm"),
    QStringLiteral("qw_sample_fldparm"),           QStringLiteral("qw_sample_fldparm_bp"),
    QStringLiteral("qw_sample_fldparm_wt"),        QStringLiteral("qw_sample_fldparm_do"),
    QStringLiteral("qw_sample_fldparm_ph"),        QStringLiteral("qw_sample_fldparm_ph_rdngs"),
    QStringLiteral("qw_sample_fldparm_sc"),        QStringLiteral("qw_sample_fldparm_sc_rdngs"),
    QStringLiteral("qw_sample_fldparm_tur"),       QStringLiteral("qw_sample_fldparm_tur_rdngs"),
    QStringLiteral("qw_sample_fldparm_mb"),        QStringLiteral("qw_sample_cal_cm"),
    QStringLiteral("qw_sample_fldparm_alk"),       QStringLiteral("qw_sample_fldparm_alk_t"),
};

// The table name is spliced into the SQL text, so callers pass names from kSampleChildren or,
// through delete_sample_rows, one returned by checkedTable.
void deleteRowsOfSample(const Connection& db, const QString& table, qlonglong qw_sample_id)
{
    db.exec(QStringLiteral("DELETE FROM %1 WHERE qw_sample_id = :id").arg(table), {{QStringLiteral("id"), qw_sample_id}});
}

// The schedule, lab code and container rows go before the LU_ZELLASR row itself, all matched by
// the same ASRIndex.
void deleteAsr(const Connection& db, qlonglong asrIndex)
{
    const Params p{{QStringLiteral("asr"), asrIndex}};
    db.exec(QStringLiteral("DELETE FROM ZELLASR_SCHED WHERE ASRIndex = :asr"), p);
    db.exec(QStringLiteral("DELETE FROM ZELLASR_LABCODE WHERE ASRIndex = :asr"), p);
    db.exec(QStringLiteral("DELETE FROM ZELLASR_CONTAINER WHERE ASRIndex = :asr"), p);
    db.exec(QStringLiteral("DELETE FROM LU_ZELLASR WHERE ASRIndex = :asr"), p);
}

// `pending` holds the samples being deleted further up: a reading that points back at one of them
// (damaged data) must not send the cascade round in a circle.
void deleteSample(const Connection& db, qlonglong id, QSet<qlonglong>& pending);

// Each reading that carries a sample id has that whole sample deleted through deleteSample before
// the readings themselves go; `where` and `params` pick the readings, and `t` is spliced into both
// statements.
void deleteReadingSamples(const Connection& db, const QString& t, const QString& where, const Params& params,
                          QSet<qlonglong>& pending)
{
    // Readings with a null qw_sample_id are left out of this select but are still removed by the
    // DELETE below, which has no such condition.
    const RowSet rows = db.select(
        QStringLiteral("SELECT qw_sample_id FROM %1 WHERE qw_sample_id IS NOT NULL AND %2").arg(t, where), params);
    for (int r = 0; r < rows.count(); ++r)
        deleteSample(db, rows.value(r, 0).toLongLong(), pending);
    db.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(t, where), params);
}

void deleteReadingsOfSubsample(const Connection& db, const QString& kind, qlonglong qw_subsample_id,
                               QSet<qlonglong>& pending)
{
    const QString t = subsample_readings_table(kind);
    deleteReadingSamples(db, t, QStringLiteral("qw_subsample_id = :id"), {{QStringLiteral("id"), qw_subsample_id}},
                         pending);
}

void deleteSample(const Connection& db, qlonglong id, QSet<qlonglong>& pending)
{
    // A sample already in `pending` is being deleted further up the recursion; for example, sample
    // 5 has a subsample whose reading points back at sample 5, and returning here ends that
    // circle.
    if (pending.contains(id))
        return;
    pending.insert(id);
    const Params p{{QStringLiteral("id"), id}};

    // Lab requests are deleted first, each with its schedule, lab code and container rows.
    const RowSet requests = db.select(QStringLiteral("SELECT ASRIndex FROM LU_ZELLASR WHERE qw_sample_id = :id"), p);
    for (int r = 0; r < requests.count(); ++r)
        deleteAsr(db, requests.value(r, 0).toLongLong());
    for (const QString& t : kSampleChildren)
        deleteRowsOfSample(db, t, id);

    // Both the gw and sw readings of each subsample, with the samples they point to, go before the
    // subsample rows themselves.
    const RowSet subsamples =
        db.select(QStringLiteral("SELECT qw_subsample_id FROM qw_subsample WHERE qw_sample_id = :id"), p);
    for (int r = 0; r < subsamples.count(); ++r) {
        const qlonglong sub = subsamples.value(r, 0).toLongLong();
        deleteReadingsOfSubsample(db, QStringLiteral("gw"), sub, pending);
        deleteReadingsOfSubsample(db, QStringLiteral("sw"), sub, pending);
    }
    db.exec(QStringLiteral("DELETE FROM qw_subsample WHERE qw_sample_id = :id"), p);

    // The sample's header rows go last, after every row that refers to the sample.
    db.exec(QStringLiteral("DELETE FROM qw_sample_gw WHERE qw_sample_id = :id"), p);
    db.exec(QStringLiteral("DELETE FROM qw_sample_sw WHERE qw_sample_id = :id"), p);
    db.exec(QStringLiteral("DELETE FROM qw_sample WHERE qw_sample_id = :id"), p);
    // Once the sample is done its id leaves the set; a later visit in the same cascade finds no
    // rows and deletes nothing.
    pending.remove(id);
}

// Families whose detail rows sit in a table of their own, keyed by sample and form location.
const QStringList kDetailFamilies = {QStringLiteral("alk"), QStringLiteral("bp"), QStringLiteral("wt"),
                                     QStringLiteral("do"),  QStringLiteral("ph"), QStringLiteral("sc"),
                                     QStringLiteral("tur")};
// Families that keep calibration readings beside their detail row.
const QStringList kReadingFamilies = {QStringLiteral("ph"), QStringLiteral("sc"), QStringLiteral("tur")};

}  // namespace

bool delete_sample_rows(const QString& table, int qw_sample_id)
{
    try {
        const Connection db = open_local_db();
        Transaction tx(db);
        // checkedTable vets the caller's table name before it is spliced into SQL; a DbError from
        // that check or from the delete is logged and turned into false.
        deleteRowsOfSample(db, db.checkedTable(table), qw_sample_id);
        tx.commit();
        return true;
    } catch (const DbError&) {
        qCWarning(brix::log::common()) << "rows of sample" << qw_sample_id << "in" << table
                                       << "not deleted:" << brix::log::currentExceptionText();
        return false;
    }
}

int delete_qw_sample(int qw_sample_id)
{
    const Connection db = open_local_db();
    Transaction tx(db);
    QSet<qlonglong> pending;
    // The set starts empty for each call, so nothing is treated as already under deletion.
    deleteSample(db, qw_sample_id, pending);
    tx.commit();
    // The result is always 1; a failure reaches the caller as an exception rather than as a return
    // value.
    return 1;
}

int delete_subsample_readings(const QString& kind, int qw_subsample_id)
{
    const Connection db = open_local_db();
    Transaction tx(db);
    QSet<qlonglong> pending;
    deleteReadingsOfSubsample(db, kind, qw_subsample_id, pending);
    tx.commit();
    return 1;
}

int delete_subsample_reading(const QString& kind, int reading_id)
{
    const QString t = subsample_readings_table(kind);
    const Connection db = open_local_db();
    Transaction tx(db);
    QSet<qlonglong> pending;
    // The reading is picked by its own key, whose column is the table name followed by "_id", and
    // its sample is deleted through the same cascade.
    deleteReadingSamples(db, t, QStringLiteral("%1_id = :id").arg(t), {{QStringLiteral("id"), reading_id}}, pending);
    tx.commit();
    return 1;
}

bool delete_asr(int ASRIndex)
{
    try {
        const Connection db = open_local_db();
        Transaction tx(db);
        deleteAsr(db, ASRIndex);
        tx.commit();
        return true;
    } catch (const DbError&) {
        qCWarning(brix::log::common()) << "lab request" << ASRIndex << "not deleted:" << brix::log::currentExceptionText();
        return false;
    }
}

int delete_form_loc_data(int qw_sample_id, const QString& parm_form_loc)
{
    // The location is trimmed before binding, so it matches only stored values equal to the
    // trimmed text.
    const QString loc = parm_form_loc.trimmed();
    const Params p{{QStringLiteral("id"), qw_sample_id}, {QStringLiteral("loc"), loc}};
    const Connection db = open_local_db();
    Transaction tx(db);
    // The family must be looked up before the field-parameter rows go, because the join starts
    // from them; only the first row is used, picked by the lowest field-parameter id and then the
    // family table's rowid.
    const RowSet family = db.select(
        QStringLiteral("SELECT FAM_CD.parm_fam_cd FROM qw_sample_fldparm INNER JOIN FLU_PARM_FAM ON "
                       "qw_sample_fldparm.parm_cd = FLU_PARM_FAM.parm_cd INNER JOIN FAM_CD ON FAM_CD.parm_fam_cd = "
                       "FLU_PARM_FAM.parm_fam_cd WHERE qw_sample_fldparm.qw_sample_id = :id AND "
                       "qw_sample_fldparm.parm_form_loc = :loc ORDER BY qw_sample_fldparm.qwsample_fldparm_id, "
                       "FLU_PARM_FAM.rowid"),
        p);
    db.exec(QStringLiteral("DELETE FROM qw_sample_fldparm WHERE qw_sample_id = :id AND parm_form_loc = :loc"), p);

    // No matching rows gives an empty family, so no detail table is touched; a stored family " PH
    // " becomes "ph" and deletes from qw_sample_fldparm_ph and qw_sample_fldparm_ph_rdngs at that
    // location.
    const QString f = family.isEmpty() ? QString() : family.text(0, QStringLiteral("parm_fam_cd")).trimmed().toLower();
    // The family name is spliced into table names only after it has been found in kDetailFamilies.
    if (kDetailFamilies.contains(f)) {
        db.exec(QStringLiteral("DELETE FROM qw_sample_fldparm_%1 WHERE qw_sample_id = :id AND parm_form_loc = :loc")
                    .arg(f),
                p);
        // For alk, the location-bound delete above is followed by deleting every alk and alk_t row
        // of the sample.
        if (f == QLatin1String("alk")) {
            // One titration set per sample: its rows go whatever location they were stored under.
            const Params id{{QStringLiteral("id"), qw_sample_id}};
            db.exec(QStringLiteral("DELETE FROM qw_sample_fldparm_alk WHERE qw_sample_id = :id"), id);
            db.exec(QStringLiteral("DELETE FROM qw_sample_fldparm_alk_t WHERE qw_sample_id = :id"), id);
        } else if (kReadingFamilies.contains(f)) {
            db.exec(QStringLiteral("DELETE FROM qw_sample_fldparm_%1_rdngs WHERE qw_sample_id = :id AND "
                                   "parm_form_loc = :loc")
                        .arg(f),
                    p);
        }
    }
    tx.commit();
    return 1;
}

int empty_table(const QString& table)
{
    const Connection db = open_local_db();
    Transaction tx(db);
    // checkedTable vets the name before it is spliced in; every row of the table is deleted.
    db.exec(QStringLiteral("DELETE FROM %1").arg(db.checkedTable(table)));
    tx.commit();
    return 1;
}
