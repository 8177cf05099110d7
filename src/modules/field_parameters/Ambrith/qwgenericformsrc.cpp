/*
 * Builds the pH family of the field-parameter form: three buffer rows in an extra panel, each with
 * a lot, temperature, theoretical pH, readings, slope, millivolts and a recalibration flag. `rows`
 * holds each row's widgets and `stds` its lot details; both are indexed 0..2 for TableLoc 1..3.
 * Loading fills both from `qw_sample_fldparm_ph_rdngs`, and choosing a lot fills `stds` from
 * `LU_LotNumber`. `check_standards` recomputes each row's error through `check_ph_buffer` before
 * display and save. Saving rewrites all three rows, then writes each lot that has a parameter and
 * identifier as a sample result under "phlotparm1".."3".
 */
#include "qwgenericformsrc.h"

#include "ui_qwphpanel.h"

#include "phbuffersrc.h"

#include "common/TimeUtilitySrc.h"
#include "common/conndbsrc.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/colors.h"

#include <QApplication>
#include <QLineEdit>

#include <utility>

using brix::db::Connection;
using brix::db::Params;
using brix::db::RowSet;
using brix::ui::ButtonEdit;

namespace {

// Index of "no lot" handed to the lot picker (it positions nowhere).
constexpr int kNoLot = -999999999;

fieldparm::FieldParmFamily phFamily()
{
    // Describes the pH family to the frame: five readings, the NIST check date column and the
    // "PH_BUF" lot family.
    fieldparm::FieldParmFamily f;
    f.code = QStringLiteral("ph");
    f.caption = QStringLiteral("pH");
    f.detailTable = QStringLiteral("qw_sample_fldparm_ph");
    f.readingCount = 5;
    f.checkDateColumn = QStringLiteral("last_nist_chk_dt");
    f.lotFamily = QStringLiteral("PH_BUF");
    f.keepsAverage = false;  // the pH form keeps no average
    return f;
}

// The day of a stored date-time text; 0 for an empty text or one that is no date.
double storedDay(const QString& text)
{
    // An empty or blank text gives 0 without attempting a parse.
    if (text.trimmed().isEmpty())
        return 0;
    bool ok = false;
    const double v = brix::text::isoToTDateTime(text.trimmed(), &ok);
    // A text that fails to parse also gives 0, the same as no date.
    return ok ? date_only(v) : 0;
}

// What a date column stores for a day: the day at 00:00, or NULL for none.
QVariant dayValue(double day)
{
    // With no day the value is a null variant of string type, which the database stores as NULL.
    if (day <= 0)
        return QVariant(QMetaType::fromType<QString>());
    const QString iso = brix::text::tdatetimeToIso(day);
    // A day that converts to no text is stored as NULL as well.
    return iso.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(iso);
}

QString cut(const QString& text, int width)
{
    // The text is trimmed before it is cut, so leading spaces use none of the width; for example,
    // "  AB12" cut to 2 gives "AB".
    return text.trimmed().left(width);
}

// Copies the lot columns of `row` (a lot or a stored calibration row) into `std`, each on its own: a
// column the row does not have leaves its field empty.
void takeLotColumns(const RowSet& row, ph_std_type& std)
{
    // `columnIndex` is checked first, so a row without, say, `Zell_ID` leaves that field empty
    // instead of failing. Only row 0 of `row` is read.
    const auto column = [&](const char* name, int width) {
        const QString n = QLatin1String(name);
        return row.columnIndex(n) >= 0 ? cut(row.text(0, n), width) : QString();
    };
    const auto day = [&](const char* name) {
        const QString n = QLatin1String(name);
        return row.columnIndex(n) >= 0 ? storedDay(row.text(0, n)) : 0.0;
    };
    // The widths cap each stored text; `lotnum_desc` and `lotnum_index_va` are not touched here.
    std.lotnum_std_va = column("lotnum_std_va", 20);
    std.lotnum_ser_no = column("lotnum_ser_no", 40);
    std.lotnum_ty_nm = column("lotnum_ty_nm", 100);
    std.lotnum_yarb_id_no = column("lotnum_yarb_id_no", 5);
    std.Zell_ID = column("Zell_ID", 15);
    std.parm_cd = column("parm_cd", 5);
    std.meth_cd = column("meth_cd", 5);
    std.lotnum_prep_dt = day("lotnum_prep_dt");
    std.lotnum_exp_dt = day("lotnum_exp_dt");
}

}  // namespace

Tqw_phform::Tqw_phform(QWidget* parent) : FieldParmFrame(phFamily(), parent), panel(std::make_unique<Ui::Tqw_phpanel>())
{
    setObjectName(QStringLiteral("Tqw_phform"));
    auto* block = new QWidget(this);
    panel->setupUi(block);
    addPanel(block, fieldparm::PanelPlace::AfterMeter);

    // The widget suffixes _1.._3 match array index 0..2 and TableLoc 1..3; the order of the braces
    // follows `BufferRow`'s fields.
    rows[0] = {panel->lotnum_info_1, panel->std_temp_va_1, panel->table_va_1, panel->mtr_rdng_va_1,
               panel->error_pct_va_1, panel->slope_va_1, panel->mv_va_1, panel->recal_1, panel->aftr_rdng_va_1};
    rows[1] = {panel->lotnum_info_2, panel->std_temp_va_2, panel->table_va_2, panel->mtr_rdng_va_2,
               panel->error_pct_va_2, panel->slope_va_2, panel->mv_va_2, panel->recal_2, panel->aftr_rdng_va_2};
    rows[2] = {panel->lotnum_info_3, panel->std_temp_va_3, panel->table_va_3, panel->mtr_rdng_va_3,
               panel->error_pct_va_3, panel->slope_va_3, panel->mv_va_3, panel->recal_3, panel->aftr_rdng_va_3};

    // Each number box is given at least the width of the sample text "00000.00".
    const int numberWidth = fontMetrics().horizontalAdvance(QStringLiteral("00000.00"));
    for (int i = 0; i < 3; ++i) {
        const BufferRow& r = rows[size_t(i)];
        const int n = i + 1;
        // The lot box is at least 18 'M' widths wide, room for standard, serial and expiry.
        r.lotnum_info->lineEdit()->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 18);
        const int lotButton = r.lotnum_info->addButton(QStringLiteral("..."), QIcon(), QStringLiteral("Choose the buffer's lot"));
        r.lotnum_info->button(lotButton)->setObjectName(QStringLiteral("btLot"));
        // The lambda captures the 1-based row number and the button's id, so clicks on any other
        // button of the edit are ignored.
        connect(r.lotnum_info, &ButtonEdit::buttonClicked, this, [this, n, lotButton](int clicked) {
            if (clicked == lotButton)
                brix::guardHandler([this, n] { lotnum_info_1PropertiesButtonClick(n); });
        });
        // Each field name takes the row as a prefix, for example "pH buffer 2, Slope".
        const QString buffer = QStringLiteral("pH buffer %1, ").arg(n);
        const std::pair<ButtonEdit*, const char*> numbers[] = {
            {r.std_temp_va, "Buffer Temp (deg C)"}, {r.table_va, "Theoretical pH from Table"},
            {r.mtr_rdng_va, "Inital Reading"},      {r.slope_va, "Slope"},
            {r.mv_va, "Millivolts"},                {r.aftr_rdng_va, "Reading After Adj."}};
        for (const auto& [e, column] : numbers) {
            e->lineEdit()->setMinimumWidth(numberWidth);
            addNumberField(e, buffer + QLatin1String(column));
        }
        // The error box gets the width only: it is neither a number field nor watched, since
        // `check_standards` fills it.
        r.error_pct_va->lineEdit()->setMinimumWidth(numberWidth);
        for (QWidget* w : {static_cast<QWidget*>(r.lotnum_info), static_cast<QWidget*>(r.std_temp_va),
                           static_cast<QWidget*>(r.table_va), static_cast<QWidget*>(r.mtr_rdng_va),
                           static_cast<QWidget*>(r.slope_va), static_cast<QWidget*>(r.mv_va),
                           static_cast<QWidget*>(r.recal), static_cast<QWidget*>(r.aftr_rdng_va)})
            watchReading(w);
    }
    // The lot column takes the room a wider window gives.
    panel->buffersLayout->setColumnStretch(0, 1);
}

Tqw_phform::~Tqw_phform() = default;

// ---- load -----------------------------------------------------------------------------------------

void Tqw_phform::clearFamily()
{
    // Every text box of the three rows is emptied, and each error box goes back to the palette's
    // base colour.
    for (const BufferRow& r : rows) {
        for (ButtonEdit* e : {r.lotnum_info, r.std_temp_va, r.table_va, r.mtr_rdng_va, r.error_pct_va, r.slope_va,
                              r.mv_va, r.aftr_rdng_va})
            e->setText(QString());
        r.recal->setChecked(false);
        r.error_pct_va->setColor(QApplication::palette(r.error_pct_va->lineEdit()).color(QPalette::Base));
    }
    // Lots chosen or loaded before do not survive into the next sample.
    stds.fill(ph_std_type());
    // Cleared so that `afterLoad` compares against an empty text unless `showStoredResult` sets
    // one.
    m_storedResult.clear();
}

bool Tqw_phform::offersOrigin(const QString& code) const
{
    // The pH form keeps no subsample average, and a vertical average is no origin of a pH.
    const QString c = code.trimmed().toLower();
    // The code is trimmed and lower-cased first, so " XSAVG " is refused just like "xsavg".
    return c != QLatin1String("xsavg") && c != QLatin1String("wpavg") && c != QLatin1String("va");
}

bool Tqw_phform::isSubsampleMode() const
{
    // A stored average code keeps the readings: only the medians replace them.
    return isMedianCode(qw_samp_loc_cd);
}

void Tqw_phform::showStoredResult(const QString& text)
{
    // Kept so `afterLoad` can tell whether the recomputed final value differs from the stored one.
    m_storedResult = text;
    FieldParmFrame::showStoredResult(text);
}

void Tqw_phform::loadFamilyRows(const Connection& db, bool /*cloning*/)
{
    // Read also when cloning: a clone takes the whole calibration.
    const RowSet stored = db.select(
        QStringLiteral("SELECT * FROM qw_sample_fldparm_ph_rdngs WHERE qw_sample_id = :id AND parm_form_loc = :loc "
                       "ORDER BY TableLoc"),
        {{QStringLiteral("id"), use_qw_sample_id}, {QStringLiteral("loc"), parm_form_loc}});
    // Rows whose TableLoc is outside 1..3 are skipped; if two rows share a TableLoc, the later one
    // in the result wins.
    for (int i = 0; i < stored.count(); ++i) {
        const int n = stored.value(i, QStringLiteral("TableLoc")).toInt();
        if (n < 1 || n > 3)
            continue;
        // A one-row set is built because `takeLotColumns` reads row 0 only.
        const RowSet one(stored.columns(), {stored.row(i)});
        const auto text = [&](const char* name) { return one.text(0, QLatin1String(name)).trimmed(); };
        const BufferRow& r = rows[size_t(n - 1)];
        r.lotnum_info->setText(text("LotDescription"));
        r.std_temp_va->setText(text("std_temp_va"));
        r.mtr_rdng_va->setText(text("mtr_rdng_va"));
        r.table_va->setText(text("table_va"));
        r.slope_va->setText(text("slope_va"));
        r.mv_va->setText(text("milivolts_va"));
        // Any nonzero flag checks the box; saving writes -1 for a checked box.
        r.recal->setChecked(one.value(0, QStringLiteral("recal_fg")).toInt() != 0);
        r.aftr_rdng_va->setText(text("aftr_rdng_va"));
        ph_std_type& std = stds[size_t(n - 1)];
        // The lot details are reset first, so a column missing from the stored row leaves its
        // field empty rather than keeping an old value.
        std = ph_std_type();
        takeLotColumns(one, std);
    }
}

void Tqw_phform::afterLoad(bool cloning)
{
    // The final value is computed again once the form is loaded: one that differs from the stored value
    // (a subsample median changed since the last save) leaves the form changed, to be saved or cancelled.
    set_final_value();
    // The error boxes are recomputed from the loaded readings.
    check_standards();
    // Only a loaded edit, not a clone or a new form, is compared, on trimmed texts; for example, a
    // stored "7.2" against a recomputed "7.3" sets `datachanged`.
    if (!cloning && formmode == fieldparm::FormMode::editform && finalValue().trimmed() != m_storedResult.trimmed())
        datachanged = true;
}

// ---- display --------------------------------------------------------------------------------------

void Tqw_phform::beforeSetform()
{
    // The errors are redrawn from the current readings before every display.
    check_standards();
}

bool Tqw_phform::check_standards()
{
    bool flagged = false;
    // Unflagged rows take the palette's base colour, read once from row 0's error box.
    const QColor window = QApplication::palette(rows[0].error_pct_va->lineEdit()).color(QPalette::Base);
    for (size_t i = 0; i < rows.size(); ++i) {
        const BufferRow& r = rows[i];
        const ph_buffer_check c = check_ph_buffer(r.table_va->text(), r.mtr_rdng_va->text());
        // The stored text is set even when a reading is missing, and is then empty.
        stds[i].error_pct_va = c.stored;
        r.error_pct_va->setText(c.shown);
        r.error_pct_va->setColor(c.flagged ? QColor(brix::ui::winColor(brix::ui::colors::LightYellow)) : window);
        r.error_pct_va->setToolTip(c.flagged ? QStringLiteral("More than 0.2 pH units off the buffer's value")
                                             : QString());
        // All three rows are always checked; the result is true if any one is flagged.
        flagged = flagged || c.flagged;
    }
    return flagged;
}

// ---- lots -----------------------------------------------------------------------------------------

void Tqw_phform::lotnum_info_1PropertiesButtonClick(int n)
{
    // A row number outside 1..3 does nothing.
    if (n < 1 || n > 3)
        return;
    ph_std_type& std = stds[size_t(n - 1)];
    const BufferRow& r = rows[size_t(n - 1)];
    whileChoosingLot([&] {
        bool known = false;
        // The row's current lot index is passed when it is a number; otherwise `kNoLot` is passed.
        int index = std.lotnum_index_va.trimmed().toInt(&known);
        if (!known)
            index = kNoLot;
        // If the picker returns false, the row keeps its lot.
        if (!select_lot(QStringLiteral("PH_BUF"), index))
            return;
        const RowSet lot = open_local_db().select(QStringLiteral("SELECT * FROM LU_LotNumber WHERE lotnum_index_va = :idx"),
                                                  {{QStringLiteral("idx"), index}});
        // An index with no lot row leaves `std` and the row's text unchanged.
        if (lot.isEmpty())
            return;
        takeLotColumns(lot, std);
        std.lotnum_index_va = QString::number(index);
        const QString exp = lot.text(0, QStringLiteral("lotnum_exp_dt")).trimmed();
        bool ok = false;
        const double expValue = exp.isEmpty() ? 0 : brix::text::isoToTDateTime(exp, &ok);
        // The expiry is shown through `date_to_str` when it parses, else as its raw text.
        const QString expText = ok ? date_to_str(expValue) : exp;
        r.lotnum_info->setText(lot.text(0, QStringLiteral("lotnum_std_va")).trimmed() + QStringLiteral(" : ")
                               + lot.text(0, QStringLiteral("lotnum_ser_no")).trimmed() + QStringLiteral(" :  ")
                               + QStringLiteral(" :  ") + expText);
        // A lot choice is a change to save, although no box was typed into.
        datachanged = true;
    });
}

// ---- save -----------------------------------------------------------------------------------------

bool Tqw_phform::saveFamilyRows(const Connection& db)
{
    // The error texts in `stds` are brought up to date before they are written.
    check_standards();
    const Params key{{QStringLiteral("id"), qw_sample_id}, {QStringLiteral("loc"), parm_form_loc}};
    // Delete and insert replace this sample location's calibration in full, so a row left empty is
    // still written empty.
    db.exec(QStringLiteral("DELETE FROM qw_sample_fldparm_ph_rdngs WHERE qw_sample_id = :id AND parm_form_loc = :loc"), key);
    // All three rows, whatever they hold: the calibration is rewritten whole at every save.
    for (size_t i = 0; i < rows.size(); ++i) {
        const BufferRow& r = rows[i];
        const ph_std_type& std = stds[i];
        Params p = key;
        // TableLoc is the row's position plus one, matching how `loadFamilyRows` places it.
        p.insert(QStringLiteral("n"), int(i + 1));
        p.insert(QStringLiteral("table_va"), r.table_va->text().trimmed());
        p.insert(QStringLiteral("mtr_rdng_va"), r.mtr_rdng_va->text().trimmed());
        p.insert(QStringLiteral("std_temp_va"), r.std_temp_va->text().trimmed());
        p.insert(QStringLiteral("LotDescription"), r.lotnum_info->text().trimmed());
        p.insert(QStringLiteral("recal_fg"), r.recal->isChecked() ? -1 : 0);
        p.insert(QStringLiteral("slope_va"), r.slope_va->text().trimmed());
        p.insert(QStringLiteral("milivolts_va"), r.mv_va->text().trimmed());
        p.insert(QStringLiteral("error_pct_va"), std.error_pct_va);
        p.insert(QStringLiteral("aftr_rdng_va"), r.aftr_rdng_va->text().trimmed());
        p.insert(QStringLiteral("lotnum_std_va"), std.lotnum_std_va.trimmed());
        p.insert(QStringLiteral("lotnum_ser_no"), std.lotnum_ser_no.trimmed());
        // A lot with no preparation or expiry day stores NULL.
        p.insert(QStringLiteral("lotnum_prep_dt"), dayValue(std.lotnum_prep_dt));
        p.insert(QStringLiteral("lotnum_exp_dt"), dayValue(std.lotnum_exp_dt));
        p.insert(QStringLiteral("lotnum_yarb_id_no"), std.lotnum_yarb_id_no.trimmed());
        p.insert(QStringLiteral("Zell_ID"), std.Zell_ID.trimmed());
        p.insert(QStringLiteral("lotnum_desc"), std.lotnum_desc.trimmed());
        p.insert(QStringLiteral("parm_cd"), std.parm_cd.trimmed());
        p.insert(QStringLiteral("meth_cd"), std.meth_cd.trimmed());
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_ph_rdngs (qw_sample_id, parm_form_loc, TableLoc, table_va, "
                               "mtr_rdng_va, std_temp_va, LotDescription, recal_fg, slope_va, milivolts_va, error_pct_va, "
                               "aftr_rdng_va, lotnum_std_va, lotnum_ser_no, lotnum_prep_dt, lotnum_exp_dt, "
                               "lotnum_yarb_id_no, Zell_ID, lotnum_desc, parm_cd, meth_cd) "
                               "VALUES (:id, :loc, :n, :table_va, :mtr_rdng_va, :std_temp_va, :LotDescription, :recal_fg, "
                               ":slope_va, :milivolts_va, :error_pct_va, :aftr_rdng_va, :lotnum_std_va, :lotnum_ser_no, "
                               ":lotnum_prep_dt, :lotnum_exp_dt, :lotnum_yarb_id_no, :Zell_ID, :lotnum_desc, :parm_cd, "
                               ":meth_cd)"),
                p);
    }
    return true;
}

bool Tqw_phform::savePostRows(const Connection& db)
{
    // The buffer lots are results of the sample, whichever pH location wrote them: the rows of every
    // location go, then this form's lots are written. The alkalinity form's buffer lots
    // ("alkphlotparm1".."3") are its own and stay.
    db.exec(QStringLiteral("DELETE FROM qw_sample_fldparm WHERE qw_sample_id = :id "
                           "AND parm_form_loc IN ('phlotparm1', 'phlotparm2', 'phlotparm3')"),
            {{QStringLiteral("id"), qw_sample_id}});
    // Each lot writes under the location of its position; for example, `stds[1]` writes
    // "phlotparm2".
    for (size_t i = 0; i < stds.size(); ++i) {
        const ph_std_type& std = stds[i];
        // A lot without a national identifier (or without a parameter) is not a result.
        if (std.parm_cd.trimmed().isEmpty() || std.lotnum_yarb_id_no.trimmed().isEmpty())
            continue;
        // The result's value is the lot's national identifier, not a reading.
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va) "
                               "VALUES (:id, :loc, :parm, :meth, :va)"),
                {{QStringLiteral("id"), qw_sample_id},
                 {QStringLiteral("loc"), QStringLiteral("phlotparm%1").arg(i + 1)},
                 {QStringLiteral("parm"), std.parm_cd.trimmed()},
                 {QStringLiteral("meth"), std.meth_cd.trimmed()},
                 {QStringLiteral("va"), std.lotnum_yarb_id_no.trimmed()}});
    }
    return true;
}

#include "moc_qwgenericformsrc.cpp"
