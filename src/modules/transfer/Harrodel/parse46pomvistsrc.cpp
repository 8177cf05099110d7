#include "parse46pomvistsrc.h"

#include "common/TimeUtilitySrc.h"
#include "common/conndbsrc.h"
#include "platform/logging.h"
#include "platform/text/tdatetime.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>

namespace harrodel {

using brix::db::Connection;

namespace {

// Lists of ids travel into IN (...) in slices, so that no statement grows with the batch.
constexpr int kSlice = 500;

QString idList(const QList<int>& ids, qsizetype from, qsizetype count)
{
    QStringList s;
    for (qsizetype i = from; i < from + count && i < ids.size(); ++i)
        s << QString::number(ids.at(i));
    return s.join(u',');
}

// Site numbers compare as the sitefile column does (NOCASE: ASCII letters without regard to case).
QString nocaseKey(const QString& s)
{
    QString k = s;
    for (QChar& c : k)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return k;
}

QString sampleKey(qlonglong site, const QString& start, const QString& medium)
{
    return QString::number(site) + u'\x1f' + start + u'\x1f' + medium;
}

QString notApplied()
{
    return QStringLiteral("Nothing of the load report was applied: the samples of this batch keep their transfer "
                          "status, and the report stays in the batch folder.");
}

// The samples of one batch and the sites they are found by, read once for the whole report.
class ReportApplier {
public:
    ReportApplier(const Connection& db, const QSet<int>& batch) : m_db(db)
    {
        // The first site the database returns for a number is the one a record means, also when two
        // agencies share the number.
        const brix::db::RowSet sites =
            db.select(QStringLiteral("SELECT site_no, site_id FROM sitefile WHERE site_no IS NOT NULL ORDER BY site_id"));
        for (int r = 0; r < sites.count(); ++r) {
            const QString key = nocaseKey(sites.row(r).at(0).toString());
            if (!m_sites.contains(key))
                m_sites.insert(key, sites.row(r).at(1).toLongLong());
        }
        QList<int> ids(batch.begin(), batch.end());
        std::sort(ids.begin(), ids.end());
        for (qsizetype i = 0; i < ids.size(); i += kSlice) {
            const QString list = idList(ids, i, kSlice);
            const brix::db::RowSet rs = db.select(
                QStringLiteral("SELECT qw_sample_id, site_id, sample_start_dt, medium_cd FROM qw_sample"
                               " WHERE qw_sample_id IN (%1) ORDER BY qw_sample_id").arg(list));
            for (int r = 0; r < rs.count(); ++r) {
                const auto& row = rs.row(r);
                const QString key = sampleKey(row.at(1).toLongLong(), row.at(2).toString(), row.at(3).toString());
                if (!m_samples.contains(key))
                    m_samples.insert(key, row.at(0).toInt());
            }
            const brix::db::RowSet kept = db.select(
                QStringLiteral("SELECT DISTINCT qw_sample_id FROM qw_sample_yarbpomvist WHERE qw_sample_id IN (%1)").arg(list));
            for (int r = 0; r < kept.count(); ++r)
                m_withRow.insert(kept.row(r).at(0).toInt());
        }
        m_runDate = brix::text::tdatetimeToIso(brix::text::toTDateTime(QDateTime::currentDateTime()));
    }

    // The sample of the batch the record names, or 0; a local sample outside the batch is described in
    // `outside`.
    int apply(TPomVistRecClass& rec, QStringList& outside)
    {
        const auto site = m_sites.constFind(nocaseKey(rec.site_no.trimmed()));
        if (site == m_sites.constEnd())
            return 0;
        rec.site_id = int(*site);
        const QString start = brix::text::tdatetimeToIso(rec.sample_start_dt);
        const QString medium = rec.medium_cd.trimmed();
        const int id = m_samples.value(sampleKey(*site, start, medium));
        if (id == 0) {
            describeOutside(rec, start, medium, outside);
            return 0;
        }
        const QString recnum = rec.yarbrecnum.trimmed();
        m_db.exec(QStringLiteral("UPDATE qw_sample SET YarbRecNum = :num, ProcessStatus = :status WHERE qw_sample_id = :id"),
                  {{QStringLiteral("id"), id},
                   {QStringLiteral("num"), recnum},
                   {QStringLiteral("status"), recnum.isEmpty() ? 4 : 3}});
        const brix::db::Params row{{QStringLiteral("id"), id},
                                   {QStringLiteral("num"), recnum},
                                   {QStringLiteral("db"), rec.YarbDB.trimmed()},
                                   {QStringLiteral("run"), m_runDate},
                                   {QStringLiteral("memo"), rec.POMVIST}};
        if (m_withRow.contains(id)) {
            m_db.exec(QStringLiteral("UPDATE qw_sample_yarbpomvist SET YARBRecNumber = :num, YARBDB = :db,"
                                     " RunDate = :run, PomVistMemo = :memo WHERE qw_sample_id = :id"),
                      row);
        } else {
            m_db.exec(QStringLiteral("INSERT INTO qw_sample_yarbpomvist (qw_sample_id, YARBRecNumber, YARBDB, RunDate,"
                                     " PomVistMemo) VALUES (:id, :num, :db, :run, :memo)"),
                      row);
            m_withRow.insert(id);
        }
        return id;
    }

private:
    void describeOutside(const TPomVistRecClass& rec, const QString& start, const QString& medium, QStringList& outside)
    {
        const QVariant other = m_db.scalar(
            QStringLiteral("SELECT qw_sample_id FROM qw_sample WHERE qw_samp_ty_cd IN (1, 2, 3, 5) AND site_id = :site"
                           " AND sample_start_dt = :start COLLATE BINARY AND medium_cd = :medium COLLATE BINARY"
                           " ORDER BY qw_sample_id LIMIT 1"),
            {{QStringLiteral("site"), rec.site_id}, {QStringLiteral("start"), start}, {QStringLiteral("medium"), medium}});
        if (!other.isValid() || other.isNull())
            return;
        outside << QStringLiteral("Transaction %1: site %2, begin %3, medium %4")
                       .arg(rec.transaction, rec.site_no.trimmed(),
                            date_time_to_str(rec.sample_start_dt, rec.sample_start_dt), medium);
    }

    Connection m_db;
    QHash<QString, qlonglong> m_sites;
    QHash<QString, int> m_samples;
    QSet<int> m_withRow;
    QString m_runDate;
};

}  // namespace

QSet<int> written_samples(const Connection& db, const QList<int>& listed)
{
    QSet<int> out;
    for (qsizetype i = 0; i < listed.size(); i += kSlice) {
        const brix::db::RowSet rs = db.select(
            QStringLiteral("SELECT qw_sample_id FROM qw_sample WHERE ProcessStatus = 5 AND qw_samp_ty_cd IN (1, 2)"
                           " AND qw_sample_id IN (%1)").arg(idList(listed, i, kSlice)));
        for (int r = 0; r < rs.count(); ++r)
            out.insert(rs.row(r).at(0).toInt());
    }
    return out;
}

int batch_transactions(const QString& folder)
{
    QFile f(QDir(folder).filePath(QStringLiteral("qwsample")));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    int n = 0;
    while (!f.atEnd())
        if (!f.readLine().trimmed().isEmpty())
            ++n;
    return n;
}

LoadReportResult apply_load_report(const Connection& db, QList<TPomVistRecClass>& records, const QSet<int>& batch)
{
    LoadReportResult result;
    try {
        brix::db::Transaction tx(db);
        ReportApplier applier(db, batch);
        for (TPomVistRecClass& rec : records)
            if (applier.apply(rec, result.outside) != 0)
                ++result.applied;
        tx.commit();
    } catch (const brix::db::DbError& e) {
        throw LoadReportError(QStringLiteral("The load report could not be stored in the database: %1\n\n%2")
                                  .arg(e.message(), notApplied())
                                  .toStdString());
    }
    return result;
}

LoadReportResult parse_load_report(const QString& folder, const BatchSent& sent)
{
    const QString path = QDir(folder).filePath(QStringLiteral("pomvist.txt"));
    const QString shown = QDir::toNativeSeparators(path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw LoadReportError(QStringLiteral("The load report %1 cannot be read: %2").arg(shown, f.errorString()).toStdString());
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw LoadReportError(QStringLiteral("The load report %1 cannot be read: %2").arg(shown, f.errorString()).toStdString());
    f.close();
    const QString refusal = load_report_refusal(bytes, sent.transactions);
    if (!refusal.isEmpty())
        throw LoadReportError(QStringLiteral("%1\n%2\n\n%3").arg(refusal, shown, notApplied()).toStdString());
    QList<TPomVistRecClass> records = read_load_report(bytes);
    return apply_load_report(open_local_db(), records, sent.samples);
}

}  // namespace harrodel
