#include "parse46pomvistsrc.h"

#include "common/conndbsrc.h"
#include "platform/logging.h"
#include "platform/text/tdatetime.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <stdexcept>

namespace harrodel {

using brix::db::Connection;

int UpdateBrixDB(const Connection& db, TPomVistRecClass& rec)
{
    const QString siteNo = rec.site_no.trimmed();
    const QVariant site = db.scalar(QStringLiteral("SELECT site_id FROM sitefile WHERE site_no = :site_no ORDER BY site_id"),
                                    {{QStringLiteral("site_no"), siteNo}});
    if (!site.isValid() || site.isNull())
        return 0;
    rec.site_id = site.toInt();
    // The report gives the begin to the minute; a local sample stored with seconds, or with its medium in
    // another case, is another sample.
    const QVariant found = db.scalar(
        QStringLiteral("SELECT qw_sample_id FROM qw_sample WHERE qw_samp_ty_cd IN (1, 2, 3, 5) AND site_id = :site"
                       " AND sample_start_dt = :start COLLATE BINARY AND medium_cd = :medium COLLATE BINARY"
                       " ORDER BY sample_start_dt DESC LIMIT 1"),
        {{QStringLiteral("site"), rec.site_id},
         {QStringLiteral("start"), brix::text::tdatetimeToIso(rec.sample_start_dt)},
         {QStringLiteral("medium"), rec.medium_cd.trimmed()}});
    if (!found.isValid() || found.isNull())
        return 0;
    const int id = found.toInt();
    const QString recnum = rec.yarbrecnum.trimmed();

    brix::db::Transaction tx(db);
    if (recnum.isEmpty())
        db.exec(QStringLiteral("UPDATE qw_sample SET YarbRecNum = '', ProcessStatus = 4 WHERE qw_sample_id = :id"),
                {{QStringLiteral("id"), id}});
    else
        db.exec(QStringLiteral("UPDATE qw_sample SET YarbRecNum = :num, ProcessStatus = 3 WHERE qw_sample_id = :id"),
                {{QStringLiteral("id"), id}, {QStringLiteral("num"), recnum}});
    const brix::db::Params row{{QStringLiteral("id"), id},
                               {QStringLiteral("num"), recnum},
                               {QStringLiteral("db"), rec.YarbDB.trimmed()},
                               {QStringLiteral("run"), brix::text::tdatetimeToIso(brix::text::toTDateTime(QDateTime::currentDateTime()))},
                               {QStringLiteral("memo"), rec.POMVIST}};
    const int changed = db.exec(QStringLiteral("UPDATE qw_sample_yarbpomvist SET YARBRecNumber = :num, YARBDB = :db,"
                                               " RunDate = :run, PomVistMemo = :memo WHERE qw_sample_id = :id"),
                                row);
    if (changed == 0)
        db.exec(QStringLiteral("INSERT INTO qw_sample_yarbpomvist (qw_sample_id, YARBRecNumber, YARBDB, RunDate,"
                               " PomVistMemo) VALUES (:id, :num, :db, :run, :memo)"),
                row);
    tx.commit();
    return id;
}

void parse_load_report(const QString& folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("pomvist.txt"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("The load report %1 cannot be read: %2").arg(path, f.errorString()).toStdString());
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw std::runtime_error(QStringLiteral("The load report %1 cannot be read: %2").arg(path, f.errorString()).toStdString());
    const Connection db = open_local_db();
    for (TPomVistRecClass& rec : read_load_report(bytes)) {
        try {
            UpdateBrixDB(db, rec);
        } catch (const brix::db::DbError&) {
            qCWarning(brix::log::modules, "load report record of site %s not applied: %s", qPrintable(rec.site_no),
                      qPrintable(brix::log::currentExceptionText()));
        }
    }
}

}  // namespace harrodel
