/*
 * Prints the forms of the control centre's listed samples, or of one sample, through entries of
 * the Pelmora library, which is loaded for each call. Tprintform shows the data module's sample
 * list under its own captions and fills a second grid with the lab requests of the current row. It
 * offers the installed printers plus a PDF-file entry. PRINT ALL checks the copies fields and
 * resolves the destination, runs the lab-request check over every sample the list SQL returns when
 * ASRs are included, then calls PRINTALL or PRINTALLBYDATE. The free functions check one sample's
 * lab requests and call the per-sample print entries.
 */
#include "printformsrc.h"

#include "ui_printformsrc.h"

#include "dmmainsrc.h"

#include "common/TimeUtilitySrc.h"
#include "common/conndbsrc.h"
#include "common/entries/Pelmora.h"
#include "common/statusInfoSrc.h"
#include "platform/loader/entry.h"
#include "platform/loader/library.h"
#include "platform/logging.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/colors.h"
#include "platform/ui/gridkit.h"
#include "platform/ui/jobrunner.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/refusals.h"
#include "platform/ui/windowkit.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QStyle>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>

using brix::Library;
using brix::db::Params;
using brix::db::RowSet;
using brix::ui::MessageBox;

namespace {

const QString kPelmora = QStringLiteral("Pelmora.dll");
const QString kPelmoraFailure = QStringLiteral("Unable to Load Pelmora.dll");

// The control centre's list under the print dialog's own captions.
class PrintListModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Only the horizontal display captions of the start-date and site columns are renamed; every
    // other header, every other role and all the data come from the source list unchanged.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            if (section == SampleListModel::cStartDate)
                return QStringLiteral("Begin Date");
            if (section == SampleListModel::cSite)
                return QStringLiteral("Station Number");
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

// A copies text as a number of copies: a whole number, else 0.
int copiesOf(const QString& text)
{
    // Example: " 3 " gives 3, while "abc" or an empty text gives 0; a negative text passes through
    // as parsed, so "-2" gives -2.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// The messages of a status check as one block.
QString linesOf(const QStringList& messages)
{
    // Trimmed after joining, so empty messages at either end leave no blank lines around the
    // block.
    return messages.join(QLatin1Char('\n')).trimmed();
}

// A value cut to the minute, as the list's parameters take it.
QString minuteIso(double value)
{
    // The value is split into its date part and its time part, and these are joined again before
    // being turned into ISO text.
    return brix::text::tdatetimeToIso(combine_date_time(date_only(value), time_only(value)));
}

// The printer list's entry for a PDF file in place of a printer (marked by its data, so a printer that
// happens to carry the same name stays a printer).
const QString kPdfEntry = QStringLiteral("PDF file");
// Stored as the item data of the PDF entry only. pdfChosen compares the current item's data with
// it, and printer names added by addItems carry no data, which toInt reads as 0.
constexpr int kPdfEntryData = 1;

// The file a PDF print goes to until the user chooses another.
QString defaultPdfPath()
{
    // The Documents folder is used when the platform reports one that exists; otherwise the home
    // folder is used.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("BRIX forms.pdf"));
}

// Loads the print library for this one call and looks up entryName as a function of type Fn. A
// missing entry is only logged, and nothing is printed. The library object lives until the call
// has returned.
template <typename Fn>
void callPelmora(const char* entryName, int qw_sample_id)
{
    Library lib(kPelmora, kPelmoraFailure);
    if (auto fn = lib.entry<Fn>(entryName))
        fn(qw_sample_id);
    else
        qCWarning(brix::log::modules) << "Pelmora has no entry" << entryName;
}

}  // namespace

// The lab-request model is given the two fields it shows, each with its caption; its rows arrive
// later, in loadAsrs.
Tprintform::Tprintform(Tdmmain* dm, QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::Tprintform>()),
      m_dm(dm),
      m_asrs(new RowsModel({{QStringLiteral("error_status_cd"), QStringLiteral("ASR STATUS")},
                            {QStringLiteral("Description"), QStringLiteral("Description")}},
                           this))
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Kept above the other windows while the forms go out, in the middle of the screen.
    brix::ui::keepOnTop(this);
    brix::ui::opensCentredOnScreen(this);

    // The print grid reads the data module's own list model through a proxy, so its rows and order
    // are those of the control centre; only the captions differ.
    auto* list = new PrintListModel(this);
    list->setSourceModel(dm->list());
    ui->grid->setModel(list);
    ui->grid->verticalHeader()->hide();
    ui->grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ui->grid->verticalHeader()->setDefaultSectionSize(ui->grid->fontMetrics().height() + 8);
    // The status and station-name columns are hidden; every other list column stays visible.
    for (int c = 0; c < SampleListModel::ColumnCount; ++c)
        ui->grid->setColumnHidden(c, c == SampleListModel::cStatus || c == SampleListModel::cStationNm);
    ui->grid->horizontalHeader()->setStretchLastSection(true);
    brix::ui::sizeColumnsToUsualContent(ui->grid);
    m_asrs->setStatusField(QStringLiteral("error_status_cd"));
    ui->asrGrid->setModel(m_asrs);
    ui->asrGrid->verticalHeader()->hide();
    ui->asrGrid->verticalHeader()->setDefaultSectionSize(ui->asrGrid->fontMetrics().height() + 8);
    ui->asrGrid->horizontalHeader()->setStretchLastSection(true);
    // Each change of current row reloads the lab-request grid. The reload runs inside
    // guardHandler.
    connect(ui->grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { brix::guardHandler([this] { loadAsrs(); }); });
    // The connection above is made first, so that making the first row current here already fills
    // the lab-request grid; an empty list leaves that grid empty.
    if (dm->list()->rowCount() > 0)
        ui->grid->setCurrentIndex(list->index(0, SampleListModel::cType));

    const QStringList printers = QPrinterInfo::availablePrinterNames();
    ui->ovcprinter->addItems(printers);
    // A machine without a printer still prints: into a PDF file.
    ui->ovcprinter->addItem(kPdfEntry, kPdfEntryData);
    // Adding items to the empty combo made its first entry current, so with no default printer the
    // first printer stays chosen, or the PDF entry on a machine without printers.
    const QString standard = QPrinterInfo::defaultPrinterName();
    if (!standard.isEmpty())
        ui->ovcprinter->setCurrentIndex(ui->ovcprinter->findText(standard, Qt::MatchExactly));
    ui->pdfPath->setText(QDir::toNativeSeparators(defaultPdfPath()));
    // The PDF path row is shown only while the PDF entry is current; the call below sets it for
    // the starting choice.
    connect(ui->ovcprinter, &QComboBox::currentIndexChanged, this, [this] { showPdfRow(); });
    connect(ui->btPdfBrowse, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { browsePdf(); }); });
    showPdfRow();

    // All three copies fields start at 1. The text is set through the property because asrcopies
    // is a ButtonEdit and the other two are line edits.
    for (QWidget* copies : {static_cast<QWidget*>(ui->asrcopies), static_cast<QWidget*>(ui->fnscopies),
                            static_cast<QWidget*>(ui->pomvistcopies)})
        copies->setProperty("text", QStringLiteral("1"));
    ui->asrcopies->lineEdit()->setObjectName(QStringLiteral("asrcopiesText"));
    // The index returned here identifies the + button; a click on any other button counts as -.
    const int up = ui->asrcopies->addButton(QStringLiteral("+"), QIcon(), QStringLiteral("One more copy"));
    ui->asrcopies->addButton(QStringLiteral("-"), QIcon(), QStringLiteral("One copy less"));
    connect(ui->asrcopies, &brix::ui::ButtonEdit::buttonClicked, this, [this, up](int index) {
        bool ok = false;
        const int n = ui->asrcopies->text().trimmed().toInt(&ok);
        // Example: text 3 becomes 4 on + and 2 on -, and text that is no number becomes 1.
        // keepAtLeastOne, connected to textChanged below, turns a count under 1 back into 1.
        ui->asrcopies->setText(QString::number(ok ? (index == up ? n + 1 : n - 1) : 1));
    });
    connect(ui->asrcopies, &brix::ui::ButtonEdit::textChanged, this,
            [this](const QString& t) { keepAtLeastOne(ui->asrcopies, t); });
    connect(ui->fnscopies, &QLineEdit::textChanged, this, [this](const QString& t) { keepAtLeastOne(ui->fnscopies, t); });
    connect(ui->pomvistcopies, &QLineEdit::textChanged, this,
            [this](const QString& t) { keepAtLeastOne(ui->pomvistcopies, t); });

    // The lab-request panel follows the ASR check box each time it is toggled.
    connect(ui->cbasrprint, &QCheckBox::toggled, ui->asrPanel, &QWidget::setVisible);
    connect(ui->btALLPRINT, &QPushButton::clicked, this, &Tprintform::btALLPRINTClick);
    connect(ui->btClose, &QPushButton::clicked, this, &QDialog::reject);
    // Copies are a few digits: the edits stay narrow and the free room goes to the right.
    const int copiesWidth = fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 24;
    ui->asrcopies->lineEdit()->setMaximumWidth(copiesWidth);
    ui->fnscopies->setMaximumWidth(copiesWidth);
    ui->pomvistcopies->setMaximumWidth(copiesWidth);
    ui->optionsLayout->setColumnStretch(4, 1);
    // The first splitter pane gets three shares of the spare room for each share of the second
    // pane.
    ui->gridSplitter->setStretchFactor(0, 3);
    ui->gridSplitter->setStretchFactor(1, 1);
}

Tprintform::~Tprintform() = default;

QSize Tprintform::sizeHint() const
{
    // At least 780 by 620, and at most 95% of the screen's available size in each direction.
    // Because the bound is applied last, the screen limit wins when the two clash.
    QSize hint = QDialog::sizeHint().expandedTo(QSize(780, 620));
    if (const QScreen* s = screen())
        hint = hint.boundedTo(s->availableGeometry().size() * 0.95);
    return hint;
}

void Tprintform::setDateMode(bool date_mode, double start, double end)
{
    // Only stored here. The values are read when PRINT ALL is pressed and by CheckListASRs.
    m_dateMode = date_mode;
    m_start = start;
    m_end = end;
}

bool Tprintform::pdfChosen() const
{
    return ui->ovcprinter->currentData().toInt() == kPdfEntryData;
}

void Tprintform::showPdfRow()
{
    const bool pdf = pdfChosen();
    ui->lbPdfPath->setVisible(pdf);
    ui->pdfPath->setVisible(pdf);
    ui->btPdfBrowse->setVisible(pdf);
}

void Tprintform::browsePdf()
{
    // Starts from the current path text. A cancelled dialog or an empty selection leaves the field
    // unchanged.
    QFileDialog dlg(this, QStringLiteral("PDF file"), ui->pdfPath->text().trimmed(),
                    QStringLiteral("PDF files (*.pdf)"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile together with AcceptSave allows naming a file that does not exist yet, and .pdf is
    // added when no suffix is typed.
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDefaultSuffix(QStringLiteral("pdf"));
    // The print dialog is kept on top, so the file dialog is opened above it.
    brix::ui::openAboveTopmost(&dlg);
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
        ui->pdfPath->setText(QDir::toNativeSeparators(dlg.selectedFiles().constFirst()));
}

QString Tprintform::destination()
{
    // For a printer, the combo's text is returned as it stands, with no checks.
    if (!pdfChosen())
        return ui->ovcprinter->currentText();
    QString path = ui->pdfPath->text().trimmed();
    if (path.isEmpty()) {
        brix::ui::showRefusal(this, QStringLiteral("Enter the PDF file the forms are written to."), ui->pdfPath,
                              brix::ui::MsgKind::Warning);
        return QString();
    }
    // Example: C:/out/forms becomes C:/out/forms.pdf; a path that already has any suffix is left
    // as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    // A relative path is resolved against the current working directory and then cleaned of . and
    // .. parts.
    const QFileInfo file(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (file.isDir()) {
        brix::ui::showRefusal(this, file.filePath() + QStringLiteral(" is a folder. Enter the PDF file the forms are written to."),
                              ui->pdfPath, brix::ui::MsgKind::Warning);
        return QString();
    }
    // Replacing an existing file needs the user's consent; a refusal returns the focus to the path
    // field.
    if (file.exists() &&
        !MessageBox::question(this, file.filePath() + QStringLiteral(" already exists.\nReplace it?"))) {
        brix::ui::goToField(ui->pdfPath);
        return QString();
    }
    // The accepted path is written back into the field in native separators, so the user sees the
    // exact file.
    ui->pdfPath->setText(QDir::toNativeSeparators(file.filePath()));
    return file.filePath();
}

void Tprintform::keepAtLeastOne(QWidget* edit, const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // A whole number under 1, such as 0 or -3, is replaced at once by 1.
    if (ok && n < 1) {
        edit->setProperty("text", QStringLiteral("1"));
        return;
    }
    // A text that is no number of copies is marked as it is typed; printing refuses it.
    const bool bad = !text.trimmed().isEmpty() && !ok;
    const QColor base = bad ? QColor(brix::ui::winColor(brix::ui::colors::Red)) : edit->style()->standardPalette().color(QPalette::Base);
    // A ButtonEdit is coloured through its own setColor, while plain edits get the Base role of
    // their palette. The unmarked colour is the style's standard Base, not a colour saved
    // beforehand.
    if (auto* b = qobject_cast<brix::ui::ButtonEdit*>(edit)) {
        b->setColor(base);
    } else {
        QPalette p = edit->palette();
        p.setColor(QPalette::Base, base);
        edit->setPalette(p);
    }
}

bool Tprintform::copiesRefused()
{
    // A document stops printing only when it is included and its trimmed copies text is non-empty
    // but no whole number. The first such document, in the order ASR, Field Sheet, Pomvist, is
    // named, and the refusal points at its field.
    struct Copies {
        bool included;
        QString text;
        const char* what;
        QWidget* field;
    };
    const Copies all[] = {{ui->cbasrprint->isChecked(), ui->asrcopies->text(), "Zell ASR", ui->asrcopies},
                          {ui->cbfnsprint->isChecked(), ui->fnscopies->text(), "Field Sheet", ui->fnscopies},
                          {ui->cbpomvistprint->isChecked(), ui->pomvistcopies->text(), "QW Pomvist", ui->pomvistcopies}};
    for (const Copies& c : all) {
        bool ok = false;
        c.text.trimmed().toInt(&ok);
        if (!c.included || c.text.trimmed().isEmpty() || ok)
            continue;
        brix::ui::showRefusal(this,
                              QStringLiteral("Copies of the %1: \"%2\" is not a number of copies. Type a whole number; "
                                             "nothing was printed.")
                                  .arg(QLatin1String(c.what), c.text.trimmed()),
                              c.field);
        return true;
    }
    return false;
}

void Tprintform::loadAsrs()
{
    const int row = ui->grid->currentIndex().row();
    const int id = row >= 0 ? m_dm->list()->sampleId(row) : 0;
    // With no current row, or a row whose sample id is 0, the grid is emptied without a query.
    if (id == 0) {
        m_asrs->setRows(RowSet());
        return;
    }
    m_asrs->setRows(m_dm->db().select(
        QStringLiteral("SELECT ASRIndex, error_status_cd, Description FROM LU_ZELLASR "
                       "WHERE qw_sample_id = :qw_sample_id ORDER BY ASRIndex DESC"),
        {{QStringLiteral("qw_sample_id"), id}}));
}

void Tprintform::btALLPRINTClick()
{
    brix::guardHandler([this] {
        // m_dateMode, as setDateMode left it, decides between the date print and the plain one.
        if (m_dateMode)
            printALL_bydate();
        else
            printALL();
    });
}

void Tprintform::printALL()
{
    print(false);
}

void Tprintform::printALL_bydate()
{
    print(true);
}

void Tprintform::print(bool byDate)
{
    // The copies check and the destination come before the button is disabled and the close guard
    // is set, so a refusal at either point leaves the dialog open for a correction.
    if (copiesRefused())
        return;
    // A PDF file that is not to be written leaves the dialog open for another.
    const bool toPdf = pdfChosen();
    // destination() may already have asked the user or refused; its empty result stops only a PDF
    // print.
    const QString printer = destination();
    if (toPdf && printer.isEmpty())
        return;
    ui->btALLPRINT->setEnabled(false);
    // Whatever happens, the press ends the dialog.
    const auto done = qScopeGuard([this] {
        ui->btALLPRINT->setEnabled(true);
        accept();
    });
    const bool asr = ui->cbasrprint->isChecked();
    const bool fns = ui->cbfnsprint->isChecked();
    const bool pomvist = ui->cbpomvistprint->isChecked();
    // An empty copies text counts as 0 here.
    const int asrCopies = copiesOf(ui->asrcopies->text());
    const int fnsCopies = copiesOf(ui->fnscopies->text());
    const int pomvistCopies = copiesOf(ui->pomvistcopies->text());
    // Only the list's SQL text goes to the print library; its bound parameters are used only by
    // CheckListASRs.
    const QString sql = m_dm->listSql().text();

    // With ASRs included, a check that fails or is declined ends the press without printing, and
    // the dialog still closes through the guard.
    if (asr && !CheckListASRs(sql))
        return;

    int result = 0;
    {
        // The library stays loaded only for this block. A missing entry leaves result at 0, so no
        // message follows.
        Library lib(kPelmora, kPelmoraFailure);
        if (byDate) {
            if (auto fn = lib.entry<PRINTALLBYDATE_t>("PRINTALLBYDATE"))
                result = fn(m_start, m_end, printer, asr, fns, pomvist, asrCopies, fnsCopies, pomvistCopies, sql);
        } else if (auto fn = lib.entry<PRINTALL_t>("PRINTALL")) {
            result = fn(printer, asr, fns, pomvist, asrCopies, fnsCopies, pomvistCopies, sql);
        }
    }
    // The print library answers 0 for a run that did not print everything, and has said what.
    if (result != 0)
        MessageBox::information(this, toPdf ? QStringLiteral("Job written to PDF file:") + QDir::toNativeSeparators(printer)
                                            : QStringLiteral("Job submitted to printer:") + printer);
}

bool Tprintform::CheckListASRs(const QString& sql)
{
    // Starts from the list's own bound parameters. In date mode, start_date and end_date are set
    // from the stored range, each cut to the minute.
    Params params = m_dm->listSql().params;
    if (m_dateMode) {
        params.insert(QStringLiteral("start_date"), minuteIso(m_start));
        params.insert(QStringLiteral("end_date"), minuteIso(m_end));
    }
    // Read through a local-database connection opened here, not through the data module's db().
    const RowSet samples = open_local_db().select(sql, params);
    // An empty result answers false, so a print with ASRs included stops without a message.
    if (samples.isEmpty())
        return false;

    // Each check reads and stores several rows: a long list is checked off the GUI thread.
    StatusCodeType lowest = MSUnstarted;
    QString collected;
    const brix::ui::JobResult job = brix::ui::runJob(
        this, {QStringLiteral("Checking the lab requests"), QStringLiteral("Checking the lab requests"), true},
        [&](brix::ui::JobContext& ctx) {
            for (int r = 0; r < samples.count(); ++r) {
                // The job can be cancelled between samples, and the progress counts the rows
                // already checked.
                ctx.checkCancel();
                ctx.setProgress(r, samples.count());
                QStringList messages;
                const StatusCodeType s =
                    update_asr_status(samples.value(r, QStringLiteral("qw_sample_id")).toInt(), messages);
                QString text;
                // Example block header: the site text, a space, the start-date text and a colon,
                // then the sample's messages, one per line.
                const QString about = samples.text(r, QStringLiteral("site_info")).trimmed() + QLatin1Char(' ')
                                      + samples.text(r, QStringLiteral("sample_start_dt_info")).trimmed()
                                      + QLatin1Char(':') + QLatin1Char('\n') + linesOf(messages) + QLatin1Char('\n');
                // Only samples in error or incomplete add a block of text; every sample still
                // counts towards lowest.
                if (s == MSError)
                    text = QStringLiteral("ASR ERRORS AND WARNINGS for SAMPLE ") + about;
                else if (s == MSIncomplete)
                    text = QStringLiteral("ASR WARNINGS for SAMPLE ") + about;
                if (s < lowest)
                    lowest = s;
                if (!text.isEmpty())
                    collected += QLatin1Char('\n') + text;
            }
        });
    // A cancelled check answers false without a message; a failed one shows the job's error text.
    if (job.cancelled)
        return false;
    if (!job.ok) {
        MessageBox::error(this, QStringLiteral("The lab requests could not be checked:\n") + job.error);
        return false;
    }
    // Example: with one MSIncomplete sample and one MSError sample, only the prompt for whichever
    // status is smaller appears, although collected holds the blocks of both.
    if (lowest == MSIncomplete)
        return MessageBox::question(this, collected + QLatin1Char('\n') + QStringLiteral("Print anyway?"));
    if (lowest == MSError)
        return MessageBox::question(this, collected + QLatin1Char('\n')
                                              + QStringLiteral("NOTE:  ASRs WITH ERRORS WILL NOT PRINT!!")
                                              + QLatin1Char('\n') + QStringLiteral("Send Print anyway?"));
    return true;
}

int ShowPrintDialog(QWidget* parent, Tdmmain* dm, bool date_mode, double start, double end)
{
    try {
        // Any exception while building or running the dialog is logged and reported; the function
        // returns 1 in every case.
        Tprintform form(dm, parent);
        form.setDateMode(date_mode, start, end);
        brix::ui::centreOver(&form, parent);
        brix::ui::runModal(form);
    } catch (...) {
        qCWarning(brix::log::modules) << "the print dialog failed:" << brix::log::currentExceptionText();
        brix::reportException(std::current_exception());
    }
    return 1;
}

bool CheckSampleASRs(QWidget* parent, int qw_sample_id)
{
    QStringList messages;
    // Only MSComplete passes without a question, and MSIncomplete passes when the user agrees.
    // MSError, MSNull and MSUnstarted stop the print, MSNull without a message, and any other
    // status also answers false.
    switch (update_asr_status(qw_sample_id, messages)) {
    case MSError:
        MessageBox::warning(parent, QStringLiteral("ASR ERRORS AND WARNINGS FOR THIS SAMPLE:") + QLatin1Char('\n')
                                        + linesOf(messages) + QLatin1Char('\n')
                                        + QStringLiteral("YOU MUST FIX  THE ASR ERRORS BEFORE PRINTING!"));
        return false;
    case MSNull:
        return false;
    case MSIncomplete:
        return MessageBox::question(parent, QStringLiteral("ASR WARNINGS FOR THIS SAMPLE") + QLatin1Char('\n')
                                                + linesOf(messages) + QLatin1Char('\n')
                                                + QStringLiteral("Print ASRs anyway?"));
    case MSComplete:
        return true;
    case MSUnstarted:
        MessageBox::warning(parent, QStringLiteral("ERROR: There are no ASR Forms in associated QW Sample"));
        return false;
    }
    return false;
}

void printSWQWFNS(int qw_sample_id)
{
    // Each per-sample print entry takes only the sample id and hands nothing back.
    callPelmora<printswqwfnsform_t>("printswqwfnsform", qw_sample_id);
}

void printGWQWFNS(int qw_sample_id)
{
    callPelmora<printgwqwfnsform_t>("printgwqwfnsform", qw_sample_id);
}

void printPomvist(int qw_sample_id)
{
    callPelmora<printpomvist_t>("printpomvist", qw_sample_id);
}

void printASR(QWidget* parent, int qw_sample_id)
{
    // Only the ASR print waits for the lab-request check; the other per-sample prints run without
    // one.
    if (CheckSampleASRs(parent, qw_sample_id))
        callPelmora<printasr_t>("printasr", qw_sample_id);
}

#include "moc_printformsrc.cpp"
