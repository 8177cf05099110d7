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
#include <QScopeGuard>
#include <QStandardItemModel>

#include <stdexcept>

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
    // An earlier report that still waits for samples saved again since is read again after this batch.
    QStringList keep;
    const QString waiting = harrodel::run_in_file(dir.filePath(harrodel::kEarlierRunFile));
    if (!waiting.isEmpty() && harrodel::find_run(open_local_db(), waiting).state == harrodel::RunInPart)
        keep << kEarlierLoadReport << harrodel::kEarlierRunFile;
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

bool Tdatapumpform::generate_batch_files(const QString& folder, QString& report)
{
    int rc = 0;
    QString failure;
    harrodel::BatchSent sent;
    const QString sql = m_sql;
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

bool Tdatapumpform::settle_earlier_runs(const QString& folder, bool direct)
{
    const brix::db::Connection db = open_local_db();
    const QDir dir(folder);
    for (const harrodel::UploadRun& run : harrodel::open_runs(db)) {
        const QDateTime began = QDateTime::fromString(run.started, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QString when = began.isValid() ? began.toString(QStringLiteral("MM/dd/yyyy HH:mm")) : run.started;
        if (run.state == harrodel::RunWritten || run.state == harrodel::RunUploading) {
            // Cut off before the loader was started: nothing of its batch was loaded.
            harrodel::settle_run(db, run.key);
            tell_left_at_five(run, QStringLiteral("An earlier upload to YARB from this database (begun %1) ended before "
                                                  "the national batch loader was started on its batch, so none of it "
                                                  "was loaded. List these samples and upload them again.")
                                       .arg(when));
            continue;
        }
        // Its report, where it reached this folder whole: this folder's own, or an earlier one kept here.
        QString report;
        if (harrodel::run_in_file(dir.filePath(harrodel::kRunFile)) == run.key
            && QFileInfo(dir.filePath(QStringLiteral("pomvist.txt"))).isFile())
            report = QStringLiteral("pomvist.txt");
        else if (harrodel::run_in_file(dir.filePath(harrodel::kEarlierRunFile)) == run.key
                 && QFileInfo(dir.filePath(kEarlierLoadReport)).isFile())
            report = kEarlierLoadReport;
        if (report.isEmpty())
            continue;  // the server has it: a direct upload fetches it
        if (run.state == harrodel::RunInPart)
            continue;  // read already; its waiting samples are settled against the next batch
        harrodel::EarlierOutcome outcome;
        try {
            runStep(this, QStringLiteral("Reading the load report of an earlier upload"), [&](brix::ui::JobContext&) {
                outcome = harrodel::apply_earlier_report(db, folder, report, run, nullptr);
            });
        } catch (const std::exception& e) {
            MessageBox::error(this, QStringLiteral("The load report of an earlier upload from this database is in the "
                                                   "batch folder as %1, but it could not be read back, so nothing was "
                                                   "written now; the next run reads it again.\n\n%2")
                                        .arg(QDir::toNativeSeparators(dir.filePath(report)), QString::fromUtf8(e.what())));
            return false;
        }
        QString text = harrodel::earlier_outcome_text(db, run, outcome);
        if (outcome.refused) {
            text += QStringLiteral("\n\nThe report is kept as %1.").arg(QDir::toNativeSeparators(keepAside(folder, report)));
        } else if (!outcome.settled && report != kEarlierLoadReport) {
            // Kept for the samples saved again since, to be read against the next batch.
            QFile::remove(dir.filePath(kEarlierLoadReport));
            QString error;
            if (!QFile::rename(dir.filePath(report), dir.filePath(kEarlierLoadReport))
                || !harrodel::write_run_file(dir.filePath(harrodel::kEarlierRunFile), run.key, error)) {
                MessageBox::error(this, QStringLiteral("The load report of an earlier upload could not be kept in the batch "
                                                       "folder for the samples saved again since, so nothing was written "
                                                       "now.\n\n%1").arg(error));
                return false;
            }
        }
        if (outcome.refused || !outcome.atFive.isEmpty())
            MessageBox::warning(this, text);
        else
            MessageBox::information(this, text);
    }
    if (!direct)
        tell_waiting_runs();
    return true;
}

void Tdatapumpform::tell_waiting_runs()
{
    for (const harrodel::UploadRun& run : harrodel::open_runs(open_local_db())) {
        if (run.state != harrodel::RunLoading)
            continue;
        const QDateTime began = QDateTime::fromString(run.started, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        tell_left_at_five(run, QStringLiteral("An earlier upload to YARB from this database (begun %1) broke off after "
                                              "the national batch loader had been started, so its batch may be loaded. "
                                              "The next direct upload with samples to send fetches its load report from "
                                              "the server and reads it back; do not send these samples another way "
                                              "before then.")
                                   .arg(began.isValid() ? began.toString(QStringLiteral("MM/dd/yyyy HH:mm")) : run.started));
    }
}

bool Tdatapumpform::settle_waiting_report(const QString& folder, harrodel::UploadRun& current)
{
    const QDir dir(folder);
    const brix::db::Connection db = open_local_db();
    const harrodel::UploadRun earlier = harrodel::find_run(db, harrodel::run_in_file(dir.filePath(harrodel::kEarlierRunFile)));
    if (earlier.state != harrodel::RunInPart || !QFileInfo(dir.filePath(kEarlierLoadReport)).isFile())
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
    QFile::remove(dir.filePath(kEarlierLoadReport));
    QFile::remove(dir.filePath(harrodel::kEarlierRunFile));
    const QString text = harrodel::earlier_outcome_text(db, earlier, outcome);
    MessageBox::information(this, text);
    return true;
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

void Tdatapumpform::btyarbpumpClick()
{
    const QString folder = folderText();
    const auto relist = qScopeGuard([this] { reopenList(); });
    if (!settle_earlier_runs(folder, true))
        return;
    QString report;
    if (!generate_batch_files(folder, report)) {
        MessageBox::information(this, withReport(QStringLiteral("QWbatch failed"), report));
        tell_waiting_runs();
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
    MessageBox::information(this, withReport(QStringLiteral("Batch Files created in ") + folder, report));
    bool sent = false;
    {
        brix::ui::HideWhileModal hide(this);
        sent = transfer_batch(folder);
    }
    const brix::db::Connection db = open_local_db();
    run = harrodel::find_run(db, run.key);
    if (!run.isOpen())
        return;  // settled by the transfer: an earlier upload had loaded all of it
    // A report that reached the batch folder whole is read back whatever failed after it (the archiving on the
    // server is only tidying up); otherwise the loader is not known to have loaded the batch.
    const bool reportHere = QFileInfo(QDir(folder).filePath(QStringLiteral("pomvist.txt"))).isFile();
    if (run.state == harrodel::RunLoading && (sent || reportHere) && run.transactions > 0) {
        harrodel::BatchSent now;
        now.samples = run.samples;
        now.transactions = run.transactions;
        harrodel::LoadReportResult loaded;
        harrodel::LoadReportError::Kind failure = harrodel::LoadReportError::Kind::Refused;
        if (read_load_report(folder, QStringLiteral("pomvist.txt"), now, loaded, &failure)) {
            harrodel::settle_run(db, run.key);
            MessageBox::information(this, QStringLiteral("batch loaded into YARB"));
            if (!loaded.outside.isEmpty())
                MessageBox::warning(this, QStringLiteral("These transactions of the load report name samples that this "
                                                         "batch did not send; those samples were left as they were:\n\n")
                                              + loaded.outside.join(u'\n'));
            brix::ui::HideWhileModal hide(this);
            print_load_report(folder);
        } else if (failure == harrodel::LoadReportError::Kind::Refused) {
            const QString kept = keepAside(folder, QStringLiteral("pomvist.txt"));
            harrodel::settle_run(db, run.key);
            tell_left_at_five(run, QStringLiteral("The load report was not applied; it is kept as %1. Have it compared "
                                                  "with the national database before these samples are sent again.")
                                       .arg(QDir::toNativeSeparators(kept)));
        }
        // Not stored: the run stays open and the next run reads the report from the batch folder again.
    } else if (run.state == harrodel::RunLoading) {
        tell_left_at_five(run, QStringLiteral("The national batch loader was started on this batch, so it may be loaded. "
                                              "The next direct upload from this database fetches its load report from "
                                              "the server and reads it back; do not send these samples another way "
                                              "before then."));
    } else {
        harrodel::settle_run(db, run.key);
        tell_left_at_five(run, QStringLiteral("The batch was not loaded. Upload it again."));
    }
}

void Tdatapumpform::cxButton1Click()
{
    const QString folder = folderText();
    const auto relist = qScopeGuard([this] { reopenList(); });
    if (!settle_earlier_runs(folder, false))
        return;
    QString report;
    if (!generate_batch_files(folder, report)) {
        MessageBox::information(this, withReport(QStringLiteral("Batch Output Failed! No results created.. "), report));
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
    if (!settle_earlier_runs(folder, false)) {
        reopenList();
        return;
    }
    QString report;
    if (!generate_batch_files(folder, report)) {
        // The form closes as after a send, but not without saying that nothing went out.
        MessageBox::information(this, withReport(QStringLiteral("Batch Output Failed! No results created.. "), report));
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
