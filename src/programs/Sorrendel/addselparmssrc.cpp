#include "addselparmssrc.h"

#include "ui_addselparmssrc.h"

#include "parmfamilysrchsrc.h"
#include "srchyarbparamssrc.h"

#include "common/conndbsrc.h"
#include "platform/loader/entry.h"
#include "platform/ui/colors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/refusals.h"

using brix::db::Params;
using brix::ui::MessageBox;

namespace {

const QString kDictionary = QStringLiteral("FLU_ParamCodeDictionary");

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace

void mark_fixed_value_parms(const brix::db::Connection& db)
{
    const QString t = db.checkedTable(kDictionary);
    db.exec(QStringLiteral("UPDATE %1 SET fxd_fg = -1 WHERE fxd_fg = 0 AND parm_cd IN "
                           "(SELECT DISTINCT parm.parm_cd FROM parm INNER JOIN fxd ON parm.parm_cd = fxd.parm_cd)")
                .arg(t));
}

TaddSelParmsForm::TaddSelParmsForm(QWidget* parent)
    : EditWindow(parent), ui(std::make_unique<Ui::TaddSelParmsForm>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->parm_fam_cd_desc->addButton(QString(), QIcon(), QStringLiteral("Pick the parameter family"));
    ui->parm_cd->addButton(QString(), QIcon(), QStringLiteral("Pick the parameter code"));
    // The pick buttons are the only way to a family and a code, so Tab reaches them and Space presses them.
    for (brix::ui::ButtonEdit* box : {ui->parm_fam_cd_desc, ui->parm_cd})
        box->button(0)->setFocusPolicy(Qt::TabFocus);
    setTabOrder(ui->parm_fam_cd_desc->lineEdit(), ui->parm_fam_cd_desc->button(0));
    setTabOrder(ui->parm_fam_cd_desc->button(0), ui->parm_cd->lineEdit());
    setTabOrder(ui->parm_cd->lineEdit(), ui->parm_cd->button(0));
    setTabOrder(ui->parm_cd->button(0), ui->ru);
    setTabOrder(ui->ru, ui->description_txt);
    setTabOrder(ui->description_txt, ui->btSaveReadings);
    setTabOrder(ui->btSaveReadings, ui->btCancel);
    setTabOrder(ui->btCancel, ui->btClose);
    // After CLOSE the chain goes back to the family, the first and required field: the family box (whose
    // Tab stop hands the focus to its edit) is moved there with its edit and button, else the code box,
    // left behind in the chain, would take the focus first.
    setTabOrder(ui->btClose, ui->parm_fam_cd_desc);
    // The family is picked, never typed: the code saved is the one the pick form handed back.
    ui->parm_fam_cd_desc->setReadOnly(true);
    // Wide enough for a description of the national table without scrolling inside the box.
    ui->description_txt->setMinimumWidth(ui->description_txt->fontMetrics().averageCharWidth() * 50);
    ui->editBtnPanel->hide();

    connect(ui->parm_fam_cd_desc, &brix::ui::ButtonEdit::textChanged, this, [this] { boxChange(ui->parm_fam_cd_desc); });
    connect(ui->parm_cd, &brix::ui::ButtonEdit::textChanged, this, [this] { boxChange(ui->parm_cd); });
    connect(ui->ru, &QLineEdit::textChanged, this, [this] { boxChange(ui->ru); });
    connect(ui->description_txt, &QLineEdit::textChanged, this, [this] { boxChange(ui->description_txt); });
    connect(ui->parm_cd, &brix::ui::ButtonEdit::buttonClicked, this, &TaddSelParmsForm::parm_cdButtonClick);
    connect(ui->parm_fam_cd_desc, &brix::ui::ButtonEdit::buttonClicked, this,
            &TaddSelParmsForm::parm_fam_cd_descButtonClick);
    connect(ui->btSaveReadings, &QPushButton::clicked, this, &TaddSelParmsForm::btSaveReadingsClick);
    setCancelButton(ui->btCancel);
    setCloseButton(ui->btClose);
    // Escape and the close box with nothing pending leave as well, but only CLOSE confirms the parameter.
    setLeaveResult(QDialog::Rejected);
    connect(this, &EditWindow::modifiedChanged, this, &TaddSelParmsForm::showButtons);

    m_db = open_local_db();
    showButtons();
    paintAll();
}

TaddSelParmsForm::~TaddSelParmsForm() = default;

int TaddSelParmsForm::runNew(QString& parm_cd)
{
    prepare(newParm);
    if (brix::ui::runModal(*this) != QDialog::Accepted)
        return 0;
    parm_cd = ui->parm_cd->text().trimmed();
    return -1;
}

int TaddSelParmsForm::runEdit(const QString& parm_cd)
{
    prepare(editParm, parm_cd);
    return brix::ui::runModal(*this) == QDialog::Accepted ? -1 : 0;
}

void TaddSelParmsForm::prepare(EditMode mode, const QString& parm_cd)
{
    m_editmode = mode;
    m_code = mode == editParm ? parm_cd.trimmed() : QString();
    lockCode(mode == editParm);
    if (mode == editParm && !m_code.isEmpty())
        loadParm(m_code);
    else
        clearBoxes();
    setModified(false);
}

void TaddSelParmsForm::lockCode(bool locked)
{
    ui->parm_cd->setReadOnly(locked);
    if (auto* b = ui->parm_cd->button(0))
        b->setEnabled(!locked);
    paintBox(ui->parm_cd, false);
}

void TaddSelParmsForm::clearBoxes()
{
    {
        const Loading loading(*this);
        ui->parm_cd->setText(QString());
        ui->parm_fam_cd_desc->setText(QString());
        ui->parm_fam_cd->clear();
        ui->description_txt->clear();
        ui->ru->clear();
    }
    paintAll();
}

void TaddSelParmsForm::loadParm(const QString& parm_cd)
{
    {
        const Loading loading(*this);
        ui->parm_cd->setText(parm_cd);
        ui->parm_fam_cd_desc->setText(QString());
        ui->parm_fam_cd->clear();
        ui->ru->clear();
        ui->description_txt->clear();
        try {
            const brix::db::RowSet rows = m_db.select(
                QStringLiteral("SELECT FLU_ParamCodeDictionary.*, FAM_CD.parm_fam_cd_desc FROM FLU_ParamCodeDictionary "
                               "INNER JOIN FAM_CD ON FLU_ParamCodeDictionary.parm_fam_cd = FAM_CD.parm_fam_cd "
                               "WHERE FLU_ParamCodeDictionary.parm_cd = :parm_cd"),
                {{QStringLiteral("parm_cd"), parm_cd}});
            if (!rows.isEmpty()) {
                ui->parm_fam_cd_desc->setText(rows.text(0, QStringLiteral("parm_fam_cd_desc")).trimmed());
                ui->parm_fam_cd->setText(rows.text(0, QStringLiteral("parm_fam_cd")).trimmed());
                ui->parm_cd->setText(rows.text(0, QStringLiteral("parm_cd")).trimmed());
                ui->ru->setText(rows.text(0, QStringLiteral("ReportingUnits")).trimmed());
                ui->description_txt->setText(rows.text(0, QStringLiteral("description")).trimmed());
            }
        } catch (...) {
            MessageBox::error(this, brix::exceptionText(std::current_exception()));
        }
    }
    paintAll();
}

void TaddSelParmsForm::boxChange(QWidget* box)
{
    if (isLoading())
        return;
    paintBox(box, false);
    setModified();
}

void TaddSelParmsForm::showButtons()
{
    const bool changed = isModified();
    // Hidden before the other shows: for a moment with both panels up, the dialog would grow for good.
    QWidget* going = changed ? ui->CloseBtnPanel : ui->editBtnPanel;
    QWidget* coming = changed ? ui->editBtnPanel : ui->CloseBtnPanel;
    going->hide();
    coming->show();
    // Enter answers the button that shows: Save while there is an edit, CLOSE otherwise.
    ui->btSaveReadings->setDefault(changed);
    ui->btClose->setDefault(!changed);
}

void TaddSelParmsForm::paintAll()
{
    for (QWidget* box : {static_cast<QWidget*>(ui->parm_fam_cd_desc), static_cast<QWidget*>(ui->parm_cd),
                         static_cast<QWidget*>(ui->ru), static_cast<QWidget*>(ui->description_txt)})
        paintBox(box, false);
}

void TaddSelParmsForm::paintBox(QWidget* box, bool bad, const QString& hint)
{
    using namespace brix::ui::colors;
    const unsigned own = box == ui->parm_cd ? (ui->parm_cd->isReadOnly() ? LightGreen : LightYellow)
                         : box == ui->parm_fam_cd_desc ? LightYellow
                                                       : White;
    const QColor c(brix::ui::winColor(bad ? Red : own));
    if (auto* be = qobject_cast<brix::ui::ButtonEdit*>(box)) {
        be->setColor(c);
    } else if (auto* le = qobject_cast<QLineEdit*>(box)) {
        QPalette p = le->palette();
        p.setColor(QPalette::Base, c);
        le->setPalette(p);
    }
    box->setToolTip(hint);
}

// The code is picked, or typed in new mode only; the dialog hides while the pick form is up.
void TaddSelParmsForm::parm_cdButtonClick()
{
    if (m_editmode != newParm || isLoading())
        return;
    try {
        QString code;
        if (pick_yarb_parm(this, m_db, code) != -1)
            return;
        code = code.trimmed();
        const brix::db::RowSet rows = m_db.select(
            QStringLiteral("SELECT parm.parm_unt_tx, parm.parm_nm, parm.parm_ds FROM parm WHERE parm.parm_cd = :parm_cd"),
            {{QStringLiteral("parm_cd"), code}});
        ui->parm_cd->setText(code);
        if (!rows.isEmpty()) {
            ui->ru->setText(rows.text(0, QStringLiteral("parm_unt_tx")).trimmed());
            ui->description_txt->setText(rows.text(0, QStringLiteral("parm_ds")).trimmed());
        }
    } catch (...) {
        MessageBox::error(this, brix::exceptionText(std::current_exception()));
    }
}

void TaddSelParmsForm::parm_fam_cd_descButtonClick()
{
    if (isLoading())
        return;
    try {
        QString family;
        if (pick_parm_family(this, m_db, family) != -1)
            return;
        // The family exactly as picked: a code that is part of other codes ("carb", "bcarb") must show its
        // own description, the one that is saved with it.
        const brix::db::RowSet rows = m_db.select(
            QStringLiteral("SELECT FAM_CD.parm_fam_cd, FAM_CD.parm_fam_cd_desc FROM FAM_CD "
                           "WHERE FAM_CD.parm_fam_cd = :parm_fam_cd"),
            {{QStringLiteral("parm_fam_cd"), family.trimmed()}});
        const bool otherFamily = ui->parm_fam_cd->text().trimmed() != family.trimmed();
        ui->parm_fam_cd->setText(family.trimmed());
        ui->parm_fam_cd_desc->setText(rows.isEmpty() ? QString()
                                                     : rows.text(0, QStringLiteral("parm_fam_cd_desc")).trimmed());
        if (otherFamily)
            boxChange(ui->parm_fam_cd_desc);  // two families may share a description
    } catch (...) {
        MessageBox::error(this, brix::exceptionText(std::current_exception()));
    }
}

bool TaddSelParmsForm::btSaveReadingsClick()
{
    paintAll();
    if (!checkData() || !saveData())
        return false;
    m_code = ui->parm_cd->text().trimmed();
    // Once saved, the row exists: further changes edit it (saving again must not be refused as a
    // duplicate), and its code is fixed like any edited row's.
    if (m_editmode == newParm) {
        m_editmode = editParm;
        lockCode(true);
    }
    setModified(false);
    return true;
}

bool TaddSelParmsForm::checkData()
{
    brix::ui::Refusals refusals;
    auto fail = [&](QWidget* box, const QString& message) {
        paintBox(box, true, message);
        refusals.refuse(box, message);
    };
    const QString code = ui->parm_cd->text().trimmed();
    try {
        if (m_editmode == newParm && !code.isEmpty()) {
            const Params p{{QStringLiteral("parm_cd"), code}};
            if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM FLU_ParamCodeDictionary WHERE TRIM(parm_cd) = :parm_cd"),
                            p).toInt() > 0)
                fail(ui->parm_cd, QStringLiteral("Parm Code ") + quoted(code)
                                      + QStringLiteral(" already exists as a selectable Parameter and can't be added again!"));
            // A code the national table does not know would never be listed, so never be edited again.
            else if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM parm WHERE TRIM(parm_cd) = :parm_cd"), p).toInt() == 0)
                fail(ui->parm_cd, QStringLiteral("Parm Code ") + quoted(code)
                                      + QStringLiteral(" is not a Yarb parameter - pick a parm cd!"));
        }
    } catch (...) {
        MessageBox::error(this, brix::exceptionText(std::current_exception()));
        return false;
    }
    if (code.isEmpty())
        fail(ui->parm_cd, QStringLiteral("Parm Code must not be blank - pick a parm cd!"));
    if (ui->parm_fam_cd->text().trimmed().isEmpty())
        fail(ui->parm_fam_cd_desc, QStringLiteral("Missing Parameter family code- select a parameter family!"));
    if (!refusals.refused())
        return true;
    MessageBox::warning(this, refusals.lines().join(QLatin1Char('\n')));
    // After the box, which gives the focus back to where it was: the first box refused takes it with its
    // text selected, so that a code typed next replaces the refused one instead of joining it.
    refusals.goToFirst();
    return false;
}

bool TaddSelParmsForm::saveData()
{
    const Params p{{QStringLiteral("parm_cd"), ui->parm_cd->text().trimmed()},
                   {QStringLiteral("parm_fam_cd"), ui->parm_fam_cd->text().trimmed()},
                   {QStringLiteral("ReportingUnits"), ui->ru->text().trimmed()},
                   {QStringLiteral("description"), ui->description_txt->text().trimmed()}};
    try {
        brix::db::Transaction t(m_db);
        const int changed = m_db.exec(
            QStringLiteral("UPDATE FLU_ParamCodeDictionary SET parm_fam_cd = :parm_fam_cd, "
                           "ReportingUnits = :ReportingUnits, description = :description WHERE parm_cd = :parm_cd"),
            p);
        if (changed == 0)
            m_db.exec(QStringLiteral("INSERT INTO FLU_ParamCodeDictionary (parm_cd, parm_fam_cd, ReportingUnits, description) "
                                     "VALUES (:parm_cd, :parm_fam_cd, :ReportingUnits, :description)"),
                      p);
        mark_fixed_value_parms(m_db);
        t.commit();
    } catch (...) {
        MessageBox::error(this, brix::exceptionText(std::current_exception()));
        return false;
    }
    return true;
}

void TaddSelParmsForm::cancelEdit()
{
    if (m_editmode == newParm) {
        EditWindow::cancelEdit();
        return;
    }
    if (confirmDiscard())
        loadParm(m_code);
}

#include "moc_addselparmssrc.cpp"
