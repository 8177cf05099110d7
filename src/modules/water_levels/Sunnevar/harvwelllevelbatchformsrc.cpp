/*
 * Lists water levels from the caller's SQL (or the default list when it is blank) in a grid,
 * writes their batch cards to HARVBATCH.txt in the chosen folder, and can mail that file. Both
 * buttons go through writeBatch: it asks whether to append or overwrite, keeps the old bytes,
 * builds the cards through harvbatch, replaces the whole file, then sets status 5 on the levels.
 * If setting that status fails, it puts the file back. The mail button then sends the file and
 * sets status 6. The folder and recipients are read from the settings file on construction and
 * saved on the first call to done. The grid is reread after every write attempt.
 */
#include "harvwelllevelbatchformsrc.h"

#include "ui_harvwelllevelbatchformsrc.h"

#include "harvbatchdatasrc.h"

#include "common/TimeUtilitySrc.h"
#include "common/batchfilessrc.h"
#include "common/conndbsrc.h"
#include "common/statusInfoSrc.h"
#include "platform/file/wholefile.h"
#include "platform/ini/inifile.h"
#include "platform/loader/entry.h"
#include "platform/logging.h"
#include "platform/process.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusals.h"

#include <QCompleter>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QStandardItemModel>

#include <stdexcept>

using brix::ui::MessageBox;
using brix::ui::MsgKind;

namespace {

// kSection is the settings section that loadSettings, saveSettings and the mail send share;
// kJobTitle titles both the writing step and the mail job.
const QString kSection = QStringLiteral("HARVBATCHOUT");
const QString kJobTitle = QStringLiteral("HARV WELL LEVEL BATCH");
const QString kFileName = QStringLiteral("HARVBATCH.txt");
// Offered as the completion of a recipient; a deployment may set its own.
const QString kDefaultMailDomain = QStringLiteral("@localhost");

// The order here must match the header labels and the items built in reopenList; ColumnCount stays
// last so that it gives the number of columns.
enum Column { ColStatus, ColSite, ColDate, ColumnCount };

// The whole file at `path` replaced by `bytes`, or nothing changed.
void writeWhole(const QString& path, const QByteArray& bytes)
{
    // A failed write becomes std::runtime_error, so the std::exception catch in writeBatch turns
    // it into the message shown.
    QString why;
    if (!brix::file::writeWholeFile(path, bytes, &why))
        throw std::runtime_error(QStringLiteral("The file %1 could not be written: %2").arg(path, why).toStdString());
}

// A long list of levels is shown in part: the box must stay on the screen.
QStringList shownPart(const QStringList& lines)
{
    // With 45 lines, the first 30 are kept and "... and 15 more." is added; with 30 or fewer, the
    // list is returned whole.
    constexpr qsizetype kShown = 30;
    QStringList shown = lines.mid(0, kShown);
    if (lines.size() > kShown)
        shown << QStringLiteral("... and %L1 more.").arg(lines.size() - kShown);
    return shown;
}

}  // namespace

// A blank caller text falls back to defaultListSql; any other text is kept trimmed.
Tharvbatchform::Tharvbatchform(const QString& sql, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::Tharvbatchform>()), m_model(new QStandardItemModel(this)),
      m_sql(sql.trimmed().isEmpty() ? harvbatch::defaultListSql() : sql.trimmed())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("Tharvbatchform"));
    // Clicking this button reaches outfilepathButtonClick through the buttonClicked connection
    // below.
    ui->outfilepath->addButton(QStringLiteral("..."), QIcon(), QStringLiteral("Choose the output folder"));
    ui->pathLabel->setBuddy(ui->outfilepath->lineEdit());
    m_model->setColumnCount(ColumnCount);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Xfer Status"), QStringLiteral("SITE"), QStringLiteral("Begin Date")});
    QTableView* grid = ui->cxGrid1;
    grid->setModel(m_model);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->setWordWrap(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setMinimumSize(520, 240);
    // Enter presses the button of the tab in front.
    connect(ui->cxPageControl1, &QTabWidget::currentChanged, this, [this](int) {
        const bool mail = ui->cxPageControl1->currentWidget() == ui->cxTabSheet2;
        ui->dxButton2->setDefault(mail);
        ui->dxButton1->setDefault(!mail);
    });
    // If sheet 1 is already current, only the next call emits currentChanged; otherwise both calls
    // do. Either way, the lambda last runs with the mail sheet current, so dxButton2 starts as the
    // default.
    ui->cxPageControl1->setCurrentWidget(ui->cxTabSheet1);
    ui->cxPageControl1->setCurrentWidget(ui->cxTabSheet2);

    auto* completer = new QCompleter(QStringList{kDefaultMailDomain}, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    ui->mailrecipientlist->setCompleter(completer);

    connect(ui->dxButton1, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { dxButton1Click(); }); });
    connect(ui->dxButton2, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { dxButton2Click(); }); });
    connect(ui->btClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->outfilepath, &brix::ui::ButtonEdit::buttonClicked, this,
            [this] { brix::guardHandler([this] { outfilepathButtonClick(); }); });
    // Settings come before the list so the folder and recipients show even when reopenList fails.
    loadSettings();
    reopenList();
}

Tharvbatchform::~Tharvbatchform() = default;

void Tharvbatchform::loadSettings()
{
    // When DefaultBatchDir is absent, the program folder with a trailing "/" is offered.
    const brix::IniFile ini(settings_file_name());
    QString folder = brix::programFolder();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    ui->outfilepath->setText(ini.readString(kSection, QStringLiteral("DefaultBatchDir"), folder));
    ui->mailrecipientlist->setText(ini.readString(kSection, QStringLiteral("EmailList")));
}

void Tharvbatchform::saveSettings()
{
    batchfiles::writeSettings(kSection, {{QStringLiteral("DefaultBatchDir"), ui->outfilepath->text()},
                                         {QStringLiteral("EmailList"), ui->mailrecipientlist->text()}});
}

void Tharvbatchform::done(int r)
{
    // m_saved makes a second call to done (accept, reject and close all end here) skip the save.
    if (!m_saved) {
        m_saved = true;
        saveSettings();
    }
    QDialog::done(r);
}

void Tharvbatchform::reopenList()
{
    // Clearing first means a list that cannot be read leaves the grid empty rather than showing
    // stale rows.
    m_model->removeRows(0, m_model->rowCount());
    brix::db::RowSet rows;
    try {
        rows = harvbatch::listRows(open_local_db(), m_sql);
    } catch (const brix::db::DbError& e) {
        // The buttons say why when they read the list; the grid stays empty.
        qCWarning(brix::log::modules) << "the list of water levels could not be read:" << e.message();
        ui->lbCount->setText(QStringLiteral("The list of water levels could not be read: ") + e.message());
        return;
    }
    for (int r = 0; r < rows.count(); ++r) {
        const QString when = rows.text(r, QStringLiteral("well_lvl_dt"));
        bool ok = false;
        const double t = brix::text::isoToTDateTime(when, &ok);
        // A date that is not ISO text is shown as stored. The first item holds the level's key
        // under Qt::UserRole.
        QList<QStandardItem*> items{new QStandardItem(process_status_word(rows.value(r, QStringLiteral("ProcessStatus")))),
                                    new QStandardItem(rows.text(r, QStringLiteral("SITE"))),
                                    new QStandardItem(ok ? date_time_to_str(t, t) : when)};
        items.first()->setData(rows.value(r, QStringLiteral("WLSAMPLEINDEX")), Qt::UserRole);
        m_model->appendRow(items);
    }
    ui->cxGrid1->resizeColumnsToContents();
    if (m_model->rowCount() > 0)
        ui->cxGrid1->setCurrentIndex(m_model->index(0, 0));
    // 1 gives "1 water level listed"; 1234 gives "1,234 water levels listed" in a locale that
    // groups digits that way.
    ui->lbCount->setText(m_model->rowCount() == 1 ? QStringLiteral("1 water level listed")
                                                  : QStringLiteral("%L1 water levels listed").arg(m_model->rowCount()));
}

QString Tharvbatchform::batchFilePath() const
{
    const QString folder = ui->outfilepath->text().trimmed();
    // "C:/out" and "C:/out/" both give "C:/out/HARVBATCH.txt".
    return folder.endsWith(QLatin1Char('/')) ? folder + kFileName : folder + QLatin1Char('/') + kFileName;
}

std::optional<Tharvbatchform::Written> Tharvbatchform::writeBatch()
{
    // Checked before batchFilePath, which would otherwise turn an empty folder into
    // "/HARVBATCH.txt".
    if (ui->outfilepath->text().trimmed().isEmpty()) {
        brix::ui::showRefusal(this, QStringLiteral("Output File Path is empty: choose the folder the batch file is written to."),
                              ui->outfilepath, brix::ui::MsgKind::Information);
        return std::nullopt;
    }
    const QString path = batchFilePath();
    bool append = false;
    if (QFileInfo::exists(path)) {
        // The two questions take turns until one is answered Yes; No, Escape and the box's close button
        // all answer No, so the only ways on are appending and overwriting. Enter appends, which keeps
        // the cards already in the file; only the second question can lose them.
        for (;;) {
            if (MessageBox::show(this, MsgKind::Confirmation,
                                 QStringLiteral("The file ") + path + QStringLiteral(" already exists! append to the existing file?"),
                                 QMessageBox::Yes | QMessageBox::No, QString(), QMessageBox::Yes)
                == QMessageBox::Yes) {
                append = true;
                break;
            }
            if (MessageBox::show(this, MsgKind::Confirmation, QStringLiteral("Overwrite ") + path + QStringLiteral(" instead?"),
                                 QMessageBox::Yes | QMessageBox::No, QString(), QMessageBox::No)
                == QMessageBox::Yes)
                break;
        }
    }
    // The old bytes are read whenever the file exists, overwriting included, so the file can be
    // restored if setting the status fails.
    std::optional<QByteArray> before;
    if (QFileInfo::exists(path)) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            MessageBox::information(this, QStringLiteral("problems opening file ") + path + QStringLiteral(" for append!"));
            return std::nullopt;
        }
        before = f.readAll();
    }

    Written written;
    written.path = path;
    const QString sql = m_sql;
    QStringList refused;
    harvbatch::CardsInFile inFile;
    QString failure;
    try {
        // Any std::exception escaping the step, including the rethrow below, ends in the catch
        // that fills `failure`.
        batchfiles::runStep(this, kJobTitle, QStringLiteral("Writing the batch cards"), [&](brix::ui::JobContext&) {
            const brix::db::Connection db = open_local_db();
            const QList<int> keys = harvbatch::listedLevels(db, sql);
            // A batch cut short after its cards reached the file leaves them there with the levels unmarked;
            // appending the same list again must not give the file their cards a second time. A level
            // corrected since must: what was corrected is what is sent.
            if (append && before)
                inFile.cards = harvcards::levelCards(*before);
            const QString cards = harvbatch::batchCards(db, keys, &written.levels, &refused, &inFile);
            // Levels whose cards are already last in the file are marked too, as their cards are
            // in it.
            written.levels += inFile.alreadyIn;
            // The old bytes are passed only when appending; overwriting leaves the file with this
            // batch's cards alone.
            writeWhole(path, harvcards::batchFileBytes(harvcards::batchLines(cards),
                                                       append ? before : std::nullopt));
            try {
                // Status 5 is set only after the file has been replaced; dxButton2Click sets 6
                // only after the mail is sent.
                harvbatch::setProcessStatus(db, written.levels, 5);
            } catch (...) {
                // The levels keep their status, so the file goes back to what it was.
                try {
                    // A file that did not exist before is removed rather than left holding
                    // unmarked levels.
                    if (before)
                        writeWhole(path, *before);
                    else
                        QFile::remove(path);
                } catch (...) {
                    qCWarning(brix::log::modules) << "the batch file could not be put back:" << brix::log::currentExceptionText();
                }
                // Rethrown so that the outer catch reports why the batch failed.
                throw;
            }
        });
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // Reread on failure as well, so the grid's statuses match the database after a partial run.
    reopenList();
    if (!failure.isEmpty()) {
        MessageBox::error(this, QStringLiteral("The batch file was not written:\n") + failure);
        return std::nullopt;
    }
    // Refused levels are reported even when others were written; `written` still comes back for
    // those.
    if (!refused.isEmpty()) {
        MessageBox::warning(this, QStringLiteral("These water levels were not written to the batch file and keep their status; "
                                                 "correct them in the water-level note sheet:\n")
                                      + shownPart(refused).join(QLatin1Char('\n')));
    }
    if (!inFile.alreadyIn.isEmpty()) {
        const qsizetype n = inFile.alreadyIn.size();
        const QString which = n == 1 ? QStringLiteral("1 of the listed water levels was")
                                     : QStringLiteral("%L1 of the listed water levels were").arg(n);
        MessageBox::information(this, which + QStringLiteral(" already in the file ") + path
                                          + (n == 1 ? QStringLiteral(": its cards were not written again.")
                                                    : QStringLiteral(": their cards were not written again.")));
    }
    if (!inFile.writtenAgain.isEmpty()) {
        const qsizetype n = inFile.writtenAgain.size();
        const QString which = n == 1 ? QStringLiteral("1 of the listed water levels had changed since its cards were")
                                     : QStringLiteral("%L1 of the listed water levels had changed since their cards were").arg(n);
        MessageBox::information(this, which + QStringLiteral(" written to the file ") + path
                                          + (n == 1 ? QStringLiteral(": its new cards were written, and the file also keeps "
                                                                     "its earlier cards:\n")
                                                    : QStringLiteral(": their new cards were written, and the file also keeps "
                                                                     "their earlier cards:\n"))
                                          + shownPart(inFile.writtenAgain).join(QLatin1Char('\n')));
    }
    return written;
}

void Tharvbatchform::dxButton1Click()
{
    // When nothing was written, the dialog stays open so the folder or list can be changed.
    const std::optional<Written> w = writeBatch();
    if (!w)
        return;
    MessageBox::information(this, QStringLiteral("HARV Batch information written to file ") + w->path + QStringLiteral("!"));
    accept();
}

void Tharvbatchform::dxButton2Click()
{
    const std::optional<Written> w = writeBatch();
    if (!w)
        return;

    // An empty return means the mail went out; any other text is the reason it did not.
    const QString failure = batchfiles::send(
        this, {.section = kSection, .jobTitle = kJobTitle, .senderName = QStringLiteral("BRIX (Do Not Respond)"),
               .subject = QStringLiteral("HARV BATCH OUTPUT FROM BRIX"), .recipients = ui->mailrecipientlist->text(),
               .body = ui->emailComments->toPlainText(), .files = {w->path}});
    if (!failure.isEmpty()) {
        MessageBox::error(this, QStringLiteral("HARV Batch information NOT SENT VIA EMAIL!\n\n") + failure);
        // The dialog closes even though the mail failed; the levels keep status 5, because 6 is
        // set only after a successful send.
        accept();
        return;
    }
    MessageBox::information(this, QStringLiteral("HARV Batch information sent via email!"));
    try {
        // Only DbError is caught here: the mail is already gone, so the failure is reported and
        // the dialog still closes.
        harvbatch::setProcessStatus(open_local_db(), w->levels, 6);
    } catch (const brix::db::DbError& e) {
        MessageBox::error(this, QStringLiteral("The e-mail was sent, but the water levels could not be marked as sent:\n")
                                    + e.message());
    }
    reopenList();
    accept();
}

void Tharvbatchform::outfilepathButtonClick()
{
    // When no folder is chosen, the optional is empty and the path text stays as it was.
    if (const auto folder = batchfiles::chooseFolder(QStringLiteral("WLBATCHPATH"), ui->outfilepath->text()))
        ui->outfilepath->setText(*folder);
}

#include "moc_harvwelllevelbatchformsrc.cpp"
