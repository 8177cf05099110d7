#include "yarbconnformsrc.h"

#include "jrotoolssrc.h"

#include "ui_yarbconnformsrc.h"

#include "common/conndbsrc.h"
#include "common/entries/Yelverton.h"
#include "platform/ini/inifile.h"
#include "platform/loader/entry.h"
#include "platform/loader/library.h"
#include "platform/logging.h"
#include "platform/ui/messagebox.h"

#include <QCloseEvent>

using brix::ui::MessageBox;

TYarbConnForm::TYarbConnForm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TYarbConnForm>())
{
    ui->setupUi(this);
    ui->tnsfilepath->addButton(QStringLiteral("..."), QIcon(), QStringLiteral("Choose the tnsnames.ora file"));
    m_iniFileName = settings_file_name();

    m_loading = true;
    readSettings();
    m_loading = false;
    setChanged(false);

    connect(ui->tnsfilepath, &brix::ui::ButtonEdit::textChanged, this, [this] {
        if (m_loading)
            return;
        // The list follows the file typed or chosen; the path stays the user's.
        m_loading = true;
        loadServerList();
        m_loading = false;
        setChanged(true);
    });
    connect(ui->tnsfilepath, &brix::ui::ButtonEdit::buttonClicked, this, [this] { brix::guardHandler([this] { tnsfilepathBrowse(); }); });
    connect(ui->YARBSERVER, &QComboBox::currentTextChanged, this, [this] { YARBSERVERPropertiesChange(); });
    connect(ui->YARBDB, &QLineEdit::textEdited, this, [this] { setChanged(true); });
    connect(ui->btSaveStillingWell, &QPushButton::clicked, this, &TYarbConnForm::btSaveStillingWellClick);
    connect(ui->btCanceStillingWelll, &QPushButton::clicked, this, &TYarbConnForm::btCanceStillingWelllClick);
    connect(ui->btClose, &QPushButton::clicked, this, &QDialog::accept);
    ui->btClose->setDefault(true);
}

TYarbConnForm::~TYarbConnForm() = default;

void TYarbConnForm::loadServerList()
{
    const QString current = ui->YARBSERVER->currentText();
    QStringList entries;
    parse_tnsnames(ui->tnsfilepath->text().trimmed(), entries);  // a missing file gives an empty list
    m_tServer.clear();
    ui->YARBSERVER->clear();
    for (const QString& e : std::as_const(entries)) {
        const QString server = text_before_colon(e).trimmed();
        if (server.isEmpty() || m_tServer.contains(server))
            continue;
        m_tServer.insert(server, text_after_colon(e).trimmed());
        ui->YARBSERVER->addItem(server);
    }
    ui->YARBSERVER->setCurrentIndex(ui->YARBSERVER->findText(current));
}

void TYarbConnForm::readSettings()
{
    const brix::IniFile ini(m_iniFileName);
    const QString section = settingsSection();
    ui->tnsfilepath->setText(ini.readString(section, QStringLiteral("TNSNAMESpath"), tns_admin_path()).trimmed());
    loadServerList();
    const QString server = ini.readString(section, QStringLiteral("YARBSERVERNODE")).trimmed();
    // A stored server the list no longer names still shows, so that the setting is never lost unseen.
    if (!server.isEmpty() && ui->YARBSERVER->findText(server) < 0)
        ui->YARBSERVER->addItem(server);
    ui->YARBSERVER->setCurrentIndex(ui->YARBSERVER->findText(server));
    ui->YARBDB->setText(ini.readString(section, QStringLiteral("YARBDBNODE")).trimmed());
}

void TYarbConnForm::setChanged(bool changed)
{
    if (m_loading)
        return;
    m_changed = changed;
    ui->btnpanel->setVisible(changed);
    ui->closepanel->setVisible(!changed);
    ui->btSaveStillingWell->setDefault(changed);
    ui->btClose->setDefault(!changed);
}

void TYarbConnForm::YARBSERVERPropertiesChange()
{
    if (m_loading)
        return;
    const auto found = m_tServer.constFind(ui->YARBSERVER->currentText());
    if (found != m_tServer.constEnd())
        ui->YARBDB->setText(found.value().trimmed());
    setChanged(true);
}

void TYarbConnForm::tnsfilepathBrowse()
{
    brix::Library lib(QStringLiteral("Yelverton"), QStringLiteral("Unable to Load  Yelverton.dll"));
    auto fn = lib.entry<getdbfilepath_t>("getdbfilepath");
    if (!fn) {
        MessageBox::confirm(this, QStringLiteral("@getdbfilepath nill! "));
        return;
    }
    QString path = ui->tnsfilepath->text().trimmed();
    if (fn(path) != 0)
        ui->tnsfilepath->setText(path.trimmed());
}

void TYarbConnForm::btSaveStillingWellClick()
{
    const QString section = settingsSection();
    const QString path = ui->tnsfilepath->text().trimmed();
    const QString server = ui->YARBSERVER->currentText().trimmed();
    const QString db = ui->YARBDB->text().trimmed();
    try {
        const brix::IniFile ini(m_iniFileName);
        ini.writeString(section, QStringLiteral("TNSNAMESpath"), path);
        ini.writeString(section, QStringLiteral("YARBSERVERNODE"), server);
        ini.writeString(section, QStringLiteral("YARBDBNODE"), db);
    } catch (const std::exception& e) {
        MessageBox::error(this, QStringLiteral("The YARB settings could not be saved:\n%1").arg(QString::fromUtf8(e.what())));
        return;  // still changed: nothing is lost
    }
    setChanged(false);
    try {
        rewrite_yarb_dsn(yarb_dsn_path(), server, db);
    } catch (const std::exception& e) {
        MessageBox::error(this, QString::fromUtf8(e.what()));
    }
}

void TYarbConnForm::btCanceStillingWelllClick()
{
    if (!MessageBox::question(this, QStringLiteral("Cancel Changes?")))
        return;
    m_loading = true;
    readSettings();
    m_loading = false;
    setChanged(false);
}

bool TYarbConnForm::mayLeave()
{
    if (!m_changed)
        return true;
    if (!MessageBox::question(this, QStringLiteral("Cancel Changes?")))
        return false;
    m_changed = false;
    return true;
}

void TYarbConnForm::reject()
{
    if (mayLeave())
        QDialog::reject();
}

void TYarbConnForm::closeEvent(QCloseEvent* e)
{
    if (!mayLeave()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}
