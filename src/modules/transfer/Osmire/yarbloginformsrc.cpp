/*
 * A login dialog that names the target database and server, then hands back the typed user name
 * and password through its getters. OK closes it only when a user name is given, and the password
 * field is cleared when the dialog is destroyed.
 */
#include "yarbloginformsrc.h"

#include "ui_yarbloginformsrc.h"

#include "platform/ui/messagebox.h"
#include "platform/ui/refusals.h"

TYarbLoginForm::TYarbLoginForm(const QString& server, const QString& database, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TYarbLoginForm>())
{
    ui->setupUi(this);
    ui->lbTarget->setText(QStringLiteral("Log in to the YARB database %1 on %2.").arg(database.trimmed(), server.trimmed()));
    connect(ui->btOK, &QPushButton::clicked, this, &TYarbLoginForm::accept);
    connect(ui->btCancel, &QPushButton::clicked, this, &TYarbLoginForm::reject);
    ui->UserID->setFocus();
}

TYarbLoginForm::~TYarbLoginForm()
{
    // The password leaves no copy in the widget behind.
    ui->passwd->clear();
}

QString TYarbLoginForm::user() const
{
    return ui->UserID->text().trimmed();
}

QString TYarbLoginForm::password() const
{
    // The password comes back exactly as typed, unlike the user name, which is trimmed.
    return ui->passwd->text();
}

void TYarbLoginForm::accept()
{
    // Only the user name is required; an empty password is accepted.
    if (user().isEmpty()) {
        brix::ui::showRefusal(this, QStringLiteral("Enter the user name of the YARB database."), ui->UserID,
                              brix::ui::MsgKind::Warning);
        return;
    }
    QDialog::accept();
}

#include "moc_yarbloginformsrc.cpp"
