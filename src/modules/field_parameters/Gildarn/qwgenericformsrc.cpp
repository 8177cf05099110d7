/*
 * Builds the turbidity form on the field-parameter frame. The constructor puts the generated panel
 * after the meter block, finds each standard row's boxes by object name, and registers numbers and
 * times so that edits show Save. clearFamily empties the form, loadDetail restores the times and
 * dilution from the detail row, and loadFamilyRows fills the standards from their stored rows. On
 * save, checkform adds two time checks to the frame's refusals, and detailColumns and
 * saveFamilyRows write what the boxes and the stds array hold. The lot picker fills one stds entry
 * and its description box from the local lot table.
 */
#include "qwgenericformsrc.h"

#include "ui_qwturpanel.h"

#include "common/conndbsrc.h"
#include "platform/ui/colors.h"
#include "platform/ui/datetimetyping.h"

#include <QApplication>
#include <QLabel>
#include <QValidator>

#include <utility>

using brix::ui::ButtonEdit;
using fieldparm::FieldParmFamily;
using fieldparm::PanelPlace;

namespace {

// frameFinalValue is false here; the constructor supplies final_va through placeFinalValueControl,
// and setFinalValue and finalValue write and read that box. lotFamily is the family passed to
// select_lot by the lot picker.
FieldParmFamily turbidity()
{
    FieldParmFamily f;
    f.code = QStringLiteral("tur");
    f.caption = QStringLiteral("Turbidity Calibration");
    f.parameterName = QStringLiteral("Turbidity");
    f.detailTable = QStringLiteral("qw_sample_fldparm_tur");
    f.readingCount = 5;
    f.checkDateColumn = QStringLiteral("last_cal_dt");
    f.checkDateCaption = QStringLiteral("Last Cali&brated:");
    f.lotFamily = QStringLiteral("TUR_STD");
    f.frameFinalValue = false;
    return f;
}

// A box is valid when time_to_stored accepts its text. Text with no digit at all counts as empty
// and valid, so "__:__" passes; any other text must read as a masked time. The converted value is
// thrown away.
bool timeIsValid(const QLineEdit* edit)
{
    QVariant unused;
    return turcal::time_to_stored(edit->text(), &unused);
}

// A time that is not (yet) a time of day is red at once, not only when saving.
void markTime(QLineEdit* edit)
{
    // Base goes back to the application's colour when the text is valid, so a corrected time loses
    // its red as soon as it reads as a time.
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, timeIsValid(edit) ? QApplication::palette(edit).color(QPalette::Base)
                                                 : QColor(brix::ui::winColor(brix::ui::colors::Red)));
    edit->setPalette(p);
}

}  // namespace

// The panel's widgets live in block, which is parented to the form; panel keeps only the generated
// pointers.
Tturcalform::Tturcalform(QWidget* parent) : FieldParmFrame(turbidity(), parent), panel(std::make_unique<Ui::TurPanel>())
{
    setObjectName(QStringLiteral("Tturcalform"));
    auto* block = new QWidget(this);
    panel->setupUi(block);
    addPanel(block, PanelPlace::AfterMeter);

    // final_va is read-only because its text comes only through setFinalValue.
    final_va = new ButtonEdit(ctl.gbResult);
    final_va->setObjectName(QStringLiteral("final_va"));
    final_va->setReadOnly(true);
    placeFinalValueControl(final_va);
    watchChange(final_va);

    // Boxes are found by prefix plus the 1-based row number, so row 3's temperature is
    // "std_temp_va_3". The lambda captures n by reference, so each call reads the current row. The
    // panel's .ui must provide every name for every row.
    for (int n = 1; n <= turcal::kStdRows; ++n) {
        auto box = [&](const char* prefix) {
            return block->findChild<ButtonEdit*>(QLatin1String(prefix) + QString::number(n));
        };
        lotnum_info[n - 1] = box("lotnum_info_");
        std_temp_va[n - 1] = box("std_temp_va_");
        init_rdng_va[n - 1] = box("init_rdng_va_");
        aftr_rdng_va[n - 1] = box("aftr_rdng_va_");

        ButtonEdit* lot = lotnum_info[n - 1];
        lot->lineEdit()->setMinimumWidth(220);
        lot->addButton(QStringLiteral("..."), QIcon(), QStringLiteral("Choose the lot of this standard"));
        // button(0) is the "..." just added, the only button on the box.
        lot->button(0)->setObjectName(QStringLiteral("btLot"));
        // The handler takes its row from the box's tag, so each lot box's tag in the .ui must hold
        // its row number (1..kStdRows).
        connect(lot, &ButtonEdit::buttonClicked, this,
                [this, lot] { brix::guardHandler([this, lot] { lotnum_info_1PropertiesButtonClick(lot); }); });
        watchChange(lot);
        // The row's caption names its number fields, with the '&' mnemonic removed. Without an
        // lbStd_n label, row 3's temperature is named "Standard row 3, Temp (deg C)".
        const auto* row = block->findChild<QLabel*>(QStringLiteral("lbStd_%1").arg(n));
        const QString standard =
            (row ? QString(row->text()).remove(QLatin1Char('&')).trimmed() : QStringLiteral("Standard row %1").arg(n)) +
            QStringLiteral(", ");
        const std::pair<ButtonEdit*, const char*> numbers[] = {{std_temp_va[n - 1], "Temp (deg C)"},
                                                               {init_rdng_va[n - 1], "Inital Reading"},
                                                               {aftr_rdng_va[n - 1], "Reading after adj."}};
        // Each number box is registered under "<row caption>, <column>" and watched, so typing in
        // it shows Save.
        for (const auto& [e, column] : numbers) {
            e->lineEdit()->setMinimumWidth(60);
            addNumberField(e, standard + QLatin1String(column));
            watchChange(e);
        }
    }
    // The two volumes are numbers without a row caption, and the dilution tick box is watched as
    // well.
    addNumberField(panel->sample_vol_va, QStringLiteral("Sample Vol."));
    addNumberField(panel->dilution_vol_va, QStringLiteral("Dilution Vol."));
    for (ButtonEdit* e : {panel->sample_vol_va, panel->dilution_vol_va})
        watchChange(e);
    watchChange(panel->dilution_fg);
    for (QLineEdit* t : {panel->tur_collect_time, panel->tur_meas_time}) {
        brix::ui::typeDateTime(t, brix::text::DateTimeShape::Time);
        // The width fits twice the text "00:00" plus 16 pixels of margin.
        t->setMaximumWidth(t->fontMetrics().horizontalAdvance(QStringLiteral("00:00")) * 2 + 16);
        // The box itself is the connection's context, so the colouring stops when the box is
        // destroyed.
        connect(t, &QLineEdit::textChanged, t, [t] { markTime(t); });
        // A time is an edit like any other: it shows Save.
        watchChange(t);
    }
}

Tturcalform::~Tturcalform() = default;

void Tturcalform::clearFamily()
{
    // fld_va mirrors final_va, so the two are cleared together.
    fld_va.clear();
    final_va->setText(QString());
    panel->tur_collect_time->clear();
    panel->tur_meas_time->clear();
    panel->sample_vol_va->setText(QString());
    panel->dilution_vol_va->setText(QString());
    panel->dilution_fg->setChecked(false);
    // Every standard is emptied, dates included, so that a reload never keeps a lot the rows no longer hold.
    for (int i = 0; i < turcal::kStdRows; ++i) {
        stds[i] = turcal::tur_std_type();
        for (ButtonEdit* e : {lotnum_info[i], std_temp_va[i], init_rdng_va[i], aftr_rdng_va[i]})
            e->setText(QString());
    }
}

void Tturcalform::loadDetail(const brix::db::RowSet& row, bool cloning)
{
    // An empty detail row leaves the boxes as clearFamily left them. A clone never takes the
    // source's times, dilution or volumes.
    if (row.isEmpty() || cloning)
        return;
    // A column missing from the row reads as empty text or a null value instead of failing, and
    // its box stays empty.
    auto text = [&](const char* column) {
        return row.columnIndex(QLatin1String(column)) >= 0 ? row.text(0, QLatin1String(column)).trimmed() : QString();
    };
    auto value = [&](const char* column) {
        return row.columnIndex(QLatin1String(column)) >= 0 ? row.value(0, QLatin1String(column)) : QVariant();
    };
    // time_box_text turns an ISO value or a hand-typed hh:nn into time text. Any other text is
    // shown as it stands, so that checkform refuses it later.
    panel->tur_collect_time->setText(turcal::time_box_text(value("tur_collect_time")));
    panel->tur_meas_time->setText(turcal::time_box_text(value("tur_meas_time")));
    // Any nonzero value ticks the box; detailColumns writes -1 for ticked.
    panel->dilution_fg->setChecked(value("dilution_fg").toInt() != 0);
    panel->dilution_vol_va->setText(text("dilution_vol_va"));
    panel->sample_vol_va->setText(text("sample_vol_va"));
}

void Tturcalform::loadFamilyRows(const brix::db::Connection& db, bool cloning)
{
    Q_UNUSED(cloning);  // a clone takes the whole calibration block of its source
    // The rows are read under use_qw_sample_id but written by saveFamilyRows under qw_sample_id. A
    // row missing from the table comes back default, so its boxes are emptied.
    const turcal::stored_stds stored = turcal::read_std_rows(db, use_qw_sample_id, parm_form_loc);
    for (int i = 0; i < turcal::kStdRows; ++i) {
        stds[i] = stored.stds[i];
        lotnum_info[i]->setText(stored.boxes[i].lot_info);
        std_temp_va[i]->setText(stored.boxes[i].temp);
        init_rdng_va[i]->setText(stored.boxes[i].init_rdng);
        aftr_rdng_va[i]->setText(stored.boxes[i].aftr_rdng);
    }
}

void Tturcalform::afterLoad(bool cloning)
{
    // A location without a stored result opens unchanged once the pickers are done; the first edit
    // shows Save. A clone opens changed.
    datachanged = cloning;
}

void Tturcalform::setFinalValue(const QString& text)
{
    // The value is kept in fld_va and shown in the read-only box.
    fld_va = text;
    final_va->setText(text);
}

QString Tturcalform::finalValue() const
{
    // Reads the box, not fld_va; the two agree whenever setFinalValue or clearFamily last set
    // them.
    return final_va->text();
}

bool Tturcalform::checkform(QString& message)
{
    // The frame's own checks run first, and their return value is not used: the outcome and the
    // message are both taken from refusals(), which then holds the frame's lines followed by the
    // time lines.
    FieldParmFrame::checkform(message);
    // Refused as the frame's fields are: OK takes the user to the time with its text selected, so that
    // the correction replaces it rather than joining the field that had the focus before Save.
    if (!timeIsValid(panel->tur_collect_time))
        refusals().refuse(panel->tur_collect_time,
                          QStringLiteral("\"Collect Time\" is not a time of day: type hh:nn (24 hours) or leave it empty."));
    if (!timeIsValid(panel->tur_meas_time))
        refusals().refuse(panel->tur_meas_time,
                          QStringLiteral("\"Meas. Time\" is not a time of day: type hh:nn (24 hours) or leave it empty."));
    // The message is every refusal line, one per line, in the order refused.
    message = refusals().lines().join(QLatin1Char('\n'));
    return !refusals().refused();
}

void Tturcalform::detailColumns(brix::db::Params& columns)
{
    // Both start null, and an empty box leaves its value null.
    QVariant collect;
    QVariant meas;
    // checkform refused a text that is no time; what is left is a time or nothing.
    turcal::time_to_stored(panel->tur_collect_time->text(), &collect);
    turcal::time_to_stored(panel->tur_meas_time->text(), &meas);
    columns.insert(QStringLiteral("tur_collect_time"), collect);
    columns.insert(QStringLiteral("tur_meas_time"), meas);
    // Ticked is stored as -1 and unticked as 0; loadDetail treats any nonzero as ticked.
    columns.insert(QStringLiteral("dilution_fg"), panel->dilution_fg->isChecked() ? -1 : 0);
    columns.insert(QStringLiteral("dilution_vol_va"), panel->dilution_vol_va->text().trimmed());
    columns.insert(QStringLiteral("sample_vol_va"), panel->sample_vol_va->text().trimmed());
}

turcal::tur_std_boxes Tturcalform::stdBoxes() const
{
    // The boxes' texts are taken at save time, so what is written is what the form shows,
    // untrimmed; write_std_rows trims them.
    turcal::tur_std_boxes boxes;
    for (int i = 0; i < turcal::kStdRows; ++i)
        boxes[i] = {lotnum_info[i]->text(), std_temp_va[i]->text(), init_rdng_va[i]->text(), aftr_rdng_va[i]->text()};
    return boxes;
}

bool Tturcalform::saveFamilyRows(const brix::db::Connection& db)
{
    // The stds entries supply the lot number, dates, value and error, and the boxes supply the
    // texts. Every save rewrites the whole block for this location.
    turcal::write_std_rows(db, qw_sample_id, parm_form_loc, stds, stdBoxes());
    // Always true: write_std_rows returns nothing to report.
    return true;
}

void Tturcalform::lotnum_info_1PropertiesButtonClick(ButtonEdit* edit)
{
    // The row comes from the box's tag; a tag outside 1..kStdRows ignores the click.
    const int n = edit->tag();
    if (n < 1 || n > turcal::kStdRows)
        return;
    turcal::tur_std_type& s = stds[n - 1];
    // The current lot's index, or kNoLotIndex when the row has none, is handed to the picker as
    // its starting choice.
    int index = turcal::lot_index_in(s);
    bool chosen = false;
    {
        // Choosing and filling happen inside LoadingScope with the form hidden, so datachanged is
        // set by hand after the scope ends.
        const LoadingScope loading(*this);
        whileHidden([&] { chosen = select_lot(family().lotFamily, index); });
        if (chosen) {
            s.lotnum_index_va = QString::number(index);
            turcal::chosen_lot lot;
            // The lookup's result is not checked. If the index has no row, lot comes back default:
            // the lot number is empty, both dates are 0 and the box is emptied.
            turcal::read_chosen_lot(open_local_db(), index, &lot);
            s.set_std_lot_num(lot.std_lot_num);
            s.std_prep_dt = lot.prep_dt;
            s.std_exp_dt = lot.exp_dt;
            lotnum_info[n - 1]->setText(lot.lot_info);
        }
    }
    // A chosen lot is an edit of the standard: it shows Save.
    if (chosen && !formloading)
        datachanged = true;
    // The form is refreshed whether or not a lot was chosen.
    setform();
}

#include "moc_qwgenericformsrc.cpp"
