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
#include "platform/db/passwordcipher.h"
#include "platform/loader/entry.h"
#include "platform/loader/library.h"
#include "platform/logging.h"
#include "platform/ui/appstyle.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/dbpathpanel.h"
#include "platform/ui/editwindow.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"
#include "platform/ui/windowkit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLayout>
#include <QPalette>
#include <QStackedLayout>
#include <QThread>

using brix::Library;
using brix::ui::MessageBox;

namespace {

// Calls the entry `name`, looked up as the type its entry header declares, when the library has it;
// false when it has not.
template <typename Fn, typename... Args>
bool callEntry(const Library& lib, const char* name, Args&&... args)
{
    const Fn fn = lib.entry<Fn>(name);
    if (fn)
        fn(std::forward<Args>(args)...);
    return fn != nullptr;
}

}  // namespace

// The key derivation of the first keyed connection is most of the launcher's start-up: a worker does it
// while the window is built and leaves the handle where the GUI thread's first open finds it; it loads
// the upgrade's library afterwards too. The worker reads nothing of the database and writes nothing: the
// upgrade and the connect stay on the GUI thread, in that order (finishStartup).
struct TBrix7MainForm::Startup {
    std::unique_ptr<Library> abernel;  // written by the worker, read once it has ended
    std::unique_ptr<QThread> worker;

    Startup() : worker(QThread::create([this] { prepare(); })) { worker->start(); }
    ~Startup() { worker->wait(); }

    void prepare()
    {
        QString password;
        try {
            // A first start has no database yet: the upgrade makes it.
            const QString path = local_db_path();
            access_db_password(password);
            if (!password.isEmpty() && QFileInfo::exists(path))
                brix::db::prefetch(path, password);
        } catch (...) {
            // The upgrade and the connect on the GUI thread meet the same failure and show it there.
            qCWarning(brix::log::programs()) << "opening the database ahead of the start-up:"
                                             << brix::log::currentExceptionText();
        }
        brix::db::burn(password);
        try {
            abernel = std::make_unique<Library>(QStringLiteral("Abernel.dll"), QStringLiteral("Unable to Load Abernel.dll"));
        } catch (...) {
            // The GUI thread loads it again and says so.
            qCWarning(brix::log::programs()) << "loading the upgrade ahead of the start-up:"
                                             << brix::log::currentExceptionText();
        }
    }
};

std::unique_ptr<TBrix7MainForm::Startup>& TBrix7MainForm::earlyStartup()
{
    static std::unique_ptr<Startup> early;
    return early;
}

void TBrix7MainForm::startEarly()
{
    if (!earlyStartup())
        earlyStartup() = std::make_unique<Startup>();
}

void TBrix7MainForm::setUpApplication()
{
    // The program's name only: given as a display name, it would follow every window's caption in its
    // title bar ("Confirm \u2014 BRIX 7").
    QApplication::setApplicationName(QStringLiteral("BRIX 7"));
    brix::ui::useAppStyle();
    // An edit window of a library open at a log-out asks before its entries go.
    brix::ui::askEditWindowsAtSessionEnd();
}

TBrix7MainForm::TBrix7MainForm(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::TBrix7MainForm>())
{
    // The window is built and shown while a worker derives the key; the upgrade and the connect follow
    // on this thread once it is done (finishStartup), and the modules wait for both.
    m_startup = std::move(earlyStartup());
    if (!m_startup)
        m_startup = std::make_unique<Startup>();
    connect(m_startup->worker.get(), &QThread::finished, this, &TBrix7MainForm::finishStartup, Qt::QueuedConnection);
    if (m_startup->worker->isFinished())  // ended before anyone listened
        QMetaObject::invokeMethod(this, &TBrix7MainForm::finishStartup, Qt::QueuedConnection);

    ui->setupUi(this);
    // Single border, minimise and help, no close box; kept above the other windows, and so is every box
    // and chooser it opens (the window kit keeps them above it).
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowContextHelpButtonHint);
    brix::ui::keepOnTop(this);
    // White on silver when disabled. A palette, not a style sheet: one style sheet sets up Qt's whole
    // style-sheet machinery at start-up, a third of a megabyte for one colour pair.
    QPalette lotColours = ui->btLotNumbers->palette();
    lotColours.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::white);
    lotColours.setColor(QPalette::Disabled, QPalette::Button, QColor(192, 192, 192));
    ui->btLotNumbers->setPalette(lotColours);

    brix::ui::DbPathPanel* panel = ui->dbPanel;
    panel->setLampCaptions(QStringLiteral("DB Connected"), QStringLiteral("DB Disconnected"),
                           QStringLiteral("Connecting..."));
    panel->setHooks({
        [] { return local_db_path(); },
        [](const QString& typed) { set_local_db_path(typed); },
        [](QWidget* owner, QString& path) { return choose_db_path(owner, path); },
        [this](const QString& typed) { return connectTo(typed); },
    });
    // Save/Cancel take the place of CLOSE while the path is edited: both rows stand in one slot as high
    // as the higher of them, whichever shows (the panel shows Save/Cancel a moment before CLOSE goes).
    auto* closeSlot = new QWidget(ui->centralwidget);
    closeSlot->setObjectName(QStringLiteral("closeSlot"));
    auto* rows = new QStackedLayout(closeSlot);
    rows->setStackingMode(QStackedLayout::StackAll);
    ui->mainLayout->insertWidget(ui->mainLayout->indexOf(ui->CloseBtnPanel), closeSlot);
    rows->addWidget(ui->CloseBtnPanel);
    rows->addWidget(panel->saveRow());
    // A single border: the window keeps the size its buttons ask for and offers no maximise box.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    QWidget* order[] = {panel->pathEdit()->lineEdit(), panel->pathEdit()->button(0), ui->btbackup,
                        ui->btConfigure, ui->btconfiguremeters, ui->btconfiguresites, ui->btLotNumbers,
                        ui->btQW, ui->btWaterLevel, panel->saveButton(), panel->cancelButton(), ui->btClose};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // There is no close box: CLOSE, "Exit Program" and Escape end the program.
    panel->closeOnEscape(this);
    connect(panel, &brix::ui::DbPathPanel::stateChanged, this, &TBrix7MainForm::updateControls);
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

    FIniFileName = settings_file_name();
    panel->load(false);
    updateControls();
}

TBrix7MainForm::~TBrix7MainForm() = default;

brix::ui::DbPathPanel* TBrix7MainForm::dbPanel() const
{
    return ui->dbPanel;
}

bool TBrix7MainForm::localDBconnected() const
{
    return ui->dbPanel->isConnected();
}

bool TBrix7MainForm::formchanged() const
{
    return ui->dbPanel->isChanged();
}

QString TBrix7MainForm::connectionError() const
{
    return ui->dbPanel->connectionError();
}

void TBrix7MainForm::finishStartup()
{
    if (m_started)
        return;
    m_started = true;
    m_startup->worker->wait();
    std::unique_ptr<Library> abernel = std::move(m_startup->abernel);
    // The upgrade first, so the connect below opens an up-to-date database; a library that cannot be
    // loaded is reported and the start-up goes on.
    try {
        if (!abernel)
            abernel = std::make_unique<Library>(QStringLiteral("Abernel.dll"), QStringLiteral("Unable to Load Abernel.dll"));
        callEntry<update_db_t>(*abernel, "update_db");
    } catch (...) {
        brix::reportException(std::current_exception());
    }
    abernel.reset();
    // A path the user typed meanwhile stays, and is what the lamp shows.
    if (ui->dbPanel->isChanged())
        ui->dbPanel->reconnect();
    else
        ui->dbPanel->load();
    updateControls();
}

void TBrix7MainForm::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // Shown again after a module: the saved path is read and connected anew. The first show belongs to
    // the start-up.
    if (!e->spontaneous() && m_started)
        ui->dbPanel->load();
}

void TBrix7MainForm::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && pos() != QPoint(11, 11))
        move(11, 11);
}

void TBrix7MainForm::closeEvent(QCloseEvent* e)
{
    // The path box is written on the way out, edited or not.
    if (!ui->dbPanel->saveOnClose()) {
        e->ignore();
        return;
    }
    ADOConnection2.close();
    QMainWindow::closeEvent(e);
}

QString TBrix7MainForm::connectTo(const QString& typed)
{
    ADOConnection2.close();
    try {
        ADOConnection2 = open_db_at(typed);
        // A file that opens but holds no configure table is no BRIX database the modules could use.
        ADOConnection2.select(QStringLiteral("SELECT last_synch_dt FROM configure"));
    } catch (...) {
        ADOConnection2.close();
        return brix::exceptionText(std::current_exception());
    }
    return QString();
}

void TBrix7MainForm::updateControls()
{
    const bool enable = m_started && localDBconnected() && !formchanged();
    for (QWidget* w : {static_cast<QWidget*>(ui->btconfiguresites), static_cast<QWidget*>(ui->btconfiguremeters),
                       static_cast<QWidget*>(ui->btQW), static_cast<QWidget*>(ui->btWaterLevel),
                       static_cast<QWidget*>(ui->btConfigure), static_cast<QWidget*>(ui->btbackup)})
        w->setEnabled(enable);
    ui->CloseBtnPanel->setHidden(formchanged());
}

bool TBrix7MainForm::readyToRun()
{
    finishStartup();
    return ui->dbPanel->settle();
}

void TBrix7MainForm::btbackupClick()
{
    if (!readyToRun())
        return;
    std::exception_ptr error;
    try {
        TBackupForm backup(this);
        brix::ui::centreOver(&backup, this);
        brix::ui::HideWhileModal guard(this);
        backup.exec();
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        brix::reportException(error);
}

void TBrix7MainForm::About1Click()
{
    if (!readyToRun())
        return;
    std::exception_ptr error;
    try {
        int upToDate = 0;
        {
            Library abernel(QStringLiteral("Abernel.dll"), QStringLiteral("Unable to Load Abernel.dll"));
            try {
                if (auto update_db = abernel.entry<update_db_t>("update_db"))
                    upToDate = update_db();
            } catch (...) {
                qCWarning(brix::log::programs()) << "upgrade before the about box:" << brix::log::currentExceptionText();
            }
        }
        // The version is worth showing only for a database the upgrade has brought up to date.
        if (upToDate != 0) {
            Taboutform about(this);
            brix::ui::centreOver(&about, this);
            brix::ui::HideWhileModal guard(this);
            about.exec();
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        brix::reportException(error);
}

void TBrix7MainForm::callModule(const ModuleCall& m, const std::function<bool(const Library&)>& call,
                                const std::function<void()>& before, const std::function<void()>& after)
{
    if (!readyToRun())
        return;
    std::exception_ptr error;
    {
        brix::ui::HideWhileModal guard(this);
        try {
            if (before)
                before();
            Library lib(QString::fromLatin1(m.library), QString::fromLatin1(m.loadFailure));
            if (!call(lib) && m.missingEntry)
                MessageBox::confirm(this, QString::fromLatin1(m.missingEntry));
        } catch (...) {
            error = std::current_exception();
        }
        if (after) {
            try {
                after();
            } catch (...) {
                qCWarning(brix::log::programs()) << "after the call into" << m.library << ":"
                                                 << brix::log::currentExceptionText();
            }
        }
    }
    if (error)
        brix::reportException(error);
}

void TBrix7MainForm::btQWClick()
{
    callModule({"Tessvik.dll", "Unable to Load  TessvikDLL", "@qwcontrol is nill! "},
               [](const Library& lib) { return callEntry<qwcontrol_t>(lib, "qwcontrol"); });
}

void TBrix7MainForm::btWaterLevelClick()
{
    callModule({"Borrun.dll", "Unable to Load  BorrunDLL", "@WaterLevelControl is nill! "},
               [](const Library& lib) { return callEntry<WaterLevelControl_t>(lib, "WaterLevelControl"); });
}

void TBrix7MainForm::btconfiguremetersClick()
{
    callModule({"Camvet.dll", "Unable to Load Camvet DLL", nullptr},
               [](const Library& lib) { return callEntry<show_field_meters_t>(lib, "show_field_meters"); });
}

void TBrix7MainForm::btconfiguresitesClick()
{
    callModule({"Zandrick.dll", "Unable to Load Zandrick DLL", nullptr}, [](const Library& lib) {
        QString s1, s2;
        int siteId = -1;  // matches no site
        return callEntry<sitesearch_full_t>(lib, "sitesearch_full", s1, s2, &siteId);
    });
}

void TBrix7MainForm::btLotNumbersClick()
{
    // The list may be opened without a database; the connection is let go for the call and the
    // configure table opened again afterwards, whatever the call did.
    callModule(
        {"Lirrow.dll", "Unable to Load Lirrow DLL", nullptr},
        [](const Library& lib) {
            int lot = 727379969;
            return callEntry<get_lot_t>(lib, "get_lot", QString(), QString(), &lot);
        },
        [this] { ADOConnection2.close(); },
        [this] { ui->dbPanel->reconnect(); });
}

void TBrix7MainForm::btConfigureClick()
{
    callModule({"Quandel.dll", "Unable to Load Quandel DLL", nullptr}, [](const Library& lib) {
        int templateId = -1;  // matches no template
        return callEntry<manage_asr_template_t>(lib, "manage_asr_template", &templateId);
    });
}

void TBrix7MainForm::PerformQuarterlyUpdate1Click()
{
    callModule({"Osmire.dll", "Unable to Load  Osmire.dll", "@sync_quarterlyupdate is nill! "},
               [](const Library& lib) { return callEntry<sync_quarterlyupdate_t>(lib, "sync_quarterlyupdate"); });
}

#include "moc_brix7mainformsrc.cpp"
