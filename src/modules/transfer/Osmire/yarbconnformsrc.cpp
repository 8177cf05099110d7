/*
 * Edits three settings kept in the SOLVANEMAIN section of the settings file: the tnsnames.ora
 * path, the server and the database. The server list is parsed from that file into m_tServer,
 * which maps each server to the database given after its colon. Choosing a listed server fills in
 * its database. Work done under a Loading guard makes the change handlers return early, so filling
 * the fields in code never marks the window modified. Saving writes the settings file first and
 * then rewrites the file DSN. The modified state decides which button panel shows.
 */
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

using brix::ui::MessageBox;

TYarbConnForm::TYarbConnForm(QWidget* parent) : EditWindow(parent), ui(std::make_unique<Ui::TYarbConnForm>())
{
    ui->setupUi(this);
    ui->tnsfilepath->addButton(QStringLiteral("..."), QIcon(), QStringLiteral("Choose the tnsnames.ora file"));
    m_iniFileName = settings_file_name();

    {
        // readSettings fills the path, the combo and the database under the guard, so the combo's
        // change handler does not overwrite the stored database.
        const Loading loading(*this);
        readSettings();
    }
    // Shows the close panel, because the window starts unmodified.
    showButtons();

    connect(this, &EditWindow::modifiedChanged, this, &TYarbConnForm::showButtons);
    connect(ui->tnsfilepath, &brix::ui::ButtonEdit::textChanged, this, [this] {
        if (isLoading())
            return;
        // The list follows the file typed or chosen; the path stays the user's.
        {
            const Loading loading(*this);
            // The reload runs under the guard so the combo's change does not replace the database;
            // only the edit of the path itself marks the window modified.
            loadServerList();
        }
        setModified();
    });
    connect(ui->tnsfilepath, &brix::ui::ButtonEdit::buttonClicked, this, [this] { brix::guardHandler([this] { tnsfilepathBrowse(); }); });
    connect(ui->YARBSERVER, &QComboBox::currentTextChanged, this, [this] { YARBSERVERPropertiesChange(); });
    // textEdited fires only for the user's typing, so setText from readSettings or a server choice
    // does not trigger it.
    connect(ui->YARBDB, &QLineEdit::textEdited, this, [this] { setModified(); });
    connect(ui->btSaveStillingWell, &QPushButton::clicked, this, &TYarbConnForm::btSaveStillingWellClick);
    setCancelButton(ui->btCanceStillingWelll);
    setCloseButton(ui->btClose);
}

TYarbConnForm::~TYarbConnForm() = default;

void TYarbConnForm::loadServerList()
{
    // The choice is kept across the reload. For example, if the new file also names the chosen
    // server, it stays selected; if not, findText gives -1 and the combo shows nothing.
    const QString current = ui->YARBSERVER->currentText();
    QStringList entries;
    parse_tnsnames(ui->tnsfilepath->text().trimmed(), entries);  // a missing file gives an empty list
    m_tServer.clear();
    ui->YARBSERVER->clear();
    for (const QString& e : std::as_const(entries)) {
        const QString server = text_before_colon(e).trimmed();
        // Blank names are skipped, and when a server appears twice the first entry's database is
        // kept.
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
    // The path falls back to tns_admin_path() when the section has no TNSNAMESpath.
    ui->tnsfilepath->setText(ini.readString(section, QStringLiteral("TNSNAMESpath"), tns_admin_path()).trimmed());
    loadServerList();
    const QString server = ini.readString(section, QStringLiteral("YARBSERVERNODE")).trimmed();
    // A stored server the list no longer names still shows, so that the setting is never lost unseen.
    if (!server.isEmpty() && ui->YARBSERVER->findText(server) < 0)
        ui->YARBSERVER->addItem(server);
    // An empty stored server finds no item, because blank names never enter the list, so nothing
    // is selected.
    ui->YARBSERVER->setCurrentIndex(ui->YARBSERVER->findText(server));
    ui->YARBDB->setText(ini.readString(section, QStringLiteral("YARBDBNODE")).trimmed());
}

void TYarbConnForm::showButtons()
{
    // Edits pending: the save/cancel panel shows with Save as the default button. No edits: only
    // the close panel shows, with Close as the default.
    const bool changed = isModified();
    ui->btnpanel->setVisible(changed);
    ui->closepanel->setVisible(!changed);
    ui->btSaveStillingWell->setDefault(changed);
    ui->btClose->setDefault(!changed);
}

void TYarbConnForm::YARBSERVERPropertiesChange()
{
    if (isLoading())
        return;
    // A server that is not in the map, such as a stored one the file no longer names, leaves the
    // database as it stands.
    const auto found = m_tServer.constFind(ui->YARBSERVER->currentText());
    if (found != m_tServer.constEnd())
        ui->YARBDB->setText(found.value().trimmed());
    setModified();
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
    // The field takes the path only when the function returns non-zero; otherwise the typed path
    // stays.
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
    // The window is marked saved before the DSN is rewritten, so a DSN failure shows its message
    // but does not ask to save again.
    setModified(false);
    try {
        rewrite_yarb_dsn(yarb_dsn_path(), server, db);
    } catch (const std::exception& e) {
        MessageBox::error(this, QString::fromUtf8(e.what()));
    }
}

void TYarbConnForm::cancelEdit()
{
    // If the user declines to discard the edits, they stay and nothing is reread.
    if (!confirmDiscard())
        return;
    {
        const Loading loading(*this);
        readSettings();
    }
}

#include "moc_yarbconnformsrc.cpp"
