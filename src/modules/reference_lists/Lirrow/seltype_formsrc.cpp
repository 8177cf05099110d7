/*
 * Asks for one of the valid lot families by name and returns its code. The combo starts with
 * nothing selected, and Select stays disabled until a name is picked. btSelectClick turns the name
 * back into a code before accepting. choose runs the dialog, and select_lot_family wraps it with
 * placement and hides the caller meanwhile.
 */
#include "seltype_formsrc.h"

#include "ui_seltype_formsrc.h"

#include "common/looklistfunctionsrc.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"
#include "windowsrc.h"

Tsel_typeform::Tsel_typeform(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::Tsel_typeform>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    QStringList names;
    load_valid_names(QStringLiteral("lotnum_fam_cd"), &names);
    ui->lotnum_ty_nm->addItems(names);
    // Index -1 shows no family as chosen, so the user has to pick one.
    ui->lotnum_ty_nm->setCurrentIndex(-1);
    // Nothing chosen, nothing to select.
    ui->btSelect->setEnabled(false);
    connect(ui->lotnum_ty_nm, &QComboBox::currentIndexChanged, this,
            [this](int index) { ui->btSelect->setEnabled(index >= 0); });
    connect(ui->btSelect, &QPushButton::clicked, this, &Tsel_typeform::btSelectClick);
    connect(ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
    ui->lotnum_ty_nm->setFocus();
}

Tsel_typeform::~Tsel_typeform() = default;

void Tsel_typeform::setFamily(const QString& code)
{
    const QString wanted = code.trimmed();
    // lotnum_fam_cd starts empty, so setFamily(QString()) returns here and the combo stays
    // unselected.
    if (wanted == lotnum_fam_cd)
        return;
    lotnum_fam_cd = wanted;
    QString name;
    if (get_name_from_code(QStringLiteral("lotnum_fam_cd"), wanted, name))
        ui->lotnum_ty_nm->setCurrentIndex(ui->lotnum_ty_nm->findText(name));
}

void Tsel_typeform::btSelectClick()
{
    QString code;
    // A name with no code leaves the dialog open and the family unchanged.
    if (!get_code_from_name(QStringLiteral("lotnum_fam_cd"), ui->lotnum_ty_nm->currentText().trimmed(), code))
        return;
    lotnum_fam_cd = code;
    accept();
}

bool Tsel_typeform::choose(QString* code)
{
    // An accepted dialog with an empty code is treated as no choice.
    if (exec() == QDialog::Accepted && !family().isEmpty()) {
        if (code)
            *code = family();
        return true;
    }
    brix::ui::MessageBox::information(parentWidget(), QStringLiteral(" no code selected :"));
    return false;
}

bool select_lot_family(QString* code, QWidget* parent)
{
    Tsel_typeform chooser(parent);
    chooser.setFamily(QString());
    // Placed over the window that asks before that window steps aside for the chooser.
    reflists::placeWindow(&chooser, parent);
    // The caller stays hidden until choose returns, because the guard lives to the end of this
    // function.
    const brix::ui::HideWhileModal hide(parent);
    return chooser.choose(code);
}

#include "moc_seltype_formsrc.cpp"
