/*
 * Shows and stores the lot numbers of one water-quality sample, from its own rows or, while
 * importing, from another sample's. The constructor builds m_lotFields from the designer's named
 * fields, and every later step finds a field by its object name through lotFieldOf. loadform fills
 * m1 (at most one lot row per location) from qw_sample_lotum and fills m_parmCd (location to
 * parameter code) from the sample's parameter map, then paints the fields. The lot buttons change
 * m1 through a lookup dialog of Lirrow.dll. One transaction in save_lot_form then writes field
 * parameters at the lot locations, the qw_sample_lots row and a new set of qw_sample_lotum rows.
 */
#include "lotnumformsrc.h"

#include "ui_lotnumformsrc.h"

#include "common/DeleteUtilitySrc.h"
#include "common/TimeUtilitySrc.h"
#include "common/conndbsrc.h"
#include "common/entries/Lirrow.h"
#include "common/entries/Rastavel.h"
#include "common/qw_sample_IOtools_src.h"
#include "common/qwcommonutilitiessrc.h"
#include "modules/sample_entry/shared/entrykit.h"
#include "platform/db/database.h"
#include "platform/loader/entry.h"
#include "platform/loader/library.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/colors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"
#include "platform/ui/windowkit.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>

#include <optional>

using brix::db::Connection;
using brix::db::DbError;
using brix::db::Params;
using brix::db::RowSet;
using brix::db::Transaction;
using brix::ui::ButtonEdit;
using brix::ui::MessageBox;
using brix::ui::winColor;
namespace colors = brix::ui::colors;
namespace tagflags = brix::ui::tagflags;

namespace {

// The spike, filter and TPCN fields, each stored in the qw_sample_lots column of its name.
const char* const kLotsColumns[] = {"filter_A",         "filter_B",    "filter_C",
                                    "Lotpestacidspike", "Lotpestbasespike", "Lotvocspike",
                                    "Lot25mmglassfibrefilter", "LotDiskFilter", "Lot47mmBGFF"};

// Blank or all-whitespace text becomes a null QVariant, so the column stores NULL; any other text
// is stored trimmed, e.g. "  L12 " is stored as "L12".
QVariant textOrNull(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Creation

TlotNumForm::TlotNumForm(QWidget* parent) : EditWindow(parent), ui(std::make_unique<Ui::TlotNumForm>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // The import action is connected to CLONE1Click at the end of the constructor; the bar becomes
    // the menu bar of mainLayout.
    auto* bar = new QMenuBar(this);
    QMenu* tools = bar->addMenu(QStringLiteral("&TOOLS"));
    tools->setObjectName(QStringLiteral("TOOLS"));
    QAction* clone = tools->addAction(QStringLiteral("&IMPORT CODING FROM EXISTING SAMPLE"));
    clone->setObjectName(QStringLiteral("CLONE1"));
    ui->mainLayout->setMenuBar(bar);

    // Both the field and its label "lb_" + name must exist in the designer form. The label's
    // design text is kept so clear_lot_form can restore it. lotParm marks a lot stored as a field
    // parameter at its location, showYarb shows the lot's yarb id rather than its serial number,
    // and other shows the lot's description as the label.
    const auto add = [this](const QString& name, const QString& family, bool lotParm, bool showYarb, bool other,
                            int tag) {
        auto* f = findChild<ButtonEdit*>(name);
        auto* l = findChild<QLabel*>(QStringLiteral("lb_") + name);
        f->setTag(tag);
        m_lotFields.append({f, l, family, lotParm, showYarb, other, l->text()});
        brix::ui::setCaptionWithKey(l, l->text());
    };
    // 28 lot fields in all, in this order; the tag chooses which tagflags bits paint_lot_fields
    // and fieldExit apply to the field.
    for (int i = 0; i < 6; ++i)
        add(QStringLiteral("acidlotparm%1").arg(i), QStringLiteral("ACID"), true, true, false, 5);
    for (const char* name : {"Lotpestacidspike", "Lotpestbasespike", "Lotvocspike"})
        add(QLatin1String(name), QStringLiteral("SPIKE"), false, false, false, 6);
    for (int i = 0; i < 6; ++i)
        add(QStringLiteral("bwlotparm%1").arg(i), QStringLiteral("BLANK"), true, true, false, 5);
    for (const char* name : {"Lot25mmglassfibrefilter", "LotDiskFilter", "Lot47mmBGFF"})
        add(QLatin1String(name), QStringLiteral("FILTER"), false, false, false, 6);
    add(QStringLiteral("fltlotparm0"), QStringLiteral("FILTER"), true, true, false, 5);
    for (int i = 0; i < 6; ++i)
        add(QStringLiteral("otherlotparm%1").arg(i), QStringLiteral("OTHER"), false, false, true, 6);
    for (const char* name : {"filter_A", "filter_B", "filter_C"})
        add(QLatin1String(name), QStringLiteral("FILTER"), false, false, false, 6);
    // The sixth preservative row is not offered.
    ui->acidlotparm5->hide();
    ui->lb_acidlotparm5->hide();

    // Each field is at least 18 widths of the letter 'M' in the form's font.
    const int width = fontMetrics().horizontalAdvance(QLatin1Char('M')) * 18;
    for (const LotField& lot : m_lotFields) {
        ButtonEdit* f = lot.field;
        // Read-only: a lot enters only through the field's button, and the Delete key (caught in
        // eventFilter) clears it.
        f->setReadOnly(true);
        f->setMinimumWidth(width);
        f->addButton(QString(), QIcon(), QStringLiteral("Choose a lot from the %1 lots").arg(lot.family));
        f->lineEdit()->installEventFilter(this);
        const QString name = f->objectName();
        // The field is found again by its name on each click, and the handler runs inside
        // guardHandler.
        connect(f, &ButtonEdit::buttonClicked, this, [this, name] {
            brix::guardHandler([&] {
                if (const LotField* l = lotFieldOf(name))
                    lotButtonClick(*l);
            });
        });
        // Any change of text marks the form modified, except while loading, because fieldChanged
        // checks isLoading.
        connect(f, &ButtonEdit::textChanged, this, [this] { fieldChanged(); });
    }
    // Tag 0 sets no tagflags bit, so neither the clone painting nor fieldExit changes this field's
    // colour or text.
    ui->volPC->setTag(0);
    ui->volPC->addButton(QString(), QIcon(), QStringLiteral("Number pad"));
    ui->volPC->lineEdit()->installEventFilter(this);
    connect(ui->volPC, &ButtonEdit::buttonClicked, this,
            [this] { brix::guardHandler([&] { sampleentry::numberPad(ui->volPC); }); });
    // The filtered volume is a text, stored and printed as typed ("250 mL" included); only the pad
    // deals in numbers.
    connect(ui->volPC, &ButtonEdit::textChanged, this, [this] { fieldChanged(); });

    // Wraps a member handler so that it runs inside guardHandler.
    const auto guarded = [this](void (TlotNumForm::*handler)()) {
        return [this, handler] { brix::guardHandler([&] { (this->*handler)(); }); };
    };
    setCloseButton(ui->btClose);
    connect(ui->btSaveReadings, &QPushButton::clicked, this, guarded(&TlotNumForm::btSaveReadingsClick));
    setCancelButton(ui->btCancel);
    setEscapeCancels(true);
    connect(clone, &QAction::triggered, this, guarded(&TlotNumForm::CLONE1Click));
}

TlotNumForm::~TlotNumForm() = default;

// Trims loc and compares it to the object names without regard to case. The pointer points into
// m_lotFields and is null when no field has that name.
const TlotNumForm::LotField* TlotNumForm::lotFieldOf(const QString& loc) const
{
    for (const LotField& lot : m_lotFields)
        if (lot.field->objectName().compare(loc.trimmed(), Qt::CaseInsensitive) == 0)
            return &lot;
    return nullptr;
}

// Index of the m1 row at the location (trimmed, any case), or -1 when there is none.
int TlotNumForm::lotRowOf(const QString& loc) const
{
    for (int i = 0; i < m1.size(); ++i)
        if (m1[i].parm_form_loc.compare(loc.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The 28 lot fields and volPC: the set that gets painted, watched by the event filter, and emptied
// on save while still orange.
QList<ButtonEdit*> TlotNumForm::buttonEdits() const
{
    QList<ButtonEdit*> fields;
    for (const LotField& lot : m_lotFields)
        fields << lot.field;
    fields << ui->volPC;
    return fields;
}

// ---------------------------------------------------------------------------------------------------
// Loading

void TlotNumForm::clear_lot_form()
{
    // Labels go back to their design text and tooltips are dropped, because loading overwrites
    // both; m_parmCd and m1 are emptied so nothing of the previous load survives.
    for (const LotField& lot : m_lotFields) {
        lot.field->setText(QString());
        lot.field->setToolTip(QString());
        brix::ui::setCaptionWithKey(lot.label, lot.designLabel);
        lot.label->setToolTip(QString());
    }
    ui->volPC->setText(QString());
    m_parmCd.clear();
    m1.clear();
}

void TlotNumForm::loadform(int id, int source)
{
    // isLoading stays true until loading.end(), so setting texts here does not mark the form
    // modified.
    Loading loading(*this);
    clear_lot_form();
    // id is the sample being edited and source is the sample the lots are read from; loadform(12,
    // 12) edits sample 12, and loadform(12, 40) imports the lots of 40 into 12.
    qw_sample_id = id;
    clone_qw_sample_id = source;
    use_qw_sample_id = source;
    const bool importing = id != use_qw_sample_id;

    const Connection db = open_local_db();
    const Params sourceId{{QStringLiteral("id"), use_qw_sample_id}};
    const Params editedId{{QStringLiteral("id"), id}};

    // Rows come in rowid order; only the first row of each location is kept, and rows with a blank
    // location are skipped.
    const RowSet lots = db.select(
        QStringLiteral("SELECT * FROM qw_sample_lotum WHERE qw_sample_id = :id ORDER BY rowid"), sourceId);
    for (int r = 0; r < lots.count(); ++r) {
        const auto col = [&](const char* name) { return lots.text(r, QLatin1String(name)); };
        LotRow row{col("parm_form_loc").trimmed(), col("lotnum_std_va"), col("lotnum_ser_no"),
                   col("lotnum_ty_nm"),           col("lotnum_exp_dt"), col("lotnum_prep_dt"),
                   col("lotnum_yarb_id_no"),      col("Zell_ID"),       col("lotnum_lb_nm"),
                   col("lotnum_desc")};
        if (row.parm_form_loc.isEmpty() || lotRowOf(row.parm_form_loc) >= 0)
            continue;
        m1.append(row);
    }

    // The parameter map names the parameter each preservative, blank-water and filter row stands for.
    const RowSet map = db.select(
        QStringLiteral("SELECT qw_parm_map_detail.parm_form_loc, parm.parm_cd, parm.parm_nm "
                       "FROM qw_sample INNER JOIN qw_parm_map_detail ON qw_sample.qw_parm_map_id = "
                       "qw_parm_map_detail.qw_parm_map_id LEFT JOIN parm ON qw_parm_map_detail.default_parm_cd = "
                       "parm.parm_cd WHERE qw_sample.qw_sample_id = :id AND qw_parm_map_detail.parm_form_loc "
                       "LIKE '%lotparm%' ORDER BY qw_parm_map_detail.rowid"),
        sourceId);
    // Only the locations of lotParm fields that have a code enter m_parmCd, keyed in lower case
    // (the LEFT JOIN leaves the code empty where parm has no match). Their label reads
    // "name(code)".
    for (int r = 0; r < map.count(); ++r) {
        const QString loc = map.text(r, QStringLiteral("parm_form_loc")).trimmed();
        const QString code = map.text(r, QStringLiteral("parm_cd")).trimmed();
        const LotField* lot = lotFieldOf(loc);
        if (!lot || !lot->lotParm || code.isEmpty())
            continue;
        m_parmCd.insert(loc.toLower(), code);
        brix::ui::setCaptionWithKey(lot->label, map.text(r, QStringLiteral("parm_nm")).trimmed() + QLatin1Char('(') + code + QLatin1Char(')'));
    }

    // "other" rows show the description as the label and the serial number in the field. The
    // lotParm fields show their yarb id only when not importing, and the spike, filter and TPCN
    // fields are filled further down from qw_sample_lots.
    for (const LotRow& row : m1) {
        const LotField* lot = lotFieldOf(row.parm_form_loc);
        if (!lot)
            continue;
        if (lot->other) {
            brix::ui::setCaptionWithKey(lot->label, row.lotnum_desc.trimmed());
            lot->field->setText(row.lotnum_ser_no.trimmed());
        } else if (lot->lotParm && !importing) {
            // A lot kept without a field parameter (no map row for its location) still shows.
            lot->field->setText(row.lotnum_yarb_id_no.trimmed());
        }
    }

    // The title "agency site @ start" is read from the edited sample; the date part is empty when
    // the start date does not parse.
    const RowSet site = db.select(
        QStringLiteral("SELECT sitefile.agency_cd, sitefile.site_no, qw_sample.sample_start_dt FROM qw_sample "
                       "INNER JOIN sitefile ON qw_sample.site_id = sitefile.site_id WHERE qw_sample.qw_sample_id = :id"),
        editedId);
    if (!site.isEmpty()) {
        bool ok = false;
        const double start = brix::text::isoToTDateTime(site.text(0, QStringLiteral("sample_start_dt")).trimmed(), &ok);
        setWindowTitle(site.text(0, QStringLiteral("agency_cd")).trimmed() + QLatin1Char(' ') +
                       site.text(0, QStringLiteral("site_no")).trimmed() + QStringLiteral(" @ ") +
                       (ok ? date_time_to_str(start, start) : QString()));
    }

    // Field-parameter rows come in id order, so a later row at the same location overwrites the
    // display of an earlier one.
    const RowSet parms = db.select(
        QStringLiteral("SELECT parm.parm_nm, meth.meth_nm, qw_sample_fldparm.* FROM (qw_sample_fldparm INNER JOIN parm "
                       "ON qw_sample_fldparm.parm_cd = parm.parm_cd) LEFT JOIN meth ON qw_sample_fldparm.meth_cd = "
                       "meth.meth_cd WHERE qw_sample_fldparm.parm_form_loc IS NOT NULL AND "
                       "qw_sample_fldparm.qw_sample_id = :id ORDER BY qw_sample_fldparm.qwsample_fldparm_id"),
        sourceId);
    for (int r = 0; r < parms.count(); ++r) {
        const QString loc = parms.text(r, QStringLiteral("parm_form_loc")).trimmed();
        const LotField* lot = lotFieldOf(loc);
        // Taken only when the location contains "lotparm", names a field, and m1 holds a lot
        // there; during an import the value shown is left empty.
        if (!loc.contains(QLatin1String("lotparm"), Qt::CaseInsensitive) || !lot || lotRowOf(loc) < 0)
            continue;
        const QString value = importing ? QString() : parms.text(r, QStringLiteral("fld_va")).trimmed();
        const QString parmCd = parms.text(r, QStringLiteral("parm_cd")).trimmed();
        if (parmCd.isEmpty()) {
            brix::ui::setCaptionWithKey(lot->label, QString());
            lot->field->setText(QString());
            continue;
        }
        const QString parmNm = parms.text(r, QStringLiteral("parm_nm")).trimmed();
        brix::ui::setCaptionWithKey(lot->label, QStringLiteral("(") + parmCd + QStringLiteral(") ") + parmNm);
        const QString hint = QStringLiteral("(") + parmCd + QLatin1Char('/') + parms.text(r, QStringLiteral("meth_cd")) +
                             QStringLiteral(") ") + parmNm + QStringLiteral(" - ") +
                             parms.text(r, QStringLiteral("meth_nm")).trimmed();
        lot->label->setToolTip(hint);
        lot->field->setToolTip(hint);
        lot->field->setText(value);
        lot->field->setColor(winColor(colors::LightYellow));
    }

    // The spike, filter and TPCN lots come from the sample the other lots come from. The earlier Windows
    // release showed the edited sample's own values here during an import, painted as imported, and a
    // save then emptied every one the user had not visited: the sample lost lots nobody chose to drop.
    const RowSet own = db.select(QStringLiteral("SELECT * FROM qw_sample_lots WHERE qw_sample_id = :id"), sourceId);
    // Only the first qw_sample_lots row is read; with none, these fields stay empty from
    // clear_lot_form.
    if (!own.isEmpty()) {
        ui->volPC->setText(own.text(0, QStringLiteral("VolPC")).trimmed());
        for (const char* column : kLotsColumns)
            findChild<ButtonEdit*>(QLatin1String(column))->setText(own.text(0, QLatin1String(column)).trimmed());
    }

    // clonemode is set before painting, and loading has ended, so the clone painting and its
    // emptied texts count as changes.
    clonemode = importing ? cclone : cedit;
    loading.end();
    // Lots taken over from another sample are not stored until saved.
    setModified(clonemode != cedit);
    paint_lot_fields(clonemode);
    show_lot_panels();
}

// ---------------------------------------------------------------------------------------------------
// Painting and showing

void TlotNumForm::paint_lot_fields(clonemodetype mode)
{
    // In clone mode, CloneOrange paints a field orange as imported but not yet confirmed, and
    // CloneEmpty empties it. Outside clone mode, and for CloneEmpty fields, Optional paints a
    // field white and otherwise Required paints it light yellow.
    for (ButtonEdit* f : buttonEdits()) {
        const int tag = f->tag();
        if (mode == cclone) {
            if (tag & tagflags::CloneOrange)
                f->setColor(winColor(colors::Orange));
            if (tag & tagflags::CloneEmpty)
                f->setText(QString());
        }
        if (mode != cclone || (tag & tagflags::CloneEmpty)) {
            if (tag & tagflags::Optional)
                f->setColor(winColor(colors::White));
            else if (tag & tagflags::Required)
                f->setColor(winColor(colors::LightYellow));
        }
    }
}

void TlotNumForm::show_lot_panels()
{
    // Left alone while loading. A form without changes shows the Close panel with Close as its
    // default button; a modified form shows the Save and Cancel panel with Save as default.
    if (isLoading())
        return;
    const bool changed = isModified();
    ui->CloseBtnPanel->setVisible(!changed);
    ui->editBtnPanel->setVisible(changed);
    ui->btSaveReadings->setDefault(changed);
    ui->btClose->setDefault(!changed);
}

// ---------------------------------------------------------------------------------------------------
// Choosing lots

bool TlotNumForm::pick_lot_number(const LotField& lot, QString& shown, QString& description)
{
    // Only the ACID family passes its mapped parameter code to get_lot; every other family passes
    // an empty code.
    const QString loc = lot.field->objectName();
    const QString parmCd = lot.family == QLatin1String("ACID") ? m_parmCd.value(loc.toLower()).trimmed() : QString();
    int index = 0;
    std::optional<int> r;
    {
        // The form is hidden and the library loaded only inside this block; both end before the
        // database is read.
        const brix::ui::HideWhileModal hidden(this);
        const brix::Library lib(QStringLiteral("Lirrow.dll"), QStringLiteral("Unable to Load Lirrow DLL"));
        if (const auto fn = lib.entry<get_lot_t>("get_lot"))
            r = fn(lot.family, parmCd, &index);
    }
    // A missing entry point, no result or 0 leaves m1 and the field unchanged.
    if (!r || *r == 0)
        return false;
    const RowSet found = open_local_db().select(
        QStringLiteral("SELECT * FROM LU_LotNumber WHERE lotnum_index_va = :index"), {{QStringLiteral("index"), index}});
    // A chosen index with no LU_LotNumber row still counts: the field is emptied and the form
    // marked modified, while m1 keeps its row.
    shown.clear();
    if (found.isEmpty())
        return true;
    const auto col = [&](const char* name) { return found.text(0, QLatin1String(name)); };
    const LotRow row{loc,
                     col("lotnum_std_va"),
                     col("lotnum_ser_no"),
                     col("lotnum_ty_nm"),
                     col("lotnum_exp_dt"),
                     col("lotnum_prep_dt"),
                     col("lotnum_yarb_id_no"),
                     col("Zell_ID"),
                     col("lotnum_desc"),
                     col("lotnum_desc")};
    // Replacing an existing row keeps m1 at one lot per location.
    const int existing = lotRowOf(loc);
    if (existing >= 0)
        m1[existing] = row;
    else
        m1.append(row);
    // For example, with showYarb a lot whose yarb id is " 123 " and serial is "S9" shows "123";
    // without showYarb it shows "S9".
    shown = (lot.showYarb ? row.lotnum_yarb_id_no : row.lotnum_ser_no).trimmed();
    description = row.lotnum_desc.trimmed();
    return true;
}

void TlotNumForm::lotButtonClick(const LotField& lot)
{
    QString shown, description;
    if (!pick_lot_number(lot, shown, description))
        return;
    lot.field->setText(shown);
    if (lot.other)
        brix::ui::setCaptionWithKey(lot.label, description);
    // A lot without the text shown (no national id) is a change all the same.
    setModified();
    show_lot_panels();
}

void TlotNumForm::fieldChanged()
{
    if (isLoading())
        return;
    // setModified runs before the panels are switched, because show_lot_panels reads isModified.
    setModified();
    show_lot_panels();
}

void TlotNumForm::fieldExit(ButtonEdit* f)
{
    if (isLoading())
        return;
    // Leaving a field confirms an imported (orange) value.
    if (f->tag() & tagflags::Optional)
        f->setColor(winColor(colors::White));
    else if (f->tag() & tagflags::Required)
        f->setColor(winColor(colors::LightYellow));
    // During an import, leaving any field marks the form modified even when nothing was typed.
    if (clonemode == cclone) {
        setModified();
        show_lot_panels();
    }
}

// The text is cleared even when m1 holds no row there; that clearing alone marks the form modified
// through textChanged when the field had text.
void TlotNumForm::fieldDelete(const LotField& lot)
{
    lot.field->setText(QString());
    const int row = lotRowOf(lot.field->objectName());
    if (row < 0)
        return;
    m1.removeAt(row);
    setModified();
    show_lot_panels();
}

bool TlotNumForm::eventFilter(QObject* watched, QEvent* e)
{
    // The field whose line edit sent the event is searched for; a focus loss is passed on after
    // fieldExit, while Delete on a lot field is consumed. volPC does not take this path.
    if (e->type() == QEvent::FocusOut || e->type() == QEvent::KeyPress) {
        for (ButtonEdit* f : buttonEdits()) {
            if (f->lineEdit() != watched)
                continue;
            if (e->type() == QEvent::FocusOut) {
                brix::guardHandler([&] { fieldExit(f); });
            } else if (f != ui->volPC && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
                brix::guardHandler([&] {
                    if (const LotField* lot = lotFieldOf(f->objectName()))
                        fieldDelete(*lot);
                });
                return true;
            }
            break;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------------------------------
// Save, Cancel, CLOSE

void TlotNumForm::btSaveReadingsClick()
{
    // A failed save leaves the form modified, so Save and Cancel stay on screen.
    setModified(!save_lot_form(clonemode));
    show_lot_panels();
}

bool TlotNumForm::save_lot_form(clonemodetype mode)
{
    (void)mode;
    // Imported values never confirmed are dropped.
    const QColor orange = winColor(colors::Orange);
    // The fields are matched by their current colour, so only those still orange are emptied; m1
    // keeps its rows.
    for (ButtonEdit* f : buttonEdits())
        if (f->color() == orange)
            f->setText(QString());

    const int id = qw_sample_id;
    try {
        // Nothing is committed before t.commit(). A DbError thrown anywhere above it shows its
        // message and returns false with clonemode unchanged.
        const Connection db = open_local_db();
        Transaction t(db);
        // The lot parameters sit at their locations: whatever else the sample stores under the same
        // parameter code elsewhere is not theirs.
        for (const LotField& lot : m_lotFields) {
            // Each lotParm location loses its stored data first, and gets the lot's yarb id back
            // only when m1 has a row there and m_parmCd a code; a failed write aborts the whole
            // save.
            if (!lot.lotParm)
                continue;
            const QString loc = lot.field->objectName();
            delete_form_loc_data(id, loc);
            const int row = lotRowOf(loc);
            const QString parmCd = m_parmCd.value(loc.toLower()).trimmed();
            if (row < 0 || parmCd.isEmpty())
                continue;
            if (!write_fldparm_at_loc(id, loc, parmCd, QString(), QString(), QString(),
                                      m1[row].lotnum_yarb_id_no.trimmed(), QString()))
                throw DbError(QStringLiteral("The lot of %1 could not be stored.").arg(loc));
        }

        // The UPDATE sets VolPC and the nine kLotsColumns from the trimmed texts, empty text
        // included. An INSERT of the same ten columns follows only when no row was updated.
        Params values{{QStringLiteral("id"), id}, {QStringLiteral("VolPC"), ui->volPC->text().trimmed()}};
        QStringList sets{QStringLiteral("VolPC = :VolPC")}, columns{QStringLiteral("VolPC")},
            binds{QStringLiteral(":VolPC")};
        for (const char* column : kLotsColumns) {
            const QString c = QLatin1String(column);
            values.insert(c, findChild<ButtonEdit*>(c)->text().trimmed());
            sets << QStringLiteral("%1 = :%1").arg(c);
            columns << c;
            binds << QLatin1Char(':') + c;
        }
        const int updated = db.exec(
            QStringLiteral("UPDATE qw_sample_lots SET %1 WHERE qw_sample_id = :id").arg(sets.join(QStringLiteral(", "))),
            values);
        if (updated == 0)
            db.exec(QStringLiteral("INSERT INTO qw_sample_lots (qw_sample_id, %1) VALUES (:id, %2)")
                        .arg(columns.join(QStringLiteral(", ")), binds.join(QStringLiteral(", "))),
                    values);
        mark_sample_updated(id);

        // qw_sample_lotum is rewritten from m1 as a whole, so a lot removed with Delete
        // disappears; lotnum_ty_desc, parm_cd and meth_cd are always stored as NULL.
        db.exec(QStringLiteral("DELETE FROM qw_sample_lotum WHERE qw_sample_id = :id"), {{QStringLiteral("id"), id}});
        for (const LotRow& row : m1)
            db.exec(QStringLiteral("INSERT INTO qw_sample_lotum (qw_sample_id, parm_form_loc, lotnum_std_va, lotnum_ser_no, "
                                   "lotnum_ty_desc, lotnum_ty_nm, lotnum_exp_dt, lotnum_prep_dt, lotnum_yarb_id_no, Zell_ID, "
                                   "lotnum_desc, parm_cd, meth_cd, lotnum_lb_nm) VALUES (:id, :loc, :std, :ser, NULL, :ty, "
                                   ":exp, :prep, :yarb, :zell, :desc, NULL, NULL, :lb)"),
                    {{QStringLiteral("id"), id},
                     {QStringLiteral("loc"), row.parm_form_loc},
                     {QStringLiteral("std"), textOrNull(row.lotnum_std_va)},
                     {QStringLiteral("ser"), textOrNull(row.lotnum_ser_no)},
                     {QStringLiteral("ty"), textOrNull(row.lotnum_ty_nm)},
                     {QStringLiteral("exp"), textOrNull(row.lotnum_exp_dt)},
                     {QStringLiteral("prep"), textOrNull(row.lotnum_prep_dt)},
                     {QStringLiteral("yarb"), textOrNull(row.lotnum_yarb_id_no)},
                     {QStringLiteral("zell"), textOrNull(row.Zell_ID)},
                     {QStringLiteral("desc"), textOrNull(row.lotnum_desc)},
                     {QStringLiteral("lb"), textOrNull(row.lotnum_lb_nm)}});
        t.commit();
    } catch (const DbError& e) {
        MessageBox::error(this, QStringLiteral("The lot numbers were not saved.\n") + e.message());
        return false;
    }
    // After commit, the form edits the sample's own rows again: both source ids point at it, and
    // repainting in edit mode drops the orange.
    use_qw_sample_id = clone_qw_sample_id = qw_sample_id;
    clonemode = cedit;
    paint_lot_fields(clonemode);
    return true;
}

void TlotNumForm::cancelEdit()
{
    // An import has nothing of the other sample taken over yet: it closes.
    sampleentry::cancelToStored(*this, clonemode == cclone, [this] {
        // Outside an import use_qw_sample_id equals qw_sample_id, so the reload shows the edited
        // sample's stored lots.
        loadform(qw_sample_id, use_qw_sample_id);
        show_lot_panels();
    });
}

void TlotNumForm::closeEvent(QCloseEvent* e)
{
    // A close already under way, or a form without changes, closes as usual.
    if (isClosing() || !isModified()) {
        EditWindow::closeEvent(e);
        return;
    }
    // The close box leaves without saving, once the user agrees to let the changes go.
    e->ignore();
    if (confirmDiscard())
        closeWindow(QDialog::Rejected);
}

// ---------------------------------------------------------------------------------------------------
// Import

void TlotNumForm::CLONE1Click()
{
    // chosen starts at the sample's own id, so a dialog that leaves it as it is counts as choosing
    // the same sample.
    int chosen = qw_sample_id;
    std::optional<int> r;
    {
        const brix::ui::HideWhileModal hidden(this);
        const brix::Library lib(QStringLiteral("Rastavel.dll"), QStringLiteral("Unable to Rastavel DLL"));
        if (const auto fn = lib.entry<getclonesample_t>("getclonesample"))
            r = fn(qw_sample_id, &chosen);
    }
    // A missing entry point, no result, 0, or the same sample leaves the form as it is.
    if (!r || *r == 0 || chosen == qw_sample_id)
        return;
    // Entering the import replaces unsaved edits on the form without asking.
    loadform(qw_sample_id, chosen);
}

#include "moc_lotnumformsrc.cpp"
