/*
 * Edits the cross-section part of a surface-water sample. The constructor builds one Row per
 * location whose value field exists, wires each row and section field to guarded handlers, and
 * adds a TOOLS menu for importing coding. loadform reads the sample, its parameter map, its
 * field-parameter values and its section, then paints the fields by their tags. An import
 * snapshots the sample's field-parameter tables into m_beforeImport and reloads the form in cclone
 * mode from the chosen sample. Save writes the section in one transaction and returns to cedit;
 * Cancel during an import restores the snapshot before the window may close.
 */
#include "QWSWXSECTformsrc.h"

#include "ui_QWSWXSECTformsrc.h"

#include "buttonkeys.h"

#include "common/DeleteUtilitySrc.h"
#include "common/conndbsrc.h"
#include "common/entries/Dulvaine.h"
#include "common/entries/Rastavel.h"
#include "common/qw_parm_interface_src.h"
#include "common/qwcommonutilitiessrc.h"
#include "common/statusInfoSrc.h"
#include "modules/sample_entry/shared/entrykit.h"
#include "platform/db/database.h"
#include "platform/loader/entry.h"
#include "platform/loader/library.h"
#include "platform/text/numtext.h"
#include "platform/ui/refusals.h"
#include "platform/ui/windowkit.h"
#include "platform/ui/colors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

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

// The most rows a form of this kind can have; this one has nine.
constexpr int kMaxRows = 22;

// The sample's field-parameter rows at the cross-section locations with their names; the family is the
// one the parameter dictionary gives the stored parameter.
const QString kValuesSql = QStringLiteral(
    "SELECT parm.parm_nm, meth.meth_nm, meth.meth_ds, FLU_ParamCodeDictionary.parm_fam_cd AS dict_fam_cd, "
    "qw_sample_fldparm.*, FAM_CD.parm_fam_img_id, FAM_CD.sw_valid_fg, FAM_CD.gw_valid_fg, FAM_CD.lk_valid_fg, "
    "FAM_CD.qw_valid_fg "
    "FROM qw_sample_fldparm INNER JOIN parm ON qw_sample_fldparm.parm_cd = parm.parm_cd "
    "LEFT JOIN FLU_ParamCodeDictionary ON parm.parm_cd = FLU_ParamCodeDictionary.parm_cd "
    "LEFT JOIN meth ON qw_sample_fldparm.meth_cd = meth.meth_cd "
    "LEFT JOIN FAM_CD ON FLU_ParamCodeDictionary.parm_fam_cd = FAM_CD.parm_fam_cd "
    "WHERE qw_sample_fldparm.qw_sample_id = :qw_sample_id AND ");

// Orange marks a row offered by an import but not yet confirmed; saveform and the row click both
// test for it by comparing colours, so paintform must set exactly this colour.
QColor orange()
{
    return winColor(colors::Orange);
}

using brix::text::isNumberOrBlank;

// A section field's text as stored: a number in its plain form ("1e3" as 1000), else as it stands.
QString sectionValue(const QString& text)
{
    // Only reached after checkSection has passed, so the text is a number or blank; text that does
    // not parse is stored trimmed.
    double v = 0;
    return brix::text::parseFloat(text, &v) ? brix::text::formatGeneral(v) : text.trimmed();
}

// The tables the field-parameter forms write for a sample, all keyed by its qw_sample_id.
QStringList fieldParameterTables(const Connection& db)
{
    // Table names cannot be bound as parameters and are spliced into SQL with arg(), so only names
    // passing isPlainIdentifier are returned. Sorting by name keeps the snapshot and its restore
    // in the same order.
    QStringList tables;
    const RowSet names = db.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                  "AND name LIKE 'qw_sample_fldparm%' ORDER BY name"));
    for (int i = 0; i < names.count(); ++i)
        if (brix::db::isPlainIdentifier(names.text(i, QStringLiteral("name"))))
            tables << names.text(i, QStringLiteral("name"));
    return tables;
}

}  // namespace

TswXsectForm::TswXsectForm(QWidget* parent) : EditWindow(parent), ui(std::make_unique<Ui::TswXsectForm>())
{
    ui->setupUi(this);
    // The form ends through CLOSE or Cancel only: no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // The menu is added to the layout rather than the form file, and its one action starts an
    // import.
    auto* bar = new QMenuBar(this);
    QMenu* tools = bar->addMenu(QStringLiteral("&TOOLS"));
    QAction* clone = tools->addAction(QStringLiteral("&IMPORT CODING FROM EXISTING SAMPLE"));
    clone->setObjectName(QStringLiteral("CLONE1"));
    layout()->setMenuBar(bar);
    connect(clone, &QAction::triggered, this, [this] { brix::guardHandler([&] { CLONE1Click(); }); });

    // Minimum widths are counted in widths of 'M', so they follow the form's font.
    const int em = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    // Locations are tried from 1 to kMaxRows and any without a value field is skipped, so m_rows
    // holds only the rows this form has, in location order.
    for (int n = 1; n <= kMaxRows; ++n) {
        const QString loc = QStringLiteral("xsectparm%1").arg(n);
        auto* va = findChild<ButtonEdit*>(QStringLiteral("va_") + loc);
        if (!va)
            continue;
        Row row;
        row.loc = loc;
        row.va = va;
        // The status buttons are promoted in the form file; QwStatusButton adds no meta-object of its own.
        row.bt = static_cast<QwStatusButton*>(findChild<brix::ui::StatusButton*>(QStringLiteral("bt_") + loc));
        row.lb = findChild<QLabel*>(QStringLiteral("lb_") + loc);
        row.parm = findChild<ButtonEdit*>(QStringLiteral("parm_") + loc);
        row.meth = findChild<ButtonEdit*>(QStringLiteral("meth_") + loc);
        row.ru = findChild<ButtonEdit*>(QStringLiteral("ru_") + loc);
        row.fam = findChild<ButtonEdit*>(QStringLiteral("parm_fam_cd_") + loc);
        row.fxd = findChild<QCheckBox*>(QStringLiteral("fxd_") + loc);
        va->setTag(5);
        // The value is set only through the row's field-parameter form, which opens from the
        // button added next.
        va->setReadOnly(true);
        va->addButton(QString(), QIcon(), QStringLiteral("Open the field parameter"));
        va->setMinimumWidth(em * 8);
        ellisand::openButtonByKey(va);
        row.bt->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        row.lb->setMinimumWidth(em * 12);
        m_rows.append(row);
    }
    // Connections capture the row's index, not a pointer, and look the row up on each click, so
    // they are made after m_rows is complete.
    for (int i = 0; i < m_rows.size(); ++i) {
        connect(m_rows[i].va, &ButtonEdit::buttonClicked, this,
                [this, i] { brix::guardHandler([&] { va_xsectparmPropertiesButtonClick(m_rows[i]); }); });
        connect(m_rows[i].bt, &ButtonEdit::buttonClicked, this,
                [this, i] { brix::guardHandler([&] { bt_xsectparmPropertiesButtonClick(m_rows[i]); }); });
    }
    // The section fields are typed in directly; textChanged fires on loadform's setText calls too,
    // which is why loadform sets the modified flag again once loading ends.
    for (ButtonEdit* f : sectionFields()) {
        f->setTag(9);
        f->addButton(QString(), QIcon(), QStringLiteral("Number pad"));
        ellisand::openButtonByKey(f);
        connect(f, &ButtonEdit::buttonClicked, this, [f] { brix::guardHandler([&] { sampleentry::numberPad(f); }); });
        connect(f, &ButtonEdit::textChanged, this, [this, f] {
            // The colour is updated outside the guard so a red mark shows even if the change
            // handler throws.
            markSectionField(f);
            brix::guardHandler([&] { sectionFieldChanged(); });
        });
    }

    // Wraps a no-argument member handler in guardHandler so the button connections below stay
    // short.
    const auto guarded = [this](void (TswXsectForm::*handler)()) {
        return [this, handler] { brix::guardHandler([&] { (this->*handler)(); }); };
    };
    connect(ui->btSaveReadings, &QPushButton::clicked, this, guarded(&TswXsectForm::btSaveReadingsClick));
    // Cancel and CLOSE go to EditWindow, which calls cancelEdit and closes the window.
    setCancelButton(ui->btCancel);
    setCloseButton(ui->btClose);
    connect(this, &EditWindow::modifiedChanged, this, [this] { setform(); });
    connect(ui->btxsectLog, &QPushButton::clicked, this, guarded(&TswXsectForm::btxsectLogClick));
}

TswXsectForm::~TswXsectForm() = default;

// checkSection reports the first bad field in this order.
QList<ButtonEdit*> TswXsectForm::sectionFields() const
{
    return {ui->rightbank_va, ui->leftbank_va, ui->meandepth_va, ui->pct_ice_va, ui->icethickness_va};
}

// The row value fields come first and the section fields last; paintform colours all of them.
QList<ButtonEdit*> TswXsectForm::taggedFields() const
{
    QList<ButtonEdit*> fields;
    for (const Row& row : m_rows)
        fields << row.va;
    return fields + sectionFields();
}

// Matching trims and ignores case, so " XSECTPARM3 " finds the row "xsectparm3". A blank location,
// or one with no row on this form, gives null and the caller skips it.
TswXsectForm::Row* TswXsectForm::rowAt(const QString& loc)
{
    const QString wanted = loc.trimmed();
    if (wanted.isEmpty())
        return nullptr;
    for (Row& row : m_rows)
        if (row.loc.compare(wanted, Qt::CaseInsensitive) == 0)
            return &row;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Loading

bool TswXsectForm::loadform(int qw_sample_id_in, clonemodetype mode_in)
{
    // Both reads happen before any member changes, so an unknown id returns false with the form
    // untouched.
    const Connection db = open_local_db();
    const Params id{{QStringLiteral("qw_sample_id"), qw_sample_id_in}};
    const RowSet sample =
        db.select(QStringLiteral("SELECT qw_sample.* FROM qw_sample WHERE qw_sample.qw_sample_id = :qw_sample_id"), id);
    if (sample.isEmpty())
        return false;
    const RowSet section = db.select(
        QStringLiteral("SELECT qw_sample_sw.* FROM qw_sample_sw WHERE qw_sample_sw.qw_sample_id = :qw_sample_id"), id);

    // While this guard lives isLoading() is true, so setform does nothing until the form is
    // complete.
    Loading loading(*this);
    clonemode = mode_in;
    // In an import the passed id is the source, and qw_sample_id stays the form's own sample;
    // saves and row forms always use qw_sample_id.
    if (clonemode == cclone)
        clone_qw_sample_id = qw_sample_id_in;
    else
        qw_sample_id = qw_sample_id_in;
    use_qw_sample_id = qw_sample_id_in;

    // Every row is cleared first, so a location missing from the map or with no value row shows
    // blank.
    for (Row& row : m_rows)
        resetRow(row);
    // The map is the one of the sample passed in, so an import offers the source sample's families
    // and fixed flags.
    const RowSet map = db.select(
        QStringLiteral("SELECT qw_parm_map_detail.parm_form_loc, qw_parm_map_detail.parm_fam_cd, "
                       "qw_parm_map_detail.parm_fxd_fg, FAM_CD.parm_fam_cd_desc_short "
                       "FROM qw_sample INNER JOIN qw_parm_map_detail "
                       "ON qw_sample.qw_parm_map_id = qw_parm_map_detail.qw_parm_map_id "
                       "LEFT JOIN FAM_CD ON FAM_CD.parm_fam_cd = qw_parm_map_detail.parm_fam_cd "
                       "WHERE qw_parm_map_detail.parm_form_loc LIKE '%xsect%' AND qw_sample.qw_sample_id = :qw_sample_id "
                       "ORDER BY FAM_CD.parm_fam_cd_sort"),
        id);
    for (int r = 0; r < map.count(); ++r) {
        Row* row = rowAt(map.text(r, QStringLiteral("parm_form_loc")));
        if (!row)
            continue;
        row->fam->setText(map.text(r, QStringLiteral("parm_fam_cd")).trimmed());
        row->fxd->setChecked(map.value(r, QStringLiteral("parm_fxd_fg")).toInt() != 0);
        brix::ui::setCaptionWithKey(row->lb, map.text(r, QStringLiteral("parm_fam_cd_desc_short")).trimmed());
    }
    // In an import the coding is copied without values: withValue is false, so each coded row
    // shows status "2".
    const RowSet values = db.select(kValuesSql + QStringLiteral("qw_sample_fldparm.parm_form_loc LIKE '%xsect%'"), id);
    for (int r = 0; r < values.count(); ++r)
        if (Row* row = rowAt(values.text(r, QStringLiteral("parm_form_loc"))))
            fillRow(*row, values, r, clonemode != cclone);

    if (!section.isEmpty()) {
        ui->rightbank_va->setText(section.text(0, QStringLiteral("rightbank_va")).trimmed());
        ui->leftbank_va->setText(section.text(0, QStringLiteral("leftbank_va")).trimmed());
        ui->meandepth_va->setText(section.text(0, QStringLiteral("meandepth_va")).trimmed());
        ui->pct_ice_va->setText(section.text(0, QStringLiteral("pct_ice_va")).trimmed());
        ui->icethickness_va->setText(section.text(0, QStringLiteral("icethickness_va")).trimmed());
    } else {
        for (ButtonEdit* f : sectionFields())
            f->setText(QString());
    }
    // Runs after the values are filled, since in an import it may repaint rows orange or clear
    // fields.
    paintform();
    loading.end();
    // A new sample waits for Save from the start; an import waits for it too, but is no edit until the
    // user makes one.
    setModified(clonemode == cadd);
    // Called directly as well, so the button panels follow the final state once isLoading() is
    // false again.
    setform();
    return true;
}

// Brings a row to its empty look: blank texts, base colour, status "4" and the fixed flag cleared.
void TswXsectForm::resetRow(Row& row)
{
    row.va->setText(QString());
    row.va->setColor(palette().color(QPalette::Base));
    row.va->lineEdit()->setToolTip(QString());
    row.bt->setText(QStringLiteral("4"));
    for (ButtonEdit* f : {row.parm, row.meth, row.ru, row.fam})
        f->setText(QString());
    row.fxd->setChecked(false);
    row.lb->setText(QString());
    row.lb->setToolTip(QStringLiteral("()"));
}

void TswXsectForm::fillRow(Row& row, const RowSet& rows, int r, bool withValue)
{
    // Example: p "P1", m "M2", parm_nm "Width", meth_nm "Tape" give the hint "(P1/M2) Width -
    // Tape", shown on both the label and the value field.
    const QString p = rows.text(r, QStringLiteral("parm_cd")).trimmed();
    const QString m = rows.text(r, QStringLiteral("meth_cd")).trimmed();
    const QString v = withValue ? rows.text(r, QStringLiteral("fld_va")).trimmed() : QString();
    row.parm->setText(p);
    row.meth->setText(m);
    // A value row with no parameter code clears the label, value and status; the family from the
    // map stays.
    if (p.isEmpty()) {
        row.lb->setText(QString());
        row.va->setText(QString());
        row.bt->setText(QStringLiteral("4"));
        return;
    }
    row.fam->setText(rows.text(r, QStringLiteral("dict_fam_cd")).trimmed());
    const QString name = rows.text(r, QStringLiteral("parm_nm")).trimmed();
    const QString hint = QStringLiteral("(") + p + QLatin1Char('/') + m + QStringLiteral(") ") + name +
                         QStringLiteral(" - ") + rows.text(r, QStringLiteral("meth_nm")).trimmed();
    brix::ui::setCaptionWithKey(row.lb, name);
    row.lb->setToolTip(hint);
    row.va->setText(v);
    // Painting the row light yellow also ends any orange mark, so a row refilled after an import
    // counts as confirmed.
    row.va->setColor(winColor(colors::LightYellow));
    row.va->lineEdit()->setToolTip(hint);
    // A parameter without a value is an entry begun but not finished; a value kept as typed that holds
    // no number is never complete.
    row.bt->setText(v.isEmpty() ? QStringLiteral("2") : (isNumberOrBlank(v) ? QStringLiteral("3") : QStringLiteral("0")));
}

void TswXsectForm::refreshRow(Row& row)
{
    // Reads only this location of the form's own sample, with its value. If no row is stored the
    // controls keep what they showed.
    const RowSet rows = open_local_db().select(kValuesSql + QStringLiteral("qw_sample_fldparm.parm_form_loc = :loc"),
                                               {{QStringLiteral("qw_sample_id"), qw_sample_id},
                                                {QStringLiteral("loc"), row.loc}});
    if (!rows.isEmpty())
        fillRow(row, rows, 0, true);
    setform();
}

void TswXsectForm::paintform()
{
    for (ButtonEdit* f : taggedFields()) {
        const int tag = f->tag();
        // Outside an import the flags are applied in turn, so a later one wins: LightBlue over
        // Required over Optional.
        if (clonemode != cclone) {
            if (tag & tagflags::Optional)
                f->setColor(winColor(colors::White));
            if (tag & tagflags::Required)
                f->setColor(winColor(colors::LightYellow));
            if (tag & tagflags::LightBlue)
                f->setColor(winColor(colors::LightBlue));
            continue;
        }
        // An import offers the source's parameters for confirmation and leaves the section to be entered.
        if (tag & tagflags::CloneOrange)
            f->setColor(orange());
        if (tag & tagflags::CloneEmpty) {
            if (tag & tagflags::Optional)
                f->setColor(winColor(colors::White));
            else if (tag & tagflags::Required)
                f->setColor(winColor(colors::LightYellow));
            f->setText(QString());
        }
    }
    // Section fields are marked last, so a red mark for bad text overrides the tag colour set
    // above.
    for (ButtonEdit* f : sectionFields())
        markSectionField(f);
}

void TswXsectForm::markSectionField(ButtonEdit* field)
{
    const int tag = field->tag();
    // Red is shown only while the text is neither a number nor blank; otherwise the tag decides
    // between white and light yellow.
    const QColor plain = winColor(tag & tagflags::Optional ? colors::White : colors::LightYellow);
    field->setColor(isNumberOrBlank(field->text()) ? plain : QColor(winColor(colors::Red)));
}

bool TswXsectForm::checkSection()
{
    for (ButtonEdit* f : sectionFields()) {
        if (isNumberOrBlank(f->text()))
            continue;
        // The refusal names the field by its caption and points at it, so the user lands on the
        // text to correct.
        brix::ui::showRefusal(this, brix::text::notANumberMessage(brix::ui::fieldCaption(f), f->text()), f,
                              brix::ui::MsgKind::Warning);
        return false;
    }
    return true;
}

void TswXsectForm::setform()
{
    if (isLoading())
        return;
    // An import is always pending, even with no edit, so Save and Cancel stay shown and the log
    // stays disabled until it is saved or undone.
    const bool pending = isModified() || clonemode == cclone;
    ui->CloseBtnPanel->setVisible(!pending);
    ui->editBtnPanel->setVisible(pending);
    ui->btxsectLog->setEnabled(!pending);
    ui->btSaveReadings->setDefault(pending);
    ui->btClose->setDefault(!pending);
    // Status buttons are drawn again from their current status each time the panels change.
    for (Row& row : m_rows)
        show_status_button(row.bt, row.bt->status());
}

// ---------------------------------------------------------------------------------------------------
// Rows, section fields, import, log

void TswXsectForm::va_xsectparmPropertiesButtonClick(Row& row)
{
    // The row's family and fixed flag are read before the form hides, to be passed to the
    // parameter form.
    const QString family = row.fam->text();
    const bool familyForm = row.fxd->isChecked();
    const brix::ui::HideWhileModal hidden(this);
    // A still-orange row in an import is confirmed through the clone form, which copies from
    // clone_qw_sample_id into the form's own sample. On success the refreshed row turns light
    // yellow, so saveform no longer clears it.
    if (clonemode == cclone && row.va->color() == orange()) {
        if (do_clone_qw_parm(qw_sample_id, clone_qw_sample_id, family, familyForm, row.loc)) {
            setModified();
            refreshRow(row);
        }
    } else if (do_qw_parm(qw_sample_id, family, row.loc, familyForm)) {
        refreshRow(row);
    }
}

void TswXsectForm::bt_xsectparmPropertiesButtonClick(Row& row)
{
    // Only incomplete and error glyphs explain themselves; other statuses do nothing on click.
    if (row.bt->shownGlyph() == MSIncomplete)
        MessageBox::information(this, QStringLiteral("NOTE: Incomplete Entry - no final value entered!"));
    else if (row.bt->shownGlyph() == MSError)
        MessageBox::information(this, QStringLiteral("NOTE: The final value \"%1\" is not a number!").arg(row.va->text()));
}

void TswXsectForm::sectionFieldChanged()
{
    setModified();
}

void TswXsectForm::CLONE1Click()
{
    const brix::ui::HideWhileModal hidden(this);
    // The picker starts at the previous import's source. The library is left in its own scope, so
    // it is released before the form reloads.
    int chosen = clone_qw_sample_id;
    {
        const brix::Library lib(QStringLiteral("Rastavel.dll"), QStringLiteral("Unable to Rastavel DLL"));
        const auto pick = lib.entry<getclonesample_t>("getclonesample");
        // A missing entry or a picker result of 0 leaves the form as it was.
        if (!pick || pick(qw_sample_id, &chosen) == 0)
            return;
    }
    // The sample itself offers nothing to import.
    if (chosen == qw_sample_id)
        return;
    // The rows' forms store what is entered at once; an import counts only once saved here, so what the
    // sample held before it is kept to be put back on Cancel.
    if (clonemode != cclone)
        keepRowsBeforeImport();
    loadform(chosen, cclone);
}

void TswXsectForm::keepRowsBeforeImport()
{
    const Connection db = open_local_db();
    const Params id{{QStringLiteral("id"), qw_sample_id}};
    RowsBeforeImport kept;
    // Each table's rows for this sample are kept whole, with their column names, so they can be
    // put back column for column.
    for (const QString& table : fieldParameterTables(db))
        kept.tables.append({table, db.select(QStringLiteral("SELECT * FROM %1 WHERE qw_sample_id = :id").arg(table), id)});
    kept.processStatus =
        db.scalar(QStringLiteral("SELECT ProcessStatus FROM qw_sample WHERE qw_sample_id = :id"), id);
    m_beforeImport = std::move(kept);
}

bool TswXsectForm::putBackRowsBeforeImport()
{
    // With no snapshot there is nothing to undo, which counts as success.
    if (!m_beforeImport)
        return true;
    try {
        const Connection db = open_local_db();
        Transaction t(db);
        const Params id{{QStringLiteral("id"), qw_sample_id}};
        for (const auto& [table, rows] : m_beforeImport->tables) {
            // Each table is emptied for this sample and then refilled from the snapshot, so rows
            // added since the import go as well.
            db.exec(QStringLiteral("DELETE FROM %1 WHERE qw_sample_id = :id").arg(table), id);
            QStringList columns, placeholders;
            for (int c = 0; c < rows.columns().size(); ++c) {
                // Column names are spliced into SQL, so any name that is not a plain identifier
                // aborts the restore.
                if (!brix::db::isPlainIdentifier(rows.columns().at(c)))
                    throw DbError(QStringLiteral("Not a column name: %1").arg(rows.columns().at(c)));
                columns << rows.columns().at(c);
                placeholders << QStringLiteral(":c%1").arg(c);
            }
            // Example: columns a, b and c give "INSERT INTO t (a, b, c) VALUES (:c0, :c1, :c2)",
            // each row binding its values by position.
            const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(table, columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")));
            for (int r = 0; r < rows.count(); ++r) {
                Params values;
                for (int c = 0; c < rows.columns().size(); ++c)
                    values.insert(QStringLiteral("c%1").arg(c), rows.value(r, c));
                db.exec(insert, values);
            }
        }
        db.exec(QStringLiteral("UPDATE qw_sample SET ProcessStatus = :status WHERE qw_sample_id = :id"),
                {{QStringLiteral("status"), m_beforeImport->processStatus}, {QStringLiteral("id"), qw_sample_id}});
        t.commit();
    } catch (const DbError& e) {
        // The snapshot is kept on failure, so a later Cancel can try the restore again.
        MessageBox::error(this, QStringLiteral("The rows entered since the import could not be taken back.\n") + e.message());
        return false;
    }
    // Cleared only after commit, so it is never dropped while the stored rows still differ from
    // it.
    m_beforeImport.reset();
    return true;
}

void TswXsectForm::btxsectLogClick()
{
    // Opened for the form's own sample; setform disables the button while edits or an import are
    // pending.
    sampleentry::openSubsampleLog<do_swxsect_t>(this, "do_swxsect", qw_sample_id, clonemode);
}

// ---------------------------------------------------------------------------------------------------
// Save, Cancel, CLOSE

void TswXsectForm::btSaveReadingsClick()
{
    // Bad section text stops the save before anything is written, leaving the form modified.
    if (!checkSection())
        return;
    // The modified flag is cleared only when the transaction committed.
    if (saveform(clonemode))
        setModified(false);
    setform();
}

bool TswXsectForm::saveform(clonemodetype mode)
{
    // Rows still orange after an import were not entered for this sample: what it holds there goes.
    QStringList unconfirmed;
    // Orange rows are gathered before the transaction starts; rows the user confirmed were
    // repainted and are kept.
    if (mode == cclone)
        for (const Row& row : m_rows)
            if (row.va->color() == orange())
                unconfirmed << row.loc;
    const Params section{{QStringLiteral("qw_sample_id"), qw_sample_id},
                         {QStringLiteral("rightbank_va"), sectionValue(ui->rightbank_va->text())},
                         {QStringLiteral("leftbank_va"), sectionValue(ui->leftbank_va->text())},
                         {QStringLiteral("meandepth_va"), sectionValue(ui->meandepth_va->text())},
                         {QStringLiteral("pct_ice_va"), sectionValue(ui->pct_ice_va->text())},
                         {QStringLiteral("icethickness_va"), sectionValue(ui->icethickness_va->text())}};
    try {
        const Connection db = open_local_db();
        Transaction t(db);
        for (const QString& loc : unconfirmed)
            delete_form_loc_data(qw_sample_id, loc);
        // The update reports no changed rows when the sample has no section row yet, and only then
        // is one inserted.
        const int changed = db.exec(
            QStringLiteral("UPDATE qw_sample_sw SET rightbank_va = :rightbank_va, leftbank_va = :leftbank_va, "
                           "meandepth_va = :meandepth_va, pct_ice_va = :pct_ice_va, icethickness_va = :icethickness_va "
                           "WHERE qw_sample_id = :qw_sample_id"),
            section);
        if (changed == 0)
            db.exec(QStringLiteral("INSERT INTO qw_sample_sw (qw_sample_id, rightbank_va, leftbank_va, meandepth_va, "
                                   "pct_ice_va, icethickness_va) VALUES (:qw_sample_id, :rightbank_va, :leftbank_va, "
                                   ":meandepth_va, :pct_ice_va, :icethickness_va)"),
                    section);
        mark_sample_updated(qw_sample_id);
        t.commit();
    } catch (const DbError& e) {
        MessageBox::error(this, QStringLiteral("The cross section was not saved.\n") + e.message());
        return false;
    }
    if (mode == cclone) {
        // Back to the sample's own rows, as stored; what the import entered is the sample's now.
        m_beforeImport.reset();
        clonemode = cedit;
        loadform(qw_sample_id, cedit);
    }
    return true;
}

void TswXsectForm::cancelEdit()
{
    brix::guardHandler([this] {
        // Outside an import a confirmed Cancel just reloads the stored section; the rows were
        // already stored by their own forms.
        if (clonemode != cclone) {
            if (confirmDiscard())
                loadform(qw_sample_id, clonemode);
            return;
        }
        // An import left untouched goes at once; one with entries made asks first. Rows its entries
        // stored must be taken back before the window may go.
        if (!confirmDiscard())
            return;
        if (putBackRowsBeforeImport())
            closeWindow(QDialog::Rejected);
        else
            setModified();
    });
}

void TswXsectForm::reject()
{
    // Escape during an import goes through the Cancel path, so the snapshot is restored first.
    // Once the window is already closing, the base class handles it.
    if (clonemode == cclone && !isClosing())
        cancelClicked();
    else
        EditWindow::reject();
}

#include "moc_QWSWXSECTformsrc.cpp"
