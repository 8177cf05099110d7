/*
 * Holds the frame that every field-parameter form builds on. A FieldParmFamily passed to the
 * constructor decides which rows, panels and number pads exist, and virtual hooks let a family add
 * or replace pieces. loadform clears the form, reads the sample's type, the origins, the detail
 * row and the result row (from the clone's source when cloning), and ends in setform, which lays
 * out panels and buttons from the shared flags datachanged, formloading and m_edited. Watched
 * edits mark the form changed. Save runs checkform, then saveform writes the detail, family,
 * result and post rows in one transaction. runFieldParmForm sets the family argument before the
 * load, because pickerFamily needs it.
 */
#include "fieldparmframe.h"

#include "ui_fieldparmframe.h"

#include "common/MathFunctionsSrc.h"
#include "common/conndbsrc.h"
#include "common/entries/Camvet.h"
#include "common/entries/Dulvaine.h"
#include "common/entries/Lirrow.h"
#include "common/entries/Prendal.h"
#include "common/entries/Wendmoor.h"
#include "common/loadnumpadutilssrc.h"
#include "common/qwcommonutilitiessrc.h"
#include "platform/loader/library.h"
#include "platform/text/numtext.h"
#include "platform/ui/colors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"
#include "platform/ui/windowkit.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHash>
#include <QKeySequence>
#include <QLoggingCategory>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <vector>

// Warnings go to this category only when a save or the close-time store fails; the user sees a
// message box as well.
Q_LOGGING_CATEGORY(lcFieldParm, "brix.fieldparm")

namespace fieldparm {

using brix::db::Connection;
using brix::db::Params;
using brix::db::RowSet;
using brix::ui::ButtonEdit;
using brix::ui::MessageBox;

namespace {

// Shown by checkform, joined with any other refusals, when a family with "Final Value From" has
// nothing chosen in the origin list.
const QString kNoOriginMessage =
    QStringLiteral(" ERROR - \"Final Value From\" cannot be blank, please choose an option.");

// A meter id as the detail tables keep it: a whole number, or nothing.
QVariant meterIdValue(const QString& text)
{
    bool ok = false;
    // Anything toInt rejects, such as "", "12a" or "3.5", gives a null int, so the column stores
    // NULL rather than 0; " 12 " gives 12 after trimming.
    const int id = text.trimmed().toInt(&ok);
    return ok ? QVariant(id) : QVariant(QMetaType::fromType<int>());
}

QString quoted(const QString& name)
{
    // Column names built from a family code or a Params key are bracketed only once
    // isPlainIdentifier accepts them. Any other name throws DbError, which saveform catches and
    // reports instead of putting the name into the SQL.
    if (!brix::db::isPlainIdentifier(name))
        throw brix::db::DbError(QStringLiteral("Not a column name: %1").arg(name));
    return QLatin1Char('[') + name + QLatin1Char(']');
}

void paintCombo(QComboBox* combo, const QColor& c)
{
    // Both the Button and Base roles take the colour, so the origin list shows it whichever of the
    // two the style paints its face with.
    QPalette p = combo->palette();
    p.setColor(QPalette::Button, c);
    p.setColor(QPalette::Base, c);
    combo->setPalette(p);
}

}  // namespace

FieldParmFrame::FieldParmFrame(const FieldParmFamily& family, QWidget* parent)
    : EditWindow(parent), m_family(family), ui(std::make_unique<Ui::FieldParmFrame>())
{
    // The family is copied into m_family before the widgets are built. Every decision below reads
    // that copy, so a family must be complete when it is passed, and later edits to the caller's
    // object change nothing.
    ui->setupUi(this);
    // An empty caption falls back to the same default that parameterName uses.
    setWindowTitle(m_family.caption.isEmpty() ? QStringLiteral("Field Parameter") : m_family.caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // ctl repeats the designer's widgets as plain pointers, so the family forms can relabel, hide
    // or stand in for them without including the generated class.
    ctl.gbMeter = ui->gbMeter;
    ctl.cxLabel6 = ui->cxLabel6;
    ctl.meter_info = ui->meter_info;
    ctl.cxLabel8 = ui->cxLabel8;
    ctl.last_nist_chk_dt = ui->last_nist_chk_dt;
    ctl.lbParameter = ui->lbParameter;
    ctl.parm_info = ui->parm_info;
    ctl.lb_ru = ui->lb_ru;
    ctl.gbOrigin = ui->gbOrigin;
    ctl.Label2 = ui->Label2;
    ctl.qw_samp_loc_info = ui->qw_samp_loc_info;
    ctl.qw_samp_loc_ds = ui->qw_samp_loc_ds;
    ctl.p_medianrdngs = ui->p_medianrdngs;
    ctl.P_subsample = ui->P_subsample;
    ctl.subsample_va = ui->subsample_va;
    ctl.gbResult = ui->gbResult;
    ctl.lbrdng = ui->lbrdng;
    ctl.fld_va = ui->fld_va;
    ctl.Label44 = ui->Label44;
    ctl.rmk_cd = ui->rmk_cd;
    ctl.Label45 = ui->Label45;
    ctl.valq_cd = ui->valq_cd;
    ctl.gbComments = ui->gbComments;
    ctl.Label68 = ui->Label68;
    ctl.result_cm = ui->result_cm;
    ctl.bt_ca_cml = ui->bt_ca_cml;
    ctl.editBtnPanel = ui->editBtnPanel;
    ctl.btSaveReadings = ui->btSaveReadings;
    ctl.btCancelx = ui->btCancelx;
    ctl.CloseBtnPanel = ui->CloseBtnPanel;
    ctl.btClose = ui->btClose;

    // The status label and button of the close panel belong to forms of other kinds; never shown here.
    ui->Label30->hide();
    ui->btyarb_status->hide();

    // The meter and parameter lines are read-only. Their "..." buttons, button 0 of each, are the
    // only way to change them, and setform shows or hides exactly that button.
    ctl.meter_info->setReadOnly(true);
    ctl.meter_info->addButton(QStringLiteral("..."), QIcon(), QStringLiteral("Field Meter used for reference"));
    ctl.meter_info->button(0)->setObjectName(QStringLiteral("btMeter"));
    ctl.parm_info->setReadOnly(true);
    ctl.parm_info->addButton(QStringLiteral("..."), QIcon(), QStringLiteral("Choose the parameter and method"));
    ctl.parm_info->button(0)->setObjectName(QStringLiteral("btParameter"));
    // The subsample line only shows the sorted log values; its button opens the sample's subsample
    // log.
    ctl.subsample_va->setReadOnly(true);
    ctl.subsample_va->addButton(QStringLiteral("..."), QIcon(), QStringLiteral("Show Well Purge Log Values"));
    ctl.subsample_va->button(0)->setObjectName(QStringLiteral("btSubsampleLog"));
    // Read-only by default, because the final value is worked out from the readings or the
    // subsample. Only a family without readings that keeps frameFinalValue makes it typable
    // further down.
    ctl.fld_va->setReadOnly(true);
    ctl.result_cm->lineEdit()->setMaxLength(300);
    ctl.qw_samp_loc_ds->lineEdit()->setMaxLength(300);
    // Index -1 leaves both code lists without a choice, so nothing is stored for them until the
    // user or a load sets a text.
    ctl.rmk_cd->setCurrentIndex(-1);
    ctl.valq_cd->setCurrentIndex(-1);
    ctl.rmk_cd->setMinimumContentsLength(3);
    ctl.valq_cd->setMinimumContentsLength(3);
    ctl.qw_samp_loc_info->setMinimumContentsLength(28);
    ui->ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->ScrollBox1->setFocusPolicy(Qt::NoFocus);  // Tab goes to the fields, the box follows the focus
    // The box follows the focus however the field took it (a label's key, the form): the window kit's rule.
    brix::ui::keepFocusInView();
    // Wide enough for a meter, a method name with its codes and a date without cutting them.
    const int em = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    // em is the width of one M in the form's font, so these minimum widths follow the font size;
    // with an 8-pixel M the meter and parameter lines take at least 192 pixels.
    ctl.meter_info->lineEdit()->setMinimumWidth(24 * em);
    ctl.parm_info->lineEdit()->setMinimumWidth(24 * em);
    ctl.last_nist_chk_dt->lineEdit()->setMinimumWidth(8 * em);
    ctl.fld_va->lineEdit()->setMinimumWidth(7 * em);
    ctl.result_cm->lineEdit()->setMinimumWidth(30 * em);
    ctl.subsample_va->lineEdit()->setMinimumWidth(30 * em);

    // The check date field takes the family's column name as its object name, the same name that
    // loadform reads and writeDetailRow writes.
    if (!m_family.checkDateColumn.isEmpty())
        ctl.last_nist_chk_dt->setObjectName(m_family.checkDateColumn);
    if (!m_family.checkDateCaption.isEmpty())
        ctl.cxLabel8->setText(m_family.checkDateCaption);
    // Readings are built before the hiding below. With readingCount 0 the grid stays empty and its
    // panel is hidden next.
    buildReadings();

    // The families' differences in what the frame shows.
    if (!m_family.hasMeter)
        hideRow(ctl.meter_info);
    // A check date is shown only for a family that has a meter and names a column for it. Lacking
    // either hides the whole row, label included.
    if (!m_family.hasMeter || m_family.checkDateColumn.isEmpty())
        hideRow(ctl.last_nist_chk_dt);
    if (!m_family.hasFinalValueFrom)
        ctl.gbOrigin->hide();
    // No readings means neither the readings panel nor the subsample panel is shown. With
    // frameFinalValue the final value becomes the one typed entry, with its own number pad and the
    // kFinalValueWidth length check.
    if (m_family.readingCount == 0) {
        ctl.p_medianrdngs->hide();
        ctl.P_subsample->hide();
        if (m_family.frameFinalValue) {
            // A value typed by hand: the only entry of the result.
            ctl.fld_va->setReadOnly(false);
            addNumberField(ctl.fld_va, parameterName() + QStringLiteral(" value"), kFinalValueWidth);
        }
    }
    // A family that brings its own final-value control gets the frame's edit hidden and renamed,
    // which leaves the name fld_va free for its replacement.
    if (!m_family.frameFinalValue) {
        ctl.fld_va->hide();
        ctl.fld_va->setObjectName(QStringLiteral("fld_va_frame"));
    }
    if (!m_family.hasValq) {
        ctl.Label45->hide();
        ctl.valq_cd->hide();
    }
    // Without units the label stays hidden, even though show_parm_info still sets its text.
    if (!m_family.hasUnits)
        ctl.lb_ru->hide();

    // Change handlers: every edit of the frame but the readings marks the form changed.
    for (QWidget* w : {static_cast<QWidget*>(ctl.fld_va), static_cast<QWidget*>(ctl.rmk_cd),
                       static_cast<QWidget*>(ctl.valq_cd), static_cast<QWidget*>(ctl.result_cm),
                       static_cast<QWidget*>(ctl.qw_samp_loc_ds), static_cast<QWidget*>(ctl.last_nist_chk_dt),
                       static_cast<QWidget*>(ctl.meter_info), static_cast<QWidget*>(ctl.parm_info)})
        watchChange(w);
    // Every watched edit goes to fld_vaPropertiesChange, which does nothing while formloading is
    // set, so loads never count as edits. The origin list has its own handler because a new origin
    // also recomputes the final value and the parameter line.
    connect(ctl.qw_samp_loc_info, &QComboBox::currentTextChanged, this,
            [this] { brix::guardHandler([this] { qw_samp_loc_infoPropertiesChange(); }); });
    connect(ctl.parm_info, &ButtonEdit::buttonClicked, this,
            [this] { brix::guardHandler([this] { medium_nmPropertiesButtonClick(); }); });
    connect(ctl.meter_info, &ButtonEdit::buttonClicked, this,
            [this] { brix::guardHandler([this] { meter_infoPropertiesButtonClick(); }); });
    connect(ctl.subsample_va, &ButtonEdit::buttonClicked, this,
            [this] { brix::guardHandler([this] { subsample_vaPropertiesButtonClick(); }); });
    // Save and Cancel sit in the edit panel and Close in the close panel; setform shows only one
    // of the two panels at a time.
    connect(ctl.btSaveReadings, &QPushButton::clicked, this,
            [this] { brix::guardHandler([this] { btSaveReadingsClick(); }); });
    connect(ctl.btCancelx, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { cancelClicked(); }); });
    // Escape and the close box give the caller what Cancel gives, also with nothing pending.
    setLeaveResult(QDialog::Rejected);
    connect(ctl.btClose, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { btCloseClick(); }); });
    connect(ctl.bt_ca_cml, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { bt_ca_cmlClick(); }); });
}

// The unique_ptr to the generated class needs that class's complete type, which is known only in
// this file.
FieldParmFrame::~FieldParmFrame() = default;

// ---- building blocks ------------------------------------------------------------------------------

void FieldParmFrame::buildReadings()
{
    // One column per reading, with its number above its edit. Each edit is named code_fld_vaN:
    // family code c and reading 2 give c_fld_va2, the very column name that loadform reads and
    // writeDetailRow writes for that reading.
    auto* grid = new QGridLayout;
    for (int i = 1; i <= m_family.readingCount; ++i) {
        auto* label = new QLabel(QString::number(i), ctl.p_medianrdngs);
        label->setObjectName(QStringLiteral("lb_reading%1").arg(i));
        label->setAlignment(Qt::AlignCenter);
        auto* edit = new ButtonEdit(ctl.p_medianrdngs);
        edit->setObjectName(QStringLiteral("%1_fld_va%2").arg(m_family.code).arg(i));
        edit->lineEdit()->setMinimumWidth(60);
        label->setBuddy(edit->lineEdit());
        // Each reading gets the number pad and the red mark for a text that is no number.
        addNumberField(edit, QStringLiteral("%1 reading %2").arg(parameterName()).arg(i));
        // Readings are watched apart from the other fields, so that each change recomputes the
        // final value before the form is marked changed.
        watchReading(edit);
        grid->addWidget(label, 0, i - 1);
        grid->addWidget(edit, 1, i - 1);
        // ctl.readings keeps creation order, so index i is reading i + 1 wherever the frame loops
        // over them.
        ctl.readings << edit;
    }
    static_cast<QBoxLayout*>(ctl.p_medianrdngs->layout())->addLayout(grid);
}

void FieldParmFrame::addPanel(QWidget* panel, PanelPlace place)
{
    // The scroll content is one vertical stack of panels ending in a stretch. A family panel goes
    // just before the frame panel that follows its place.
    auto* stack = static_cast<QBoxLayout*>(ui->scrollContents->layout());
    QWidget* before = nullptr;
    switch (place) {
    case PanelPlace::AfterMeter:
        before = ctl.gbOrigin;
        break;
    case PanelPlace::AfterReadings:
        before = ctl.gbResult;
        break;
    case PanelPlace::AfterResult:
        before = ctl.gbComments;
        break;
    case PanelPlace::End:
        before = nullptr;
        break;
    }
    // Panels of one place keep the order they were added in.
    int index = before ? stack->indexOf(before) : stack->count() - 1;  // the last item is the stretch
    // If that panel is not in the stack, indexOf gives -1 and the new panel goes to the end,
    // before the stretch.
    if (index < 0)
        index = stack->count() - 1;
    stack->insertWidget(index, panel);
}

void FieldParmFrame::placeFinalValueControl(QWidget* control)
{
    // A family's own final-value control takes row 1, column 0 of the result grid, and the
    // final-value label becomes its buddy so that the label's key still reaches the value.
    auto* grid = static_cast<QGridLayout*>(ctl.gbResult->layout());
    grid->addWidget(control, 1, 0);
    ctl.lbrdng->setBuddy(control);
}

void FieldParmFrame::watchChange(QWidget* w)
{
    watchEdits(w, &FieldParmFrame::fld_vaPropertiesChange);
}

void FieldParmFrame::watchReading(QWidget* w)
{
    watchEdits(w, &FieldParmFrame::readingPropertiesChange);
}

void FieldParmFrame::watchEdits(QWidget* w, void (FieldParmFrame::*step)())
{
    // The handler captures the step as a member pointer, so one function serves both the
    // plain-change watcher and the reading-change watcher.
    auto handler = [this, step] { brix::guardHandler([this, step] { (this->*step)(); }); };
    // The widget types are tried in this order and the first match decides. A widget of none of
    // these types gets no connection, so its edits go unnoticed.
    if (auto* e = qobject_cast<ButtonEdit*>(w))
        connect(e, &ButtonEdit::textChanged, this, handler);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        connect(c, &QComboBox::currentTextChanged, this, handler);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        connect(b, &QAbstractButton::toggled, this, handler);
    else if (auto* l = qobject_cast<QLineEdit*>(w))
        connect(l, &QLineEdit::textChanged, this, handler);
}

void FieldParmFrame::addNumberPad(ButtonEdit* edit)
{
    // The pad is an extra button. Its index is kept because a ButtonEdit reports clicks by index
    // and the same edit may carry other buttons.
    const int index = edit->addButton(QStringLiteral("#"), QIcon(), QStringLiteral("Number pad"));
    edit->button(index)->setObjectName(QStringLiteral("btNumberPad"));
    // Tab goes from reading to reading.
    edit->setButtonTabStop(index, false);
    connect(edit, &ButtonEdit::buttonClicked, this, [this, edit, index](int clicked) {
        // Only a click on the pad's own button opens the pad; clicks on other buttons of the same
        // edit are left to their own handlers.
        if (clicked == index)
            brix::guardHandler([this, edit] { fld_vaPropertiesButtonClick(edit); });
    });
}

QString FieldParmFrame::parameterName() const
{
    // Captions of number fields and refusals use the family's parameterName, else its caption,
    // else "Field Parameter". A family with caption X and no parameterName yields "X value" for a
    // typed final value.
    if (!m_family.parameterName.isEmpty())
        return m_family.parameterName;
    return m_family.caption.isEmpty() ? QStringLiteral("Field Parameter") : m_family.caption;
}

void FieldParmFrame::numberField(ButtonEdit* edit, const QString& caption, int width)
{
    // The colour the edit has when it is registered is kept as plain, so clearing a problem
    // restores the field's own colour. held and where start empty.
    NumberField f{edit, caption, width, edit->color(), {}, {}};
    m_numberFields << f;
    // Marked whoever writes the text: the user, the number pad or a load of what an earlier release stored.
    connect(edit, &ButtonEdit::textChanged, this, [this, f] { markNumberField(f); });
    // Marked at once, so a field registered with text already in it shows red without waiting for
    // a change.
    markNumberField(f);
}

void FieldParmFrame::addNumberField(ButtonEdit* edit, const QString& caption, int width)
{
    addNumberPad(edit);
    numberField(edit, caption, width);
}

void FieldParmFrame::heldNumberField(ButtonEdit* edit, const QString& caption, std::function<QString()> held,
                                     const QString& where)
{
    // A held field gets no number pad. held returns the text that another form keeps for this
    // value, and where names that form in the warning.
    numberField(edit, caption);
    m_numberFields.last().held = std::move(held);
    m_numberFields.last().where = where;
}

void FieldParmFrame::dateField(FieldDateEdit* edit, const QString& caption)
{
    // Date fields a family registers here are checked by checkform together with the meter's check
    // date.
    m_dateFields << DateField{edit, caption};
}

QString FieldParmFrame::numberProblem(const NumberField& f)
{
    // A null edit gives no problem, so such an entry never refuses or warns.
    if (!f.edit)
        return QString();
    const QString text = f.edit->text().trimmed();
    // Blank is accepted. Any other text must pass isNumberOrBlank, or else the not-a-number
    // refusal names the caption and the text.
    if (!brix::text::isNumberOrBlank(text))
        return brix::ui::Refusals::notANumber(f.caption, text);
    // A pasted page of digits is named by its start; the field shows it whole.
    const QString shown = text.size() > 40 ? text.left(40) + QStringLiteral("...") : text;
    // A width of 0 or less sets no limit. With width 8, "123.45678" has 9 characters and is
    // refused even though it is a number.
    if (f.width > 0 && text.size() > f.width)
        return QStringLiteral("%1: \"%2\" is longer than the %3 characters the result holds.").arg(f.caption, shown).arg(f.width);
    return QString();
}

void FieldParmFrame::markNumberField(const NumberField& f) const
{
    // A problem paints the edit red; no problem gives back the colour recorded when the field was
    // registered.
    if (f.edit)
        f.edit->setColor(numberProblem(f).isEmpty() ? f.plain : QColor(brix::ui::winColor(brix::ui::colors::Red)));
}

void FieldParmFrame::checkNumbers(brix::ui::Refusals& refusals) const
{
    // Fields are checked in registration order, so refusals come in the order the frame and the
    // family added their fields. Each problem field is repainted before it is sorted into a
    // warning or a refusal.
    for (const NumberField& f : m_numberFields) {
        const QString problem = numberProblem(f);
        if (problem.isEmpty())
            continue;
        markNumberField(f);
        // Refused only where the user can correct it: a field out of sight, or one that shows what
        // another form keeps, would block every other edit of the form.
        if (!f.edit->isVisibleTo(this))
            refusals.warn(problem + QLatin1Char(' ') + hiddenNote(f.edit));
        else if (f.held && f.edit->text().trimmed() == f.held().trimmed())
            refusals.warn(problem + QLatin1Char(' ') + f.where);
        else
            refusals.refuseNumber(f.edit, problem);
    }
}

QString FieldParmFrame::hiddenNote(const ButtonEdit* edit) const
{
    // A reading that is hidden because the origin is a subsample median or average gets its own
    // explanation; every other hidden field gets the general one.
    if (ctl.readings.contains(const_cast<ButtonEdit*>(edit)) && isSubsampleMode())
        return QStringLiteral("It is saved as it stands: the readings show, to be corrected, only while \"Final Value "
                              "From\" is not a subsample median or average.");
    return QStringLiteral("It is saved as it stands: the field is not shown on the form now.");
}

void FieldParmFrame::hideRow(QWidget* control)
{
    // The form layout that holds the control, searched from its parent down.
    std::function<QFormLayout*(QLayout*)> find = [&](QLayout* layout) -> QFormLayout* {
        // The search walks the parent widget's layout and every nested layout depth first,
        // stopping at the first form layout that holds the control.
        if (!layout)
            return nullptr;
        if (auto* f = qobject_cast<QFormLayout*>(layout)) {
            int row = -1;
            QFormLayout::ItemRole role;
            // getWidgetPosition leaves row at -1 when the control is not in this form layout, so
            // the search goes on into the nested layouts.
            f->getWidgetPosition(control, &row, &role);
            if (row >= 0)
                return f;
        }
        for (int i = 0; i < layout->count(); ++i)
            if (QFormLayout* f = find(layout->itemAt(i)->layout()))
                return f;
        return nullptr;
    };
    // Hiding the row hides its label too. A control that no form layout holds, or one without a
    // parent, is simply hidden alone.
    if (QFormLayout* f = control->parentWidget() ? find(control->parentWidget()->layout()) : nullptr)
        f->setRowVisible(control, false);
    else
        control->hide();
}

void FieldParmFrame::whileHidden(const std::function<void()>& call)
{
    // The form is handed to HideWhileModal only while it is visible. During the first load, before
    // runModal shows it, nullptr is passed.
    const brix::ui::HideWhileModal hidden(isVisible() ? this : nullptr);
    call();
}

void FieldParmFrame::whileChoosingLot(const std::function<void()>& call)
{
    // Finally is declared before the scope, so it is destroyed after it: setform runs once the
    // LoadingScope has ended, and also when the call throws.
    struct Finally {
        FieldParmFrame* form;
        ~Finally() { form->setform(); }
    } finally{this};
    const LoadingScope loading(*this);
    whileHidden(call);
}

bool FieldParmFrame::isMedianCode(const QString& code)
{
    // Codes are compared trimmed and lower-cased, so " WPMDN " counts as a median code.
    const QString c = code.trimmed().toLower();
    return c == QLatin1String("wpmdn") || c == QLatin1String("xsmdn");
}

bool FieldParmFrame::isAverageCode(const QString& code)
{
    const QString c = code.trimmed().toLower();
    return c == QLatin1String("wpavg") || c == QLatin1String("xsavg");
}

QString FieldParmFrame::subsampleListText(const QStringList& values)
{
    // An empty list gives an empty line; the two values "7.1" and "7.3" give "Sorted Purge Log
    // Values: 7.1 , 7.3".
    if (values.isEmpty())
        return QString();
    return QStringLiteral("Sorted Purge Log Values: ") + values.join(QStringLiteral(" , "));
}

// ---- state display --------------------------------------------------------------------------------

bool FieldParmFrame::isSubsampleMode() const
{
    // Subsample mode follows only the chosen origin code, not the panels shown. It decides which
    // panel and which source of the final value apply.
    return isMedianCode(qw_samp_loc_cd) || isAverageCode(qw_samp_loc_cd);
}

void FieldParmFrame::setFinalValue(const QString& text)
{
    // The frame's own final-value edit; a family that replaces it overrides this together with
    // finalValue.
    ctl.fld_va->setText(text);
}

QString FieldParmFrame::finalValue() const
{
    return ctl.fld_va->text();
}

void FieldParmFrame::setform()
{
    const LoadingScope loading(*this);

    // setform is the one place that turns the shared state into what shows. It runs the
    // beforeSetform hook first, then sets the panels, the picker buttons and the subsample view,
    // then runs the afterSetform hook, lays the tab chain and sets the modified mark.
    beforeSetform();

    // With changes pending only Save and Cancel show, otherwise only Close; Enter presses
    // whichever shows.
    ctl.editBtnPanel->setVisible(datachanged);
    ctl.CloseBtnPanel->setVisible(!datachanged);
    ctl.btSaveReadings->setDefault(datachanged);
    ctl.btClose->setDefault(!datachanged);
    // The subsample log opens only on a saved form: it reloads the form afterwards.
    ctl.subsample_va->button(0)->setEnabled(!datachanged);

    // Both picker buttons are shown again first, and hidden below only where the meter or the
    // subsample supplies the parameter.
    ctl.meter_info->setButtonVisible(0, true);
    ctl.parm_info->setButtonVisible(0, true);
    if (m_family.hasMeter) {
        meter_ser_no = meter_ser_no.trimmed();
        if (!meter_ser_no.isEmpty()) {
            // A meter reads as its serial, two spaces, then name and model in parentheses: serial
            // "A1", name "Meter" and model "M2" show as "A1  (Meter:M2)".
            ctl.meter_info->setText(meter_ser_no + QStringLiteral("  (") + meter_nm.trimmed() + QLatin1Char(':')
                                    + meter_model_no.trimmed() + QLatin1Char(')'));
            // The parameter comes from the meter's probe.
            ctl.parm_info->setButtonVisible(0, false);
        } else {
            // Without a serial number the meter line is emptied, even if an id is still held.
            ctl.meter_info->setText(QString());
        }
    }

    if (m_family.readingCount > 0 || m_family.hasFinalValueFrom) {
        // In subsample mode the log supplies the meter, the parameter and the value. Both pickers
        // lose their buttons, the readings give way to the subsample panel, and the value is laid
        // again from the median or average that readSubsample last fetched.
        if (isSubsampleMode()) {
            ctl.meter_info->setButtonVisible(0, false);
            ctl.parm_info->setButtonVisible(0, false);
            ctl.p_medianrdngs->hide();
            ctl.P_subsample->show();
            if (isMedianCode(qw_samp_loc_cd))
                setFinalValue(median_va);
            else if (isAverageCode(qw_samp_loc_cd))
                setFinalValue(avg_va);
        } else {
            // Otherwise the readings panel shows only for a family that has readings.
            ctl.p_medianrdngs->setVisible(m_family.readingCount > 0);
            ctl.P_subsample->hide();
        }
    }

    afterSetform();
    // Panels and buttons came and went: the chain is laid again over what shows now.
    queueTabOrder();
    // Every change of state ends here; one outside a load is the user's.
    if (datachanged && !m_inLoadform)
        m_edited = true;
    // A pending change counts as modified only once the user has made one. A new location, pending
    // straight from loadform, is not marked until the user edits.
    setModified(datachanged && m_edited);
}

// ---- load -----------------------------------------------------------------------------------------

void FieldParmFrame::clearform()
{
    // Every field and every held code goes back to empty, so a reload after the subsample log or
    // after Cancel starts from nothing before the rows are read.
    ctl.lb_ru->clear();
    ctl.parm_info->setText(QString());
    // The final value is cleared through setFinalValue, which reaches a family's replacement
    // control, and on the frame's own edit as well.
    setFinalValue(QString());
    ctl.fld_va->setText(QString());
    ctl.rmk_cd->setCurrentIndex(-1);
    ctl.rmk_cd->setEditText(QString());
    ctl.valq_cd->setCurrentIndex(-1);
    ctl.valq_cd->setEditText(QString());
    ctl.result_cm->setText(QString());
    ctl.qw_samp_loc_ds->setText(QString());
    ctl.subsample_va->setText(QString());
    for (ButtonEdit* r : ctl.readings)
        r->setText(QString());
    ctl.last_nist_chk_dt->clear();
    // The origin list loses any red that a refused save left on it.
    paintCombo(ctl.qw_samp_loc_info, QColor(brix::ui::winColor(brix::ui::colors::White)));
    qw_samp_loc_cd.clear();
    median_va.clear();
    subsample_points.clear();
    avg_va.clear();
    parm_cd.clear();
    meth_cd.clear();
    fld_mtr_id.clear();
    meter_ser_no.clear();
    meter_model_no.clear();
    meter_nm.clear();
    // The family clears its own state last, after the frame's.
    clearFamily();
}

void FieldParmFrame::fillOrigins()
{
    // Filling picks nothing: a list that selects its first item would choose an origin for the user.
    const QSignalBlocker quiet(ctl.qw_samp_loc_info);
    // Clearing the list also forgets the origin code; a family without "Final Value From" keeps
    // both empty.
    ctl.qw_samp_loc_info->clear();
    qw_samp_loc_cd.clear();
    if (!m_family.hasFinalValueFrom)
        return;
    QString flag;
    // The sample mode chooses which flag column marks the origins offered for that kind of sample.
    switch (sample_mode_type) {
    case SampleMode::swqw:
        flag = QStringLiteral("qw_samp_swqw_fg");
        break;
    case SampleMode::gwqw:
        flag = QStringLiteral("qw_samp_gwqw_fg");
        break;
    case SampleMode::lkqw:
        flag = QStringLiteral("qw_samp_lake_fg");
        break;
    }
    // flag is a column name fixed in the switch above, not taken from data; rows come in table
    // order by rowid.
    const RowSet rows = open_local_db().select(
        QStringLiteral("SELECT qw_samp_loc_cd, qw_samp_loc_nm FROM qw_samp_loc_cd WHERE %1 <> 0 ORDER BY rowid").arg(flag));
    QStringList names;
    for (int r = 0; r < rows.count(); ++r)
        if (offersOrigin(rows.text(r, QStringLiteral("qw_samp_loc_cd")).trimmed()))
            names << rows.text(r, QStringLiteral("qw_samp_loc_nm")).trimmed();
    ctl.qw_samp_loc_info->addItems(names);
    ctl.qw_samp_loc_info->setCurrentIndex(-1);
}

QString FieldParmFrame::originName(const QString& code) const
{
    const RowSet r = open_local_db().select(
        QStringLiteral("SELECT qw_samp_loc_nm FROM qw_samp_loc_cd WHERE qw_samp_loc_cd = :cd"),
        {{QStringLiteral("cd"), code.trimmed()}});
    // An unknown code gives an empty name.
    return r.isEmpty() ? QString() : r.text(0, QStringLiteral("qw_samp_loc_nm")).trimmed();
}

void FieldParmFrame::loadform(int qw_sample_id_in, int clone_qw_sample_id_in, const QString& parm_form_loc_in)
{
    struct InLoad {
        bool& flag;
        explicit InLoad(bool& f) : flag(f) { flag = true; }
        // InLoad keeps m_inLoadform set for the whole load, including the setform at the end and
        // any exit by exception, so a change the load leaves pending is never counted as the
        // user's.
        ~InLoad() { flag = false; }
    } inLoad(m_inLoadform);
    // m_edited is reset so that only edits made after this load count.
    m_edited = false;
    formloading = true;
    formmode = FormMode::addform;
    clearform();

    qw_sample_id = qw_sample_id_in;
    clone_qw_sample_id = clone_qw_sample_id_in;
    // Rows are read from use_qw_sample_id, which is the clone's source when cloning, while saves
    // write to qw_sample_id. The entries pass the same id twice for a plain edit, so the two are
    // equal then.
    use_qw_sample_id = clone_qw_sample_id;
    parm_form_loc = parm_form_loc_in.trimmed();
    const bool isClone = cloning();

    const Connection db = open_local_db();
    const QVariant type = db.scalar(QStringLiteral("SELECT qw_samp_ty_cd FROM qw_sample WHERE qw_sample_id = :id"),
                                    {{QStringLiteral("id"), use_qw_sample_id}});
    // Type codes 1, 2 and 5 select the three sample modes. A missing sample, a NULL type or any
    // other code leaves sample_mode_type unchanged.
    switch (type.isValid() && !type.isNull() ? type.toInt() : 0) {
    case 1:
        sample_mode_type = SampleMode::swqw;
        break;
    case 2:
        sample_mode_type = SampleMode::gwqw;
        break;
    case 5:
        sample_mode_type = SampleMode::lkqw;
        break;
    default:
        break;
    }

    // Origins are filled before the detail row is read, since the stored origin is shown by
    // selecting its name in this list.
    fillOrigins();

    if (!m_family.detailTable.isEmpty()) {
        const QString table = db.checkedTable(m_family.detailTable);
        // A family whose detail table is keyed by sample reads that sample's first row by rowid,
        // whatever the location; any other family reads the row of this location.
        const RowSet detail = m_family.detailKeyedBySample
            ? db.select(QStringLiteral("SELECT * FROM [%1] WHERE qw_sample_id = :id ORDER BY rowid LIMIT 1").arg(table),
                        {{QStringLiteral("id"), use_qw_sample_id}})
            : db.select(QStringLiteral("SELECT * FROM [%1] WHERE qw_sample_id = :id AND parm_form_loc = :loc").arg(table),
                        {{QStringLiteral("id"), use_qw_sample_id}, {QStringLiteral("loc"), parm_form_loc}});
        if (!detail.isEmpty()) {
            auto column = [&](const QString& name) {
                // A column the table lacks reads as empty, so one loader serves tables of
                // different shapes.
                return detail.columnIndex(name) >= 0 ? detail.text(0, name).trimmed() : QString();
            };
            if (m_family.hasMeter) {
                fld_mtr_id = column(QStringLiteral("fld_mtr_id"));
                meter_ser_no = column(QStringLiteral("meter_ser_no"));
                meter_nm = column(QStringLiteral("meter_nm"));
            }
            // The meter and its check date come over from a clone's source; the origin, the
            // description and the readings come only from the sample's own row.
            if (!m_family.checkDateColumn.isEmpty() && !column(m_family.checkDateColumn).isEmpty())
                ctl.last_nist_chk_dt->setStored(column(m_family.checkDateColumn));
            if (!isClone) {
                if (m_family.hasFinalValueFrom)
                    ctl.qw_samp_loc_ds->setText(column(QStringLiteral("qw_samp_loc_ds")));
                qw_samp_loc_cd = column(QStringLiteral("qw_samp_loc_cd"));
                for (int i = 0; i < ctl.readings.size(); ++i)
                    ctl.readings[i]->setText(column(QStringLiteral("%1_fld_va%2").arg(m_family.code).arg(i + 1)));
                if (m_family.hasFinalValueFrom) {
                    // Selecting the name fires the origin handler while formloading is set. The
                    // handler finds the code again from the name, but leaves the stored
                    // description in place and marks nothing changed.
                    const int index = ctl.qw_samp_loc_info->findText(originName(qw_samp_loc_cd));
                    ctl.qw_samp_loc_info->setCurrentIndex(index);
                }
            }
        }
        // loadDetail runs even when the row is empty, so a family can set defaults for a location
        // without detail.
        loadDetail(detail, isClone);
    }

    const RowSet result = db.select(
        QStringLiteral("SELECT * FROM qw_sample_fldparm WHERE qw_sample_id = :id AND parm_form_loc = :loc"),
        {{QStringLiteral("id"), use_qw_sample_id}, {QStringLiteral("loc"), parm_form_loc}});
    if (result.isEmpty()) {
        // No result row means a new location: the pickers open at once and the form is pending, so
        // Save shows even before the user types.
        newLocationPickers();
        datachanged = true;
    } else {
        // Parameter and method come from the source also when cloning; value, remark, qualifier
        // and comment come only from the sample's own row.
        parm_cd = result.text(0, QStringLiteral("parm_cd")).trimmed();
        meth_cd = result.text(0, QStringLiteral("meth_cd")).trimmed();
        if (!isClone) {
            showStoredResult(result.text(0, QStringLiteral("fld_va")).trimmed());
            ctl.rmk_cd->setEditText(result.text(0, QStringLiteral("rmk_cd")).trimmed());
            ctl.valq_cd->setEditText(result.text(0, QStringLiteral("valq_cd")).trimmed());
            ctl.result_cm->setText(result.text(0, QStringLiteral("result_cm")).trimmed());
            datachanged = false;
            formmode = FormMode::editform;
        } else {
            // A clone stays pending and in add mode, so the copy reaches the sample only through
            // Save.
            datachanged = true;
        }
        loadResult(result, isClone);
    }

    // Family rows load after the result row, so a family sees the parameter and method already
    // read.
    loadFamilyRows(db, isClone);

    // The parameter line is filled before the final value is worked out, so a pair that the
    // subsample leaves alone still shows.
    show_parm_info();
    set_final_value();
    show_parm_info();  // the subsample may have given other codes
    // formloading is cleared before afterLoad and setform, so changes made there are handled as
    // edits; m_inLoadform still keeps setform from counting them as the user's.
    formloading = false;
    afterLoad(isClone);
    setform();
}

void FieldParmFrame::newLocationPickers()
{
    // A meter is offered first. Its probe gives the parameter and method, so the parameter picker
    // is skipped when a meter is chosen.
    if (m_family.hasMeter) {
        int id = 0;
        bool chosen = false;
        whileHidden([&] { chosen = select_meter(id); });
        if (chosen) {
            fld_mtr_id = QString::number(id);
            load_meter_info();
            return;
        }
    }
    // In a family without a meter, or when the meter picker is cancelled, the parameter picker
    // opens.
    whileHidden([&] { select_parameter(); });
}

// ---- final value ----------------------------------------------------------------------------------

QString FieldParmFrame::finalFromReadings(const QList<ButtonEdit*>& boxes)
{
    std::vector<double> values;
    for (ButtonEdit* box : boxes) {
        const QString t = box->text().trimmed();
        double v = 0;
        // Blank readings, and texts that parseFloat rejects, are left out of the median without a
        // word; checkform is where such texts are refused.
        if (!t.isEmpty() && brix::text::parseFloat(t, &v))
            values.push_back(v);
    }
    QString text;
    // Two or more values give a median: readings "7.1", blank and "7.3" give two values and the
    // caption "Median of 2 pts".
    if (values.size() >= 2) {
        get_median(values.data(), int(values.size()) - 1, text);
        subsample_points = QString::number(values.size());
        showFinalCaption(QStringLiteral("Median of ") + subsample_points + QStringLiteral(" pts"));
        return text;
    }
    showFinalCaption(QStringLiteral("Single Point "));
    // One value gives that value through get_median, and none gives an empty final value; both are
    // captioned "Single Point ".
    if (values.size() == 1)
        get_median(values.data(), 0, text);
    return text;
}

// The label of the final value tells where the value comes from; whatever it says, Alt and a letter of
// it still reach the value.
void FieldParmFrame::showFinalCaption(const QString& caption)
{
    brix::ui::setCaptionWithKey(ctl.lbrdng, caption);
}

void FieldParmFrame::readSubsample()
{
    const QString c = m_family.code;
    // The family code picks the subsample columns: code c reads c_parm_cd, c_meth_cd, c_median_va
    // and c_avg_va from the first subsample row. quoted throws if code and suffix do not form a
    // plain identifier.
    const RowSet row = open_local_db().select(
        QStringLiteral("SELECT fld_mtr_id, meter_ser_no, meter_model_no, %1 AS parm, %2 AS meth, %3 AS median, %4 AS avg "
                       "FROM qw_subsample WHERE qw_sample_id = :id ORDER BY qw_subsample_id LIMIT 1")
            .arg(quoted(c + QStringLiteral("_parm_cd")), quoted(c + QStringLiteral("_meth_cd")),
                 quoted(c + QStringLiteral("_median_va")), quoted(c + QStringLiteral("_avg_va"))),
        {{QStringLiteral("id"), qw_sample_id}});
    // A sample without a subsample row has no codes, meter or statistics from it.
    auto value = [&](const char* name) { return row.isEmpty() ? QString() : row.text(0, QLatin1String(name)).trimmed(); };
    // What the log names replaces the result's parameter and meter; what it does not name (no row, or a
    // log saved without a meter) leaves the ones the form shows, which are those stored: a result saved
    // without its parameter code would go out with none, under a parameter line that still names one.
    // The arrow keys walk the origins one by one, so merely passing a log's origin must lose nothing.
    if (!value("parm").isEmpty() && !value("meth").isEmpty()) {
        // Both codes must be present; a log that names only one keeps the pair the form already
        // had.
        parm_cd = value("parm");
        meth_cd = value("meth");
    }
    if (!value("fld_mtr_id").isEmpty() || !value("meter_ser_no").isEmpty()) {
        // The meter is taken whole from the log when the log names an id or a serial. meter_nm is
        // not read from the log, so the name already held stays.
        fld_mtr_id = value("fld_mtr_id");
        meter_ser_no = value("meter_ser_no");
        meter_model_no = value("meter_model_no");
    }
    // Median and average are always replaced, and become empty when the sample has no subsample
    // row.
    median_va = value("median");
    avg_va = value("avg");

    const QStringList points = subsample_point_values(qw_sample_id, c);
    // The point count comes from every value the log holds and replaces any count the readings
    // set; it feeds the caption in set_final_value.
    subsample_points = QString::number(points.size());
    ctl.subsample_va->setText(subsampleListText(points));
}

void FieldParmFrame::set_final_value()
{
    if (m_family.readingCount == 0 && !m_family.hasFinalValueFrom)
        return;  // the value is typed, never computed
    // The sorted list is emptied first, so leaving subsample mode also clears it; readSubsample
    // fills it again only in that mode.
    ctl.subsample_va->setText(QString());
    if (!isMedianCode(qw_samp_loc_cd) && !isAverageCode(qw_samp_loc_cd)) {
        setFinalValue(finalFromReadings(ctl.readings));
        return;
    }
    readSubsample();
    // A median origin always gives the stored median. An average origin gives the stored average
    // only for a family with keepsAverage; otherwise the value and caption stay as they were,
    // though the log's codes and meter are still taken.
    if (isMedianCode(qw_samp_loc_cd)) {
        setFinalValue(median_va);
        showFinalCaption(QStringLiteral("Median of ") + subsample_points + QStringLiteral(" pts"));
    } else if (m_family.keepsAverage) {
        setFinalValue(avg_va);
        showFinalCaption(QStringLiteral("Average of ") + subsample_points + QStringLiteral(" pts"));
    }
}

// ---- meter and parameter --------------------------------------------------------------------------

void FieldParmFrame::show_parm_info()
{
    // Only a valid pair of parameter and method finds a row. The line then reads the method name,
    // then code and method in parentheses, as "Name(P/M)".
    const RowSet r = open_local_db().select(
        QStringLiteral("SELECT meth.meth_nm, FLU_ParamCodeDictionary.ReportingUnits "
                       "FROM (FLU_ParamCodeDictionary INNER JOIN parm_meth ON FLU_ParamCodeDictionary.parm_cd = parm_meth.parm_cd) "
                       "INNER JOIN meth ON parm_meth.meth_cd = meth.meth_cd "
                       "WHERE parm_meth.parm_cd = :parm AND parm_meth.meth_cd = :meth AND parm_meth.parm_meth_vld_fg = 'Y'"),
        {{QStringLiteral("parm"), parm_cd.trimmed()}, {QStringLiteral("meth"), meth_cd.trimmed()}});
    // Without a valid pair, the parameter line and the units stay as they were, which after
    // clearform is empty.
    if (r.isEmpty())
        return;
    ctl.parm_info->setText(r.text(0, QStringLiteral("meth_nm")).trimmed() + QLatin1Char('(') + parm_cd + QLatin1Char('/')
                           + meth_cd + QLatin1Char(')'));
    ctl.lb_ru->setText(r.text(0, QStringLiteral("ReportingUnits")).trimmed());
}

void FieldParmFrame::load_meter_info()
{
    // The meter must carry a probe whose parameter belongs to the picker's family. With several
    // such probes, the first row decides the parameter and method.
    const RowSet r = open_local_db().select(
        QStringLiteral("SELECT lu_meter.meter_id, lu_meter.meter_nm, lu_meter.meter_model_no, lu_meter.meter_ser_no, "
                       "lu_probe.parm_cd, lu_probe.meth_cd "
                       "FROM ((lu_meter LEFT JOIN lu_meterprobe ON lu_meter.meter_id = lu_meterprobe.meter_id) "
                       "LEFT JOIN lu_probe ON lu_meterprobe.probe_id = lu_probe.probe_id) "
                       "LEFT JOIN FLU_PARM_FAM ON lu_probe.parm_cd = FLU_PARM_FAM.parm_cd "
                       "WHERE lu_meter.meter_id = :id AND FLU_PARM_FAM.parm_fam_cd = :fam"),
        {{QStringLiteral("id"), meterIdValue(fld_mtr_id)}, {QStringLiteral("fam"), pickerFamily()}});
    // A meter without such a probe is dropped entirely; the parameter and method already held
    // stay.
    if (r.isEmpty()) {
        fld_mtr_id.clear();
        meter_nm.clear();
        meter_model_no.clear();
        meter_ser_no.clear();
        return;
    }
    fld_mtr_id = r.text(0, QStringLiteral("meter_id")).trimmed();
    meter_nm = r.text(0, QStringLiteral("meter_nm")).trimmed();
    meter_model_no = r.text(0, QStringLiteral("meter_model_no")).trimmed();
    meter_ser_no = r.text(0, QStringLiteral("meter_ser_no")).trimmed();
    parm_cd = r.text(0, QStringLiteral("parm_cd")).trimmed();
    meth_cd = r.text(0, QStringLiteral("meth_cd")).trimmed();
}

bool FieldParmFrame::select_parameter()
{
    // The picker lives in a library loaded for this call only. If its entry is not found, nothing
    // changes and false is returned.
    brix::Library lib(QStringLiteral("Prendal.dll"), QStringLiteral("Unable to Load Prendal DLL"));
    const auto pick = lib.entry<load_param_t>("load_param");
    if (!pick)
        return false;
    QString parm = parm_cd.trimmed();
    QString meth = meth_cd.trimmed();
    // The picker edits parm and meth in place, starting from the pair held now and limited to
    // pickerFamily. A return of 0 means it was cancelled, and the held pair stays.
    if (pick(pickerFamily(), parm, meth, QString()) == 0)
        return false;
    parm_cd = parm.trimmed();
    meth_cd = meth.trimmed();
    show_parm_info();
    // A pick marks the form changed at once, whatever the caller does next.
    datachanged = true;
    setform();
    return true;
}

bool FieldParmFrame::select_meter(int& meter_id)
{
    brix::Library lib(QStringLiteral("Camvet.dll"), QStringLiteral("Unable to Load Camvet DLL"));
    const auto pick = lib.entry<select_qwfield_meter_t>("select_qwfield_meter");
    if (!pick)
        return false;
    int id = 0;
    // Nonzero means a meter was chosen and id holds it; a cancel leaves meter_id untouched.
    if (pick(pickerFamily(), &id) == 0)
        return false;
    meter_id = id;
    return true;
}

bool FieldParmFrame::select_lot(const QString& lot_family, int& index)
{
    brix::Library lib(QStringLiteral("Lirrow.dll"), QStringLiteral("Unable to Load Lirrow DLL"));
    const auto pick = lib.entry<get_lot_t>("get_lot");
    if (!pick)
        return false;
    int chosen = index;
    // index goes in as the current choice and comes back changed only when a lot was picked.
    if (pick(lot_family, QString(), &chosen) == 0)
        return false;
    index = chosen;
    return true;
}

// ---- handlers -------------------------------------------------------------------------------------

void FieldParmFrame::fld_vaPropertiesChange()
{
    // Changes made while a load fills the fields are ignored, so loading never marks the form
    // changed.
    if (formloading)
        return;
    datachanged = true;
    setform();
}

void FieldParmFrame::readingPropertiesChange()
{
    if (formloading)
        return;
    // The final value follows each reading change before the form is marked changed.
    set_final_value();
    fld_vaPropertiesChange();
}

void FieldParmFrame::fld_vaPropertiesButtonClick(ButtonEdit* edit)
{
    QString text = edit->text();
    // The field keeps its text unless the pad is confirmed.
    if (call_numberpad(text))
        edit->setText(text);
}

void FieldParmFrame::medium_nmPropertiesButtonClick()
{
    whileHidden([this] { select_parameter(); });
    // Counts as an edit even when the picker was cancelled.
    fld_vaPropertiesChange();
}

void FieldParmFrame::meter_infoPropertiesButtonClick()
{
    struct Finally {
        FieldParmFrame* f;
        // setform in Finally runs after the picker however it ends, also when nothing was chosen.
        ~Finally() { f->setform(); }
    } finally{this};
    whileHidden([this] {
        int id = 0;
        // A chosen meter replaces the meter and, through its probe, the parameter and method; a
        // meter without a matching probe ends with no meter held.
        if (select_meter(id)) {
            fld_mtr_id = QString::number(id);
            load_meter_info();
            show_parm_info();
            datachanged = true;
        }
    });
}

void FieldParmFrame::qw_samp_loc_infoPropertiesChange()
{
    const QString name = ctl.qw_samp_loc_info->currentText().trimmed();
    // An empty selection changes no code, but the value and the parameter line are still
    // recomputed below.
    if (!name.isEmpty()) {
        const RowSet r = open_local_db().select(
            QStringLiteral("SELECT qw_samp_loc_cd, qw_samp_loc_ds FROM qw_samp_loc_cd WHERE TRIM(qw_samp_loc_nm) = :nm"),
            {{QStringLiteral("nm"), name}});
        if (!r.isEmpty()) {
            qw_samp_loc_cd = r.text(0, QStringLiteral("qw_samp_loc_cd")).trimmed();
            // The description is taken from the origin table only when the user chose the origin;
            // during a load the stored description stays.
            if (!formloading)
                ctl.qw_samp_loc_ds->setText(r.text(0, QStringLiteral("qw_samp_loc_ds")).trimmed());
        }
        paintCombo(ctl.qw_samp_loc_info, QColor(brix::ui::winColor(brix::ui::colors::White)));
    }
    // The value is recomputed before the form is marked changed and before the parameter line is
    // refreshed, since the subsample may have changed the codes.
    set_final_value();
    fld_vaPropertiesChange();
    show_parm_info();
}

void FieldParmFrame::subsample_vaPropertiesButtonClick()
{
    if (sample_mode_type == SampleMode::lkqw)
        return;  // a lake sample has no subsample log
    // The log button is enabled only with nothing pending, so the reload after the log drops no
    // unsaved edit.
    whileHidden([this] {
        {
            // The library sits in its own block, so it is released before the form reloads. A gwqw
            // sample opens one log, and any other non-lake sample opens the other.
            brix::Library lib(QStringLiteral("Dulvaine.dll"), QStringLiteral("Unable to Load Dulvaine DLL"));
            const auto log = sample_mode_type == SampleMode::gwqw ? lib.entry<do_gwwellpurge_t>("do_gwwellpurge")
                                                                  : lib.entry<do_swxsect_t>("do_swxsect");
            if (log)
                log(qw_sample_id, cedit);
        }
        // A changed stored median or average shows at once.
        loadform(qw_sample_id, clone_qw_sample_id, parm_form_loc);
    });
}

void FieldParmFrame::bt_ca_cmlClick()
{
    brix::Library lib(QStringLiteral("Wendmoor.dll"), QStringLiteral("Unable to Load Wendmoor DLL"));
    if (const auto comments = lib.entry<get_qwcal_cm_t>("get_qwcal_cm"))
        comments(qw_sample_id);
}

// ---- save -----------------------------------------------------------------------------------------

bool FieldParmFrame::checkform(QString& message)
{
    // Refusals are kept in m_refusals, so that the Save handler can show the first refused field
    // and the warnings afterwards.
    brix::ui::Refusals& r = m_refusals;
    r.clear();
    if (m_family.hasFinalValueFrom) {
        // The origin list is painted white before the check, so a list corrected since the last
        // refusal loses its red.
        paintCombo(ctl.qw_samp_loc_info, QColor(brix::ui::winColor(brix::ui::colors::White)));
        if (ctl.qw_samp_loc_info->currentText().trimmed().isEmpty()) {
            paintCombo(ctl.qw_samp_loc_info, QColor(brix::ui::winColor(brix::ui::colors::Red)));
            r.refuse(ctl.qw_samp_loc_info, kNoOriginMessage);
        }
    }
    // A date that is no date would be stored empty: the user is told instead of losing it.
    QList<DateField> dates;
    // The meter's check date is checked only where it can show; the family's registered date
    // fields are checked as well.
    if (m_family.hasMeter && !m_family.checkDateColumn.isEmpty())
        dates << DateField{ctl.last_nist_chk_dt, ctl.cxLabel8->text()};
    dates << m_dateFields;
    // An ampersand that marks a key is removed from the caption quoted in the message.
    for (const DateField& d : dates)
        if (d.edit && !d.edit->isTextValid())
            r.refuse(d.edit, QStringLiteral("\"%1\" is not a date: type it as mm/dd/yyyy or clear it.")
                                 .arg(d.caption.trimmed().remove(QLatin1Char('&'))));
    // A reading that is no number would be stored as typed and left out of the median without a word.
    checkNumbers(r);
    message = r.lines().join(QLatin1Char('\n'));
    // Warnings alone do not stop the save; only refusals do.
    return !r.refused();
}

bool FieldParmFrame::writeDetailRow(const Connection& db)
{
    Params cols;
    // The origin code is written for every family, also for those without "Final Value From".
    cols.insert(QStringLiteral("qw_samp_loc_cd"), qw_samp_loc_cd.trimmed());
    if (m_family.hasFinalValueFrom)
        cols.insert(QStringLiteral("qw_samp_loc_ds"), ctl.qw_samp_loc_ds->text().trimmed());
    if (m_family.hasMeter) {
        cols.insert(QStringLiteral("fld_mtr_id"), meterIdValue(fld_mtr_id));
        cols.insert(QStringLiteral("meter_ser_no"), meter_ser_no.trimmed());
        cols.insert(QStringLiteral("meter_nm"), meter_nm.trimmed());
    }
    // Readings are written as typed, trimmed, into the same code_fld_vaN columns that loadform
    // reads.
    for (int i = 0; i < ctl.readings.size(); ++i)
        cols.insert(QStringLiteral("%1_fld_va%2").arg(m_family.code).arg(i + 1), ctl.readings[i]->text().trimmed());
    // The check date goes in as storedValue gives it, which is NULL when the field is blank or not
    // a date.
    if (!m_family.checkDateColumn.isEmpty())
        cols.insert(m_family.checkDateColumn, ctl.last_nist_chk_dt->storedValue());
    // A family adds its own columns after the frame's.
    detailColumns(cols);

    const QString table = db.checkedTable(m_family.detailTable);
    // The key matches the one loadform reads by; for a sample-keyed table only the first row by
    // rowid is updated.
    const QString where = m_family.detailKeyedBySample
        ? QStringLiteral("qw_sample_id = :k_id")
        : QStringLiteral("qw_sample_id = :k_id AND parm_form_loc = :k_loc");
    Params params;
    // Key parameters are prefixed k_ and column parameters c_, so a column named like a key does
    // not collide with it.
    params.insert(QStringLiteral("k_id"), qw_sample_id);
    if (!m_family.detailKeyedBySample)
        params.insert(QStringLiteral("k_loc"), parm_form_loc);
    // An existing keyed row is updated; otherwise a new row is inserted.
    const bool exists =
        db.scalar(QStringLiteral("SELECT count(*) FROM [%1] WHERE %2").arg(table, where), params).toInt() > 0;

    QStringList names;
    for (auto it = cols.cbegin(); it != cols.cend(); ++it) {
        names << quoted(it.key());
        params.insert(QStringLiteral("c_") + it.key(), it.value());
    }
    if (exists) {
        QStringList sets;
        for (auto it = cols.cbegin(); it != cols.cend(); ++it)
            sets << quoted(it.key()) + QStringLiteral(" = :c_") + it.key();
        const QString sql = m_family.detailKeyedBySample
            ? QStringLiteral("UPDATE [%1] SET %2 WHERE rowid = (SELECT rowid FROM [%1] WHERE %3 ORDER BY rowid LIMIT 1)")
                  .arg(table, sets.join(QStringLiteral(", ")), where)
            : QStringLiteral("UPDATE [%1] SET %2 WHERE %3").arg(table, sets.join(QStringLiteral(", ")), where);
        db.exec(sql, params);
    } else {
        // A row of its own carries its location also where it is found by the sample alone.
        params.insert(QStringLiteral("k_loc"), parm_form_loc);
        QStringList values;
        for (auto it = cols.cbegin(); it != cols.cend(); ++it)
            values << QStringLiteral(":c_") + it.key();
        db.exec(QStringLiteral("INSERT INTO [%1] (qw_sample_id, parm_form_loc, %2) VALUES (:k_id, :k_loc, %3)")
                    .arg(table, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))),
                params);
    }
    return true;
}

void FieldParmFrame::writeResultRow(const Connection& db)
{
    // The result row is keyed by sample and location. Remark, qualifier and comment go in as the
    // controls show them, without trimming.
    Params p{{QStringLiteral("id"), qw_sample_id},
             {QStringLiteral("loc"), parm_form_loc},
             {QStringLiteral("parm"), parm_cd.trimmed()},
             {QStringLiteral("meth"), meth_cd.trimmed()},
             {QStringLiteral("va"), resultValue()},
             {QStringLiteral("rmk"), ctl.rmk_cd->currentText()},
             {QStringLiteral("valq"), ctl.valq_cd->currentText()},
             {QStringLiteral("cm"), ctl.result_cm->text()}};
    // A row saved from another sample's values says so; a row of the sample's own keeps its mark.
    const QString clone = cloning() ? QStringLiteral(", clone_parm = -1") : QString();
    const int changed = db.exec(QStringLiteral("UPDATE qw_sample_fldparm SET parm_cd = :parm, meth_cd = :meth, fld_va = :va, "
                                               "rmk_cd = :rmk, valq_cd = :valq, result_cm = :cm%1 "
                                               "WHERE qw_sample_id = :id AND parm_form_loc = :loc")
                                    .arg(clone),
                                p);
    // An UPDATE that changed no row means the location has no result yet, so one is inserted, with
    // clone_parm -1 for a clone and 0 otherwise.
    if (changed == 0) {
        p.insert(QStringLiteral("clone"), cloning() ? -1 : 0);
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va, rmk_cd, "
                               "valq_cd, result_cm, clone_parm) VALUES (:id, :loc, :parm, :meth, :va, :rmk, :valq, :cm, :clone)"),
                p);
    }
}

bool FieldParmFrame::saveform()
{
    try {
        const Connection db = open_local_db();
        // All writes share one transaction: the detail row, the family rows, the result, the post
        // rows, then the sample's update mark.
        brix::db::Transaction tx(db);
        if (!m_family.detailTable.isEmpty())
            writeDetailRow(db);
        // A hook that returns false ends the save before the commit, and saveform returns false
        // without a message of its own.
        if (!saveFamilyRows(db))
            return false;
        writeResultRow(db);
        if (!savePostRows(db))
            return false;
        mark_sample_updated(qw_sample_id);
        tx.commit();
    } catch (const brix::db::DbError& e) {
        // On failure the entries stay on the form, and the caller keeps datachanged set, so Save
        // remains.
        qCWarning(lcFieldParm) << "save failed:" << e.message();
        MessageBox::error(this, QStringLiteral("The result could not be saved:\n%1\n\nYour entries are kept; "
                                               "save again or cancel them.")
                                    .arg(e.message()));
        return false;
    } catch (const std::exception& e) {
        qCWarning(lcFieldParm) << "save failed:" << e.what();
        MessageBox::error(this, QStringLiteral("The result could not be saved:\n%1\n\nYour entries are kept; "
                                               "save again or cancel them.")
                                    .arg(QString::fromUtf8(e.what())));
        return false;
    }
    // From now on the form edits the sample's own rows.
    clone_qw_sample_id = qw_sample_id;
    use_qw_sample_id = qw_sample_id;
    // afterSave runs only once the transaction has committed.
    afterSave();
    return true;
}

void FieldParmFrame::btSaveReadingsClick()
{
    QString message;
    if (!checkform(message)) {
        // One box for everything refused; OK leads to the first field named, scrolled into view.
        if (!message.isEmpty())
            brix::ui::showRefusal(this, message + QStringLiteral("\nNothing was saved."), m_refusals.first(),
                                  brix::ui::MsgKind::Information);
        return;
    }
    // What the form cannot correct is told, and the rest is saved.
    if (!m_refusals.warnings().isEmpty())
        MessageBox::warning(this, m_refusals.warnings().join(QLatin1Char('\n')));
    if (saveform()) {
        // A successful save clears both the pending flag and the user-edit flag and switches to
        // edit mode; a failed one keeps the form pending, so Save and Cancel stay.
        datachanged = false;
        m_edited = false;
        formmode = FormMode::editform;
    } else {
        datachanged = true;
    }
    setform();
}

// ---- leaving --------------------------------------------------------------------------------------

void FieldParmFrame::btCloseClick()
{
    QString refusal;
    // closeCheck can keep the form open; its refusal text, if any, is shown as information.
    if (!closeCheck(refusal)) {
        if (!refusal.isEmpty())
            MessageBox::information(this, refusal);
        return;
    }
    // A family that stores its final value on Close writes it only when it differs from the stored
    // fld_va, and only into a row that already exists; nothing is inserted.
    if (m_family.closeStoresFinalValue) {
        const QString value = resultValue().trimmed();
        try {
            const Connection db = open_local_db();
            brix::db::Transaction tx(db);
            // The row is looked up with use_qw_sample_id, the sample whose rows the form last
            // read.
            const RowSet row = db.select(
                QStringLiteral("SELECT qwsample_fldparm_id, fld_va FROM qw_sample_fldparm "
                               "WHERE qw_sample_id = :id AND parm_form_loc = :loc"),
                {{QStringLiteral("id"), use_qw_sample_id}, {QStringLiteral("loc"), parm_form_loc.trimmed()}});
            // A stored median or average that changed under the form (the subsample log) is written now.
            if (!row.isEmpty() && row.text(0, QStringLiteral("fld_va")).trimmed() != value) {
                db.exec(QStringLiteral("UPDATE qw_sample_fldparm SET fld_va = :va WHERE qwsample_fldparm_id = :key"),
                        {{QStringLiteral("va"), value}, {QStringLiteral("key"), row.value(0, QStringLiteral("qwsample_fldparm_id"))}});
                mark_sample_updated(qw_sample_id);
            }
            tx.commit();
        } catch (const brix::db::DbError& e) {
            qCWarning(lcFieldParm) << "final value not stored:" << e.message();
            MessageBox::error(this, QStringLiteral("The final value could not be stored:\n%1").arg(e.message()));
            return;
        }
    }
    // Close reports Accepted to the caller; Cancel and Escape report Rejected.
    closeWindow(QDialog::Accepted);
}

void FieldParmFrame::cancelEdit()
{
    // When cancelAsks returns false, Cancel closes with Rejected at once. Otherwise a confirmed
    // Cancel reloads the stored rows, dropping every unsaved change, and the form stays open.
    if (!cancelAsks()) {
        closeWindow(QDialog::Rejected);
        return;
    }
    // A stored result is read back only once the user agrees, whether the user or the load left it unsaved.
    if (MessageBox::question(this, QStringLiteral("Cancel Changes?"))) {
        loadform(qw_sample_id, clone_qw_sample_id, parm_form_loc);
        setform();
    }
}

void FieldParmFrame::orderTabsByPosition()
{
    // Reading order, whatever order the frame and the family created their fields in: top to bottom,
    // then left to right within a row. The places are those of the panels shown now.
    if (QWidget* inner = ui->ScrollBox1->widget(); inner && inner->layout())
        inner->layout()->activate();
    if (layout())
        layout()->activate();
    // One entry per control the user tabs to: a compound control (a button edit, whose focus goes to a
    // part of its own) is placed whole, its parts following it; Tab would otherwise stop at the compound
    // where it was created and hand the focus to its part out of turn.
    const auto compound = [](const QWidget* w) { return w->focusProxy() && w->isAncestorOf(w->focusProxy()); };
    QList<QWidget*> fields;
    // Only controls visible within the form are placed; controls hidden with a row or a panel drop
    // out of the chain.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (!w->isVisibleTo(this))
            continue;
        bool part = false;
        for (QWidget* p = w->parentWidget(); p && p != this && !part; p = p->parentWidget())
            part = compound(p);
        if (part)
            continue;
        QWidget* taker = w;
        if (w->focusProxy()) {
            if (!compound(w))
                continue;  // stands for another control, which is placed itself
            // The taker is the innermost proxy, and its focus policy decides whether Tab stops
            // here.
            while (taker->focusProxy())
                taker = taker->focusProxy();
        }
        if (!(taker->focusPolicy() & Qt::TabFocus))
            continue;
        fields << w;
    }
    // Places are taken in the coordinates of the scroll area's content, which do not move as it scrolls;
    // a control outside the scroll area is compared with the scroll area as a whole.
    const auto path = [this](QWidget* w) {
        QList<QRect> levels;
        QWidget* inner = w;
        for (QWidget* p = w->parentWidget(); p && p != this; p = p->parentWidget()) {
            auto* area = qobject_cast<QScrollArea*>(p);
            if (area && area->widget() && area->widget()->isAncestorOf(w)) {
                // Each scroll area crossed adds a level: the control's place in the area's
                // content, then the area itself placed in whatever holds it.
                levels.prepend(QRect(inner->mapTo(area->widget(), QPoint(0, 0)), inner->size()));
                inner = area;
            }
        }
        levels.prepend(QRect(inner->mapTo(this, QPoint(0, 0)), inner->size()));
        return levels;
    };
    // Rows are bands half a text line high. With a 16-pixel font, centres at y 100 and y 103 both
    // fall in band 12 and are ordered by x, while y 104 starts band 13.
    const int rowHeight = qMax(1, fontMetrics().height() / 2);
    const auto key = [rowHeight](const QRect& r) { return std::pair<int, int>(r.center().y() / rowHeight, r.center().x()); };
    QHash<QWidget*, QList<QRect>> places;
    for (QWidget* w : fields)
        places.insert(w, path(w));
    // Two fields are compared level by level from the outermost. The first level where their
    // rectangles differ decides, so fields inside one scroll area are ordered by their places in
    // its content.
    std::stable_sort(fields.begin(), fields.end(), [&](QWidget* a, QWidget* b) {
        const QList<QRect>& pa = places[a];
        const QList<QRect>& pb = places[b];
        for (int i = 0; i < qMin(pa.size(), pb.size()); ++i)
            if (pa[i] != pb[i])
                return key(pa[i]) < key(pb[i]);
        // Fields with equal paths keep their creation order, which the stable sort preserves.
        return false;
    });
    // Each field is chained to the next. Fields left out above, hidden or without tab focus, are
    // not placed.
    for (int i = 1; i < fields.size(); ++i)
        QWidget::setTabOrder(fields[i - 1], fields[i]);
}

void FieldParmFrame::queueTabOrder()
{
    // Before the first show the show does it; several changes in a row lay the chain once.
    if (!m_tabsOrdered || m_tabOrderQueued)
        return;
    m_tabOrderQueued = true;
    // The queued call runs after the current event is handled, once the layouts have moved. The
    // flag is cleared before ordering, so a change made during the ordering queues it again.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_tabOrderQueued = false;
            orderTabsByPosition();
        },
        Qt::QueuedConnection);
}

void FieldParmFrame::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Keys and the first tab order are set on the first show only; later shows only check the
    // width.
    if (!m_tabsOrdered) {
        m_tabsOrdered = true;
        // Keys for the labels the frame numbers or words itself, once the family's panels are in and
        // their keys are known: a reading's number where it is free, a letter of the final value's label.
        for (int i = 0; i < ctl.readings.size(); ++i)
            if (auto* label = qobject_cast<QLabel*>(ctl.p_medianrdngs->findChild<QLabel*>(QStringLiteral("lb_reading%1").arg(i + 1))))
                brix::ui::setCaptionWithKey(label, QString::number(i + 1));
        // A final-value label that the family worded without a key gets one from its own letters.
        if (QKeySequence::mnemonic(ctl.lbrdng->text()).isEmpty())
            showFinalCaption(ctl.lbrdng->text());
        // Once the scroll box has laid its panels out.
        queueTabOrder();
    }
    // Only the height scrolls: the form is never narrower than its widest row, measured once the
    // family's panels and the hidden rows have settled.
    if (const int widest = widestContent(); widest > 0) {
        // The scroll box needs the widest content plus a vertical scroll bar and its frame on both
        // sides, for example 600 + 17 + 2 × 1 = 619 pixels.
        const int need = widest + ui->ScrollBox1->verticalScrollBar()->sizeHint().width() + 2 * ui->ScrollBox1->frameWidth();
        // The minimum only ever grows, and the form is placed again only when it does.
        if (ui->ScrollBox1->minimumWidth() < need) {
            ui->ScrollBox1->setMinimumWidth(need);
            layout()->activate();
            placeWholly();
        }
    }
}

int FieldParmFrame::widestContent() const
{
    QWidget* inner = ui->ScrollBox1->widget();
    if (!inner || !inner->layout())
        return 0;
    // "Final Value From" takes the form from the readings to the subsample values and back, showing or
    // hiding the pickers' buttons with them: measured with all of them shown, no choice cuts anything
    // off. What shows now is put back as it was.
    struct Panel {
        QWidget* panel;
        bool hidden;
    };
    QList<Panel> panels;
    // Panels that the origin toggles are measured while shown; a family with readings also has its
    // readings panel measured.
    if (m_family.readingCount > 0 || m_family.hasFinalValueFrom) {
        if (m_family.readingCount > 0)
            panels << Panel{ctl.p_medianrdngs, ctl.p_medianrdngs->isHidden()};
        panels << Panel{ctl.P_subsample, ctl.P_subsample->isHidden()};
    }
    // The picker buttons' current state is saved so that it can be restored after measuring.
    const bool meterButton = ctl.meter_info->isButtonVisible(0);
    const bool parmButton = ctl.parm_info->isButtonVisible(0);
    for (const Panel& p : panels)
        p.panel->setVisible(true);
    ctl.meter_info->setButtonVisible(0, true);
    ctl.parm_info->setButtonVisible(0, true);
    inner->layout()->activate();
    // The width taken is the content's minimum with every such panel and both picker buttons
    // showing.
    const int widest = inner->minimumSizeHint().width();
    for (const Panel& p : panels)
        p.panel->setVisible(!p.hidden);
    ctl.meter_info->setButtonVisible(0, meterButton);
    ctl.parm_info->setButtonVisible(0, parmButton);
    // The layout is activated again so that the restored panels take their places at once.
    inner->layout()->activate();
    return widest;
}

void FieldParmFrame::placeWholly()
{
    // centreOver places by the shared rules but sizes by adjustSize, which Qt caps at two thirds of the
    // screen: the form then takes its whole size again around the centre chosen.
    brix::ui::centreOver(this, parentWidget());
    const QSize want = sizeHint().expandedTo(minimumSizeHint());
    // Nothing moves when the form already has the size it wants.
    if (want == size())
        return;
    const QPoint centre = frameGeometry().center();
    resize(want);
    // The new frame is centred on the old centre and then kept within the screen's available area.
    QRect r(QPoint(0, 0), frameGeometry().size());
    r.moveCenter(centre);
    if (const QScreen* s = screen())
        r = brix::ui::keptInside(r, s->availableGeometry());
    move(r.topLeft());
}

QSize FieldParmFrame::sizeHint() const
{
    // Tall and wide enough for the whole stack of panels, within the screen; the scroll box takes the
    // rest on a small screen.
    QSize want = QDialog::sizeHint();
    if (QWidget* inner = ui->ScrollBox1->widget()) {
        inner->ensurePolished();
        if (inner->layout())
            inner->layout()->activate();
        const QSize content = inner->sizeHint().expandedTo(inner->minimumSizeHint());
        // chrome is the height the dialog needs besides the scroll box; it is added to the
        // content's own height, and the width covers the content, a vertical scroll bar and the
        // layout's side margins.
        const int chrome = want.height() - ui->ScrollBox1->sizeHint().height();
        want.setWidth(qMax(want.width(), content.width() + ui->ScrollBox1->verticalScrollBar()->sizeHint().width()
                                             + layout()->contentsMargins().left() + layout()->contentsMargins().right()));
        want.setHeight(qMax(want.height(), content.height() + chrome));
    }
    // The hint stays 40 pixels narrower and 80 pixels lower than the screen's available area.
    if (const QScreen* s = screen())
        want = want.boundedTo(s->availableGeometry().size() - QSize(40, 80));
    return want;
}

// ---- entries --------------------------------------------------------------------------------------

int runFieldParmForm(FieldParmFrame& form, int qw_sample_id, int clone_qw_sample_id, const QString& parm_fam_cd,
                     const QString& parm_form_loc)
{
    // The family argument is set before the load, since the pickers and the meter lookup that
    // loadform may run ask pickerFamily for it.
    form.setFamilyArgument(parm_fam_cd.trimmed());
    form.loadform(qw_sample_id, clone_qw_sample_id, parm_form_loc.trimmed());
    form.placeWholly();
    // The modal run ends the call. Its result is not passed on: the entry returns -1 whatever the
    // user did.
    brix::ui::runModal(form);
    return -1;
}

}  // namespace fieldparm

#include "moc_fieldparmframe.cpp"
