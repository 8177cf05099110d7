/*
 * A login dialog whose server, user id and speed are loaded from the settings file on its first
 * show and written back whenever it closes. The constructor fixes the settings file name before
 * any show. m_loaded links showing and closing: settings are saved only after they were loaded.
 * The password field is cleared on load and never written.
 */
#include "loginboxformsrc.h"

#include "ui_loginboxformsrc.h"

#include "common/conndbsrc.h"
#include "platform/ini/inifile.h"
#include "platform/logging.h"
#include "platform/ui/windowkit.h"

#include <exception>

Tloginbox::Tloginbox(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::Tloginbox>())
{
    ui->setupUi(this);
    // In the middle of the screen, not over the upload form.
    brix::ui::opensCentredOnScreen(this);
    // The speed stays a setting, but the box does not offer it: hide the whole row.
    ui->fields->setRowVisible(ui->speed_select, false);
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

Tloginbox::~Tloginbox() = default;

QString Tloginbox::server() const { return ui->Server->text().trimmed(); }
QString Tloginbox::userId() const { return ui->UserID->text().trimmed(); }
QString Tloginbox::password() const { return ui->passwd->text(); }
QString Tloginbox::speed() const { return ui->speed_select->currentText(); }

void Tloginbox::FormCreate() { m_iniFile = settings_file_name(); }

void Tloginbox::showEvent(QShowEvent* e)
{
    // Only the first show loads, so showing the box again keeps what the user typed.
    if (!m_loaded) {
        m_loaded = true;
        FormShow();
    }
    QDialog::showEvent(e);
}

void Tloginbox::FormShow()
{
    const brix::IniFile ini(m_iniFile);
    ui->Server->setText(ini.readString(settingsSection(), QStringLiteral("YarbServerName")));
    ui->UserID->setText(ini.readString(settingsSection(), QStringLiteral("YarbUserId")));
    const QString speed = ini.readString(settingsSection(), QStringLiteral("YarbConnectSpeed"), QStringLiteral("LAN (fastest)"));
    const int i = ui->speed_select->findText(speed);
    // A stored speed that the list lacks falls back to the first entry.
    ui->speed_select->setCurrentIndex(i >= 0 ? i : 0);
    ui->passwd->clear();
    // The stored server and user id are usually right: the cursor waits where typing is needed.
    if (ui->Server->text().isEmpty())
        ui->Server->setFocus();
    else if (ui->UserID->text().isEmpty())
        ui->UserID->setFocus();
    else
        ui->passwd->setFocus();
}

void Tloginbox::done(int r)
{
    // accept, reject and the close box all end in done, so every way out saves first.
    FormClose();
    QDialog::done(r);
}

void Tloginbox::FormClose()
{
    // A box closed before it was ever shown would otherwise write its empty fields over the stored
    // settings.
    if (!m_loaded)
        return;
    const brix::IniFile ini(m_iniFile);
    try {
        ini.writeString(settingsSection(), QStringLiteral("YarbServerName"), ui->Server->text());
        ini.writeString(settingsSection(), QStringLiteral("YarbUserId"), ui->UserID->text());
        ini.writeString(settingsSection(), QStringLiteral("YarbConnectSpeed"), ui->speed_select->currentText());
    } catch (const std::exception& e) {
        qCWarning(brix::log::modules) << "login box settings not written:" << e.what();
    }
}

void Tloginbox::BitBtn1Click() { accept(); }

#include "moc_loginboxformsrc.cpp"
