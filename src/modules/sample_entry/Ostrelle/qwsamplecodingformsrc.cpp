/*
 * Edits the coding of one water-quality sample: the medium and other code fields of its qw_sample
 * row, the fixed parameter values in qw_sample_fxd_parm, and the quick-list texts in a child table
 * named by the kind. A CodingKind sets caption, child table and which fields show and are saved;
 * the two subclasses only pick the kind. loadform fills the fields under a Loading guard and keeps
 * each chosen code in m_codes beside the name shown, while the medium's code lives in medium_cd.
 * Edits pass through fieldChanged to the modified state and setform, which swaps the button panels
 * and lays out the QA panel by the medium's quality-control flag. saveform writes everything in
 * one transaction; an import (cclone) loads another sample's coding, marked orange, into the
 * edited sample.
 */
#include "qwsamplecodingformsrc.h"

#include "ui_qwsamplecodingformsrc.h"

#include "common/conndbsrc.h"
#include "common/entries/Lomberd.h"
#include "common/entries/Prendal.h"
#include "common/entries/Rastavel.h"
#include "common/getcodesrc.h"
#include "common/looklistfunctionsrc.h"
#include "common/qwcommonutilitiessrc.h"
#include "common/statusInfoSrc.h"
#include "modules/sample_entry/shared/entrykit.h"
#include "platform/db/database.h"
#include "platform/loader/entry.h"
#include "platform/loader/library.h"
#include "platform/logging.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/colors.h"
#include "platform/text/numtext.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"
#include "platform/ui/refusals.h"

#include <QKeyEvent>
#include <QScopeGuard>
#include <QMenuBar>
#include <QPointer>

#include <optional>

using brix::db::Connection;
using brix::db::DbError;
using brix::db::Params;
using brix::db::RowSet;
using brix::db::Transaction;
using brix::ui::ButtonEdit;
using brix::ui::MessageBox;
using brix::ui::winColor;
using sampleentry::callEntry;
using sampleentry::textOrNull;
namespace colors = brix::ui::colors;
namespace tagflags = brix::ui::tagflags;

const CodingKind& CodingKind::groundWater()
{
    // Built on first call and shared by every ground-water form. The p-prefixed names are form
    // fields; the bare numbers are the parameter codes saveform writes through fieldOfCode, which
    // drops a field name's first letter, so field p72006 stores code 72006.
    static const CodingKind k{
        "Tgwqw_code_form",
        QStringLiteral("Ground Water Quality Sample Coding"),
        QStringLiteral("qw_sample_gw"),
        {"p50280", "p71999", "p82398", "p72006", "p72005", "p84164"},
        {"gw_sampler_info", "sampler_material", "tube_material"},
        {},
        {"50280", "71999", "82398", "72006", "72005", "99112", "99100", "99101", "99107", "99102", "99103", "99106",
         "99111", "84164"},
        true};
    return k;
}

const CodingKind& CodingKind::surfaceWater()
{
    // Surface water shows four fixed parameters ground water lacks and drops 72006 and 72005;
    // mixed-case names such as P84171 still map to 84171, since only the first letter is dropped.
    static const CodingKind k{
        "Tswqw_code_form",
        QStringLiteral("Surface Water Water Quality Sample Coding"),
        QStringLiteral("qw_sample_sw"),
        {"p50280", "p71999", "p82398", "p84164", "P84171", "P84182", "P72220", "P72219"},
        {"sw_sampler_info", "sw_splitter_info"},
        {"sampler_material", "sw_nozzle_size", "bottle_type"},
        {"50280", "71999", "82398", "99112", "99100", "99101", "99107", "99102", "99103", "99106", "99111", "84164",
         "84171", "72219", "72220", "84182"},
        false};
    return k;
}

namespace {

// The fields of the QA panel, top to bottom in the quality-control layout; "" stands for the note.
const char* const kQaOrder[] = {"p99100", "p99101", "p99102", "p99103", "p99104", "p99105",
                                "P99111", "p99112", "",       "p99106", "p99107", "p99108"};
// The plain layout: only these, in this order.
const char* const kPlainOrder[] = {"P99111", "p99112", "", "p99105"};
// Emptied by the plain layout (99108 keeps its text, and is saved with it).
const char* const kPlainEmptied[] = {"p99100", "p99101", "p99102", "p99103", "p99104", "p99106", "p99107"};

// The form steps aside while another library's form is up, and comes back afterwards with the keyboard,
// also when the call fails. A form that is not shown yet (a search run while loading) stays as it is.
class AsideForCall {
public:
    explicit AsideForCall(QWidget* w) : m_hidden(w && w->isVisible() ? w : nullptr) {}

private:
    // Callers scope the guard to a block holding only the call, so the form is back before the
    // result is used.
    brix::ui::HideWhileModal m_hidden;
};

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Creation

TqwCodingForm::TqwCodingForm(const CodingKind& kind, QWidget* parent)
    : EditWindow(parent), ui(std::make_unique<Ui::Tqw_code_form>()), m_kind(kind)
{
    // Builds the widgets first; every findChild lookup by object name below depends on them.
    ui->setupUi(this);
    setObjectName(QLatin1String(kind.formName));
    setWindowTitle(kind.caption);
    // The form ends through CLOSE or Cancel only: no help button.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setClosesOnlyThroughButtons();

    // The bar goes to mainLayout, which places it above the form; CLONE1 is kept so setform can
    // enable it.
    auto* bar = new QMenuBar(this);
    QMenu* tools = bar->addMenu(QStringLiteral("&TOOLS"));
    tools->setObjectName(QStringLiteral("TOOLS"));
    CLONE1 = tools->addAction(QStringLiteral("&IMPORT CODING FROM EXISTING SAMPLE"));
    CLONE1->setObjectName(QStringLiteral("CLONE1"));
    ui->mainLayout->setMenuBar(bar);

    // heading is set for ground water only, so the surface-water form hides this title.
    ui->lbSampleCoding->setVisible(kind.heading);

    // What this kind has: the other kind's fields leave the form with their rows.
    const QStringList kindFixed{"p50280", "p71999", "p82398", "p72006", "p72005", "p84164",
                                "P84171", "P84182", "P72220", "P72219"};
    const QStringList kindQuick{"gw_sampler_info", "sw_sampler_info", "sw_splitter_info", "sampler_material",
                                "tube_material", "sw_nozzle_size", "bottle_type"};
    // Every field of either kind is visited; one whose name is in neither of this kind's shown
    // lists loses its row, so ground water hides P84171 and the sw_ fields, and surface water
    // hides p72006, p72005 and tube_material. A name without a widget is skipped.
    for (const QString& name : kindFixed + kindQuick) {
        auto* f = findChild<ButtonEdit*>(name);
        if (!f)
            continue;
        const bool shown = kind.shownFixed.contains(name) || kind.shownQuick.contains(name);
        ui->codingFields->setRowVisible(f, shown);
    }

    // Code fields are read-only: a value comes only from the code-list search behind the button,
    // which keeps code and name in step.
    for (ButtonEdit* f : codeFields()) {
        f->setTag(5);
        f->setReadOnly(true);
        f->addButton(QString(), QIcon(), QStringLiteral("Choose from the code list"));
        connect(f, &ButtonEdit::buttonClicked, this, [this, f] { brix::guardHandler([&] { codeButtonClick(f); }); });
    }
    // Set after the loop, so the medium's tag replaces the one every code field got; its bits
    // steer paintNormal.
    ui->medium_nm->setTag(37);
    // fixedFields holds this kind's shown fixed fields plus the QA fields with a fixed-value list;
    // each gets the parameter's fixed-value search.
    for (ButtonEdit* f : fixedFields()) {
        f->setTag(5);
        f->setReadOnly(true);
        f->addButton(QString(), QIcon(), QStringLiteral("Choose from the fixed values"));
        connect(f, &ButtonEdit::buttonClicked, this, [this, f] { brix::guardHandler([&] { fixedButtonClick(f); }); });
    }
    // P99111 is among the fixed fields, so this replaces the tag just given; it stays read-only
    // with its button.
    ui->P99111->setTag(0);
    // The two typed QA values stay editable, without a button; saveform writes their text as
    // typed.
    for (ButtonEdit* f : {ui->p99104, ui->p99108})
        f->setTag(9);
    // Quick fields stay editable: the button only appends picks to what the user types.
    for (ButtonEdit* f : quickFields()) {
        f->setTag(6);
        f->addButton(QString(), QIcon(), QStringLiteral("Add entries from the quick list"));
        connect(f, &ButtonEdit::buttonClicked, this, [this, f] { brix::guardHandler([&] { quickButtonClick(f); }); });
    }
    // Read-only code and fixed fields start light yellow, whatever their flags.
    for (ButtonEdit* f : codeFields() + fixedFields())
        f->setColor(winColor(colors::LightYellow));

    // Each field reports changes to fieldChanged, and its line edit sends focus-out and key
    // presses to eventFilter.
    for (ButtonEdit* f : buttonEdits()) {
        connect(f, &ButtonEdit::textChanged, this, [this, f] { fieldChanged(f); });
        f->lineEdit()->installEventFilter(this);
        // Long names show from their start, the whole text in the hint.
        brix::ui::showSetTextFromStart(f);
    }
    // The spike volume is marked on each keystroke, besides the general change handling.
    connect(ui->p99108, &ButtonEdit::textChanged, this, [this] { markSpikeVolume(); });
    // The QC box has no code: fieldChanged(nullptr) marks the change without touching m_codes or
    // running the check.
    connect(ui->qc_samp_col_fg, &QCheckBox::toggled, this, [this] { fieldChanged(nullptr); });
    // A name field holds the longest name of the coding lists whole beside its buttons, and grows with
    // the window.
    const int nameWidth = fontMetrics().horizontalAdvance(QStringLiteral("Well, pumped from screened or open interval")) + 16;
    for (ButtonEdit* f : buttonEdits())
        f->lineEdit()->setMinimumWidth(nameWidth);

    // Fixed size keeps the status buttons as they are while the name fields grow with the window.
    ui->btyarb_status->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui->btasr_status->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Both status buttons share one handler, which shows the findings the last check_coding put in
    // their hint.
    for (QwStatusButton* b : {ui->btyarb_status, ui->btasr_status})
        connect(b, &ButtonEdit::buttonClicked, this,
                [this, b] { brix::guardHandler([&] { btasr_statusPropertiesButtonClick(b); }); });

    // Turns a member-function pointer into a slot that runs it inside brix::guardHandler, as the
    // field buttons above do.
    const auto guarded = [this](void (TqwCodingForm::*handler)()) {
        return [this, handler] { brix::guardHandler([&] { (this->*handler)(); }); };
    };
    setCloseButton(ui->btClose);
    setCancelButton(ui->btCancel);
    connect(ui->btSaveReadings, &QPushButton::clicked, this, guarded(&TqwCodingForm::btSaveReadingsClick));
    connect(ui->btLotNumbers, &QPushButton::clicked, this, guarded(&TqwCodingForm::btLotNumbersClick));
    connect(CLONE1, &QAction::triggered, this, guarded(&TqwCodingForm::CLONE1Click));
}

// Defined here, where Ui::Tqw_code_form is complete, since unique_ptr needs the full type to
// delete it.
TqwCodingForm::~TqwCodingForm() = default;

Tgwqw_code_form::Tgwqw_code_form(QWidget* parent) : TqwCodingForm(CodingKind::groundWater(), parent) {}

Tswqw_code_form::Tswqw_code_form(QWidget* parent) : TqwCodingForm(CodingKind::surfaceWater(), parent) {}

QList<ButtonEdit*> TqwCodingForm::codeFields() const
{
    // The six fields whose value is a code named in a code table; only medium_nm keeps its code
    // outside m_codes.
    return {ui->medium_nm, ui->anl_stat_nm, ui->hyd_cond_nm, ui->samp_type_nm, ui->hyd_event_nm, ui->Coll_ent_nm};
}

QList<ButtonEdit*> TqwCodingForm::fixedFields() const
{
    // This kind's shown fixed fields first, then the QA fields with fixed values; the typed p99104
    // and p99108 are left out.
    QList<ButtonEdit*> fields;
    for (const QString& name : m_kind.shownFixed)
        fields << findChild<ButtonEdit*>(name);
    fields << ui->p99100 << ui->p99101 << ui->p99102 << ui->p99103 << ui->p99105 << ui->P99111 << ui->p99112
           << ui->p99106 << ui->p99107;
    return fields;
}

QList<ButtonEdit*> TqwCodingForm::quickFields() const
{
    QList<ButtonEdit*> fields;
    // Hidden quick fields are included, so their child-table columns are loaded and saved though
    // the constructor hides their rows.
    for (const QString& name : m_kind.shownQuick + m_kind.hiddenQuick)
        fields << findChild<ButtonEdit*>(name);
    return fields;
}

QList<ButtonEdit*> TqwCodingForm::buttonEdits() const
{
    // Every ButtonEdit of the form once; the typed p99104 and p99108 come in only here.
    return codeFields() + fixedFields() + QList<ButtonEdit*>{ui->p99104, ui->p99108} + quickFields();
}

ButtonEdit* TqwCodingForm::fieldOfCode(const QString& parmCd) const
{
    // Matches a parameter code against field names without their first letter, so p99100 and
    // P99111 both match; nullptr when this kind has no such field.
    for (ButtonEdit* f : fixedFields() + QList<ButtonEdit*>{ui->p99104, ui->p99108})
        if (f->objectName().mid(1) == parmCd)
            return f;
    return nullptr;
}

QString TqwCodingForm::codeTableOf(const ButtonEdit* field) const
{
    // hyd_cond_nm loses its last three characters and becomes hyd_cond_cd; Coll_ent_nm would give
    // Coll_ent_cd, so its table is named apart.
    if (field == ui->Coll_ent_nm)
        return QStringLiteral("proto_org_cd");
    // medium_nm -> medium_cd, anl_stat_nm -> anl_stat_cd, ...
    QString name = field->objectName();
    name.chop(3);
    return name + QStringLiteral("_cd");
}

QString TqwCodingForm::fieldCode(const QString& fieldName) const
{
    const auto* f = findChild<ButtonEdit*>(fieldName);
    // The medium's code sits in medium_cd, so it is answered first; an unknown name gives an empty
    // string.
    if (f == ui->medium_nm)
        return medium_cd;
    return f ? m_codes.value(f) : QString();
}

// ---------------------------------------------------------------------------------------------------
// Loading

bool TqwCodingForm::loadform(int id, clonemodetype mode)
{
    // Decided inside the Loading block but acted on after it, so the medium search counts as a
    // change.
    bool mediumMissing = false;
    {
        // While this guard lives, isLoading is true: text changes below mark nothing modified and
        // setform does nothing.
        const Loading loading(*this);
        clonemode = mode;
        // An import keeps qw_sample_id on the edited sample, which saveform writes to; only the
        // source id is recorded.
        if (mode == cclone)
            clone_qw_sample_id = id;
        else
            qw_sample_id = id;
        loadCoding(id);

        // The medium's name, or the search for one.
        QString name;
        // A code without a name, or with an empty one, is dropped, so the medium counts as
        // missing.
        if (medium_cd.isEmpty() || !get_name_from_code(QStringLiteral("medium_cd"), medium_cd, name))
            name.clear();
        if (name.isEmpty())
            medium_cd.clear();
        ui->medium_nm->setText(name);
        mediumMissing = name.isEmpty();
        // Painted and checked only once all fields hold their values, since check_coding reads
        // them.
        paint_coding_fields(clonemode);
        check_coding();
    }
    // A missing medium opens the search at once, except on a locked sample or while Cancel
    // reverts; the form is marked modified whether or not a medium was chosen.
    if (mediumMissing && processOK() && !m_reverting) {
        pick_medium();
        setModified();
    } else if (mode == cclone) {
        setModified();
    }
    // Runs after the Loading block, since setform does nothing while loading.
    setform();
    return true;
}

// Everything below comes from sample `id`: in import mode the source, while qw_sample_id still names
// the edited sample.
void TqwCodingForm::loadCoding(int id)
{
    // Three reads: the sample row, its fixed parameter rows in insertion order, and the kind's
    // child-table row; the table name passes checkedTable because a name cannot be bound.
    const Connection db = open_local_db();
    const Params p{{QStringLiteral("id"), id}};
    const RowSet sample = db.select(QStringLiteral("SELECT * FROM qw_sample WHERE qw_sample_id = :id"), p);
    const RowSet coded =
        db.select(QStringLiteral("SELECT * FROM qw_sample_fxd_parm WHERE qw_sample_id = :id ORDER BY rowid"), p);
    const RowSet child = db.select(
        QStringLiteral("SELECT * FROM %1 WHERE qw_sample_id = :id").arg(db.checkedTable(m_kind.childTable)), p);

    // Codes and texts are cleared first, so a value absent from this sample leaves its field empty
    // instead of keeping the previous one.
    m_codes.clear();
    for (ButtonEdit* f : buttonEdits())
        f->setText(QString());
    const auto col = [&](const char* name) {
        return sample.isEmpty() ? QString() : sample.text(0, QLatin1String(name)).trimmed();
    };
    // Any nonzero flag checks the box; saveform writes -1 or 0 back.
    ui->qc_samp_col_fg->setChecked(!sample.isEmpty() && sample.value(0, QStringLiteral("qc_samp_col_fg")).toInt() != 0);
    // The lock is the edited sample's: an import never makes it less or more locked.
    if (clonemode != cclone)
        ProcessStatus = sample.isEmpty() ? 0 : sample.value(0, QStringLiteral("ProcessStatus")).toInt();
    // Only stored here; loadform names the medium and clears the code when it has no name.
    medium_cd = col("medium_cd");
    medium_env_qa_cd = !sample.isEmpty() && sample.value(0, QStringLiteral("medium_env_qa_cd")).toInt() != 0;

    // A code without a name is shown empty and kept out of m_codes, so the next save writes it as
    // an empty code.
    showCode(ui->anl_stat_nm, col("anl_stat_cd"));
    showCode(ui->hyd_cond_nm, col("hyd_cond_cd"));
    showCode(ui->hyd_event_nm, col("hyd_event_cd"));
    showCode(ui->samp_type_nm, col("samp_type_cd"));
    showCode(ui->Coll_ent_nm, col("coll_ent_cd"));

    // The first matching row wins, in rowid order; found tells an absent row from a stored empty
    // value.
    const auto storedValue = [&](const QString& parmCd, bool* found) {
        for (int r = 0; r < coded.count(); ++r)
            if (coded.text(r, QStringLiteral("parm_cd")).trimmed() == parmCd) {
                *found = true;
                return coded.text(r, QStringLiteral("fxd_val")).trimmed();
            }
        *found = false;
        return QString();
    };
    // An absent row leaves the fixed field empty from the clearing above.
    for (ButtonEdit* f : fixedFields()) {
        bool found = false;
        const QString value = storedValue(f->objectName().mid(1), &found);
        if (found)
            showFixed(f, value);
    }
    for (ButtonEdit* f : {ui->p99104, ui->p99108}) {
        bool found = false;
        f->setText(storedValue(f->objectName().mid(1), &found));
    }
    // Only the first child row is read; with none the quick fields stay empty.
    if (!child.isEmpty())
        for (ButtonEdit* f : quickFields())
            f->setText(child.text(0, f->objectName()).trimmed());
}

void TqwCodingForm::showCode(ButtonEdit* field, const QString& code)
{
    QString name;
    if (code.trimmed().isEmpty() || !get_name_from_code(codeTableOf(field), code.trimmed(), name) ||
        name.trimmed().isEmpty()) {
        field->setText(QString());
        return;
    }
    field->setText(name.trimmed());
    m_codes.insert(field, code.trimmed());
}

void TqwCodingForm::showFixed(ButtonEdit* field, const QString& code)
{
    QString name;
    // Like showCode, but the name comes from the fixed values of the parameter the field name
    // carries after its first letter, p99100 giving 99100.
    if (code.trimmed().isEmpty() || !get_fxd_name(field->objectName().mid(1), code.trimmed(), name) ||
        name.trimmed().isEmpty()) {
        field->setText(QString());
        return;
    }
    field->setText(name.trimmed());
    m_codes.insert(field, code.trimmed());
}

// ---------------------------------------------------------------------------------------------------
// Painting and showing

void TqwCodingForm::paintNormal(ButtonEdit* f)
{
    const int tag = f->tag();
    // Optional is tested first, so a tag with both bits paints white; a tag with neither keeps its
    // colour.
    if (tag & tagflags::Optional)
        f->setColor(winColor(colors::White));
    else if (tag & tagflags::Required)
        f->setColor(winColor(colors::LightYellow));
    // A locked field of a sample that may no longer change turns light green and loses its button;
    // otherwise the button comes back.
    if (tag & tagflags::Locked) {
        const bool locked = !processOK();
        if (locked)
            f->setColor(winColor(colors::LightGreen));
        f->setButtonVisible(0, !locked);
    }
    // Repainting would cover the spike volume's red mark, so it is marked again.
    if (f == ui->p99108)
        markSpikeVolume();
}

void TqwCodingForm::markSpikeVolume()
{
    // The spike volume goes to the batch file as it stands, and its loader reads "." only: anything
    // else is marked as it is typed, a stored value included.
    const QColor red = winColor(colors::Red);
    if (!brix::text::isNumberOrBlank(ui->p99108->text()))
        ui->p99108->setColor(red);
    else if (ui->p99108->color() == red)
        ui->p99108->setColor(winColor(colors::LightYellow));
}

bool TqwCodingForm::checkSpikeVolume()
{
    if (brix::text::isNumberOrBlank(ui->p99108->text()))
        return true;
    brix::ui::Refusals refusals;
    const QString line = brix::ui::Refusals::notANumber(QStringLiteral("Spike volume (mL) (99108)"), ui->p99108->text());
    // isVisibleTo tells whether the plain layout has taken the field out of the panel.
    if (ui->p99108->isVisibleTo(this)) {
        refusals.refuseNumber(ui->p99108, line);
    } else {
        // A plain medium hides the field but keeps and saves its text: the user cannot correct it here
        // and now, so the rest of the coding is saved and the user told where it is corrected.
        refusals.warn(line + QStringLiteral(" It is saved as it stands and goes so to the national batch file. The field "
                                            "shows, to be corrected, only with a quality-control medium "
                                            "(\"Sample Medium:\")."));
    }
    // The collected refusal or warning decides whether saving goes on; false stops
    // btSaveReadingsClick before anything is stored.
    return refusals.allowSave(this, QStringLiteral("Nothing was saved."));
}

bool TqwCodingForm::paint_coding_fields(clonemodetype mode)
{
    // In an import CloneOrange marks a value for confirmation and CloneEmpty clears what the
    // import must not carry; a field with both ends empty and normally painted.
    for (ButtonEdit* f : buttonEdits()) {
        if (mode == cclone) {
            if (f->tag() & tagflags::CloneOrange)
                f->setColor(winColor(colors::Orange));
            if (f->tag() & tagflags::CloneEmpty) {
                paintNormal(f);
                f->setText(QString());
            }
        } else {
            paintNormal(f);
        }
    }
    return processOK();
}

void TqwCodingForm::setform()
{
    // loadform calls this again once its Loading guard is gone.
    if (isLoading())
        return;
    // A modified form shows Save and Cancel with Save as default; an unmodified one shows CLOSE as
    // default.
    ui->CloseBtnPanel->setVisible(!isModified());
    ui->editBtnPanel->setVisible(isModified());
    ui->btSaveReadings->setDefault(isModified());
    ui->btClose->setDefault(!isModified());
    // Lot numbers stay off in import mode until saveform turns the mode back to cedit.
    ui->btLotNumbers->setEnabled(clonemode != cclone);
    CLONE1->setEnabled(processOK());
    // Emptying the QA values a plain medium has no use for is the layout's doing, not the user's: it
    // does not count as a change (a form that marked it so could never be closed without saving).
    const Loading arranging(*this);
    arrangeQaPanel(medium_env_qa_cd);
}

void TqwCodingForm::arrangeQaPanel(bool qualityControl)
{
    // The plain layout empties its hidden QA values on every call, not only on a switch, so values
    // a later load or import brings are emptied too.
    if (!qualityControl)
        for (const char* name : kPlainEmptied)
            findChild<ButtonEdit*>(QLatin1String(name))->setText(QString());
    // Rows move only when the layout changes: a field taken out of its layout loses the focus.
    if (m_qaLayout == int(qualityControl))
        return;
    // m_qaLayout holds 0 or 1 for the layout on screen.
    m_qaLayout = int(qualityControl);
    struct Row {
        QLabel* label;
        QWidget* field;  // nullptr: the note, one label over both columns
    };
    const auto rowOf = [this](const char* name) -> Row {
        if (!*name)
            return {ui->lb_qanote, nullptr};
        return {findChild<QLabel*>(QStringLiteral("lb_") + QLatin1String(name)), findChild<ButtonEdit*>(QLatin1String(name))};
    };
    // Every row of either layout is taken out and hidden; takeRow leaves the widgets alive, only
    // the layout items are deleted.
    for (const char* name : kQaOrder) {
        const Row r = rowOf(name);
        QWidget* key = r.field ? r.field : r.label;
        // A row may be out already, as after the plain layout, so only rows present are taken.
        if (ui->qaFields->indexOf(key) >= 0) {
            const QFormLayout::TakeRowResult taken = ui->qaFields->takeRow(key);
            delete taken.labelItem;
            delete taken.fieldItem;
        }
        r.label->hide();
        if (r.field)
            r.field->hide();
    }
    // Tab follows the rows as they now stand, from the check box that ends the left column on; each field
    // goes with its edit and its button.
    QWidget* before = ui->qc_samp_col_fg;
    const auto place = [&](const char* name) {
        const Row r = rowOf(name);
        if (r.field)
            ui->qaFields->addRow(r.label, r.field);
        else
            ui->qaFields->addRow(r.label);
        r.label->show();
        if (r.field)
            r.field->show();
        // The note label takes no place in the tab order.
        if (auto* f = *name ? findChild<ButtonEdit*>(QLatin1String(name)) : nullptr) {
            setTabOrder(before, f);
            before = f;
        }
    };
    // The plain layout adds its four rows only; the rest stay hidden, which saveform reads through
    // isVisibleTo.
    if (qualityControl)
        for (const char* name : kQaOrder)
            place(name);
    else
        for (const char* name : kPlainOrder)
            place(name);
    ui->lbQAheading->setVisible(qualityControl);
    ui->btLotNumbers->setVisible(qualityControl);
}

// ---------------------------------------------------------------------------------------------------
// Checks

bool TqwCodingForm::check_coding(QStringList* findingsOut)
{
    // Only these five fields are ever marked red by the check; Coll_ent_nm is not checked.
    const QList<ButtonEdit*> checked{ui->medium_nm, ui->anl_stat_nm, ui->samp_type_nm, ui->hyd_event_nm,
                                     ui->hyd_cond_nm};
    // Findings of an earlier check go; those that still hold are painted again below.
    for (ButtonEdit* f : checked)
        if (f->color() == QColor(winColor(colors::Red)))
            paintNormal(f);

    // An ASR decides where the ASR status starts and whether the four ASR fields are required.
    const bool hasAsr = sample_has_asr(qw_sample_id);
    yarb_status_cd = MSComplete;
    asr_status_cd = hasAsr ? MSComplete : MSUnstarted;
    QStringList findings;
    bool error = false;
    // The medium is checked by its code, not its text, and counts against the national status and,
    // with an ASR, the ASR status.
    if (medium_cd.trimmed().isEmpty()) {
        yarb_status_cd = MSError;
        if (hasAsr)
            asr_status_cd = MSError;
        ui->medium_nm->setColor(winColor(colors::Red));
        findings << QStringLiteral("ERROR: Medium Code is blank!");
        error = true;
    }
    // With an ASR and blank sample type and event, asr_status_cd becomes MSError with two lines,
    // while yarb_status_cd stays MSComplete if a medium is set.
    if (hasAsr) {
        const QList<QPair<ButtonEdit*, const char*>> required{
            {ui->anl_stat_nm, "ASR ERROR: Analysis Status is blank!"},
            {ui->samp_type_nm, "ASR ERROR: Sample Type is blank!"},
            {ui->hyd_event_nm, "ASR ERROR: Hydrologic Event is blank!"},
            {ui->hyd_cond_nm, "ASR ERROR: Hydrologic Condition is blank!"}};
        for (const auto& [field, line] : required)
            if (field->text().trimmed().isEmpty()) {
                asr_status_cd = MSError;
                field->setColor(winColor(colors::Red));
                findings << QLatin1String(line);
                error = true;
            }
    }
    show_status_button(ui->btyarb_status, yarb_status_cd);
    show_status_button(ui->btasr_status, asr_status_cd);
    // Both buttons carry the same findings, medium and ASR lines together.
    ui->btyarb_status->setHint(findings.join(QLatin1Char('\n')));
    ui->btasr_status->setHint(findings.join(QLatin1Char('\n')));
    if (findingsOut)
        *findingsOut = findings;
    // The callers in this file ignore the result, so findings never block a save.
    return error;
}

void TqwCodingForm::btasr_statusPropertiesButtonClick(ButtonEdit* button)
{
    // The cast holds because only the two QwStatusButtons are connected here; an empty hint shows
    // nothing.
    const QString hint = static_cast<QwStatusButton*>(button)->hint().trimmed();
    if (!hint.isEmpty())
        MessageBox::information(this, hint);
}

// ---------------------------------------------------------------------------------------------------
// Pickers

void TqwCodingForm::pick_medium()
{
    QString code = medium_cd;
    std::optional<int> r;
    {
        const AsideForCall aside(this);
        r = callEntry<samp_cd_srch_full_t>(QStringLiteral("Prendal.dll"), QStringLiteral("Unable to Load Prendal DLL"),
                                           "samp_cd_srch_full", QStringLiteral("medium_cd"), code);
    }
    // No result or 0 leaves everything as it was.
    if (!r || *r == 0)
        return;
    code = code.trimmed();
    // Choosing the same medium again changes nothing and leaves the form unmodified.
    if (code == medium_cd)
        return;
    QString name;
    if (!get_name_from_code(QStringLiteral("medium_cd"), code, name) || name.trimmed().isEmpty())
        return;
    // The layout follows the medium: the flag first, so that the change below shows the right panel.
    medium_cd = code;
    medium_env_qa_cd = medium_env_qa_flag(medium_cd);
    // setText fires fieldChanged, which outside loading marks the change, checks the coding and
    // runs setform with the new flag.
    ui->medium_nm->setText(name.trimmed());
    if (isLoading())
        return;
    setModified();
    setform();
}

void TqwCodingForm::codeButtonClick(ButtonEdit* field)
{
    // On a locked sample the medium's button does nothing.
    if (field == ui->medium_nm) {
        if (processOK())
            pick_medium();
        return;
    }
    // The current code is the search's starting point; the search writes the choice into code.
    QString code = m_codes.value(field);
    std::optional<int> r;
    {
        const AsideForCall aside(this);
        r = callEntry<samp_cd_srch_full_t>(QStringLiteral("Prendal.dll"), QStringLiteral("Unable to Load Prendal DLL"),
                                           "samp_cd_srch_full", codeTableOf(field), code);
    }
    if (!r || *r == 0)
        return;
    QString name;
    // A choice is kept only when its table gives it a name.
    if (!get_name_from_code(codeTableOf(field), code.trimmed(), name) || name.trimmed().isEmpty())
        return;
    m_codes.insert(field, code.trimmed());
    field->setText(name.trimmed());
}

void TqwCodingForm::fixedButtonClick(ButtonEdit* field)
{
    // value goes in as the current code and comes back as the chosen one, name as its name; the
    // last argument is passed empty.
    QString value = m_codes.value(field), name;
    std::optional<int> r;
    {
        const AsideForCall aside(this);
        r = callEntry<parametersearch_full_t>(QStringLiteral("Prendal"), QStringLiteral("Unable to Load Prendal DLL"),
                                              "parametersearch_full", field->objectName().mid(1), value, name, QString());
    }
    // No result, a cancel, or a choice without a name changes nothing.
    if (!r || *r == 0 || name.trimmed().isEmpty())
        return;
    // The code comes with the choice: names need not be unique within a parameter.
    m_codes.insert(field, value.trimmed());
    if (field->text() == name.trimmed())
        fieldChanged(field);  // the same name, possibly another value
    field->setText(name.trimmed());
}

void TqwCodingForm::quickButtonClick(ButtonEdit* field)
{
    QString picks;
    get_codes(field->objectName().trimmed(), picks);
    if (picks.isEmpty())
        return;
    // Picks are appended after a comma: a field holding X and a pick Y give X,Y; an empty field
    // takes the picks alone.
    field->setText(field->text().isEmpty() ? picks : field->text() + QLatin1Char(',') + picks);
}

// ---------------------------------------------------------------------------------------------------
// Editing

void TqwCodingForm::fieldChanged(ButtonEdit* field)
{
    // A field that shows nothing stands for no code.
    if (field && field->text().isEmpty()) {
        m_codes.remove(field);
        if (field == ui->medium_nm)
            medium_cd.clear();
    }
    // The clearing above also runs while loading, so codes and texts agree after a load; nothing
    // else does.
    if (isLoading())
        return;
    setModified();
    // A field the check marks red is marked exactly while its value is wrong, not until the next save.
    if (field && QList<ButtonEdit*>{ui->medium_nm, ui->anl_stat_nm, ui->samp_type_nm, ui->hyd_event_nm,
                                    ui->hyd_cond_nm}.contains(field))
        check_coding();
    setform();
}

void TqwCodingForm::fieldExit(ButtonEdit* field)
{
    if (isLoading())
        return;
    // Leaving a field confirms an imported (orange) value.
    paintNormal(field);
    // In an import each field left marks the form modified, its confirmed value now to be saved.
    if (clonemode == cclone) {
        setModified();
        setform();
    }
}

void TqwCodingForm::fieldDelete(ButtonEdit* field)
{
    if (field == ui->medium_nm) {
        if (!processOK())
            return;
        medium_cd.clear();
    }
    // Emptying the text runs fieldChanged, which drops the field's code and marks the change.
    field->setText(QString());
}

bool TqwCodingForm::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut || e->type() == QEvent::KeyPress) {
        for (ButtonEdit* f : buttonEdits()) {
            // Finds the field whose line edit sent the event; each line edit belongs to one field.
            if (f->lineEdit() != watched)
                continue;
            if (e->type() == QEvent::FocusOut) {
                brix::guardHandler([&] { fieldExit(f); });
            } else if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete && f->isReadOnly() &&
                       (codeFields().contains(f) || fixedFields().contains(f))) {
                // Code and fixed fields are emptied whole; typed fields keep Delete for their text.
                brix::guardHandler([&] { fieldDelete(f); });
                // Consumed, so the read-only line edit does not handle the key itself.
                return true;
            }
            // Focus-out and other keys still go on to EditWindow once the field is handled.
            break;
        }
    }
    return EditWindow::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------------------------------
// Save, Cancel, CLOSE

void TqwCodingForm::btSaveReadingsClick()
{
    if (!checkSpikeVolume())
        return;
    // Paints the findings before saving but does not stop it; a blank medium is saved as no code.
    check_coding();
    // A failed save leaves the form modified with the entries as typed.
    setModified(!saveform(clonemode));
    // Checked again because the save repainted the fields and may have turned an import into an
    // edit.
    check_coding();
    setform();
}

void TqwCodingForm::cancelEdit()
{
    if (!confirmDiscard())
        return;
    // Keeps loadform from opening the medium search while reverting; the scope guard clears it
    // also when the reload throws.
    m_reverting = true;
    const auto reverted = qScopeGuard([this] { m_reverting = false; });
    // Reloads the edited sample in the current mode, replacing every field from the database.
    loadform(qw_sample_id, clonemode);
}

bool TqwCodingForm::saveform(clonemodetype mode)
{
    // An orange field was never left; emptying it runs fieldChanged, which drops its code.
    if (mode == cclone) {
        // An imported value that was never confirmed is not saved.
        const QColor orange = winColor(colors::Orange);
        for (ButtonEdit* f : buttonEdits())
            if (f->color() == orange)
                f->setText(QString());
    }
    // All rows go to the edited sample, also in an import whose values came from another.
    const int id = qw_sample_id;
    QStringList lines;
    try {
        const Connection db = open_local_db();
        Transaction t(db);
        // Deletes the parameter's row and writes it again only when its field exists in this kind,
        // is on screen, shows text and has a code; a field hidden by the plain layout, like
        // p99100, so loses its row.
        const auto saveCoded = [&](const QString& parmCd) {
            const Params key{{QStringLiteral("id"), id}, {QStringLiteral("parm_cd"), parmCd}};
            db.exec(QStringLiteral("DELETE FROM qw_sample_fxd_parm WHERE qw_sample_id = :id AND parm_cd = :parm_cd"), key);
            ButtonEdit* f = fieldOfCode(parmCd);
            if (!f || !f->isVisibleTo(this) || f->text().trimmed().isEmpty())
                return;
            const QString value = m_codes.value(f).trimmed();
            if (value.isEmpty())
                return;
            Params row = key;
            row.insert(QStringLiteral("fxd_val"), value);
            db.exec(QStringLiteral("INSERT INTO qw_sample_fxd_parm (qw_sample_id, parm_cd, fxd_val) "
                                   "VALUES (:id, :parm_cd, :fxd_val)"),
                    row);
        };
        for (const QString& parmCd : m_kind.savedCodes)
            saveCoded(parmCd);
        // The typed values: one row each, also when empty; 99108 also when hidden.
        for (ButtonEdit* f : {ui->p99104, ui->p99108}) {
            // Each typed value is deleted and inserted even empty, so a save always leaves a 99104
            // and a 99108 row; in the plain layout 99104 is written empty, arrangeQaPanel having
            // emptied it.
            const Params row{{QStringLiteral("id"), id},
                             {QStringLiteral("parm_cd"), f->objectName().mid(1)},
                             {QStringLiteral("fxd_val"), f->text().trimmed()}};
            db.exec(QStringLiteral("DELETE FROM qw_sample_fxd_parm WHERE qw_sample_id = :id AND parm_cd = :parm_cd"), row);
            db.exec(QStringLiteral("INSERT INTO qw_sample_fxd_parm (qw_sample_id, parm_cd, fxd_val) "
                                   "VALUES (:id, :parm_cd, :fxd_val)"),
                    row);
        }
        // 99105 shows in both layouts, so it is saved whenever it has a code.
        saveCoded(QStringLiteral("99105"));

        // Flags are written as -1 or 0; empty codes pass through textOrNull.
        const int changed = db.exec(
            QStringLiteral("UPDATE qw_sample SET qc_samp_col_fg = :qc, medium_cd = :medium_cd, "
                           "medium_env_qa_cd = :qa, anl_stat_cd = :anl_stat_cd, hyd_cond_cd = :hyd_cond_cd, "
                           "hyd_event_cd = :hyd_event_cd, samp_type_cd = :samp_type_cd, coll_ent_cd = :coll_ent_cd "
                           "WHERE qw_sample_id = :id"),
            {{QStringLiteral("qc"), ui->qc_samp_col_fg->isChecked() ? -1 : 0},
             {QStringLiteral("medium_cd"), textOrNull(medium_cd)},
             {QStringLiteral("qa"), medium_env_qa_cd ? -1 : 0},
             {QStringLiteral("anl_stat_cd"), textOrNull(m_codes.value(ui->anl_stat_nm))},
             {QStringLiteral("hyd_cond_cd"), textOrNull(m_codes.value(ui->hyd_cond_nm))},
             {QStringLiteral("hyd_event_cd"), textOrNull(m_codes.value(ui->hyd_event_nm))},
             {QStringLiteral("samp_type_cd"), textOrNull(m_codes.value(ui->samp_type_nm))},
             {QStringLiteral("coll_ent_cd"), textOrNull(m_codes.value(ui->Coll_ent_nm))},
             {QStringLiteral("id"), id}});
        // No matching row means the sample is gone; throwing before commit leaves the transaction
        // uncommitted.
        if (changed != 1)
            throw DbError(QStringLiteral("The sample is no longer in the database."));
        mark_sample_updated(id);

        // The columns are the quick fields' object names: for surface water, INSERT INTO
        // qw_sample_sw (qw_sample_id, [sw_sampler_info], ...) VALUES (:id, :sw_sampler_info, ...).
        const QString child = db.checkedTable(m_kind.childTable);
        Params values{{QStringLiteral("id"), id}};
        QStringList sets, columns, binds;
        for (ButtonEdit* f : quickFields()) {
            const QString column = f->objectName();
            values.insert(column, f->text().trimmed());
            sets << QStringLiteral("[%1] = :%1").arg(column);
            columns << QStringLiteral("[%1]").arg(column);
            binds << QLatin1Char(':') + column;
        }
        // An existing row is updated in place, otherwise one inserted; values binds the id and
        // every column.
        const bool exists =
            db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE qw_sample_id = :id").arg(child), values).toInt() > 0;
        if (exists)
            db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE qw_sample_id = :id").arg(child, sets.join(QStringLiteral(", "))),
                    values);
        else
            db.exec(QStringLiteral("INSERT INTO %1 (qw_sample_id, %2) VALUES (:id, %3)")
                        .arg(child, columns.join(QStringLiteral(", ")), binds.join(QStringLiteral(", "))),
                    values);

        asr_status_cd = update_asr_status(id, lines);
        t.commit();
    } catch (const DbError& e) {
        MessageBox::error(this, QStringLiteral("The coding was not saved.\n") + e.message());
        return false;
    }
    // After a stored add or import the form edits the sample as normal, so a second save updates.
    if (clonemode == cadd || clonemode == cclone)
        clonemode = cedit;
    // Painting in cedit mode paints every field normally, removing the import's orange.
    paint_coding_fields(clonemode);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Other libraries

void TqwCodingForm::btLotNumbersClick()
{
    // The form stays aside for the whole lot-number form; its result is not used.
    const AsideForCall aside(this);
    callEntry<do_lotnumberform_t>(QStringLiteral("Lomberd.dll"), QStringLiteral("Unable to Load Lomberd DLL"),
                                  "do_lotnumberform", qw_sample_id);
}

void TqwCodingForm::CLONE1Click()
{
    // A sample the national database holds keeps its coding.
    if (!processOK())
        return;
    // The picker starts from the last import source and returns its choice in chosen.
    int chosen = clone_qw_sample_id;
    std::optional<int> r;
    {
        const AsideForCall aside(this);
        r = callEntry<getclonesample_t>(QStringLiteral("Rastavel.dll"), QStringLiteral("Unable to Rastavel DLL"),
                                        "getclonesample", qw_sample_id, &chosen);
    }
    // No result, a cancel, or the edited sample itself loads nothing.
    if (!r || *r == 0 || chosen == qw_sample_id)
        return;
    // The chosen sample's coding replaces the form's, orange where the tags say, while saves still
    // go to the edited sample.
    loadform(chosen, cclone);
}

#include "moc_qwsamplecodingformsrc.cpp"
