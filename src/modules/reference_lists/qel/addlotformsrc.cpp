/*
 * An edit window for one lot row of LU_LotNumber in the local database, shaped by a LotFamily
 * description that sets labels, visible fields, the type list rule, the value rule and help links.
 * The caller starts a lot with addLotItem or editLotItem. Choosing a type fills in that type's
 * defaults, and each field edit marks the form modified. Save runs checklot and, if it may,
 * savelot, which writes in one transaction: UPDATE when the index still exists, INSERT otherwise.
 * Changes made under a Loading scope do not count as edits, and setbuttons does nothing while
 * loading, so it is called after each scope ends.
 */
#include "addlotformsrc.h"

#include "ui_addlotformsrc.h"

#include "common/OpenBrowserURLSrc.h"
#include "common/conndbsrc.h"
#include "platform/db/database.h"
#include "platform/loader/entry.h"
#include "platform/logging.h"
#include "platform/text/numtext.h"
#include "platform/ui/colors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusals.h"
#include "platform/ui/windowkit.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

using brix::db::Connection;
using brix::db::Params;
using brix::db::RowSet;
using brix::ui::MessageBox;

namespace qel {
namespace {

// Offered last in a TypesThenOther list; saving with it selected stores the family code "OTHER".
const QString kOtherItem = QStringLiteral("Other");

enum class Mark { Plain, Required, Error };

// A date edit takes its colour through setColor. Other widgets get both the Base and the Button
// palette roles, so the colour shows whichever role the widget paints its face with.
void paint(QWidget* field, Mark mark)
{
    using namespace brix::ui;
    const QColor color(winColor(mark == Mark::Error      ? colors::Red
                                : mark == Mark::Required ? colors::LightYellow
                                                         : colors::White));
    if (auto* date = qobject_cast<NullableDateEdit*>(field)) {
        date->setColor(color);
        return;
    }
    QPalette p = field->palette();
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Button, color);
    field->setPalette(p);
}

QString fieldText(const QLineEdit* e)
{
    return e->text().trimmed();
}

// The match is anchored: "00010" passes, while "1234", "123456" and "12a45" fail.
bool fiveDigits(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{5}$"));
    return re.match(text).hasMatch();
}


// Reads row 0 only, so callers use it only on a non-empty row set.
QString blankToEmpty(const RowSet& rows, const QString& column)
{
    return rows.text(0, column).trimmed();
}

}  // namespace

Taddlotform::Taddlotform(const LotFamily& family, QWidget* parent)
    : EditWindow(parent), ui(std::make_unique<Ui::Taddlotform>()), m_family(family)
{
    ui->setupUi(this);
    // In the middle of the screen, not over the lot list.
    brix::ui::opensCentredOnScreen(this);
    m_panels.setPanels(ui->editBtnPanel, ui->btSave, ui->CloseBtnPanel, ui->btClose);
    setObjectName(QLatin1String(family.formClass));
    setWindowTitle(QLatin1String(family.caption));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    brix::ui::setCaptionWithKey(ui->lbl_lotnum_ty_nm, QLatin1String(family.typeLabel));
    brix::ui::setCaptionWithKey(ui->lbl_lotnum_std_va, QLatin1String(family.valueLabel));
    // The value row shows only when the family has a value field.
    ui->grpDetailLayout->setRowVisible(ui->lotnum_std_va, hasValueField());
    brix::ui::setCaptionWithKey(ui->lbl_lotnum_prep_dt, QLatin1String(family.prepDateLabel));
    brix::ui::setCaptionWithKey(ui->lbl_lotnum_exp_dt, QLatin1String(family.expDateLabel));
    // Hidden fields take their whole row with them, so that no gap is left.
    ui->grpLotLayout->setRowVisible(ui->lotnum_yarb_id_no, family.nationalFields);
    for (QWidget* w : {static_cast<QWidget*>(ui->Zell_ID), static_cast<QWidget*>(ui->parm_cd),
                       static_cast<QWidget*>(ui->meth_cd)})
        ui->grpDetailLayout->setRowVisible(w, family.nationalFields);
    ui->PyarbI_info->setVisible(family.notePanel);
    addLinks();

    // National lot numbers and parameter codes are five digits; a shorter text is marked and refused on save.
    const QRegularExpression digits(QStringLiteral("[0-9]{0,5}"));
    // The validator accepts no more than five digits, but shorter text is still allowed while
    // typing; markFields and checklot catch it.
    ui->lotnum_yarb_id_no->setValidator(new QRegularExpressionValidator(digits, ui->lotnum_yarb_id_no));
    ui->parm_cd->setValidator(new QRegularExpressionValidator(digits, ui->parm_cd));

    connect(ui->lotnum_ty_nm, &QComboBox::currentIndexChanged, this, &Taddlotform::lotnum_ty_nmChange);
    for (QWidget* field : {static_cast<QWidget*>(ui->lotnum_ser_no), static_cast<QWidget*>(ui->lotnum_desc),
                           static_cast<QWidget*>(ui->Zell_ID), static_cast<QWidget*>(ui->lotnum_std_va),
                           static_cast<QWidget*>(ui->lotnum_yarb_id_no), static_cast<QWidget*>(ui->parm_cd),
                           static_cast<QWidget*>(ui->meth_cd), static_cast<QWidget*>(ui->lotnum_prep_dt),
                           static_cast<QWidget*>(ui->lotnum_exp_dt)})
        connectField(field);
    connect(ui->btSave, &QPushButton::clicked, this, &Taddlotform::btSaveClick);
    setCancelButton(ui->btcancel);
    setCloseButton(ui->btClose);
    // Until CLOSE, a saving Save or a new lot's Cancel, the title bar's close button and Escape change nothing.
    setClosesOnlyThroughButtons();

    {
        // Filling and clearing inside the Loading scope do not mark the form modified or start any
        // type defaults.
        const Loading loading(*this);
        fillTypeList();
        clearlot();
    }
    // The form opens unmodified, so only the close panel is offered.
    setModified(false);
    setbuttons();
    ui->lotnum_ty_nm->setFocus();
}

Taddlotform::~Taddlotform() = default;

// Only line edits and date edits are connected here; the type box has its own handler, which also
// loads defaults.
void Taddlotform::connectField(QWidget* field)
{
    if (auto* e = qobject_cast<QLineEdit*>(field))
        connect(e, &QLineEdit::textChanged, this, &Taddlotform::formchange);
    else if (auto* d = qobject_cast<NullableDateEdit*>(field))
        connect(d, &NullableDateEdit::textChanged, this, &Taddlotform::formchange);
}

void Taddlotform::addLinks()
{
    auto* grid = ui->linksLayout;
    // Row i of the links grid holds the caption of link i (when it has text) and its address.
    for (int i = 0; i < m_family.linkCount; ++i) {
        const LotLink& link = m_family.links[i];
        if (link.label && *link.label) {
            auto* caption = new QLabel(QLatin1String(link.label), ui->PyarbI_info);
            caption->setObjectName(QStringLiteral("lblLinkCaption%1").arg(i + 1));
            grid->addWidget(caption, i, 0);
        }
        const QString url = linkCaption(link.topic);
        auto* label = new QLabel(ui->PyarbI_info);
        label->setObjectName(QStringLiteral("lblLink%1").arg(i + 1));
        label->setTextFormat(Qt::RichText);
        // The address is HTML-escaped both in the href and in the visible text, so characters such
        // as & or < do not break the rich text.
        label->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(url.toHtmlEscaped()));
        label->setToolTip(url);
        label->setCursor(Qt::PointingHandCursor);
        // Reached by Tab and opened with Enter as well as by a click.
        label->setTextInteractionFlags(Qt::TextBrowserInteraction);
        connect(label, &QLabel::linkActivated, this, [](const QString& address) { open_url(address.trimmed()); });
        grid->addWidget(label, i, 1);
    }
    // Column 1 stretches, so the addresses take the remaining width.
    grid->setColumnStretch(1, 1);
}

void Taddlotform::fillTypeList()
{
    QStringList names;
    // If the types cannot be loaded, the list is left empty instead of offering only "Other".
    if (m_family.typeList == TypeListRule::TypesThenOther) {
        if (load_lotnum_types(QLatin1String(m_family.code), &names))
            names << kOtherItem;
        else
            names.clear();
    } else {
        // For the other rule, a family with no types falls back to its own name, read only where
        // the family's valid flag is non-zero.
        load_lotnum_types(QLatin1String(m_family.code), &names);
        if (names.isEmpty()) {
            try {
                const RowSet rows = open_local_db().select(
                    QStringLiteral("SELECT lotnum_fam_nm FROM lotnum_fam_cd "
                                   "WHERE lotnum_fam_cd = :fam AND CAST(lotnum_fam_vld_fg AS REAL) <> 0"),
                    {{QStringLiteral("fam"), QLatin1String(m_family.code)}});
                for (int r = 0; r < rows.count(); ++r)
                    names << rows.value(r, 0).toString().trimmed();
            } catch (...) {
                // An empty type list: the form then refuses to save for want of a type, and says so.
                qCWarning(brix::log::modules()) << "reading the name of lot family" << m_family.code
                                                << "failed:" << brix::log::currentExceptionText();
            }
        }
    }
    ui->lotnum_ty_nm->clear();
    ui->lotnum_ty_nm->addItems(names);
    // No type is selected at first, so the type counts as blank until the user picks one.
    ui->lotnum_ty_nm->setCurrentIndex(-1);
}

// Only the two dates, the serial number and the lot id are cleared; the type, description and code
// fields keep their text.
void Taddlotform::clearlot()
{
    ui->lotnum_prep_dt->clear();
    ui->lotnum_exp_dt->clear();
    ui->lotnum_ser_no->clear();
    ui->lotnum_yarb_id_no->clear();
}

void Taddlotform::addLotItem()
{
    {
        const Loading loading(*this);
        // In newItem mode, savelot always inserts a new row.
        formmode = newItem;
        clearlot();
    }
    setbuttons();
}

void Taddlotform::editLotItem(int index)
{
    loadlot(index);
}

void Taddlotform::loadlot(int index)
{
    {
        const Loading loading(*this);
        clearlot();
        lotnum_index_va = index;
        // If the read throws, the error is reported and rows stays empty, so the else branch
        // blanks the fields.
        RowSet rows;
        try {
            rows = open_local_db().select(QStringLiteral("SELECT * FROM LU_LotNumber WHERE lotnum_index_va = :id"),
                                          {{QStringLiteral("id"), index}});
        } catch (...) {
            brix::reportException(std::current_exception());
        }
        if (!rows.isEmpty()) {
            // A type that is no longer offered (made invalid since) still shows, so a save keeps it.
            const QString type = blankToEmpty(rows, QStringLiteral("lotnum_ty_nm"));
            // MatchFixedString compares without regard to case. A stored type missing from the
            // list, such as "Buffer", is appended and selected.
            int item = ui->lotnum_ty_nm->findText(type, Qt::MatchFixedString);
            if (item < 0 && !type.isEmpty()) {
                ui->lotnum_ty_nm->addItem(type);
                item = ui->lotnum_ty_nm->count() - 1;
            }
            ui->lotnum_ty_nm->setCurrentIndex(item);
            lotnum_ty_cd = blankToEmpty(rows, QStringLiteral("lotnum_ty_cd"));
            ui->lotnum_ser_no->setText(blankToEmpty(rows, QStringLiteral("lotnum_ser_no")));
            ui->Zell_ID->setText(blankToEmpty(rows, QStringLiteral("Zell_ID")));
            ui->lotnum_yarb_id_no->setText(blankToEmpty(rows, QStringLiteral("lotnum_yarb_id_no")));
            if (hasValueField())
                ui->lotnum_std_va->setText(blankToEmpty(rows, QStringLiteral("lotnum_std_va")));
            ui->lotnum_desc->setText(blankToEmpty(rows, QStringLiteral("lotnum_desc")));
            ui->parm_cd->setText(blankToEmpty(rows, QStringLiteral("parm_cd")));
            ui->meth_cd->setText(blankToEmpty(rows, QStringLiteral("meth_cd")));
            // The dates are passed unprocessed, so the date edit applies its own reading of the
            // stored text.
            ui->lotnum_prep_dt->setStored(rows.text(0, QStringLiteral("lotnum_prep_dt")));
            ui->lotnum_exp_dt->setStored(rows.text(0, QStringLiteral("lotnum_exp_dt")));
        } else {
            ui->lotnum_ty_nm->setCurrentIndex(-1);
            lotnum_ty_cd.clear();
            for (QLineEdit* e : {ui->Zell_ID, ui->lotnum_std_va, ui->lotnum_desc, ui->parm_cd, ui->meth_cd})
                e->clear();
        }
        // Even a lot that was not found is in edit mode; savelot's count then finds no row and
        // inserts one.
        formmode = editItem;
        // Required fields go back to yellow until the next check refuses them.
        m_requiredChecked = false;
    }
    setModified(false);
    setbuttons();
}

void Taddlotform::lotnum_ty_nmChange()
{
    // This guard keeps the type that loadlot restores from overwriting the lot's stored fields
    // with the type's defaults.
    if (isLoading())
        return;
    setModified();
    load_type_defaults();
    setbuttons();
}

void Taddlotform::load_type_defaults()
{
    // Names are looked up among the types of this library's own family.
    const QString name = ui->lotnum_ty_nm->currentText().trimmed();
    RowSet rows;
    try {
        rows = open_local_db().select(
            QStringLiteral("SELECT lotnum_ty_cd, lotnum_ty_desc, lotnum_std_va, Zell_ID, parm_cd, meth_cd "
                           "FROM lotnum_ty_cd WHERE lotnum_ty_nm = :name AND lotnum_fam_cd = :fam"),
            {{QStringLiteral("name"), name}, {QStringLiteral("fam"), QLatin1String(m_family.code)}});
    } catch (...) {
        brix::reportException(std::current_exception());
        return;
    }
    // A name with no type row, such as "Other", gets the family's other-type code and leaves the
    // fields as they are.
    if (rows.isEmpty()) {
        lotnum_ty_cd = QLatin1String(m_family.otherTypeCode);
        return;
    }
    // A matching type overwrites the value, description, Zell_ID and both codes, including any
    // text the user typed.
    lotnum_ty_cd = blankToEmpty(rows, QStringLiteral("lotnum_ty_cd"));
    if (hasValueField())
        ui->lotnum_std_va->setText(blankToEmpty(rows, QStringLiteral("lotnum_std_va")));
    ui->lotnum_desc->setText(blankToEmpty(rows, QStringLiteral("lotnum_ty_desc")));
    ui->Zell_ID->setText(blankToEmpty(rows, QStringLiteral("Zell_ID")));
    ui->parm_cd->setText(blankToEmpty(rows, QStringLiteral("parm_cd")));
    ui->meth_cd->setText(blankToEmpty(rows, QStringLiteral("meth_cd")));
}

void Taddlotform::formchange()
{
    if (isLoading())
        return;
    setModified();
    setbuttons();
}

void Taddlotform::setbuttons()
{
    if (isLoading())
        return;
    m_panels.show(isModified());
    markFields();
}

void Taddlotform::markFields()
{
    auto required = [this](QWidget* field, const QString& text) {
        // The type and description are yellow, and turn red only when they are empty after a check
        // has refused a required field.
        paint(field, m_requiredChecked && text.trimmed().isEmpty() ? Mark::Error : Mark::Required);
    };
    required(ui->lotnum_ty_nm, ui->lotnum_ty_nm->currentText());
    required(ui->lotnum_desc, ui->lotnum_desc->text());
    for (QLineEdit* code : {ui->lotnum_yarb_id_no, ui->parm_cd})
        paint(code, fieldText(code).isEmpty() || fiveDigits(fieldText(code)) ? Mark::Plain : Mark::Error);
    for (NullableDateEdit* date : {ui->lotnum_prep_dt, ui->lotnum_exp_dt}) {
        QVariant unused;
        // A date that cannot be read as a stored value is red; storedValue's own result decides,
        // and the value itself is discarded.
        paint(date, date->storedValue(&unused) ? Mark::Plain : Mark::Error);
    }
    for (QLineEdit* plain : {ui->lotnum_ser_no, ui->Zell_ID, ui->meth_cd})
        paint(plain, Mark::Plain);
    paint(ui->lotnum_std_va, standardValueFits() ? Mark::Plain : Mark::Error);
}

// Every reason the entries cannot be saved, one a line, each with the field it names; none when they can.
brix::ui::Refusals Taddlotform::checklot()
{
    // Each refusal carries the field it names, so the caller can point at that field.
    brix::ui::Refusals msg;
    if (fieldText(ui->lotnum_desc).isEmpty())
        msg.refuse(ui->lotnum_desc, QStringLiteral(" ERROR - \"Description\" cannot be blank."));
    if (ui->lotnum_ty_nm->currentText().trimmed().isEmpty())
        msg.refuse(ui->lotnum_ty_nm,
                   QStringLiteral(" ERROR - \"%1\" cannot be blank, please choose an option.").arg(QLatin1String(m_family.typeLabel)));
    // This flag is set only by the two required fields, so a failed save caused only by a bad date
    // leaves them yellow.
    m_requiredChecked = msg.refused();
    // Texts the fields' masks stand for: what would not fit the national system is not stored.
    if (m_family.nationalFields) {
        const struct {
            QLineEdit* field;
            const char* label;
        } codes[] = {{ui->lotnum_yarb_id_no, "Yarb-I Lot Number"}, {ui->parm_cd, "Yarb parameter Code"}};
        for (const auto& c : codes) {
            const QString t = fieldText(c.field);
            if (!t.isEmpty() && !fiveDigits(t))
                msg.refuse(c.field, QStringLiteral(" ERROR - \"%1\" must be five digits.").arg(QLatin1String(c.label)));
        }
    }
    if (!standardValueFits())
        msg.refuse(ui->lotnum_std_va, QStringLiteral(" ERROR - \"%1\" is not a number.").arg(QLatin1String(m_family.valueLabel)));
    for (NullableDateEdit* d : {ui->lotnum_prep_dt, ui->lotnum_exp_dt}) {
        QVariant unused;
        if (!d->storedValue(&unused)) {
            // The label for the date's message is chosen by which edit failed.
            const QString label = QLatin1String(d == ui->lotnum_prep_dt ? m_family.prepDateLabel : m_family.expDateLabel);
            msg.refuse(d, QStringLiteral(" ERROR - \"%1\" is not a date (mm/dd/yyyy).").arg(label));
        }
    }
    // Marking is repainted after each check, so a refused required field turns red at once.
    markFields();
    return msg;
}

bool Taddlotform::savelot()
{
    const QString typeName = ui->lotnum_ty_nm->currentText().trimmed();
    QVariant prep, exp;
    ui->lotnum_prep_dt->storedValue(&prep);
    ui->lotnum_exp_dt->storedValue(&exp);

    QString family = QLatin1String(m_family.code);
    // For an alwaysOther family, or when "Other" is chosen, the row is stored under the family
    // code "OTHER" whatever the family's own code is.
    if (m_family.alwaysOther || typeName == kOtherItem)
        family = QStringLiteral("OTHER");

    Params p{{QStringLiteral("lotnum_ty_nm"), typeName},
             {QStringLiteral("lotnum_fam_cd"), family},
             {QStringLiteral("lotnum_ty_cd"), lotnum_ty_cd.trimmed()},
             {QStringLiteral("lotnum_ser_no"), fieldText(ui->lotnum_ser_no)},
             {QStringLiteral("Zell_ID"), fieldText(ui->Zell_ID)},
             {QStringLiteral("lotnum_yarb_id_no"), fieldText(ui->lotnum_yarb_id_no)},
             {QStringLiteral("lotnum_desc"), fieldText(ui->lotnum_desc)},
             {QStringLiteral("parm_cd"), fieldText(ui->parm_cd)},
             {QStringLiteral("meth_cd"), fieldText(ui->meth_cd)},
             {QStringLiteral("lotnum_prep_dt"), prep},
             {QStringLiteral("lotnum_exp_dt"), exp}};
    // With neither Field nor Dash, lotnum_std_va is left out: an UPDATE keeps the stored value,
    // and an INSERT leaves it to the table.
    if (m_family.value == ValueRule::Field)
        p.insert(QStringLiteral("lotnum_std_va"), fieldText(ui->lotnum_std_va));
    else if (m_family.value == ValueRule::Dash)
        p.insert(QStringLiteral("lotnum_std_va"), QStringLiteral("-"));

    try {
        const Connection db = open_local_db();
        brix::db::Transaction tx(db);
        bool found = false;
        // In newItem mode, found stays false and the lot is inserted.
        if (formmode == editItem)
            found = db.scalar(QStringLiteral("SELECT count(*) FROM LU_LotNumber WHERE lotnum_index_va = :id"),
                              {{QStringLiteral("id"), lotnum_index_va}})
                        .toInt()
                    > 0;
        // The column names come only from the fixed keys above, never from user text.
        const QStringList columns = p.keys();
        int index = lotnum_index_va;
        if (found) {
            QStringList sets;
            for (const QString& c : columns)
                sets << QStringLiteral("%1 = :%1").arg(c);
            Params q = p;
            q.insert(QStringLiteral("lotnum_index_va"), lotnum_index_va);
            db.exec(QStringLiteral("UPDATE LU_LotNumber SET %1 WHERE lotnum_index_va = :lotnum_index_va")
                        .arg(sets.join(QStringLiteral(", "))),
                    q);
        } else {
            // A lot that comes into the list is one the user wants to find again: a favourite.
            Params q = p;
            // -1 is the flag value that favoriteParam(true) filters for.
            q.insert(QStringLiteral("favorite"), -1);
            QStringList names = q.keys(), values;
            for (const QString& c : names)
                values << QLatin1Char(':') + c;
            db.exec(QStringLiteral("INSERT INTO LU_LotNumber (%1) VALUES (%2)")
                        .arg(names.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))),
                    q);
            // The new row's id becomes the index for the next save.
            index = int(db.lastInsertId());
        }
        tx.commit();
        // The index is taken over only after the commit succeeds.
        lotnum_index_va = index;
    } catch (...) {
        // On failure the form stays modified and keeps its mode, so Save can be tried again.
        MessageBox::error(this, brix::exceptionText(std::current_exception()));
        return false;
    }
    // After a save, formmode is editItem, so a second Save updates the same row instead of adding
    // another.
    formmode = editItem;
    setModified(false);
    setbuttons();
    return true;
}

void Taddlotform::btSaveClick()
{
    // Saving stops when allowSave declines the refusals; savelot's result is not used here.
    if (!checklot().allowSave(this))
        return;
    savelot();
}

void Taddlotform::cancelEdit()
{
    // Discarding reloads the lot from the database by its current index.
    if (confirmDiscard())
        loadlot(lotnum_index_va);
}

bool Taddlotform::standardValueFits() const
{
    // The value passes when the field is hidden, when the family's value is not numeric, or when
    // the text is a number or blank.
    return !hasValueField() || !m_family.numericValue || brix::text::isNumberOrBlank(ui->lotnum_std_va->text());
}

}  // namespace qel

#include "moc_addlotformsrc.cpp"
