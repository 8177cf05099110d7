#include "mainformsrc.h"

#include "ui_mainformsrc.h"

#include "brix6importsrc.h"
#include "paradoxtablesrc.h"

#include "common/SplashScreenU.h"
#include "common/conndbsrc.h"
#include "common/dbpathchoosersrc.h"
#include "platform/db/database.h"
#include "platform/ini/inifile.h"
#include "platform/loader/entry.h"
#include "platform/loader/library.h"
#include "platform/ui/lamp.h"
#include "platform/ui/messagebox.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

using brix::ui::MessageBox;

namespace {

const QString kSection = QStringLiteral("BRIXMAINFORM");

}  // namespace

Tmainform::Tmainform(QWidget* parent) : QMainWindow(parent), ui(new Ui::Tmainform)
{
    ui->setupUi(this);
    // The old folder's glyph button opens a folder chooser; the current database's the path chooser.
    ui->BRIX6DBpath->addButton(QString());
    ui->BRIX7dbpath->addButton(QString());

    connect(ui->BRIX6DBpath, &brix::ui::ButtonEdit::textChanged, this, &Tmainform::BRIX7dbpathPropertiesChange);
    connect(ui->BRIX7dbpath, &brix::ui::ButtonEdit::textChanged, this, &Tmainform::BRIX7dbpathPropertiesChange);
    connect(ui->BRIX6DBpath, &brix::ui::ButtonEdit::buttonClicked, this, &Tmainform::BRIX6DBpathPropertiesButtonClick);
    connect(ui->BRIX7dbpath, &brix::ui::ButtonEdit::buttonClicked, this, &Tmainform::BRIX7dbpathPropertiesButtonClick);
    connect(ui->btImport, &QPushButton::clicked, this, &Tmainform::btImportClick);
    connect(ui->btSave, &QPushButton::clicked, this, &Tmainform::btSaveClick);
    connect(ui->btCancel, &QPushButton::clicked, this, &Tmainform::btCancelClick);
    connect(ui->btClose, &QPushButton::clicked, this, &Tmainform::btCloseClick);

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = geometry();
        r.moveCenter(screen->availableGeometry().center());
        setGeometry(r);
    }
    FormCreate();
}

Tmainform::~Tmainform()
{
    delete ui;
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

void Tmainform::pauseNow() const
{
    if (m_pauseMs > 0)
        QThread::msleep(m_pauseMs);
}

void Tmainform::btImportClick()
{
    std::exception_ptr error;
    m_lastSkipped.clear();
    show_splash(kImportSplashDesign);
    pauseNow();
    hide();
    try {
        const auto progress = [](int step) {
            update_splash(QStringLiteral("Step %1 of %2").arg(step).arg(TBrix6Import::kSteps),
                          double(step) / TBrix6Import::kSteps);
        };
        ParadoxTables old(ui->BRIX6DBpath->text().trimmed());
        TBrix6Import import(old);
        import.beforeStep = progress;
        import.pause = [this] { pauseNow(); };
        try {
            import.run();
        } catch (...) {
            m_lastSkipped = import.skipped();
            throw;
        }
        m_lastSkipped = import.skipped();
        progress(TBrix6Import::kSteps);
        connectionCheck();
    } catch (...) {
        error = std::current_exception();
    }
    hide_splash();
    show();
    if (error) {
        formUpdate();
        brix::reportException(error);
        return;
    }
    if (!m_lastSkipped.isEmpty()) {
        QStringList lines;
        int total = 0;
        for (auto it = m_lastSkipped.constBegin(); it != m_lastSkipped.constEnd(); ++it) {
            lines << QStringLiteral("%1: %2").arg(it.key()).arg(it.value());
            total += it.value();
        }
        MessageBox::warning(this, QStringLiteral("%1 row(s) of the BRIX 6 tables could not be read or written and were "
                                                 "left out:\n\n%2")
                                      .arg(total)
                                      .arg(lines.join(QLatin1Char('\n'))));
    }
    MessageBox::information(this, QStringLiteral("BRIX 6 configuration transfered!"));
    close();
}
