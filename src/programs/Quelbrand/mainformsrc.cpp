#include "mainformsrc.h"

#include "ui_mainformsrc.h"

#include "brix6importsrc.h"
#include "paradoxtablesrc.h"

#include "common/SplashScreenU.h"
#include "common/conndbsrc.h"
#include "common/dbpathchoosersrc.h"
#include "platform/db/database.h"
#include "platform/ini/inifile.h"
#include "platform/logging.h"
#include "platform/ui/jobrunner.h"
#include "platform/ui/lamp.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkit.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

using brix::ui::MessageBox;

namespace {

const QString kSection = QStringLiteral("BRIXMAINFORM");

QString stepText(int step)
{
    return QStringLiteral("Step %1 of %2").arg(step).arg(TBrix6Import::kSteps);
}

// The rows the import left out, per old table, as the user is told of them; empty when there are none.
QString skippedText(const QMap<QString, int>& skipped)
{
    if (skipped.isEmpty())
        return {};
    QStringList lines;
    int total = 0;
    for (auto it = skipped.constBegin(); it != skipped.constEnd(); ++it) {
        lines << QStringLiteral("%1: %2").arg(it.key()).arg(it.value());
        total += it.value();
    }
    return QStringLiteral("%1 row(s) of the BRIX 6 tables could not be read or written and were left out:\n\n%2")
        .arg(total)
        .arg(lines.join(QLatin1Char('\n')));
}

}  // namespace

Tmainform::Tmainform(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::Tmainform>())
{
    ui->setupUi(this);
    // A main window of its own: no "?" button, and it can be minimised and maximised like one.
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // The old folder's glyph button opens a folder chooser; the current database's the path chooser.
    // Both are reached by Tab too, each right after its box.
    for (brix::ui::ButtonEdit* box : {ui->BRIX6DBpath, ui->BRIX7dbpath}) {
        box->addButton(QString());
        box->button(0)->setFocusPolicy(Qt::StrongFocus);
    }
    setTabOrder(ui->BRIX6DBpath->lineEdit(), ui->BRIX6DBpath->button(0));
    setTabOrder(ui->BRIX6DBpath->button(0), ui->BRIX7dbpath->lineEdit());
    setTabOrder(ui->BRIX7dbpath->lineEdit(), ui->BRIX7dbpath->button(0));
    setTabOrder(ui->BRIX7dbpath->button(0), ui->btImport);

    connect(ui->BRIX6DBpath, &brix::ui::ButtonEdit::textChanged, this, &Tmainform::BRIX7dbpathPropertiesChange);
    connect(ui->BRIX7dbpath, &brix::ui::ButtonEdit::textChanged, this, &Tmainform::BRIX7dbpathPropertiesChange);
    connect(ui->BRIX6DBpath, &brix::ui::ButtonEdit::buttonClicked, this, &Tmainform::BRIX6DBpathPropertiesButtonClick);
    connect(ui->BRIX7dbpath, &brix::ui::ButtonEdit::buttonClicked, this, &Tmainform::BRIX7dbpathPropertiesButtonClick);
    connect(ui->btImport, &QPushButton::clicked, this, &Tmainform::btImportClick);
    connect(ui->btSave, &QPushButton::clicked, this, &Tmainform::btSaveClick);
    connect(ui->btCancel, &QPushButton::clicked, this, &Tmainform::btCancelClick);
    connect(ui->btClose, &QPushButton::clicked, this, &Tmainform::btCloseClick);

    FormCreate();
    brix::ui::centreOver(this, parent);
    // Nothing here grows downwards: more height would only be an empty band.
    setMaximumHeight(height());
}

Tmainform::~Tmainform() = default;

QSize Tmainform::sizeHint() const
{
    QSize s = QDialog::sizeHint();
    if (!ui->BRIX6DBpath)
        return s;
    int wider = 0;
    for (const brix::ui::ButtonEdit* box : {ui->BRIX6DBpath, ui->BRIX7dbpath}) {
        const QLineEdit* edit = box->lineEdit();
        const QFontMetrics fm(edit->font());
        wider = qMax(wider, fm.horizontalAdvance(box->text()) + 4 * fm.averageCharWidth() - edit->sizeHint().width());
    }
    s.rwidth() += qMax(0, wider);
    return s;
}

void Tmainform::FormCreate()
{
    formloading = true;
    FIniFileName = settings_file_name();
    ui->BRIX7dbpath->setText(local_db_path().trimmed());
    ui->BRIX6DBpath->setText(brix::IniFile(FIniFileName)
                                 .readString(kSection, QStringLiteral("BRIX6DBPath"), defaultBrix6Path())
                                 .trimmed());
    m_formchanged = false;
    formloading = false;
    connectionCheck();
    formUpdate();
}

void Tmainform::connectionCheck()
{
    if (formloading)
        return;
    DB6connected = ParadoxTables(ui->BRIX6DBpath->text().trimmed()).canOpen(QStringLiteral("LU_Site.DB"));
    try {
        const brix::db::Connection db = open_db_at(ui->BRIX7dbpath->text());
        DB7connected = db.tableExists(QStringLiteral("configure"));
    } catch (...) {
        // The red light is the answer; the log keeps why.
        qCInfo(brix::log::programs()) << "the current database did not open:" << brix::log::currentExceptionText();
        DB7connected = false;
    }
}

void Tmainform::setLight(QLabel* light, bool lit)
{
    light->setPixmap(brix::ui::lampPixmap(lit));
    light->setProperty("lit", lit);
}

void Tmainform::formUpdate()
{
    ui->btImport->setEnabled(DB7connected && DB6connected && !m_formchanged);
    setLight(ui->db6connectedLight, DB6connected);
    setLight(ui->db7connectedLight, DB7connected);
    ui->SavebtnPanel->setVisible(m_formchanged);
    ui->CloseBtnPanel->setVisible(!m_formchanged);
    // Enter saves an edit; with nothing to save it runs the import, this form's one task.
    ui->btSave->setDefault(m_formchanged);
    ui->btImport->setDefault(!m_formchanged);
}

void Tmainform::BRIX7dbpathPropertiesChange()
{
    if (formloading)
        return;
    m_formchanged = true;
    connectionCheck();
    formUpdate();
}

QString Tmainform::defaultBrix6Path()
{
    return QDir::homePath();
}

void Tmainform::BRIX6DBpathPropertiesButtonClick()
{
    const QString current = ui->BRIX6DBpath->text().trimmed();
    QFileDialog dlg(this, QStringLiteral("Select the BRIX 6 database folder"),
                    !current.isEmpty() && QFileInfo(current).isDir() ? current : defaultBrix6Path());
    dlg.setObjectName(QStringLiteral("BRIX6DBpathChooser"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    ui->BRIX6DBpath->setText(QDir::cleanPath(dlg.selectedFiles().constFirst()));
}

void Tmainform::BRIX7dbpathPropertiesButtonClick()
{
    QString path = ui->BRIX7dbpath->text();
    if (choose_db_path(this, path))
        ui->BRIX7dbpath->setText(path);
}

void Tmainform::btSaveClick()
{
    try {
        const brix::IniFile ini(FIniFileName);
        set_local_db_path(ui->BRIX7dbpath->text());
        ini.writeString(kSection, QStringLiteral("BRIX6DBPath"), ui->BRIX6DBpath->text());
    } catch (const std::exception& e) {
        // Not saved: the edits stay, so the user can try again or cancel.
        MessageBox::error(this, QString::fromUtf8(e.what()));
        return;
    }
    m_formchanged = false;
    formUpdate();
}

void Tmainform::btCancelClick()
{
    FormCreate();
}

void Tmainform::btCloseClick()
{
    close();
}

bool Tmainform::mayDropEdit()
{
    return !m_formchanged || MessageBox::question(this, QStringLiteral("Cancel Changes?"));
}

void Tmainform::reject()
{
    if (!m_formchanged) {
        close();
        return;
    }
    if (mayDropEdit())
        btCancelClick();
}

void Tmainform::closeEvent(QCloseEvent* e)
{
    if (!mayDropEdit()) {
        e->ignore();
        return;
    }
    // Not QDialog's own handling, which would send the close through reject() (Escape) again.
    e->accept();
}

void Tmainform::btImportClick()
{
    m_lastSkipped.clear();
    const QString folder = ui->BRIX6DBpath->text().trimmed();
    QMap<QString, int> skipped;
    int stoppedBefore = 0;
    // The work runs on a thread of its own with a handle of its own to the current database; the form
    // stays up behind the progress window and is only touched again once the work has ended.
    const brix::ui::JobResult result = brix::ui::runJob(
        this, {kImportSplashDesign.caption, kImportSplashDesign.label, true}, [&](brix::ui::JobContext& job) {
            job.setProgress(0, TBrix6Import::kSteps);
            ParadoxTables old(folder);
            TBrix6Import import(old);
            import.beforeStep = [&](int step) {
                // Each step is stored whole or not at all, so between two steps is where it may stop.
                if (job.cancelRequested()) {
                    stoppedBefore = step;
                    job.checkCancel();
                }
                job.setStep(stepText(step));
                job.setProgress(step, TBrix6Import::kSteps);
            };
            try {
                import.run();
            } catch (...) {
                skipped = import.skipped();
                throw;
            }
            skipped = import.skipped();
            job.setStep(stepText(TBrix6Import::kSteps));
            job.setProgress(TBrix6Import::kSteps, TBrix6Import::kSteps);
        });
    m_lastSkipped = skipped;
    // The last step: the lights show the databases as the import left them.
    connectionCheck();
    formUpdate();

    if (!result.error.isEmpty()) {
        MessageBox::error(this, result.error);
        return;
    }
    const QString leftOut = skippedText(m_lastSkipped);
    if (result.cancelled) {
        QString text = QStringLiteral("The import was stopped before step %1 of %2. The steps before it are stored.")
                           .arg(stoppedBefore)
                           .arg(TBrix6Import::kSteps);
        if (!leftOut.isEmpty())
            MessageBox::warning(this, text + QStringLiteral("\n\n") + leftOut);
        else
            MessageBox::information(this, text);
        return;
    }
    if (!leftOut.isEmpty())
        MessageBox::warning(this, leftOut);
    MessageBox::information(this, QStringLiteral("BRIX 6 configuration transfered!"));
    close();
}
