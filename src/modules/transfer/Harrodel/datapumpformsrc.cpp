#include "datapumpformsrc.h"

#include "parse46pomvistsrc.h"
#include "ui_datapumpformsrc.h"

#include "common/TimeUtilitySrc.h"
#include "common/batchfilessrc.h"
#include "common/conndbsrc.h"
#include "common/entries/Bexwell.h"
#include "common/entries/Ferrilow.h"
#include "common/entries/Jorvelle.h"
#include "common/statusInfoSrc.h"
#include "platform/file/regularfile.h"
#include "platform/file/wholefile.h"
#include "platform/ini/inifile.h"
#include "platform/loader/entry.h"
#include "platform/loader/library.h"
#include "platform/logging.h"
#include "platform/process.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/gridkit.h"
#include "platform/ui/jobrunner.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QRegularExpression>
#include <QMap>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QUuid>

#include <cerrno>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

using brix::ui::MessageBox;

namespace {

const QString kSection = QStringLiteral("BRIX_DATAPUMP");
// The files a run writes into the batch folder; emptying the folder removes these and what writes of them
// left when their run was killed, nothing else. (An earlier upload's report comes with a transfer that found
// one, or from this folder's own report of a run that was cut off; the copies of an earlier batch, from an
// earlier release.)
const QStringList kBatchFiles{QStringLiteral("qwsample"),          QStringLiteral("qwresult"),
                              QStringLiteral("pomvist.txt"),       harrodel::kRunFile,
                              kEarlierLoadReport,                  harrodel::kEarlierRunFile,
                              QStringLiteral("qwsample.earlier"), QStringLiteral("qwresult.earlier")};

enum Column { ColStatus, ColType, ColXfer, ColStart, ColSite, ColFieldId, ColStation, ColumnCount };

// A date-time to the minute, as the list's parameters take it.
QString toMinute(double v)
{
    return brix::text::tdatetimeToIso(combine_date_time(date_only(v), time_only(v)));
}

const QString kJobTitle = QStringLiteral("Upload to YARB");

void runStep(QWidget* parent, const QString& firstStep, const std::function<void(brix::ui::JobContext&)>& work)
{
    batchfiles::runStep(parent, kJobTitle, firstStep, work);
}

}  // namespace

Tdatapumpform::Tdatapumpform(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::Tdatapumpform>()), m_model(new QStandardItemModel(this))
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("datapumpform"));
    ui->outfilepath->addButton(QStringLiteral("..."), QIcon(), QStringLiteral("Choose the batch folder"));
    m_model->setColumnCount(ColumnCount);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Status"), QStringLiteral("Type"), QStringLiteral("Xfer Status"),
                                        QStringLiteral("Start Date"), QStringLiteral("SITE"), QStringLiteral("FieldID"),
                                        QStringLiteral("Station name")});
    ui->cxGrid1->setModel(m_model);
    ui->pathLabel->setBuddy(ui->outfilepath->lineEdit());
    ui->cxGrid1->verticalHeader()->hide();
    ui->cxGrid1->setWordWrap(false);
    ui->cxGrid1->setTextElideMode(Qt::ElideRight);
    // Room for the seven columns and a dozen samples at the first opening.
    ui->cxGrid1->setMinimumSize(780, 280);
    ui->cxGrid1->horizontalHeader()->setStretchLastSection(true);
    ui->cxGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    ui->cxGrid1->horizontalHeader()->setSectionResizeMode(ColStation, QHeaderView::Stretch);

    connect(ui->btyarbpump, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { btyarbpumpClick(); }); });
    connect(ui->cxButton1, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { cxButton1Click(); }); });
    connect(ui->svEmail, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { svEmailClick(); }); });
    connect(ui->btClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->outfilepath, &brix::ui::ButtonEdit::buttonClicked, this,
            [this] { brix::guardHandler([this] { outfilepathPropertiesButtonClick(); }); });
    load_settings();
}

Tdatapumpform::~Tdatapumpform() = default;

QString Tdatapumpform::folderText() const
{
    return ui->outfilepath->text().trimmed();
}

// ----- settings

void Tdatapumpform::load_settings()
{
    const brix::IniFile ini(settings_file_name());
    ui->outfilepath->setText(ini.readString(kSection, QStringLiteral("BRIXBatchPath"),
                                            QDir(brix::programFolder()).filePath(QStringLiteral("batchfileout"))));
    ui->mailrecipientlist->setText(ini.readString(kSection, QStringLiteral("BRIXEmailList")));
    // A value that is no tab's number shows the batch-files tab, as a first start does.
    bool ok = false;
    int tab = ini.readString(kSection, QStringLiteral("ActiveTab"), QStringLiteral("1")).trimmed().toInt(&ok);
    if (!ok || tab < 0 || tab >= ui->UPLOADhdml->count())
        tab = 1;
    ui->UPLOADhdml->setCurrentIndex(tab);
}

void Tdatapumpform::save_settings()
{
    batchfiles::writeSettings(kSection, {{QStringLiteral("BRIXBatchPath"), ui->outfilepath->text()},
                                         {QStringLiteral("BRIXEmailList"), ui->mailrecipientlist->text().trimmed()},
                                         {QStringLiteral("ActiveTab"), QString::number(ui->UPLOADhdml->currentIndex())}});
}

void Tdatapumpform::closeEvent(QCloseEvent* e)
{
    if (!m_saved) {
        m_saved = true;
        save_settings();
    }
    QDialog::closeEvent(e);
}

void Tdatapumpform::done(int r)
{
    if (!m_saved) {
        m_saved = true;
        save_settings();
    }
    QDialog::done(r);
}

// ----- the list

void Tdatapumpform::loadform(double start_dt_in, double end_dt_in, const QString& q_sql_in)
{
    start_date = start_dt_in;
    end_date = end_dt_in;
    m_sql = q_sql_in;
    m_params.clear();
    if (m_sql.contains(u":start_date"))
        m_params.insert(QStringLiteral("start_date"), toMinute(start_date));
    if (m_sql.contains(u":end_date"))
        m_params.insert(QStringLiteral("end_date"), toMinute(end_date));
    reopenList();
}

void Tdatapumpform::loadformByPosition(const QString& sql, double start_dt, double end_dt)
{
    start_date = combine_date_time(date_only(start_dt), time_only(start_dt));
    end_date = combine_date_time(date_only(end_dt), time_only(end_dt));
    m_sql = sql;
    m_params.clear();
    // The first two parameters of the text, in order of appearance, whatever their names.
    static const QRegularExpression param(QStringLiteral("'(?:[^']|'')*'|:([A-Za-z_][A-Za-z0-9_]*)"));
    QStringList names;
    for (auto it = param.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        if (m.hasCaptured(1) && !names.contains(m.captured(1)))
            names << m.captured(1);
    }
    const QString values[2] = {toMinute(start_dt), toMinute(end_dt)};
    for (int i = 0; i < names.size() && i < 2; ++i)
        m_params.insert(names.at(i), values[i]);
    reopenList();
}

void Tdatapumpform::reopenList()
{
    const brix::db::RowSet rs = open_local_db().select(m_sql, m_params);
    m_model->removeRows(0, m_model->rowCount());
    // A column the caller's list does not have shows empty.
    auto value = [&](int r, const char* column) {
        const int c = rs.columnIndex(QString::fromLatin1(column));
        return c < 0 ? QVariant() : rs.value(r, c);
    };
    auto text = [&](int r, const char* column) { return value(r, column).toString(); };
    const bool typeNames = rs.columnIndex(QStringLiteral("qw_samp_ty_nm")) >= 0;
    for (int r = 0; r < rs.count(); ++r) {
        QList<QStandardItem*> row;
        row << new QStandardItem(entry_status_word(value(r, "yarb_er_stat_cd")));
        row << new QStandardItem(text(r, typeNames ? "qw_samp_ty_nm" : "qw_samp_ty_cd"));
        row << new QStandardItem(process_status_word(value(r, "ProcessStatus")));
        row << new QStandardItem(text(r, "sample_start_dt_info"));
        row << new QStandardItem(text(r, "site_info"));
        row << new QStandardItem(text(r, "FieldID"));
        row << new QStandardItem(text(r, "station_nm"));
        for (QStandardItem* item : row)
            item->setToolTip(item->text());
        row.first()->setData(value(r, "qw_sample_id"), Qt::UserRole);
        row.first()->setData(value(r, "ProcessStatus"), Qt::UserRole + 1);
        m_model->appendRow(row);
    }
    // One long field id or station name elides (its whole text the tooltip) rather than widening the list.
    brix::ui::sizeColumnsToUsualContent(ui->cxGrid1);
    if (m_model->rowCount() > 0)
        ui->cxGrid1->setCurrentIndex(m_model->index(0, 0));
}

// ----- the batch

int Tdatapumpform::empty_folder(const QString& folder)
{
    const QDir dir(folder);
    // The run a run file names. One that cannot be read may name a run whose report must stay, or wait for
    // this batch: nothing is removed then.
    auto runIn = [&dir](const QString& runFile) {
        QString refusal;
        const QString key = harrodel::run_in_file(dir.filePath(runFile), &refusal);
        if (!refusal.isEmpty())
            throw std::runtime_error(QStringLiteral("A file of an earlier run cannot be read, so the batch folder was left "
                                                    "as it was:\n%1").arg(refusal).toStdString());
        return key;
    };
    // An earlier report that still waits for samples saved again since is read again after this batch.
    QStringList keep;
    const QString waiting = runIn(harrodel::kEarlierRunFile);
    if (!waiting.isEmpty() && harrodel::find_run(open_local_db(), waiting).isOpen())
        keep << kEarlierLoadReport << harrodel::kEarlierRunFile;
    // A load report is removed only once its run is settled in this database: any other (another program
    // folder's run sharing this batch folder, a run this database does not know) is kept aside under a name
    // of its own, where a later run that it answers finds it by its transactions.
    const brix::db::Connection db = open_local_db();
    auto readHere = [&](const QString& runFile) {
        const harrodel::UploadRun run = harrodel::find_run(db, runIn(runFile));
        return run.isValid() && !run.isOpen();
    };
    for (const auto& [report, runFile] : {std::pair{QStringLiteral("pomvist.txt"), harrodel::kRunFile},
                                          std::pair{kEarlierLoadReport, harrodel::kEarlierRunFile}}) {
        if (keep.contains(report) || !QFileInfo(dir.filePath(report)).isFile() || readHere(runFile))
            continue;
        const QString aside = QStringLiteral("pomvist.kept.%1.txt").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
        if (!QFile::rename(dir.filePath(report), dir.filePath(aside)))
            throw std::runtime_error(QStringLiteral("The load report %1 of an earlier run cannot be kept aside.")
                                         .arg(QDir::toNativeSeparators(dir.filePath(report)))
                                         .toStdString());
    }
    for (const QString& name : kBatchFiles) {
        if (keep.contains(name))
            continue;
        const QString path = dir.filePath(name);
        if (QFileInfo(path).isFile() && !QFile::remove(path))
            throw std::runtime_error(
                QStringLiteral("The file %1 of an earlier run cannot be removed.").arg(QDir::toNativeSeparators(path)).toStdString());
    }
    // Each of these files is written under a temporary name and renamed when whole; a run killed before then
    // leaves that file behind, up to a whole report's size. Those of a run still writing (another program
    // folder's) stay. A leftover that stays does not stand in this run's way: a writer picks a name no file has.
    brix::file::removeLeftovers(folder, kBatchFiles);
    return -1;
}

QStringList Tdatapumpform::report_files(const QString& folder)
{
    QStringList out;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return out;
    // Whatever each entry is: read_local_reports reads the regular files among them and names the rest.
    for (const QFileInfo& fi :
         dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        QString name = fi.fileName();
        if (name.contains(QLatin1String("pomvist")) && !name.startsWith(u'.'))
            out << fi.absoluteFilePath();
    }
    return out;
}

QList<int> Tdatapumpform::listedSamples() const
{
    const brix::db::RowSet listed = open_local_db().select(m_sql, m_params);
    const int idColumn = listed.columnIndex(QStringLiteral("qw_sample_id"));
    QList<int> ids;
    for (int r = 0; idColumn >= 0 && r < listed.count(); ++r)
        ids << listed.value(r, idColumn).toInt();
    return ids;
}

QSet<int> Tdatapumpform::hold_back_doubt(QString& heldWords)
{
    heldWords.clear();
    const brix::db::Connection db = open_local_db();
    const QHash<int, QString> doubt = harrodel::samples_in_doubt(db);
    if (doubt.isEmpty())
        return {};
    QSet<int> held;
    for (int id : listedSamples())
        if (doubt.contains(id))
            held.insert(id);
    if (held.isEmpty())
        return {};
    // The user's word, once a click, for the samples of runs that searched every place for a report.
    QList<int> offered;
    for (int id : held)
        if (harrodel::find_run(db, doubt.value(id)).searched)
            offered << id;
    std::sort(offered.begin(), offered.end());
    if (!offered.isEmpty()
        && MessageBox::question(this, QStringLiteral("These samples went to the national batch loader with an earlier upload "
                                                     "that broke off, and no load report that names them was found in any "
                                                     "place it may lie, so they may or may not have been loaded:\n%1\n\n"
                                                     "Send them again with this batch? Answer Yes only after comparing them "
                                                     "with the national database: a sample sent again that was loaded is "
                                                     "loaded twice.")
                                          .arg(harrodel::sample_lines(db, offered)))) {
        harrodel::release_samples(db, QSet<int>(offered.cbegin(), offered.cend()));
        for (int id : offered)
            held.remove(id);
    }
    if (held.isEmpty())
        return {};
    // One message for each run that holds samples back.
    QMap<QString, QList<int>> byRun;
    for (int id : held)
        byRun[doubt.value(id)] << id;
    QStringList lines;
    for (auto it = byRun.begin(); it != byRun.end(); ++it) {
        std::sort(it->begin(), it->end());
        const harrodel::UploadRun run = harrodel::find_run(db, it.key());
        const QString names = harrodel::sample_lines(db, *it);
        lines << names;
        QString ends;
        if (run.searched)
            ends = QStringLiteral("They stay out of every batch until a load report that names them is read back; the next "
                                  "upload asks again.");
        else if (!run.server.isEmpty())
            ends = QStringLiteral("The next direct upload to %1 as %2 looks for its load report there and reads it back.")
                       .arg(run.server, run.account);
        else
            ends = QStringLiteral("The next direct upload looks for its load report on the server and reads it back.");
        MessageBox::warning(this, QStringLiteral("These samples are held back from this batch: %1 may have loaded them, "
                                                 "and no load report that names them has been read back yet. %2\n%3")
                                      .arg(run.words(), ends, names));
    }
    heldWords = lines.join(u'\n');
    return held;
}

bool Tdatapumpform::generate_batch_files(const QString& folder, QString& report, const QSet<int>& heldBack)
{
    int rc = 0;
    QString failure;
    harrodel::BatchSent sent;
    // The samples held back are left out of the selection the writer gets: it writes what it is handed.
    QString sql = m_sql;
    if (!heldBack.isEmpty()) {
        QString inner = m_sql.trimmed();
        while (inner.endsWith(u';'))
            inner.chop(1);
        QList<int> ids(heldBack.cbegin(), heldBack.cend());
        std::sort(ids.begin(), ids.end());
        QStringList idTexts;
        for (int id : ids)
            idTexts << QString::number(id);
        sql = QStringLiteral("SELECT * FROM (%1) WHERE qw_sample_id NOT IN (%2)").arg(inner, idTexts.join(u','));
    }
    const brix::db::Params params = m_params;
    const double start = start_date;
    const double end = end_date;
    report.clear();
    m_batch = {};
    // Any failure of the step but a writer that cannot be loaded (which says so itself) is the batch's.
    auto batchStep = [&failure](const std::function<void()>& work) {
        try {
            work();
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        } catch (...) {
            failure = brix::log::currentExceptionText();
        }
        return failure.isEmpty();
    };
    runStep(this, QStringLiteral("Emptying the batch folder"), [&](brix::ui::JobContext& job) {
        const bool emptied = batchStep([&] {
            // A first run has no batch folder yet.
            if (!QFileInfo::exists(folder) && !QDir().mkpath(folder))
                throw std::runtime_error(
                    QStringLiteral("The batch folder %1 cannot be made.").arg(QDir::toNativeSeparators(folder)).toStdString());
            empty_folder(folder);
        });
        if (!emptied)
            return;
        job.setStep(QStringLiteral("Writing the batch files"));
        brix::Library lib(QStringLiteral("Jorvelle.dll"), QStringLiteral("Unable to Load Jorvelle.dll DLL"));
        auto genqwbatch = lib.entry<genqwbatch_t>("genqwbatch");
        if (!genqwbatch)
            return;
        batchStep([&] {
            // The listed samples, read as the writer reads them: those it marks written make up this run.
            const brix::db::Connection db = open_local_db();
            const brix::db::RowSet listed = db.select(sql, params);
            const int idColumn = listed.columnIndex(QStringLiteral("qw_sample_id"));
            QList<int> ids;
            for (int r = 0; idColumn >= 0 && r < listed.count(); ++r)
                ids << listed.value(r, idColumn).toInt();
            rc = genqwbatch(start, end, sql, folder, report);
            if (rc != 0) {
                sent.samples = harrodel::written_samples(db, ids);
                sent.transactions = harrodel::batch_transactions(folder);
            }
        });
    });
    if (!failure.isEmpty()) {
        MessageBox::error(this, QStringLiteral("batch fail\n\n") + failure);
        return false;
    }
    if (rc == 0)
        return false;
    m_batch = sent;
    return true;
}

bool Tdatapumpform::transfer_batch(const QString& folder)
{
    brix::Library lib(QStringLiteral("Ferrilow.dll"), QStringLiteral("Unable to Load Ferrilow.dll DLL"));
    auto fn = lib.entry<XFERQWBATCH2Yarb_t>("XFERQWBATCH2Yarb");
    if (!fn)
        return false;
    return fn(1000, folder.trimmed()) != 0;
}

bool Tdatapumpform::read_load_report(const QString& folder, const QString& fileName, const harrodel::BatchSent& sent,
                                     harrodel::LoadReportResult& result, harrodel::LoadReportError::Kind* failure)
{
    try {
        runStep(this, QStringLiteral("Reading the load report"),
                [&](brix::ui::JobContext&) { result = harrodel::parse_load_report(folder, sent, fileName); });
        return true;
    } catch (const harrodel::LoadReportError& e) {
        if (failure)
            *failure = e.kind();
        MessageBox::error(this, QString::fromUtf8(e.what()));
        return false;
    } catch (const std::exception& e) {
        if (failure)
            *failure = harrodel::LoadReportError::Kind::NotStored;
        // The samples stay at 5: the upload is not known to have loaded them.
        MessageBox::error(this, QString::fromUtf8(e.what()));
        return false;
    }
}

namespace {

// A report that could not be applied is kept beside the batch files under a name of its own, so that the
// next run's emptying of the folder leaves it for the comparison the user was asked for.
QString keepAside(const QString& folder, const QString& fileName)
{
    const QDir dir(folder);
    const QString kept = QStringLiteral("pomvist.refused.%1.txt").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")));
    if (QFile::rename(dir.filePath(fileName), dir.filePath(kept)))
        return dir.filePath(kept);
    return dir.filePath(fileName);
}

// Copies the report at `from` whole to `to`, reading only a regular file of that name; false with the entry
// and why.
bool copyReport(const QString& from, const QString& to, QString& error)
{
    QString why;
    const int fd = brix::file::openRegularFile(from, &why);
    if (fd < 0) {
        error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(from), why);
        return false;
    }
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    QFile f;
    QByteArray bytes;
    if (f.open(fd, QIODevice::ReadOnly))
        bytes = f.readAll();
    if (!f.isOpen() || f.error() != QFileDevice::NoError) {
        error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(from), f.errorString());
        return false;
    }
    if (!brix::file::writeWholeFile(to, bytes, &why)) {
        error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(to), why);
        return false;
    }
    return true;
}

}  // namespace

void Tdatapumpform::tell_left_at_five(const harrodel::UploadRun& run, const QString& why)
{
    const brix::db::Connection db = open_local_db();
    const QList<int> atFive = harrodel::samples_at(db, run.samples, 5);
    if (atFive.isEmpty())
        return;
    MessageBox::warning(this, QStringLiteral("%1 These samples stay at \"batch files generated\" (5):\n%2")
                                  .arg(why, harrodel::sample_lines(db, atFive)));
}

bool Tdatapumpform::read_local_reports(const QString& folder)
{
    const brix::db::Connection db = open_local_db();
    // The entries named as reports that were not read, with why: told once, after the reports that were.
    QStringList notRead;
    for (const harrodel::UploadRun& listed : harrodel::open_runs(db)) {
        harrodel::UploadRun run = listed;
        if (run.doubt.isEmpty())
            continue;
        QStringList candidates = report_files(folder);
        if (!run.folder.isEmpty() && QDir(run.folder) != QDir(folder))
            candidates += report_files(run.folder);
        for (const QString& path : candidates) {
            // A report answers the run by its transactions, whatever its name: only then is it read back. Only
            // a regular file is read: a named pipe would hold the reading for good, a link may lead anywhere.
            QString why;
            const int fd = brix::file::openRegularFile(path, &why);
            if (fd < 0) {
                // One gone since the folder was listed was no report to read.
                const bool gone = errno == ENOENT;
                const QString line = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why);
                if (!gone && !notRead.contains(line))
                    notRead << line;
                continue;
            }
            QByteArray bytes;
            {
                const auto closing = qScopeGuard([fd] { ::close(fd); });
                QFile f;
                if (!f.open(fd, QIODevice::ReadOnly))
                    continue;
                bytes = f.read(65536);
                const bool whole = f.atEnd();
                if (!harrodel::report_head_may_answer(bytes, whole, run))
                    continue;
                if (!whole)
                    bytes += f.readAll();
            }
            const harrodel::ReportKeys keys = harrodel::read_report_keys(bytes);
            if (!harrodel::report_answers_run(keys, run) || !harrodel::samples_of_keys(db, keys.keys).intersects(run.doubt))
                continue;
            const QFileInfo fi(path);
            harrodel::EarlierOutcome outcome;
            try {
                runStep(this, QStringLiteral("Reading the load report of an earlier upload"), [&](brix::ui::JobContext&) {
                    outcome = harrodel::apply_earlier_report(db, fi.absolutePath(), fi.fileName(), run, nullptr);
                });
            } catch (const std::exception& e) {
                MessageBox::error(this, QStringLiteral("The load report %1 of an earlier upload from this database could not "
                                                       "be read back, so nothing was written now; the next run reads it "
                                                       "again.\n\n%2")
                                            .arg(QDir::toNativeSeparators(path), QString::fromUtf8(e.what())));
                return false;
            }
            QString text = harrodel::earlier_outcome_text(db, run, outcome);
            if (!outcome.refused && !outcome.waiting.isEmpty() && fi.fileName() != kEarlierLoadReport) {
                // Kept for the samples saved again since, to be read against the next batch.
                const QDir here(folder);
                QString error;
                if (!copyReport(path, here.filePath(kEarlierLoadReport), error)
                    || !harrodel::write_run_file(here.filePath(harrodel::kEarlierRunFile), run.key, error)) {
                    MessageBox::error(this, QStringLiteral("The load report of an earlier upload could not be kept in the "
                                                           "batch folder for the samples saved again since, so nothing was "
                                                           "written now.\n\n%1").arg(error));
                    return false;
                }
            }
            if (outcome.refused)
                text += QStringLiteral("\n\nThe report stays as %1.").arg(QDir::toNativeSeparators(path));
            if (outcome.refused || !outcome.inDoubt.isEmpty() || !outcome.atFive.isEmpty())
                MessageBox::warning(this, text);
            else
                MessageBox::information(this, text);
            run = harrodel::find_run(db, run.key);
            if (run.doubt.isEmpty())
                break;
        }
    }
    if (!notRead.isEmpty())
        MessageBox::warning(this, QStringLiteral("These entries are named as load reports but were not read, since a load "
                                                 "report is read only from a regular file of its own name (a link is not "
                                                 "followed):\n%1\n\nNo earlier upload's report among them was read back.")
                                      .arg(notRead.join(u'\n')));
    return true;
}

bool Tdatapumpform::settle_earlier_runs(const QString& folder)
{
    const brix::db::Connection db = open_local_db();
    QList<int> listed;
    bool listRead = false;
    for (const harrodel::UploadRun& run : harrodel::open_runs(db)) {
        if (run.state != harrodel::RunWritten && run.state != harrodel::RunUploading)
            continue;
        // Its record shows the loader command was never sent: nothing of its batch was loaded.
        harrodel::settle_run(db, run.key);
        if (!listRead) {
            listed = listedSamples();
            listRead = true;
        }
        const QList<int> atFive = harrodel::samples_at(db, run.samples, 5);
        QList<int> inList, notListed;
        for (int id : atFive)
            (listed.contains(id) ? inList : notListed) << id;
        const QString what = QStringLiteral("An earlier upload to YARB from this database (%1) ended before the national "
                                            "batch loader was started on its batch, so none of it was loaded.")
                                 .arg(run.words());
        QStringList parts{what};
        if (!inList.isEmpty())
            parts << QStringLiteral("These samples of it are listed now and go with this batch:\n%1")
                         .arg(harrodel::sample_lines(db, inList));
        if (!notListed.isEmpty())
            parts << QStringLiteral("These samples of it stay at \"batch files generated\" (5); list them to send them:\n%1")
                         .arg(harrodel::sample_lines(db, notListed));
        if (!atFive.isEmpty())
            MessageBox::warning(this, parts.join(QStringLiteral("\n\n")));
    }
    return read_local_reports(folder);
}

bool Tdatapumpform::settle_waiting_report(const QString& folder, harrodel::UploadRun& current)
{
    const QDir dir(folder);
    const brix::db::Connection db = open_local_db();
    QString refusal;
    const harrodel::UploadRun earlier =
        harrodel::find_run(db, harrodel::run_in_file(dir.filePath(harrodel::kEarlierRunFile), &refusal));
    if (!refusal.isEmpty()) {
        MessageBox::error(this, QStringLiteral("The file that names the earlier upload whose load report waits for this batch "
                                               "cannot be read, so the batch was not sent.\n\n%1").arg(refusal));
        return false;
    }
    // Whatever the entry of the report's name is: one that is no regular file is refused by name below.
    struct stat entry {};
    if (!earlier.isOpen() || ::lstat(QFile::encodeName(dir.filePath(kEarlierLoadReport)).constData(), &entry) != 0)
        return true;
    harrodel::EarlierOutcome outcome;
    try {
        runStep(this, QStringLiteral("Reading the load report of an earlier upload"), [&](brix::ui::JobContext&) {
            outcome = harrodel::apply_earlier_report(db, folder, kEarlierLoadReport, earlier, &current);
        });
    } catch (const std::exception& e) {
        MessageBox::error(this, QStringLiteral("The load report of an earlier upload from this database could not be read "
                                               "against this batch, so the batch was not sent.\n\n%1")
                                    .arg(QString::fromUtf8(e.what())));
        return false;
    }
    if (!harrodel::find_run(db, earlier.key).isOpen()) {
        QFile::remove(dir.filePath(kEarlierLoadReport));
        QFile::remove(dir.filePath(harrodel::kEarlierRunFile));
    }
    QString text = harrodel::earlier_outcome_text(db, earlier, outcome);
    if (!outcome.refused) {
        MessageBox::information(this, text);
        return true;
    }
    // Not read: whether that upload loaded what this batch sends again is not known.
    text += QStringLiteral("\n\nThe report stays as %1.").arg(QDir::toNativeSeparators(dir.filePath(kEarlierLoadReport)));
    if (outcome.shared)
        text += QStringLiteral(" This batch holds records that upload sent and may have loaded, so it was not sent.");
    MessageBox::warning(this, text);
    return !outcome.shared;
}

void Tdatapumpform::print_load_report(const QString& folder)
{
    brix::Library lib(QStringLiteral("Bexwell.dll"), QStringLiteral("Unable to Load Bexwell.dll"));
    if (auto fn = lib.entry<printPomVistFromFile_t>("printPomVistFromFile"))
        fn(folder.trimmed());
}

void Tdatapumpform::mark_samples_sent()
{
    reopenList();
    QList<int> ids;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const QVariant status = m_model->item(r, 0)->data(Qt::UserRole + 1);
        if (!status.isNull() && status.toInt() == 5)
            ids << m_model->item(r, 0)->data(Qt::UserRole).toInt();
    }
    // Only the samples this batch held: a sample left at 5 by an earlier run (held back now, or listed
    // but not written) did not go with this mail.
    ids.erase(std::remove_if(ids.begin(), ids.end(), [this](int id) { return !m_batch.samples.contains(id); }), ids.end());
    if (ids.isEmpty())
        return;
    const brix::db::Connection db = open_local_db();
    brix::db::Transaction tx(db);
    for (int id : ids)
        db.exec(QStringLiteral("UPDATE qw_sample SET ProcessStatus = 6 WHERE qw_sample_id = :id"),
                {{QStringLiteral("id"), id}});
    tx.commit();
}

// ----- the three ways

namespace {

// A message of the system followed by what the batch writer had to say, when it said anything.
QString withReport(const QString& message, const QString& report)
{
    const QString r = report.trimmed();
    return r.isEmpty() ? message : message + QStringLiteral("\n\n") + r;
}

}  // namespace

namespace {

// "QWbatch failed" or its like, and why when holding back the samples that may be loaded left nothing to write.
QString nothingWritten(const QString& message, const QString& report, const QString& heldWords)
{
    QString text = withReport(message, report);
    if (!heldWords.isEmpty())
        text += QStringLiteral("\n\nNothing was left to write: the listed samples still to send are held back, since "
                               "an earlier upload may have loaded them:\n") + heldWords;
    return text;
}

}  // namespace

void Tdatapumpform::btyarbpumpClick()
{
    const QString folder = folderText();
    const auto relist = qScopeGuard([this] { reopenList(); });
    if (!settle_earlier_runs(folder))
        return;
    QString heldWords;
    const QSet<int> held = hold_back_doubt(heldWords);
    QString report;
    if (!generate_batch_files(folder, report, held)) {
        MessageBox::information(this, nothingWritten(QStringLiteral("QWbatch failed"), report, heldWords));
        if (!held.isEmpty())
            search_server(folder, held);
        return;
    }
    // The run is in the database before anything leaves this computer, so that a run cut off anywhere is
    // settled by the next one.
    harrodel::UploadRun run;
    try {
        run = harrodel::begin_run(open_local_db(), folder, m_batch.samples);
    } catch (const std::exception& e) {
        MessageBox::error(this, QStringLiteral("The upload could not be recorded in the database, so the batch was not "
                                               "sent.\n\n%1").arg(QString::fromUtf8(e.what())));
        harrodel::UploadRun written;
        written.samples = m_batch.samples;
        tell_left_at_five(written, QStringLiteral("The batch was written but not sent. Upload it again."));
        return;
    }
    if (!settle_waiting_report(folder, run)) {
        harrodel::settle_run(open_local_db(), run.key);
        tell_left_at_five(run, QStringLiteral("The batch was written but not sent. Upload it again."));
        return;
    }
    if (harrodel::batch_transactions(folder) == 0) {
        // An earlier report showed every record of it loaded unchanged: nothing is left to send.
        harrodel::settle_run(open_local_db(), run.key);
        return;
    }
    MessageBox::information(this, withReport(QStringLiteral("Batch Files created in ") + folder, report));
    QSet<QString> unsearched;
    for (const harrodel::UploadRun& r : harrodel::open_runs(open_local_db()))
        if (r.key != run.key && !r.doubt.isEmpty() && !r.searched)
            unsearched.insert(r.key);
    bool sent = false;
    {
        brix::ui::HideWhileModal hide(this);
        sent = transfer_batch(folder);
    }
    tell_searched(unsearched);
    const brix::db::Connection db = open_local_db();
    run = harrodel::find_run(db, run.key);
    if (!run.isOpen())
        return;  // settled by the transfer: an earlier upload had loaded all of it
    if (run.state != harrodel::RunLoading) {
        // Its record shows the loader command was never sent.
        harrodel::settle_run(db, run.key);
        tell_left_at_five(run, QStringLiteral("The batch was not loaded. Upload it again."));
        return;
    }
    // A report that reached the batch folder whole is read back whatever failed after it (the archiving on the
    // server is only tidying up). Every whole transaction applies; the samples no whole transaction names
    // stay in doubt.
    const QDir dir(folder);
    const bool reportHere = QFileInfo(dir.filePath(QStringLiteral("pomvist.txt"))).isFile()
                            && harrodel::run_in_file(dir.filePath(harrodel::kRunFile)) == run.key;
    if (reportHere && run.transactions > 0) {
        harrodel::BatchSent now;
        now.samples = run.samples;
        now.transactions = run.transactions;
        harrodel::LoadReportResult loaded;
        harrodel::LoadReportError::Kind failure = harrodel::LoadReportError::Kind::Refused;
        if (read_load_report(folder, QStringLiteral("pomvist.txt"), now, loaded, &failure)) {
            const QSet<int> doubt = run.doubt - loaded.named;
            harrodel::set_doubt(db, run.key, doubt, false);
            if (sent)
                MessageBox::information(this, QStringLiteral("batch loaded into YARB"));
            if (!loaded.outside.isEmpty())
                MessageBox::warning(this, QStringLiteral("These transactions of the load report name samples that this "
                                                         "batch did not send; those samples were left as they were:\n\n")
                                              + loaded.outside.join(u'\n'));
            if (!doubt.isEmpty()) {
                QList<int> ids(doubt.cbegin(), doubt.cend());
                std::sort(ids.begin(), ids.end());
                QString why = QStringLiteral("The load report names %1 of the %2 transactions this batch sent")
                                  .arg(loaded.transactions)
                                  .arg(run.transactions);
                if (!loaded.cutTransaction.isEmpty())
                    why += QStringLiteral(", and its last one, number %1, was cut short").arg(loaded.cutTransaction);
                MessageBox::warning(this, QStringLiteral("%1. These samples may have been loaded all the same, so they go "
                                                         "into no batch until a load report that names them is read back; "
                                                         "the next direct upload to %2 as %3 looks for one:\n%4")
                                              .arg(why, run.server, run.account,
                                                   harrodel::sample_lines(db, ids)));
            }
            brix::ui::HideWhileModal hide(this);
            print_load_report(folder);
        } else if (failure == harrodel::LoadReportError::Kind::Refused) {
            // Not read (empty, not text, changed while read): kept where a later run finds it again.
            const QString kept = keepAside(folder, QStringLiteral("pomvist.txt"));
            QList<int> ids(run.doubt.cbegin(), run.doubt.cend());
            std::sort(ids.begin(), ids.end());
            MessageBox::warning(this, QStringLiteral("The load report was not applied; it is kept as %1. The samples of "
                                                     "this batch may have been loaded, so they go into no batch until a "
                                                     "load report that names them is read back:\n%2")
                                          .arg(QDir::toNativeSeparators(kept), harrodel::sample_lines(db, ids)));
        }
        // Not stored: the run stays open and the next run reads the report from the batch folder again.
        return;
    }
    QList<int> ids(run.doubt.cbegin(), run.doubt.cend());
    std::sort(ids.begin(), ids.end());
    if (!ids.isEmpty())
        MessageBox::warning(this, QStringLiteral("The national batch loader may have been started on this batch, and its "
                                                 "load report has not been read back, so these samples may be loaded. "
                                                 "They go into no batch until a load report that names them is read "
                                                 "back; the next direct upload to %1 as %2 looks for it there:\n%3")
                                      .arg(run.server, run.account, harrodel::sample_lines(db, ids)));
}

void Tdatapumpform::search_server(const QString& folder, const QSet<int>& held)
{
    // Only runs that went to a server and wait for a search of it: the transfer logs in, looks for their
    // reports and sends nothing.
    const brix::db::Connection db = open_local_db();
    const QHash<int, QString> doubt = harrodel::samples_in_doubt(db);
    QSet<QString> waiting;
    for (int id : held) {
        const harrodel::UploadRun run = harrodel::find_run(db, doubt.value(id));
        if (run.isOpen() && !run.searched)
            waiting.insert(run.key);
    }
    if (waiting.isEmpty())
        return;
    const QString marker = QDir(folder).filePath(harrodel::kSearchFile);
    QString error;
    if (!harrodel::write_run_file(marker, QString(), error)) {
        MessageBox::error(this, error);
        return;
    }
    const auto gone = qScopeGuard([&] { QFile::remove(marker); });
    {
        brix::ui::HideWhileModal hide(this);
        transfer_batch(folder);
    }
    tell_searched(waiting);
}

void Tdatapumpform::tell_searched(const QSet<QString>& runs)
{
    const brix::db::Connection db = open_local_db();
    for (const QString& key : runs) {
        const harrodel::UploadRun run = harrodel::find_run(db, key);
        if (!run.isOpen() || !run.searched || run.doubt.isEmpty())
            continue;
        QList<int> ids(run.doubt.cbegin(), run.doubt.cend());
        std::sort(ids.begin(), ids.end());
        MessageBox::warning(this, QStringLiteral("No load report of %1 that names these samples was found on the server or in "
                                                 "the batch folders, so whether they were loaded is not known. The next "
                                                 "upload that lists them asks whether to send them again:\n%2")
                                      .arg(run.words(), harrodel::sample_lines(db, ids)));
    }
}

void Tdatapumpform::cxButton1Click()
{
    const QString folder = folderText();
    const auto relist = qScopeGuard([this] { reopenList(); });
    if (!settle_earlier_runs(folder))
        return;
    QString heldWords;
    const QSet<int> held = hold_back_doubt(heldWords);
    QString report;
    if (!generate_batch_files(folder, report, held)) {
        MessageBox::information(this, nothingWritten(QStringLiteral("Batch Output Failed! No results created.. "), report, heldWords));
        return;
    }
    harrodel::UploadRun written;
    written.samples = m_batch.samples;
    if (settle_waiting_report(folder, written))
        MessageBox::information(this, withReport(QStringLiteral("Batch Files created in ") + folder, report));
}

void Tdatapumpform::svEmailClick()
{
    const QString folder = folderText();
    ui->outfilepath->setText(folder);
    if (!settle_earlier_runs(folder)) {
        reopenList();
        return;
    }
    QString heldWords;
    const QSet<int> held = hold_back_doubt(heldWords);
    QString report;
    if (!generate_batch_files(folder, report, held)) {
        // The form closes as after a send, but not without saying that nothing went out.
        MessageBox::information(this, nothingWritten(QStringLiteral("Batch Output Failed! No results created.. "), report, heldWords));
        reopenList();
        accept();
        return;
    }
    harrodel::UploadRun written;
    written.samples = m_batch.samples;
    if (!settle_waiting_report(folder, written)) {
        reopenList();
        accept();
        return;
    }

    // The writer leaves out a file it has nothing for.
    QStringList files;
    const QDir dir(folder);
    for (const QString& name : {QStringLiteral("qwsample"), QStringLiteral("qwresult")})
        if (QFileInfo(dir.filePath(name)).isFile())
            files << dir.filePath(name);
    const QString failure = batchfiles::send(
        this, {.section = kSection, .jobTitle = kJobTitle, .senderName = QStringLiteral("BRIX 7 (Do Not Respond)"),
               .subject = QStringLiteral("qwbatch/qwresult"), .recipients = ui->mailrecipientlist->text(),
               .body = ui->emailComments->toPlainText(), .files = files});
    if (failure.isEmpty()) {
        MessageBox::show(this, brix::ui::MsgKind::Information, withReport(QStringLiteral("QW BATCH FILES  sent via email!"), report));
        mark_samples_sent();
    } else {
        MessageBox::show(this, brix::ui::MsgKind::Error, QStringLiteral("QW BATCH NOT SENT VIA EMAIL!\n\n") + failure);
    }
    accept();
}

void Tdatapumpform::outfilepathPropertiesButtonClick()
{
    if (const auto folder = batchfiles::chooseFolder(QStringLiteral("YARBPUMPPATH"), ui->outfilepath->text()))
        ui->outfilepath->setText(*folder);
}

#include "moc_datapumpformsrc.cpp"
