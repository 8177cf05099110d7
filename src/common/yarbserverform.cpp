/*
 * Edits the national server's name, database and user id in a dialog. When the program shows it,
 * the three fields are filled from the SolvaneDataPump section of the settings file and the focus
 * goes to the password; on the way out the three are written back, the database name trimmed and
 * the other two as typed. done refuses to close until btCloseClick has set m_closeok, and m_closed
 * keeps the values from being written twice. ingres_connection_string builds a connection text
 * from the trimmed server and database fields.
 */
#include "common/yarbserverform.h"

#include "ui_yarbserverform.h"

#include "common/conndbsrc.h"
#include "platform/ini/inifile.h"
#include "platform/logging.h"
#include "platform/ui/windowkit.h"

#include <QShowEvent>

namespace {
const QString kSection = QStringLiteral("SolvaneDataPump");

QString focusedStyle()
{
    return QStringLiteral("QLineEdit:focus { border: 2px solid red; }");
}
}  // namespace

Tyarbserverform::Tyarbserverform(QWidget* parent)
    : brix::ui::EditWindow(parent), ui(std::make_unique<Ui::Tyarbserverform>())
{
    ui->setupUi(this);
    setClosesOnlyThroughButtons();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    for (auto* e : {ui->Server, ui->yarbDB, ui->userID})
        e->lineEdit()->setStyleSheet(focusedStyle());
    connect(ui->btClose, &QPushButton::clicked, this, &Tyarbserverform::btCloseClick);
    m_iniFileName = settings_file_name();
    brix::ui::centreOver(this, parent);
}

Tyarbserverform::~Tyarbserverform() = default;

QString Tyarbserverform::ingres_connection_string() const
{
    return QStringLiteral("Provider=MSDASQL.1;Persist Security Info=False;Extended Properties=\"DRIVER=Ingres; SERVER=")
           + ui->Server->text().trimmed() + QStringLiteral(";DATABASE=") + ui->yarbDB->text().trimmed()
           + QStringLiteral(";SERVERTYPE=INGRES;GROUP=yarb_select\"");
}

void Tyarbserverform::showEvent(QShowEvent* e)
{
    EditWindow::showEvent(e);
    // Spontaneous show events come from the window system, such as a restore after minimizing;
    // skipping them keeps text the user has typed from being overwritten by the stored values.
    if (!e->spontaneous())
        FormShow();
}

void Tyarbserverform::FormShow()
{
    const brix::IniFile ini(m_iniFileName);
    ui->Server->setText(ini.readString(kSection, QStringLiteral("YarbServerName")));
    ui->yarbDB->setText(ini.readString(kSection, QStringLiteral("YarbDBName")));
    ui->userID->setText(ini.readString(kSection, QStringLiteral("YarbUserId")));
    ui->passwd->setFocus();
}

void Tyarbserverform::btCloseClick()
{
    m_closeok = true;
    closeWindow(QDialog::Accepted);
}

void Tyarbserverform::done(int r)
{
    // Every path that ends in done stops here until btCloseClick has set m_closeok, so the dialog
    // stays open.
    if (!m_closeok)
        return;
    FormClose();
    EditWindow::done(r);
}

void Tyarbserverform::FormClose()
{
    // Guards against a second write when done runs more than once after the button.
    if (m_closed)
        return;
    m_closed = true;
    const brix::IniFile ini(m_iniFileName);
    // Each value on its own: one that cannot be written does not stop the next.
    const QList<QPair<QString, QString>> values{{QStringLiteral("YarbServerName"), ui->Server->text()},
                                                {QStringLiteral("YarbDBName"), ui->yarbDB->text().trimmed()},
                                                {QStringLiteral("YarbUserId"), ui->userID->text()}};
    for (const auto& v : values) {
        try {
            ini.writeString(kSection, v.first, v.second);
        } catch (...) {
            qCWarning(brix::log::common()) << "national-server setting" << v.first
                                           << "not written:" << brix::log::currentExceptionText();
        }
    }
}

#include "moc_yarbserverform.cpp"
