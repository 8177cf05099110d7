#include "mainformsrc.h"

#include "ui_mainformsrc.h"

#include "brix6importsrc.h"
#include "paradoxtablesrc.h"

#include "common/SplashScreenU.h"
#include "common/conndbsrc.h"
#include "common/dbpathchoosersrc.h"
#include "platform/ini/inifile.h"
#include "platform/ui/dbpathpanel.h"
#include "platform/ui/jobrunner.h"
#include "platform/ui/lamp.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"
#include "platform/ui/windowkit.h"

#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>

#include <memory>
#include <utility>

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

    // Why a path does not open, in words under its box: a red light alone leaves the user guessing.
    m_db6Problem = new QLabel(this);
    m_db7Problem = new QLabel(this);
    m_db6Problem->setObjectName(QStringLiteral("db6Problem"));
    m_db7Problem->setObjectName(QStringLiteral("db7Problem"));
    for (QLabel* why : {m_db6Problem, m_db7Problem}) {
        why->setWordWrap(true);
        why->setTextInteractionFlags(Qt::TextSelectableByMouse);
        why->setStyleSheet(QStringLiteral("color: #a00000;"));
        why->hide();
    }
    ui->mainLayout->insertWidget(ui->mainLayout->indexOf(ui->BRIX6DBpath) + 1, m_db6Problem);
    ui->mainLayout->insertWidget(ui->mainLayout->indexOf(ui->dbPanel) + 1, m_db7Problem);

    // The old folder's glyph button opens a folder chooser, reached by Tab as well.
    ui->BRIX6DBpath->addButton(QString(), QIcon(), QStringLiteral("Select the BRIX 6 database folder"));
    ui->BRIX6DBpath->button(0)->setFocusPolicy(Qt::TabFocus);

    brix::ui::DbPathPanel* panel = ui->dbPanel;
    panel->setLabel(QStringLiteral("BRIX &7 Database:"));
    panel->pathEdit()->setObjectName(QStringLiteral("BRIX7dbpath"));
    panel->lampLight()->setObjectName(QStringLiteral("db7connectedLight"));
    panel->setHooks({
        [] { return local_db_path().trimmed(); },
        // One Save for both paths.
        [this](const QString& typed) {
            set_local_db_path(typed);
            brix::IniFile(FIniFileName).writeString(kSection, QStringLiteral("BRIX6DBPath"), ui->BRIX6DBpath->text());
        },
        [](QWidget* owner, QString& path) { return choose_db_path(owner, path); },
        [](const QString& typed) {
            return open_db_at(typed).tableExists(QStringLiteral("configure")) ? QString()
                                                                              : QStringLiteral("The database has no configure table.");
        },
    });
    // Save and Cancel stand under both paths, where CLOSE stands while nothing is edited; Enter saves.
    ui->buttonsLayout->insertWidget(0, panel->saveRow());
    panel->saveButton()->setDefault(true);

    // Each path box goes whole, its edit and its button together.
    QWidget* order[] = {ui->BRIX6DBpath, panel->pathEdit(), ui->btImport, panel->saveButton(), panel->cancelButton(),
                        ui->btClose};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(ui->BRIX6DBpath, &brix::ui::ButtonEdit::textChanged, this, &Tmainform::BRIX7dbpathPropertiesChange);
    connect(ui->BRIX6DBpath, &brix::ui::ButtonEdit::buttonClicked, this, &Tmainform::BRIX6DBpathPropertiesButtonClick);
    connect(panel, &brix::ui::DbPathPanel::stateChanged, this, &Tmainform::formUpdate);
    // Cancel brings back both saved paths.
    connect(panel, &brix::ui::DbPathPanel::cancelled, this, [this] {
        loadOldFolder();
        connectionCheck();
        formUpdate();
    });
    connect(ui->btImport, &QPushButton::clicked, this, &Tmainform::btImportClick);
    connect(ui->btClose, &QPushButton::clicked, this, &Tmainform::btCloseClick);

    pause = [](int ms) {
        QEventLoop wait;
        QTimer::singleShot(ms, &wait, &QEventLoop::quit);
        wait.exec();
    };

    FormCreate();
    brix::ui::centreOver(this, parent);
    fitHeight();
}

void Tmainform::fitHeight()
{
    // Nothing here grows downwards: more height would only be an empty band. A message under a path
    // takes the lines it needs and gives them back when it goes.
    setMaximumHeight(QWIDGETSIZE_MAX);
    layout()->activate();
    const int want = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width()) : sizeHint().height();
    const int h = qMax(want, minimumSizeHint().height());
    resize(width(), h);
    setMaximumHeight(h);
}

Tmainform::~Tmainform() = default;

QSize Tmainform::sizeHint() const
{
    QSize s = QDialog::sizeHint();
    if (!ui->dbPanel)
        return s;
    int wider = 0;
    for (const brix::ui::ButtonEdit* box : {ui->BRIX6DBpath, ui->dbPanel->pathEdit()}) {
        const QLineEdit* edit = box->lineEdit();
        const QFontMetrics fm(edit->font());
        wider = qMax(wider, fm.horizontalAdvance(box->text()) + 4 * fm.averageCharWidth() - edit->sizeHint().width());
    }
    s.rwidth() += qMax(0, wider);
    return s;
}

void Tmainform::FormCreate()
{
    FIniFileName = settings_file_name();
    loadOldFolder();
    ui->dbPanel->load();
    connectionCheck();
    formUpdate();
}

void Tmainform::loadOldFolder()
{
    formloading = true;
    ui->BRIX6DBpath->setText(brix::IniFile(FIniFileName)
                                 .readString(kSection, QStringLiteral("BRIX6DBPath"), defaultBrix6Path())
                                 .trimmed());
    formloading = false;
}

void Tmainform::connectionCheck()
{
    const QString folder = ui->BRIX6DBpath->text().trimmed();
    m_db6Error = ParadoxTables(folder).openProblem(QStringLiteral("LU_Site.DB"));
    DB6connected = m_db6Error.isEmpty();
}

void Tmainform::formUpdate()
{
    const bool changed = ui->dbPanel->isChanged();
    ui->btImport->setEnabled(ui->dbPanel->isConnected() && DB6connected && !changed);
    ui->db6connectedLight->setPixmap(brix::ui::lampPixmap(DB6connected));
    ui->db6connectedLight->setProperty("lit", DB6connected);
    ui->CloseBtnPanel->setVisible(!changed);

    // The reason names the folder or the table itself.
    const QString db6Why = DB6connected ? QString() : QStringLiteral("The BRIX 6 tables cannot be opened. ") + m_db6Error;
    const QString db7Error = ui->dbPanel->lamp() == brix::ui::DbPathPanel::Lamp::Disconnected ? ui->dbPanel->connectionError() : QString();
    const QString db7Why = db7Error.isEmpty() ? QString()
                                              : QStringLiteral("The BRIX 7 database \"%1\" cannot be opened: %2")
                                                    .arg(QDir::toNativeSeparators(ui->dbPanel->text().trimmed()), db7Error);
    ui->db6connectedLight->setToolTip(db6Why.isEmpty() ? QStringLiteral("LOCAL DB STATUS") : db6Why);
    bool moved = false;
    for (auto [label, why] : {std::pair{m_db6Problem, db6Why}, std::pair{m_db7Problem, db7Why}}) {
        if (label->text() == why && label->isHidden() == why.isEmpty())
            continue;
        label->setText(why);
        label->setHidden(why.isEmpty());
        moved = true;
    }
    if (moved && isVisible())
        fitHeight();
}

void Tmainform::BRIX7dbpathPropertiesChange()
{
    if (formloading)
        return;
    ui->dbPanel->markChanged();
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

void Tmainform::btCloseClick()
{
    close();
}

void Tmainform::reject()
{
    if (!ui->dbPanel->isChanged())
        close();
    else
        ui->dbPanel->settle();
}

void Tmainform::closeEvent(QCloseEvent* e)
{
    if (!ui->dbPanel->settle()) {
        e->ignore();
        return;
    }
    // Not QDialog's own handling, which would send the close through reject() (Escape) again.
    e->accept();
}

void Tmainform::btImportClick()
{
    const QString folder = ui->BRIX6DBpath->text().trimmed();
    QMap<QString, int> skipped;
    constexpr int kPauseMs = 800;

    // The splash is the only progress window: it comes up over the form, which takes no input from now
    // until it is shown again. The form is hidden while the steps run, so the splash goes while it is
    // the only window: that must not end the program.
    setEnabled(false);
    show_splash(kImportSplashDesign);
    pause(kPauseMs);
    auto hidden = std::make_unique<brix::ui::HideWhileModal>(this);

    // The work runs on a thread of its own with a handle of its own to the current database; the
    // splash is updated, and the pauses made, on the GUI thread, which keeps the splash painted.
    brix::ui::JobOptions options;
    options.title = kImportSplashDesign.caption;
    options.progressWindow = false;
    const brix::ui::JobResult result = brix::ui::runJob(this, options, [&](brix::ui::JobContext& job) {
        ParadoxTables old(folder);
        TBrix6Import import(old);
        import.beforeStep = [&](int step) {
            job.onGui([&] {
                if (step == 2 || step == 3)  // after the work of steps 1 and 2
                    pause(kPauseMs);
                update_splash(stepText(step), double(step) / TBrix6Import::kSteps);
                if (step >= 4)  // before the work of steps 4 to 10
                    pause(kPauseMs);
            });
        };
        try {
            import.run();
        } catch (...) {
            skipped = import.skipped();
            throw;
        }
        skipped = import.skipped();
    });
    if (result.ok)
        update_splash(stepText(TBrix6Import::kSteps), 1.0);
    // The last step, run after a failure too: the lights show the databases as the import left them.
    connectionCheck();
    ui->dbPanel->reconnect();
    formUpdate();

    hide_splash();
    hidden.reset();  // the form is shown again
    setEnabled(true);

    if (!result.error.isEmpty()) {
        MessageBox::error(this, result.error);
        return;
    }
    if (const QString leftOut = skippedText(skipped); !leftOut.isEmpty())
        MessageBox::warning(this, leftOut);
    MessageBox::information(this, QStringLiteral("BRIX 6 configuration transfered!"));
    close();
}

#include "moc_mainformsrc.cpp"
