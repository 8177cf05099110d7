/*
 * The dialog of the quarterly update. It shows the local database path, the national server and
 * database from the settings file, and the time of the last update. The sync button checks the
 * settings and asks for a login. It then runs run_quarterly_update as a cancellable job and, on
 * success, records the start time in the configure row with code qrtly_updt. The settings button
 * opens the connection dialog and rereads the server fields; promptForSettingsIfEmpty uses it
 * before the dialog is shown. The close button sets m_closeok, which the entry function reads.
 */
#include "solvanesynchformsrc.h"

#include "yarbconnformsrc.h"
#include "yarbloginformsrc.h"
#include "yarbsynchtoolssrc.h"

#include "ui_solvanesynchformsrc.h"

#include "common/conndbsrc.h"
#include "platform/db/database.h"
#include "platform/ini/inifile.h"
#include "platform/loader/entry.h"
#include "platform/logging.h"
#include "platform/ui/jobrunner.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkit.h"

#include <QDateTime>

using brix::ui::MessageBox;

namespace {

const QString kConfigureCode = QStringLiteral("qrtly_updt");

}  // namespace

// The path read here, or its default when the settings file cannot be read, is replaced by
// local_db_path() once refreshUpdateInfo opens the local database.
TSolvaneSynchForm::TSolvaneSynchForm(QWidget* parent)
    : brix::ui::EditWindow(parent), ui(std::make_unique<Ui::TSolvaneSynchForm>())
{
    ui->setupUi(this);
    setClosesOnlyThroughButtons();
    m_iniFileName = settings_file_name();
    try {
        ui->SolvaneDb->setText(brix::IniFile(m_iniFileName)
                                   .readString(TYarbConnForm::settingsSection(), QStringLiteral("SolvaneDBPath"),
                                               QStringLiteral("./brix_7.accdb")));
    } catch (const std::exception&) {
        ui->SolvaneDb->setText(QStringLiteral("./brix_7.accdb"));
    }
    readServerSettings();
    refreshUpdateInfo();
    connect(ui->btYarbSYNC, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { btYarbSYNCClick(); }); });
    connect(ui->BtConnSettings, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { BtConnSettingsClick(); }); });
    connect(ui->btClose, &QPushButton::clicked, this, &TSolvaneSynchForm::btCloseClick);
    ui->btClose->setFocus();
}

TSolvaneSynchForm::~TSolvaneSynchForm() = default;

// Both fields are trimmed, so a value made only of blanks counts as empty for
// promptForSettingsIfEmpty.
void TSolvaneSynchForm::readServerSettings()
{
    const brix::IniFile ini(m_iniFileName);
    ui->yarbserver->setText(ini.readString(TYarbConnForm::settingsSection(), QStringLiteral("YARBSERVERNODE")).trimmed());
    ui->yarbdb->setText(ini.readString(TYarbConnForm::settingsSection(), QStringLiteral("YARBDBNODE")).trimmed());
}

// Asks when either field is empty; BtConnSettingsClick then rereads both fields, whether or not
// its dialog was accepted.
void TSolvaneSynchForm::promptForSettingsIfEmpty()
{
    if (!ui->yarbserver->text().isEmpty() && !ui->yarbdb->text().isEmpty())
        return;
    MessageBox::information(this, QStringLiteral("Select YARB server and Database"));
    BtConnSettingsClick();
}

void TSolvaneSynchForm::refreshUpdateInfo()
{
    try {
        const brix::db::Connection db = open_local_db();
        // Stored as yyyy-MM-dd HH:mm:ss, text order is time order, so row 0 is the latest update.
        const brix::db::RowSet rows = db.select(QStringLiteral("SELECT last_synch_dt FROM configure WHERE configure_cd = :cd "
                                                               "ORDER BY last_synch_dt DESC"),
                                                {{QStringLiteral("cd"), kConfigureCode}});
        ui->SolvaneDb->setText(local_db_path());
        const QString stored = rows.isEmpty() ? QString() : rows.text(0, QStringLiteral("last_synch_dt")).trimmed();
        const QDateTime when = QDateTime::fromString(stored, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // A parsed time is shown as MM/dd/yyyy HH:mm with its seconds dropped; an unparsable text
        // is shown as stored, and no row or an empty value shows NOT CONFIGURED.
        ui->configuredate->setText(stored.isEmpty() ? QStringLiteral("NOT CONFIGURED")
                                   : when.isValid() ? when.toString(QStringLiteral("MM/dd/yyyy HH:mm"))
                                                    : stored);
    } catch (const std::exception&) {
        // The labels keep what they showed; the update itself reports a database it cannot open.
        qCWarning(brix::log::modules()) << "quarterly update information not read:" << brix::log::currentExceptionText();
    }
}

void TSolvaneSynchForm::BtConnSettingsClick()
{
    {
        // The dialog is scoped so that it is gone before the fields are reread.
        TYarbConnForm settings(this);
        brix::ui::centreOver(&settings, this);
        settings.exec();
    }
    readServerSettings();
}

void TSolvaneSynchForm::btYarbSYNCClick()
{
    const QString node = ui->yarbdb->text().trimmed();
    YarbLogin login;
    login.dsnPath = yarb_dsn_path();
    // The settings are checked before the login box, so no password is asked for an update that
    // would be refused.
    if (const QString refusal = yarb_update_refusal(node, login.dsnPath); !refusal.isEmpty()) {
        MessageBox::error(this, refusal);
        return;
    }
    {
        TYarbLoginForm box(ui->yarbserver->text(), node, this);
        brix::ui::centreOver(&box, this);
        if (box.exec() != QDialog::Accepted)
            return;
        login.user = box.user();
        login.password = box.password();
    }

    // The date recorded is when the update was started, not when it ended.
    const QString started = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    brix::ui::JobOptions options;
    options.title = QStringLiteral("YARB SYNCH");
    options.firstStep = QStringLiteral("SYNCHING with YARB! ");
    options.cancellable = true;
    // Both callbacks check for a cancel first, so a stop is noticed at the next step or merge
    // tick; the progress bar counts 24 steps.
    const brix::ui::JobResult run = brix::ui::runJob(this, options, [&](brix::ui::JobContext& job) {
        SynchProgress progress;
        progress.step = [&job](int step, const QString& text) {
            job.checkCancel();
            job.setStep(text);
            job.setProgress(step, 24);
        };
        progress.tick = [&job] { job.checkCancel(); };
        run_quarterly_update(open_local_db(), node, login, progress);
    });
    // After the job, whatever its outcome, the password is overwritten with blanks before being
    // cleared.
    login.password.fill(QLatin1Char(' '));
    login.password.clear();
    if (run.cancelled) {
        MessageBox::information(this, QStringLiteral("The quarterly update was stopped. The tables merged before the stop "
                                                     "keep their new rows; the date of the last update is unchanged."));
        return;
    }
    if (!run.ok) {
        MessageBox::error(this, run.error);
        return;
    }
    try {
        const brix::db::Connection db = open_local_db();
        brix::db::Transaction tx(db);
        const brix::db::Params p{{QStringLiteral("cd"), kConfigureCode}, {QStringLiteral("dt"), started}};
        // Updates the configure row when one exists, otherwise inserts it, both inside one
        // transaction.
        if (db.exec(QStringLiteral("UPDATE configure SET last_synch_dt = :dt WHERE configure_cd = :cd"), p) == 0)
            db.exec(QStringLiteral("INSERT INTO configure (configure_cd, last_synch_dt) VALUES (:cd, :dt)"), p);
        tx.commit();
    } catch (...) {
        MessageBox::error(this, QStringLiteral("The reference tables were updated, but the date of the update could not be "
                                               "recorded:\n%1").arg(brix::exceptionText(std::current_exception())));
        return;
    }
    // Rereads the date so the label shows the time just recorded.
    refreshUpdateInfo();
}

void TSolvaneSynchForm::btCloseClick()
{
    // The entry function returns -1 only when the dialog was accepted and this flag is set.
    m_closeok = true;
    closeWindow(QDialog::Accepted);
}

#include "moc_solvanesynchformsrc.cpp"
