#include "brix7mainformsrc.h"

#include "ui_brix7mainformsrc.h"

#include "aboutformsrc.h"
#include "backupformsrc.h"
#include "common/conndbsrc.h"
#include "common/dbpathchoosersrc.h"
#include "common/entries/Abernel.h"
#include "common/entries/Borrun.h"
#include "common/entries/Camvet.h"
#include "common/entries/Lirrow.h"
#include "common/entries/Osmire.h"
#include "common/entries/Quandel.h"
#include "common/entries/Tessvik.h"
#include "common/entries/Zandrick.h"
#include "platform/loader/entry.h"
#include "platform/loader/library.h"
#include "platform/ui/lamp.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"

#include <QCloseEvent>

using brix::Library;
using brix::ui::MessageBox;

namespace {

}  // namespace

TBrix7MainForm::TBrix7MainForm(QWidget* parent) : QMainWindow(parent), ui(new Ui::TBrix7MainForm)
{
    ui->setupUi(this);
    // Single border, minimise and help, no close box: CLOSE and "Exit Program" end the program.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowContextHelpButtonHint | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    ui->BRIXdbpath->addButton(QString(), QIcon(), QStringLiteral("Select the local database"));
    ui->dbconnected->addButton(QStringLiteral("DB Connected"), QIcon(brix::ui::lampPixmap(true)));
    ui->dbconnected->addButton(QStringLiteral("DB Disconnected"), QIcon(brix::ui::lampPixmap(false)));
    ui->dbconnected->setEditVisible(false);
    ui->btLotNumbers->setStyleSheet(QStringLiteral("QPushButton:disabled { color: white; background: silver; }"));

    connect(ui->BRIXdbpath, &brix::ui::ButtonEdit::textChanged, this, &TBrix7MainForm::BRIXdbpathChange);
    connect(ui->BRIXdbpath, &brix::ui::ButtonEdit::buttonClicked, this, &TBrix7MainForm::BRIXdbpathButtonClick);
    connect(ui->btSave, &QPushButton::clicked, this, &TBrix7MainForm::btSaveClick);
    connect(ui->btCancel, &QPushButton::clicked, this, &TBrix7MainForm::btCancelClick);
    connect(ui->btClose, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->ExitProgram1, &QAction::triggered, this, &QWidget::close);
    connect(ui->btbackup, &QPushButton::clicked, this, &TBrix7MainForm::btbackupClick);
    connect(ui->btQW, &QPushButton::clicked, this, &TBrix7MainForm::btQWClick);
    connect(ui->btWaterLevel, &QPushButton::clicked, this, &TBrix7MainForm::btWaterLevelClick);
    connect(ui->btconfiguremeters, &QPushButton::clicked, this, &TBrix7MainForm::btconfiguremetersClick);
    connect(ui->btconfiguresites, &QPushButton::clicked, this, &TBrix7MainForm::btconfiguresitesClick);
    connect(ui->btLotNumbers, &QPushButton::clicked, this, &TBrix7MainForm::btLotNumbersClick);
    connect(ui->btConfigure, &QPushButton::clicked, this, &TBrix7MainForm::btConfigureClick);
    connect(ui->PerformQuarterlyUpdate1, &QAction::triggered, this, &TBrix7MainForm::PerformQuarterlyUpdate1Click);
    connect(ui->About1, &QAction::triggered, this, &TBrix7MainForm::About1Click);

    // FormCreate. The upgrade runs first, so the path below opens an up-to-date database; a library
    // that cannot be loaded is reported and start-up goes on.
    try {
        Library abernel(QStringLiteral("Abernel.dll"), QStringLiteral("Unable to Load Abernel.dll"));
        if (auto update_db = abernel.entry<update_db_t>("update_db"))
            update_db();
    } catch (...) {
        brix::reportException(std::current_exception());
    }
    formloading = true;
    FIniFileName = settings_file_name();
    formloading = false;
    ui->BRIXdbpath->setText(local_db_path());
}

TBrix7MainForm::~TBrix7MainForm()
{
    delete ui;
}

void TBrix7MainForm::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TBrix7MainForm::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && pos() != QPoint(11, 11))
        move(11, 11);
}

void TBrix7MainForm::closeEvent(QCloseEvent* e)
{
    // The path box is saved on the way out, edited or not.
    if (!writePath()) {
        e->ignore();
        return;
    }
    ADOConnection2.close();
    QMainWindow::closeEvent(e);
}

void TBrix7MainForm::FormShow()
{
    ui->BRIXdbpath->setText(local_db_path());
    connectDb();
    m_formchanged = false;
    updateControls();
}

void TBrix7MainForm::connectDb()
{
    ADOConnection2.close();
    m_connectionError.clear();
    try {
        ADOConnection2 = open_db_at(ui->BRIXdbpath->text());
        // A file that opens but holds no configure table is no BRIX database the modules could use.
        ADOConnection2.select(QStringLiteral("SELECT last_synch_dt FROM configure"));
    } catch (...) {
        ADOConnection2.close();
        m_connectionError = brix::exceptionText(std::current_exception());
    }
    m_localDBconnected = ADOConnection2.isOpen();
}

void TBrix7MainForm::updateControls()
{
    const bool enable = m_localDBconnected && !m_formchanged;
    for (QWidget* w : {static_cast<QWidget*>(ui->btconfiguresites), static_cast<QWidget*>(ui->btconfiguremeters),
                       static_cast<QWidget*>(ui->btQW), static_cast<QWidget*>(ui->btWaterLevel),
                       static_cast<QWidget*>(ui->btConfigure), static_cast<QWidget*>(ui->btbackup)})
        w->setEnabled(enable);
    ui->dbconnected->setButtonVisible(0, m_localDBconnected);
    ui->dbconnected->setButtonVisible(1, !m_localDBconnected);
    ui->dbconnected->setToolTip(m_connectionError);
    ui->SavebtnPanel->setVisible(m_formchanged);
    ui->CloseBtnPanel->setVisible(!m_formchanged);
}

bool TBrix7MainForm::writePath()
{
    try {
        set_local_db_path(ui->BRIXdbpath->text());
    } catch (const std::exception& e) {
        // Closing does not fail over the settings file, except where an edit would be lost unsaid.
        if (!m_formchanged)
            return true;
        MessageBox::error(this, QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

void TBrix7MainForm::BRIXdbpathChange()
{
    m_formchanged = true;
    connectDb();
    updateControls();
}

void TBrix7MainForm::BRIXdbpathButtonClick()
{
    QString path = ui->BRIXdbpath->text();
    if (choose_db_path(this, path))
        ui->BRIXdbpath->setText(path);
}

void TBrix7MainForm::btSaveClick()
{
    try {
        set_local_db_path(ui->BRIXdbpath->text());
    } catch (const std::exception& e) {
        // Not saved: the edit stays, so the user can try again or cancel.
        MessageBox::error(this, QString::fromUtf8(e.what()));
        return;
    }
    m_formchanged = false;
    updateControls();
}

void TBrix7MainForm::btCancelClick()
{
    ui->BRIXdbpath->setText(local_db_path());
    m_formchanged = false;
    updateControls();
}

bool TBrix7MainForm::settleEdit()
{
    if (!m_formchanged)
        return true;
    // Everything started from here works on the saved database, and the form reloads the saved path
    // when it shows again: an unsaved edit would be gone without a word.
    if (!MessageBox::question(this, QStringLiteral("Cancel Changes?")))
        return false;
    btCancelClick();
    return true;
}

void TBrix7MainForm::btbackupClick()
{
    if (!settleEdit())
        return;
    std::exception_ptr error;
    {
        brix::ui::HideWhileModal guard(this);
        try {
            TBackupForm backup;
            backup.exec();
        } catch (...) {
            error = std::current_exception();
        }
    }
    if (error)
        brix::reportException(error);
}

void TBrix7MainForm::About1Click()
{
    if (!settleEdit())
        return;
    std::exception_ptr error;
    {
        brix::ui::HideWhileModal guard(this);
        try {
            int upToDate = 0;
            {
                Library abernel(QStringLiteral("Abernel.dll"), QStringLiteral("Unable to Load Abernel.dll"));
                if (auto update_db = abernel.entry<update_db_t>("update_db")) {
                    try {
                        upToDate = update_db();
                    } catch (...) {
                    }
                }
            }
            // The version is worth showing only for a database the upgrade has brought up to date.
            if (upToDate != 0) {
                Taboutform about;
                about.exec();
            }
        } catch (...) {
            error = std::current_exception();
        }
    }
    if (error)
        brix::reportException(error);
}

void TBrix7MainForm::callModule(const ModuleCall& m, const std::function<void(void*)>& invoke,
                                const std::function<void()>& before, const std::function<void()>& after)
{
    if (!settleEdit())
        return;
    std::exception_ptr error;
    {
        brix::ui::HideWhileModal guard(this);
        try {
            if (before)
                before();
            Library lib(QString::fromLatin1(m.library), QString::fromLatin1(m.loadFailure));
            if (void* entry = lib.symbol(m.entry))
                invoke(entry);
            else if (m.missingEntry)
                MessageBox::confirm(this, QString::fromLatin1(m.missingEntry));
        } catch (...) {
            error = std::current_exception();
        }
        if (after) {
            try {
                after();
            } catch (...) {
            }
        }
    }
    if (error)
        brix::reportException(error);
}

void TBrix7MainForm::btQWClick()
{
    callModule({"Tessvik.dll", "qwcontrol", "Unable to Load  TessvikDLL", "@qwcontrol is nill! "},
               [](void* e) { reinterpret_cast<qwcontrol_t>(e)(); });
}

void TBrix7MainForm::btWaterLevelClick()
{
    callModule({"Borrun.dll", "WaterLevelControl", "Unable to Load  BorrunDLL", "@WaterLevelControl is nill! "},
               [](void* e) { reinterpret_cast<WaterLevelControl_t>(e)(); });
}

void TBrix7MainForm::btconfiguremetersClick()
{
    callModule({"Camvet.dll", "show_field_meters", "Unable to Load Camvet DLL", nullptr},
               [](void* e) { reinterpret_cast<show_field_meters_t>(e)(); });
}

void TBrix7MainForm::btconfiguresitesClick()
{
    callModule({"Zandrick.dll", "sitesearch_full", "Unable to Load Zandrick DLL", nullptr}, [](void* e) {
        QString s1, s2;
        int siteId = -1;  // matches no site
        reinterpret_cast<sitesearch_full_t>(e)(s1, s2, &siteId);
    });
}

void TBrix7MainForm::btLotNumbersClick()
{
    // The list may be opened without a database; the connection is let go for the call and the
    // configure table opened again afterwards, whatever the call did.
    callModule(
        {"Lirrow.dll", "get_lot", "Unable to Load Lirrow DLL", nullptr},
        [](void* e) {
            int lot = 727379969;
            reinterpret_cast<get_lot_t>(e)(QString(), QString(), &lot);
        },
        [this] { ADOConnection2.close(); },
        [this] {
            connectDb();
            updateControls();
        });
}

void TBrix7MainForm::btConfigureClick()
{
    callModule({"Quandel.dll", "manage_asr_template", "Unable to Load Quandel DLL", nullptr}, [](void* e) {
        int templateId = -1;  // matches no template
        reinterpret_cast<manage_asr_template_t>(e)(&templateId);
    });
}

void TBrix7MainForm::PerformQuarterlyUpdate1Click()
{
    callModule({"Osmire.dll", "sync_quarterlyupdate", "Unable to Load  Osmire.dll", "@sync_quarterlyupdate is nill! "},
               [](void* e) { reinterpret_cast<sync_quarterlyupdate_t>(e)(); });
}
