/*
 * The alkalinity entry window: two titration pages built from one page design, each tying its
 * controls to the columns of its titration row, and a summary panel that shows the results of the
 * one titration marked as used. loadform clears the form, then reads the parameter map, the pH
 * meter and, when an alkalinity is stored, both titrations and the summary results. Each edit goes
 * through changed, which marks the form modified and calls setform; setform recalculates every
 * page, copies the used page to the summary and repaints fields through checkform. saveform
 * refuses bad numbers and dates, then writes results, the alkalinity row, both titrations and the
 * acid lot row in one transaction. The Loading guard is held whenever the code sets controls
 * itself, so their change signals do not count as edits.
 */
#include "alkformsrc.h"

#include "AlkCalcMathSrc.h"
#include "alkformkitsrc.h"
#include "phcalformsrc.h"
#include "ui_alkformsrc.h"
#include "ui_alktitrationpage.h"

#include "common/MathFunctionsSrc.h"
#include "common/TimeUtilitySrc.h"
#include "common/conndbsrc.h"
#include "common/entries/Lirrow.h"
#include "common/entries/Torvick.h"
#include "common/entries/Ulveston.h"
#include "common/loadnumpadutilssrc.h"
#include "common/qwcommonutilitiessrc.h"
#include "common/typeddatetimesrc.h"
#include "platform/loader/entry.h"
#include "platform/loader/library.h"
#include "platform/logging.h"
#include "platform/text/numtext.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/colors.h"
#include "platform/ui/datetimetyping.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"
#include "platform/ui/refusals.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QTabWidget>

#include <optional>

using brix::db::Connection;
using brix::db::Params;
using brix::db::RowSet;
using brix::ui::ButtonEdit;
using brix::ui::MessageBox;

namespace {

// These are compared with the list texts exactly, so an entry spelled differently matches no
// branch in setform or titrationClick.
const QString kIncremental = QStringLiteral("Incremental Equivalence");
const QString kGran = QStringLiteral("Gran Titration");
const QString kDigital = QStringLiteral("Digital Titrator");
const QString kBurette = QStringLiteral("Burette Titrator");
const QString kAdvanced = QStringLiteral("Advanced Speciation");
const QString kSimple = QStringLiteral("Simple Mass-Balance");
const QString kAcidLotLoc = QStringLiteral("AlkAcidLotParm");

// Reads the shown text of any of the three entry kinds. Any other widget gives an empty string,
// which checkform then treats as blank.
QString textOf(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* b = qobject_cast<const ButtonEdit*>(w))
        return b->text();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    return QString();
}

// Widgets of any other kind are left as they are.
void setTextOf(QWidget* w, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);
    } else if (auto* b = qobject_cast<ButtonEdit*>(w)) {
        b->setText(text);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // An editable list takes any text directly, with no item added.
        if (c->isEditable()) {
            c->setCurrentText(text);
            return;
        }
        // A stored text the list does not offer (an older speciation) is shown as it is.
        int i = c->findText(text);
        if (i < 0) {
            c->addItem(text);
            i = c->count() - 1;
        }
        c->setCurrentIndex(i);
    }
}

// Takes the base colour from the application palette for w's class, not from w's own palette, so a
// field painted red earlier does not hand its red back as the default.
QColor windowColour(const QWidget* w)
{
    return QApplication::palette(w).color(QPalette::Base);
}

// The colour a check paints a field with; an invalid colour gives the window colour back.
void paint(QWidget* w, const QColor& c)
{
    // A ButtonEdit keeps a colour of its own, and its default comes from its inner line edit.
    if (auto* b = qobject_cast<ButtonEdit*>(w)) {
        b->setColor(c.isValid() ? c : windowColour(b->lineEdit()));
        return;
    }
    // Both the Base and Button roles are set, so a field is coloured whichever of the two roles
    // its style paints with.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c.isValid() ? c : QApplication::palette(w).color(QPalette::Base));
    p.setColor(QPalette::Button, c.isValid() ? c : QApplication::palette(w).color(QPalette::Button));
    w->setPalette(p);
}

// A stored number as the form shows it.
QString numberText(const QVariant& v)
{
    // NULL shows as empty; a double goes through formatGeneral; anything else shows as trimmed
    // text.
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double)
        return brix::text::formatGeneral(v.toDouble());
    return v.toString().trimmed();
}

// "mm/dd/yyyy" of a stored day; empty for none.
QString dayText(const QString& iso)
{
    // A text that does not parse as an ISO date-time, an empty one included, gives an empty field.
    bool ok = false;
    const double d = brix::text::isoToTDateTime(iso.trimmed(), &ok);
    return ok ? date_to_str(d) : QString();
}

// The stored day of a "mm/dd/yyyy" text; NULL when it names none.
QVariant storedDay(const QString& text)
{
    double d = 0;
    if (!check_date_str(text, &d))
        return QVariant();
    // date_only drops the time of day, so the day is stored without one.
    return brix::text::tdatetimeToIso(date_only(d));
}

// A number field as the database stores it: NULL when empty; `ok` false when it is not a number.
QVariant storedNumber(const QString& text, bool* ok = nullptr)
{
    // ok starts true, so a blank field counts as valid. Examples: "  " gives NULL with ok true,
    // "abc" gives NULL with ok false, and "7.5" gives 7.5.
    if (ok)
        *ok = true;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    double v = 0;
    if (!brix::text::parseFloat(t, &v)) {
        if (ok)
            *ok = false;
        return QVariant();
    }
    return v;
}

// Trims first, then truncates. Example: " 12345678901 " with width 10 becomes "1234567890".
void cut(QString& field, int width)
{
    field = field.trimmed().left(width);
}

}  // namespace

// One titration tab: its controls and how they meet the columns of its row.
struct TAlkForm::Page {
    // Created without a parent; adding it to the form's layout in buildPage gives it one.
    QWidget* widget = nullptr;
    Ui::AlkTitrationPage ui;
    // Columns shown as text (lists, plain fields) and those holding numbers, with a caption for messages.
    QList<QPair<QString, QWidget*>> textColumns;
    // Each entry holds a column, its field and the caption used in refusals and tool tips. These
    // columns are stored as NULL or a double through storedNumber.
    QList<std::tuple<QString, QWidget*, QString>> numberColumns;
    // Text columns that hold numbers all the same: the calculation reads them, so they obey the one
    // number rule, but they are stored as typed.
    QList<QPair<QWidget*, QString>> typedNumbers;
};

TAlkForm::TAlkForm(QWidget* parent) : EditWindow(parent), ui(new Ui::TAlkForm)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TAlkForm"));
    // Only CLOSE, Save and Cancel leave the form; the close box asks as Cancel does.
    for (int n = 0; n < 2; ++n)
        buildPage(n);

    // The meter field and the check-date field both open the same calibration window through
    // meterClick.
    ui->meter_info->addButton(QStringLiteral("..."), QIcon(), QStringLiteral("pH meter calibration"));
    ui->last_nist_chk_dt->addButton(QStringLiteral("..."), QIcon(), QStringLiteral("pH meter calibration"));
    connect(ui->meter_info, &ButtonEdit::buttonClicked, this, [this] { brix::guardHandler([this] { meterClick(); }); });
    connect(ui->last_nist_chk_dt, &ButtonEdit::buttonClicked, this,
            [this] { brix::guardHandler([this] { meterClick(); }); });
    // The summary qualifiers and comments do not feed the calculation, but a change to them must
    // still mark the form modified.
    for (QComboBox* c : {ui->Alk_ValQ, ui->bcarb_Valq, ui->Carb_ValQ})
        connect(c, &QComboBox::currentTextChanged, this, [this] { changed(); });
    for (QLineEdit* e : {ui->alk_rmk, ui->alk_result_cm, ui->bcarb_result_cm, ui->carb_result_cm})
        connect(e, &QLineEdit::textChanged, this, [this] { changed(); });
    connect(ui->btSaveReadings, &QPushButton::clicked, this,
            [this] { brix::guardHandler([this] { btSaveReadingsClick(); }); });
    setCancelButton(ui->btCancelx);
    setCloseButton(ui->btClose);
    connect(ui->bt_ca_cml, &QPushButton::clicked, this,
            [this] { brix::guardHandler([this] { show_calibration_comments(qw_sample_id); }); });
    // clearform walks pg[0] and pg[1], so it can only run after both pages are built.
    clearform();
    // The form opens on the first titration's method.
    pg[0]->ui.alk_titration_type->setFocus();
}

TAlkForm::~TAlkForm() = default;

void TAlkForm::buildPage(int n)
{
    // pg[n] is created here and nowhere else; every later use of a page assumes buildPage ran for
    // both indices.
    pg[n] = std::make_unique<Page>();
    Page& p = *pg[n];
    p.widget = new QWidget;
    p.ui.setupUi(p.widget);
    (n == 0 ? ui->vlT1 : ui->vlT2)->addWidget(p.widget);
    // The controls of a titration carry the column names followed by its number.
    const QString suffix = QStringLiteral("_%1").arg(n + 1);
    // Both pages come from the same design, so each named child gets "_1" or "_2" appended to keep
    // object names unique. Example: alk_titration_type becomes alk_titration_type_2 on the second
    // page.
    for (QObject* o : p.widget->findChildren<QObject*>()) {
        if (!o->objectName().isEmpty())
            o->setObjectName(o->objectName() + suffix);
    }
    p.widget->setObjectName(QStringLiteral("AlkTitrationPage") + suffix);
    if (n == 1) {
        // Runs after the suffix loop, so the second page's remark field is named "Alk_Rmk_2"
        // instead of "alk_rmk_2".
        p.ui.alk_rmk->setObjectName(QStringLiteral("Alk_Rmk_2"));
        p.ui.use_titration_fg->setText(QStringLiteral("Use Second Titration"));
    }
    auto& ui_ = p.ui;
    // readTitration and writeTitration use these strings as column names of
    // qw_sample_fldparm_alk_t, so each must match a column there exactly.
    p.textColumns = {{QStringLiteral("alk_initals"), ui_.alk_initals},
                     {QStringLiteral("alk_stirrer"), ui_.alk_stirrer},
                     {QStringLiteral("alk_titration_type"), ui_.alk_titration_type},
                     {QStringLiteral("titrator_type_cd"), ui_.titrator_type_cd},
                     {QStringLiteral("alk_acid_info"), ui_.alk_acid_info},
                     {QStringLiteral("alk_acid_lotnum"), ui_.alk_acid_lotnum},
                     {QStringLiteral("alk_acid_normality_va"), ui_.alk_acid_normality_va},
                     {QStringLiteral("parm_cd"), ui_.parm_cd},
                     {QStringLiteral("lotnum_yarb_val"), ui_.lotnum_yarb_val},
                     {QStringLiteral("speciation_type"), ui_.speciation_type},
                     {QStringLiteral("cnt_nrc_va"), ui_.cnt_nrc_va},
                     {QStringLiteral("cnt_nrbc_va"), ui_.cnt_nrbc_va}};
    p.numberColumns = {{QStringLiteral("alk_begin_temp_va"), ui_.alk_begin_temp_va, QStringLiteral("Begin Temp")},
                       {QStringLiteral("alk_end_temp_va"), ui_.alk_end_temp_va, QStringLiteral("End Temp")},
                       {QStringLiteral("alk_samp_vol_va"), ui_.alk_samp_vol_va, QStringLiteral("Sample Volume")},
                       {QStringLiteral("alk_acid_corr_factor"), ui_.alk_acid_corr_factor,
                        QStringLiteral("Correction Factor")},
                       {QStringLiteral("alk_samp_temp_va"), ui_.alk_samp_temp_va, QStringLiteral("Sample Temp")},
                       {QStringLiteral("alk_samp_cond_va"), ui_.alk_samp_cond_va, QStringLiteral("Sample Cond.")},
                       {QStringLiteral("start_ph_va"), ui_.start_ph_va, QStringLiteral("Start pH")},
                       {QStringLiteral("end_ph_va"), ui_.end_ph_va, QStringLiteral("End pH")},
                       {QStringLiteral("ph_nrc_va"), ui_.ph_nrc_va, QStringLiteral("pH near 8.1")},
                       {QStringLiteral("ph_nrbc_va"), ui_.ph_nrbc_va, QStringLiteral("pH near 4.5")}};
    // These fields are checked as numbers by numberFields and checkNumbers, but they are read and
    // written through textColumns.
    p.typedNumbers = {{ui_.alk_acid_normality_va, QStringLiteral("Normality")},
                      {ui_.cnt_nrc_va, QStringLiteral("Titrant near pH 8.1")},
                      {ui_.cnt_nrbc_va, QStringLiteral("Titrant near pH 4.5")}};

    // Number fields open the number pad; time fields the time picker.
    for (ButtonEdit* e : {ui_.alk_samp_vol_va, ui_.alk_acid_corr_factor, ui_.alk_begin_temp_va, ui_.alk_end_temp_va,
                          ui_.alk_samp_temp_va, ui_.alk_samp_cond_va}) {
        add_number_pad(e);
    }
    for (ButtonEdit* e : {ui_.alk_begin_dt_time, ui_.alk_end_dt_time}) {
        e->addButton(QStringLiteral("..."), QIcon(), QStringLiteral("Pick a time"));
        brix::ui::typeDateTime(e->lineEdit(), brix::text::DateTimeShape::TimeOfDay);
        showTypedTimeFixed(e->lineEdit());
        connect(e, &ButtonEdit::buttonClicked, this, [this, e] { brix::guardHandler([this, e] { timeClick(e); }); });
        // A text that is not a time of day is marked at once.
        connect(e, &ButtonEdit::textChanged, this, [e](const QString& t) {
            double v = 0;
            e->setColor(t.trimmed().isEmpty() || check_typed_time(t, &v) ? windowColour(e->lineEdit())
                                                                        : QColor(brix::ui::winColor(brix::ui::colors::Red)));
        });
    }
    // A double click on a date or time of the begin (end) writes now.
    for (QWidget* w : {static_cast<QWidget*>(ui_.alk_begin_dt->lineEdit()), static_cast<QWidget*>(ui_.alk_begin_dt_time->lineEdit()),
                       static_cast<QWidget*>(ui_.alk_end_dt->lineEdit()), static_cast<QWidget*>(ui_.alk_end_dt_time->lineEdit())})
        w->installEventFilter(this);
    ui_.alk_acid_info->addButton(QStringLiteral("..."), QIcon(), QStringLiteral("Choose the acid lot"));
    connect(ui_.alk_acid_info, &ButtonEdit::buttonClicked, this,
            [this, n] { brix::guardHandler([this, n] { acidLotClick(n); }); });
    connect(ui_.btTitration, &QPushButton::clicked, this, [this, n] { brix::guardHandler([this, n] { titrationClick(n); }); });
    // The toggle is not wrapped in guardHandler; useTitrationToggled ends in changed, which is
    // wrapped.
    connect(ui_.use_titration_fg, &QCheckBox::toggled, this, [this, n](bool on) { useTitrationToggled(n, on); });

    // Every entry field of the titration: a change recomputes the results.
    for (QComboBox* c : {ui_.alk_titration_type, ui_.titrator_type_cd, ui_.alk_stirrer, ui_.speciation_type,
                         ui_.alk_acid_normality_va})
        connect(c, &QComboBox::currentTextChanged, this, [this] { changed(); });
    // The filter box changes which row of the code table applies, so it recalculates like the
    // fields do.
    connect(ui_.alk_samp_fltr_fg, &QCheckBox::toggled, this, [this] { changed(); });
    for (ButtonEdit* e : {ui_.alk_samp_vol_va, ui_.alk_acid_corr_factor, ui_.alk_begin_temp_va, ui_.alk_end_temp_va,
                          ui_.alk_samp_temp_va, ui_.alk_samp_cond_va, ui_.alk_begin_dt_time, ui_.alk_end_dt_time,
                          static_cast<ButtonEdit*>(ui_.alk_begin_dt), static_cast<ButtonEdit*>(ui_.alk_end_dt)})
        connect(e, &ButtonEdit::textChanged, this, [this] { changed(); });
    for (QLineEdit* e : {ui_.alk_initals, ui_.alk_acid_lotnum, ui_.alk_acid_lotnum_exp_dt, ui_.start_ph_va, ui_.end_ph_va,
                         ui_.ph_nrc_va, ui_.cnt_nrc_va, ui_.ph_nrbc_va, ui_.cnt_nrbc_va, ui_.alk_rmk})
        connect(e, &QLineEdit::textChanged, this, [this] { changed(); });
}

// The filter is installed on the inner line edits of the four date and time fields. A double click
// on either begin field, or either end field, writes now into that pair of its page and is
// consumed. Every other event goes to EditWindow.
bool TAlkForm::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        for (int n = 0; n < 2; ++n) {
            const auto& u = pg[n]->ui;
            if (watched == u.alk_begin_dt->lineEdit() || watched == u.alk_begin_dt_time->lineEdit()) {
                setNow(n, true);
                return true;
            }
            if (watched == u.alk_end_dt->lineEdit() || watched == u.alk_end_dt_time->lineEdit()) {
                setNow(n, false);
                return true;
            }
        }
    }
    return EditWindow::eventFilter(watched, e);
}

void TAlkForm::setNow(int n, bool begin)
{
    const auto& u = pg[n]->ui;
    // now is read once, so the date and the time fields show the same instant.
    const double now = brix::text::toTDateTime(QDateTime::currentDateTime());
    (begin ? u.alk_begin_dt : u.alk_end_dt)->setDate(now);
    (begin ? u.alk_begin_dt_time : u.alk_end_dt_time)->setText(time_to_str(now));
}

// ---- load -------------------------------------------------------------------------------------------

void TAlkForm::clearform()
{
    // Holding Loading keeps every reset below from reaching changed, so clearing does not mark the
    // form modified.
    const Loading loading(*this);
    for (alk_record_type* r : {&f_alk, &f_bcarb, &f_carb, &alk[0], &alk[1], &bcarb[0], &bcarb[1], &carb[0], &carb[1]})
        r->clear();
    for (int n = 0; n < 2; ++n) {
        titration[n].clear();
        bccount_va[n] = 0;
        ccount_va[n] = 0;
        // Only the first titration is checked as used, so usedTitration gives 0 on a fresh form.
        auto& u = pg[n]->ui;
        // The defaults of a new titration.
        u.use_titration_fg->setChecked(n == 0);
        u.alk_samp_fltr_fg->setChecked(true);
        setTextOf(u.alk_titration_type, kIncremental);
        setTextOf(u.titrator_type_cd, kDigital);
        setTextOf(u.alk_stirrer, QStringLiteral("none"));
        setTextOf(u.speciation_type, kAdvanced);
        // Lists in textColumns keep the defaults just set; every other text field is emptied.
        for (const auto& [column, w] : pg[n]->textColumns) {
            if (!qobject_cast<QComboBox*>(w))
                setTextOf(w, QString());
        }
        // The normality list is skipped by the loop above because it is a list, so it is emptied
        // here.
        u.alk_acid_normality_va->setCurrentText(QString());
        for (const auto& [column, w, caption] : pg[n]->numberColumns)
            setTextOf(w, QString());
        u.alk_acid_lotnum_exp_dt->clear();
        u.alk_begin_dt->clear();
        u.alk_begin_dt_time->setText(QString());
        u.alk_end_dt->clear();
        u.alk_end_dt_time->setText(QString());
        u.alk_rmk->clear();
    }
    for (QComboBox* c : {ui->Alk_ValQ, ui->bcarb_Valq, ui->Carb_ValQ})
        c->setCurrentIndex(0);
    for (QLineEdit* e : {ui->alk_rmk, ui->alk_result_cm, ui->bcarb_result_cm, ui->carb_result_cm})
        e->clear();
    // The meter state is reset too, because readMeter runs only on a load that gets that far.
    fld_mtr_id.clear();
    meter_ser_no.clear();
    meter_nm.clear();
    meter_model_no.clear();
    ui->last_nist_chk_dt->setText(QString());
}

// formmode stays addform unless a stored alkalinity row is found.
bool TAlkForm::loadform(int qw_sample_id_in, int clone_qw_sample_id_in)
{
    // A clone, and a sample without a stored alkalinity, open with their entries pending.
    bool pending = true;
    try {
        const Loading loading(*this);
        // Everything below runs under Loading, so filling the fields marks nothing modified;
        // setModified afterwards sets the real state.
        formmode = alk_form_mode::addform;
        clearform();
        qw_sample_id = qw_sample_id_in;
        clone_qw_sample_id = clone_qw_sample_id_in;
        // use_qw_sample_id is the sample read from: the clone source when cloning, otherwise the
        // sample itself.
        use_qw_sample_id = clone_qw_sample_id_in;
        const bool cloning = qw_sample_id != clone_qw_sample_id;
        const Connection db = open_local_db();
        // The map is read from use_qw_sample_id, so a clone takes the form locations of the sample
        // it copies.
        const RowSet map = db.select(
            QStringLiteral("SELECT d.parm_form_loc, d.parm_fam_cd FROM qw_parm_map_detail d "
                           "JOIN qw_sample s ON d.qw_parm_map_id = s.qw_parm_map_id "
                           "WHERE s.qw_sample_id = :id AND d.parm_fam_cd IN ('alk', 'anc', 'carb', 'bcarb')"),
            {{QStringLiteral("id"), use_qw_sample_id}});
        QString locAlk, locAnc;
        for (int i = 0; i < map.count(); ++i) {
            const QString fam = map.text(i, QStringLiteral("parm_fam_cd")).trimmed().toLower();
            const QString loc = map.text(i, QStringLiteral("parm_form_loc")).trimmed().left(20);
            // The first location of each family wins, and locations are cut to 20 characters.
            // f_alk takes the anc location only when no alk location exists.
            if (fam == QLatin1String("alk") && locAlk.isEmpty())
                locAlk = loc;
            else if (fam == QLatin1String("anc") && locAnc.isEmpty())
                locAnc = loc;
            else if (fam == QLatin1String("bcarb") && f_bcarb.parm_form_loc.isEmpty())
                f_bcarb.parm_form_loc = loc;
            else if (fam == QLatin1String("carb") && f_carb.parm_form_loc.isEmpty())
                f_carb.parm_form_loc = loc;
        }
        f_alk.parm_form_loc = locAlk.isEmpty() ? locAnc : locAlk;
        // The map is checked only after the loop, so with no rows every location stays empty. The
        // message is shown only for a sample's own form; a clone fails silently, and either way
        // false is returned before setform runs.
        if (map.isEmpty()) {
            if (!cloning)
                MessageBox::information(parentWidget(), QStringLiteral("No Alkalinity Parameters defined!"));
            return false;
        }
        // A clone reads only the source's meter. No titrations are read, so both pages keep the
        // defaults from clearform.
        if (cloning) {
            readMeter(db);
        } else {
            const RowSet row = db.select(QStringLiteral("SELECT * FROM qw_sample_fldparm_alk WHERE qw_sample_id = :id"),
                                         {{QStringLiteral("id"), qw_sample_id}});
            // The meter is read even when no alkalinity row is stored.
            readMeter(db);
            if (!row.isEmpty()) {
                // The alk_index of the row read ties the titration rows to this alkalinity.
                const int alkIndex = row.value(0, QStringLiteral("alk_index")).toInt();
                for (int n = 0; n < 2; ++n)
                    readTitration(db, alkIndex, n);
                // The summary's remark, qualifiers and comments as they were saved.
                const RowSet results = db.select(
                    QStringLiteral("SELECT parm_form_loc, rmk_cd, valq_cd, result_cm FROM qw_sample_fldparm "
                                   "WHERE qw_sample_id = :id"),
                    {{QStringLiteral("id"), qw_sample_id}});
                const struct {
                    const alk_record_type* rec;
                    QLineEdit* rmk;
                    QComboBox* valq;
                    QLineEdit* cm;
                } summary[] = {{&f_alk, ui->alk_rmk, ui->Alk_ValQ, ui->alk_result_cm},
                               {&f_bcarb, nullptr, ui->bcarb_Valq, ui->bcarb_result_cm},
                               {&f_carb, nullptr, ui->Carb_ValQ, ui->carb_result_cm}};
                // Each stored result is matched to a summary line by location, ignoring case, and
                // a later match overwrites an earlier one. Only the alkalinity has a remark field
                // here; the species remarks come from the calculation.
                for (int i = 0; i < results.count(); ++i)
                    for (const auto& s : summary)
                        if (!s.rec->parm_form_loc.isEmpty() &&
                            results.text(i, QStringLiteral("parm_form_loc")).trimmed().compare(s.rec->parm_form_loc, Qt::CaseInsensitive) == 0) {
                            if (s.rmk)
                                s.rmk->setText(results.text(i, QStringLiteral("rmk_cd")).trimmed());
                            setTextOf(s.valq, results.text(i, QStringLiteral("valq_cd")).trimmed());
                            s.cm->setText(results.text(i, QStringLiteral("result_cm")).trimmed());
                        }
                formmode = alk_form_mode::editform;
                pending = false;
            }
        }
    } catch (const brix::db::DbError& e) {
        // A read error returns false before setModified and setform, so the fields may be only
        // partly filled.
        qCWarning(brix::log::modules) << "alkalinity not loaded:" << e.message();
        MessageBox::error(parentWidget(), QStringLiteral("The alkalinity could not be read:\n%1").arg(e.message()));
        return false;
    }
    // pending is true for a clone and for a sample with no stored row, so Save and Cancel show at
    // once.
    setModified(pending);
    setform();
    return true;
}

// Reads the calibration row at the "alkphcal" location of use_qw_sample_id. When the meter id
// names no meter with a pH probe, the id is cleared, but the check date read just before stays
// shown.
void TAlkForm::readMeter(const Connection& db)
{
    fld_mtr_id.clear();
    meter_ser_no.clear();
    meter_nm.clear();
    meter_model_no.clear();
    ui->last_nist_chk_dt->setText(QString());
    const RowSet ph = db.select(QStringLiteral("SELECT fld_mtr_id, meter_ser_no, last_nist_chk_dt FROM qw_sample_fldparm_ph "
                                               "WHERE qw_sample_id = :id AND parm_form_loc = :loc"),
                                {{QStringLiteral("id"), use_qw_sample_id}, {QStringLiteral("loc"), QLatin1String(kAlkPhCalLoc)}});
    if (ph.isEmpty())
        return;
    fld_mtr_id = ph.text(0, QStringLiteral("fld_mtr_id")).trimmed();
    ui->last_nist_chk_dt->setText(dayText(ph.text(0, QStringLiteral("last_nist_chk_dt"))));
    if (fld_mtr_id.isEmpty())
        return;
    // The id stored in the calibration row is replaced by the trimmed id that the lookup returns.
    const std::optional<ph_meter_type> m = read_ph_meter(db, fld_mtr_id);
    if (!m) {
        fld_mtr_id.clear();
        return;
    }
    fld_mtr_id = m->meter_id;
    meter_nm = m->meter_nm;
    meter_model_no = m->meter_model_no;
    meter_ser_no = m->meter_ser_no;
}

void TAlkForm::readTitration(const Connection& db, int alkIndex, int n)
{
    // Titrations are numbered 1 and 2 in the table: page index n plus one.
    const RowSet r = db.select(QStringLiteral("SELECT * FROM qw_sample_fldparm_alk_t WHERE qw_sample_id = :id AND "
                                              "alk_index = :ai AND alk_titration_num = :n"),
                               {{QStringLiteral("id"), qw_sample_id}, {QStringLiteral("ai"), alkIndex}, {QStringLiteral("n"), n + 1}});
    if (r.isEmpty())
        return;
    Page& p = *pg[n];
    bccount_va[n] = r.value(0, QStringLiteral("bccount_va")).toInt();
    ccount_va[n] = r.value(0, QStringLiteral("ccount_va")).toInt();
    titration[n] = r.text(0, QStringLiteral("titration_table")).trimmed();
    for (const auto& [column, w] : p.textColumns)
        setTextOf(w, r.text(0, column).trimmed());
    for (const auto& [column, w, caption] : p.numberColumns)
        setTextOf(w, numberText(r.value(0, column)));
    // Flags are stored as -1 or 0, and any non-zero value counts as checked.
    p.ui.alk_samp_fltr_fg->setChecked(r.value(0, QStringLiteral("alk_samp_fltr_fg")).toInt() != 0);
    // This runs under Loading, so checking one page does not uncheck the other. When both are
    // stored as used, usedTitration picks the first.
    p.ui.use_titration_fg->setChecked(r.value(0, QStringLiteral("use_titration_fg")).toInt() != 0);
    p.ui.alk_acid_lotnum_exp_dt->setText(dayText(r.text(0, QStringLiteral("alk_acid_lotnum_exp_dt"))));
    for (const auto& [column, date, time] :
         {std::tuple{QStringLiteral("alk_begin_dt"), p.ui.alk_begin_dt, p.ui.alk_begin_dt_time},
          std::tuple{QStringLiteral("alk_end_dt"), p.ui.alk_end_dt, p.ui.alk_end_dt_time}}) {
        bool ok = false;
        // A begin or end that does not parse empties both its date field and its time field.
        const double v = brix::text::isoToTDateTime(r.text(0, column).trimmed(), &ok);
        if (ok) {
            date->setDate(v);
            time->setText(time_to_str(v));
        } else {
            date->clear();
            time->setText(QString());
        }
    }
}

// ---- display and calculation ------------------------------------------------------------------------

int TAlkForm::usedTitration() const
{
    // The first page wins when both are checked; -1 means neither is checked, which saveform
    // refuses.
    if (pg[0]->ui.use_titration_fg->isChecked())
        return 0;
    if (pg[1]->ui.use_titration_fg->isChecked())
        return 1;
    return -1;
}

void TAlkForm::setform()
{
    const Loading loading(*this);
    // The Save/Cancel panel and the CLOSE panel are never shown together; the modified flag picks
    // one.
    ui->editBtnPanel->setVisible(isModified());
    ui->CloseBtnPanel->setVisible(!isModified());
    // Enter presses the button that shows: Save while there are changes, else CLOSE.
    (isModified() ? ui->btSaveReadings : ui->btClose)->setDefault(true);
    // Example: serial "A12", name "M" and model "X" show "A12  (M:X)". With no serial the field is
    // empty, even when a name is known.
    ui->meter_info->setText(meter_ser_no.isEmpty()
                                ? QString()
                                : meter_ser_no + QStringLiteral("  (") + meter_nm + QLatin1Char(':') + meter_model_no +
                                      QLatin1Char(')'));
    // Declared outside the loop, so a page whose list holds neither known text keeps the choice of
    // the page before it, or digital and simple on the first page.
    alk_titrator titrator = alk_digital;
    alk_speciation speciation = alk_simple;
    for (int n = 0; n < 2; ++n) {
        auto& u = pg[n]->ui;
        const QString exp = u.alk_acid_lotnum_exp_dt->text().trimmed();
        double expDay = 0;
        // Shows the lot number, followed by the expiry only when the expiry parses as a date.
        u.alk_acid_info->setText(check_date_str(exp, &expDay)
                                     ? u.alk_acid_lotnum->text() + QStringLiteral("  ") + date_to_str(expDay)
                                     : u.alk_acid_lotnum->text());
        const QString titr = u.titrator_type_cd->currentText();
        if (titr == kDigital) {
            titrator = alk_digital;
            u.lb_acidvol->setText(QStringLiteral("Digital Count"));
        } else if (titr == kBurette) {
            titrator = alk_burette;
            u.lb_acidvol->setText(QStringLiteral("Vol Acid (mL)"));
        }
        const QString speciationType = u.speciation_type->currentText();
        if (speciationType == kSimple) {
            speciation = alk_simple;
            u.PnLAdvSpeciation->setVisible(false);
        } else if (speciationType == kAdvanced) {
            speciation = alk_advanced;
            u.PnLAdvSpeciation->setVisible(true);
        }
        // calcTitration fills alk[n], bcarb[n] and carb[n], which are then copied to the page.
        calcTitration(n, titrator, speciation);
        u.alk_fld_va->setText(alk[n].fld_va);
        u.bcarb_fld_va->setText(bcarb[n].fld_va);
        u.carb_fld_va->setText(carb[n].fld_va);
        u.carb_rmk->setText(carb[n].rmk_cd);
        u.bcarb_rmk->setText(bcarb[n].rmk_cd);
    }
    const int used = usedTitration();
    // Copies one field of the used page to the summary through a pointer to member. With no used
    // titration, every summary field is emptied.
    const auto summary = [&](QLineEdit* target, QLineEdit* Ui::AlkTitrationPage::*source) {
        target->setText(used < 0 ? QString() : (pg[used]->ui.*source)->text().trimmed());
    };
    summary(ui->alk_parm_info, &Ui::AlkTitrationPage::alk_parm_info);
    summary(ui->bcarb_parm_info, &Ui::AlkTitrationPage::bcarb_parm_info);
    summary(ui->carb_parm_info, &Ui::AlkTitrationPage::carb_parm_info);
    summary(ui->alk_fld_va, &Ui::AlkTitrationPage::alk_fld_va);
    summary(ui->bcarb_fld_va, &Ui::AlkTitrationPage::bcarb_fld_va);
    summary(ui->carb_fld_va, &Ui::AlkTitrationPage::carb_fld_va);
    summary(ui->bcarb_rmk, &Ui::AlkTitrationPage::bcarb_rmk);
    summary(ui->carb_rmk, &Ui::AlkTitrationPage::carb_rmk);
    ui->meter_info->setButtonVisible(0, true);
    // checkform runs last so that it paints the fields as they stand after the calculation.
    checkform();
}

// Recomputes one page's codes and results from its fields into alk[n], bcarb[n] and carb[n], and
// shows the codes on the page.
void TAlkForm::calcTitration(int n, alk_titrator titrator, alk_speciation speciation)
{
    auto& u = pg[n]->ui;
    const QString type = u.alk_titration_type->currentText().trimmed();
    alk_codes codes;
    // When the type and filter pair has no row in the code table, the records keep the codes from
    // the last lookup that matched.
    if (alk_parameter_codes(type, u.alk_samp_fltr_fg->isChecked(), titrator, speciation, codes)) {
        alk[n].parm_info = codes.alk_nm.trimmed();
        alk[n].parm_cd = codes.alk_parm_cd.trimmed();
        alk[n].meth_cd = codes.alk_meth_cd.trimmed();
        bcarb[n].parm_info = codes.bcarb_nm.trimmed();
        bcarb[n].parm_cd = codes.bcarb_parm_cd.trimmed();
        bcarb[n].meth_cd = codes.bcarb_meth_cd.trimmed();
        carb[n].parm_info = codes.carb_nm.trimmed();
        carb[n].parm_cd = codes.carb_parm_cd.trimmed();
        carb[n].meth_cd = codes.carb_meth_cd.trimmed();
    }
    // Example: name Alkalinity, code 39086 and method TT061 show as "Alkalinity(39086/TT061)".
    const auto info = [](const alk_record_type& r) {
        return r.parm_info + QLatin1Char('(') + r.parm_cd + QLatin1Char('/') + r.meth_cd + QLatin1Char(')');
    };
    u.alk_parm_info->setText(info(alk[n]));
    u.bcarb_parm_info->setText(info(bcarb[n]));
    u.carb_parm_info->setText(info(carb[n]));
    // The page's result fields are cleared before any early return, so an incomplete titration
    // shows no values.
    u.alk_fld_va->clear();
    u.bcarb_fld_va->clear();
    u.carb_fld_va->clear();
    // With no titration type, the records keep their earlier fld_va and rmk_cd; only with a type
    // are they cleared below.
    if (type.isEmpty())
        return;

    for (alk_record_type* r : {&alk[n], &bcarb[n], &carb[n]}) {
        r->fld_va.clear();
        r->rmk_cd.clear();
    }
    const bool burette = titrator == alk_burette;
    const QString vol = u.alk_samp_vol_va->text().trimmed();
    const QString normality = u.alk_acid_normality_va->currentText().trimmed();
    const QString cf = u.alk_acid_corr_factor->text().trimmed();
    std::optional<long double> value;
    // The alkalinity is computed from the titrant count near pH 4.5. A failed or empty result
    // leaves all three results blank.
    if (!calc_alkalinity(u.cnt_nrbc_va->text().trimmed(), vol, normality, cf, burette, value) || !value)
        return;
    // One decimal, cut to 10 characters, the same width saveform keeps.
    alk[n].fld_va = format_fixed(double(*value), 1).left(10);
    if (speciation == alk_advanced) {
        const QString temp = u.alk_samp_temp_va->text().trimmed();
        const QString cond = u.alk_samp_cond_va->text().trimmed();
        const QString ph = u.start_ph_va->text().trimmed();
        // Advanced speciation needs temperature, conductance and start pH. If any is missing, only
        // the alkalinity is given.
        if (temp.isEmpty() || cond.isEmpty() || ph.isEmpty())
            return;
        QString carbText, bcarbText, carbRmk, bcarbRmk;
        if (!calc_speciation_advanced(ph, cond, temp, *value, carbText, bcarbText, carbRmk, bcarbRmk))
            return;
        // A species text that is not a number is skipped and that species stays blank; the remark
        // keeps one character.
        const auto take = [](const QString& text, const QString& rmk, alk_record_type& r) {
            double v = 0;
            if (!brix::text::parseFloat(text, &v))
                return;
            r.fld_va = format_fixed(v, 1).left(10);
            r.rmk_cd = rmk.left(1);
        };
        take(bcarbText, bcarbRmk, bcarb[n]);
        // An empty carbonate text leaves the carbonate blank while the bicarbonate is still taken.
        if (!carbText.isEmpty())
            take(carbText, carbRmk, carb[n]);
    } else {
        QString carbText, bcarbText;
        // Simple speciation uses both end-point counts. Its texts are stored as returned, cut to
        // 10 characters, with no remark.
        calc_speciation_simple(vol, u.cnt_nrc_va->text().trimmed(), u.cnt_nrbc_va->text().trimmed(), normality, cf,
                               burette, carbText, bcarbText);
        carb[n].fld_va = carbText.left(10);
        bcarb[n].fld_va = bcarbText.left(10);
    }
}

void TAlkForm::checkform()
{
    const QColor red(brix::ui::winColor(brix::ui::colors::Red));
    const int used = usedTitration();
    for (int n = 0; n < 2; ++n) {
        auto& u = pg[n]->ui;
        const QList<QPair<QWidget*, QString>> required = {
            {u.alk_samp_vol_va, QStringLiteral("Sample Volume can't be blank")},
            {u.speciation_type, QStringLiteral("Speciation can't be blank")},
            {u.alk_samp_temp_va, QStringLiteral("Temp required for Advanced Speciation")},
            {u.alk_samp_cond_va, QStringLiteral("Conductance value required for Advanced Speciation")},
            {u.alk_acid_normality_va, QStringLiteral("acid Normality  required")},
            {u.alk_acid_corr_factor, QStringLiteral("acid CF  required")}};
        // Temperature and conductance count as required only when the speciation is advanced.
        const bool advanced = u.speciation_type->currentText() == kAdvanced;
        QList<QWidget*> missingOnes;
        for (const auto& [w, message] : required) {
            const bool onlyAdvanced = w == u.alk_samp_temp_va || w == u.alk_samp_cond_va;
            // Required fields are checked only on the used page; the other page's fields are
            // painted back to the default.
            const bool missing = n == used && textOf(w).trimmed().isEmpty() && (!onlyAdvanced || advanced);
            paint(w, missing ? red : QColor());
            w->setToolTip(missing ? message : QString());
            if (missing)
                missingOnes << w;
        }
        // A number field of either titration holding no number is marked as it is typed; Save refuses it.
        for (const auto& [w, caption] : numberFields(n)) {
            if (!brix::text::isNumberOrBlank(textOf(w))) {
                paint(w, red);
                w->setToolTip(QStringLiteral("%1 is not a number").arg(caption));
            } else if (!missingOnes.contains(w)) {
                // A field just marked as missing keeps its red mark, because a blank passes the
                // number check.
                paint(w, QColor());
            }
        }
    }
}

// numberColumns with their captions come first, then typedNumbers; refusals follow this order.
QList<QPair<QWidget*, QString>> TAlkForm::numberFields(int n) const
{
    QList<QPair<QWidget*, QString>> fields;
    for (const auto& [column, w, caption] : pg[n]->numberColumns)
        fields.append({w, caption});
    return fields + pg[n]->typedNumbers;
}

// ---- change handlers -------------------------------------------------------------------------------

void TAlkForm::changed()
{
    // Signals sent under Loading are ignored, so filling fields from code never marks the form
    // modified.
    if (isLoading())
        return;
    brix::guardHandler([this] {
        setModified();
        setform();
    });
}

// Unchecking returns at once, without calling changed. Checking one page unchecks the other under
// Loading, so that second toggle does not come back in here.
void TAlkForm::useTitrationToggled(int n, bool on)
{
    if (isLoading() || !on)
        return;
    {
        const Loading loading(*this);
        pg[1 - n]->ui.use_titration_fg->setChecked(false);
    }
    changed();
}

// ---- save --------------------------------------------------------------------------------------------

void TAlkForm::checkNumbers(brix::ui::Refusals& refusals) const
{
    // Both pages are checked, used or not, because writeTitration stores both.
    for (int n = 0; n < 2; ++n) {
        const QString which = n == 0 ? QStringLiteral("First") : QStringLiteral("Second");
        for (const auto& [w, caption] : numberFields(n)) {
            if (!brix::text::isNumberOrBlank(textOf(w)))
                refusals.refuse(w, QStringLiteral("%1 (%2 Titration) is not a number: \"%3\"").arg(caption, which, textOf(w).trimmed()));
        }
        // A begin or end that is no date or time would be stored as none at all.
        const Ui::AlkTitrationPage& u = pg[n]->ui;
        for (const auto& [caption, date, time] : {std::tuple{QStringLiteral("Begin"), u.alk_begin_dt, u.alk_begin_dt_time},
                                                  std::tuple{QStringLiteral("End"), u.alk_end_dt, u.alk_end_dt_time}}) {
            double tod = 0;
            const QString t = time->text().trimmed();
            // The date control judges its own text. A blank time is allowed; a non-blank time must
            // pass check_typed_time.
            if (!date->isTextValid())
                refusals.refuse(date, QStringLiteral("%1 Date (%2 Titration) is not a date (mm/dd/yyyy): \"%3\"")
                                          .arg(caption, which, date->text().trimmed()));
            if (!t.isEmpty() && !check_typed_time(t, &tod))
                refusals.refuse(time, QStringLiteral("%1 Time (%2 Titration) is not a time (hh:nn): \"%3\"").arg(caption, which, t));
        }
    }
}

// Refuses to save with no used titration or with any entry that cannot be stored. It then copies
// the used page's results into the summary records and writes everything in one transaction.
bool TAlkForm::saveform()
{
    const int used = usedTitration();
    if (used < 0) {
        MessageBox::information(this, QStringLiteral("select an alkalinity titration before saving!"));
        return false;
    }
    // Every entry that cannot be stored as typed, in one box; OK leaves the user on the first of them.
    brix::ui::Refusals wrong;
    checkNumbers(wrong);
    if (!wrong.allowSave(this))
        return false;
    // setform recalculates, so the records copied below match the fields as they now stand.
    setform();
    f_alk.result_cm = ui->alk_result_cm->text().trimmed();
    f_bcarb.result_cm = ui->bcarb_result_cm->text().trimmed();
    f_carb.result_cm = ui->carb_result_cm->text().trimmed();
    // Remarks keep one character and qualifiers five.
    f_alk.rmk_cd = ui->alk_rmk->text().trimmed().left(1);
    f_bcarb.rmk_cd = ui->bcarb_rmk->text().trimmed().left(1);
    f_carb.rmk_cd = ui->carb_rmk->text().trimmed().left(1);
    f_alk.valq_cd = ui->Alk_ValQ->currentText().trimmed().left(5);
    f_bcarb.valq_cd = ui->bcarb_Valq->currentText().trimmed().left(5);
    f_carb.valq_cd = ui->Carb_ValQ->currentText().trimmed().left(5);
    // Only the used titration's values reach the summary records. The widths 10, 5 and 5 are
    // applied after copying, with the value trimmed first.
    for (auto [target, source] : {std::pair{&f_alk, &alk[used]}, std::pair{&f_bcarb, &bcarb[used]}, std::pair{&f_carb, &carb[used]}}) {
        target->fld_va = source->fld_va;
        target->parm_cd = source->parm_cd;
        target->meth_cd = source->meth_cd;
        target->parm_info = source->parm_info;
        cut(target->fld_va, 10);
        cut(target->parm_cd, 5);
        cut(target->meth_cd, 5);
    }
    // The species remarks from the calculation replace the ones just read from the summary fields.
    f_bcarb.rmk_cd = bcarb[used].rmk_cd.left(1);
    f_carb.rmk_cd = carb[used].rmk_cd.left(1);

    const bool cloning = qw_sample_id != clone_qw_sample_id;
    // Inside one transaction, in this order: the calibration copy (only when cloning), the located
    // results, the alkalinity row, both titrations, then the acid lot row.
    const bool stored = store_sample_rows(this, QStringLiteral("alkalinity"), qw_sample_id, [&](const Connection& db) {
        if (cloning)
            copy_alk_ph_calibration(qw_sample_id, clone_qw_sample_id);
        // A result with no form location in the sample's map is not written.
        for (const alk_record_type* r : {&f_alk, &f_carb, &f_bcarb})
            if (!r->parm_form_loc.isEmpty())
                writeResult(db, *r);
        // The alkalinity row is written before the titrations because their rows are keyed by its
        // alk_index.
        const int alkIndex = writeAlkRow(db);
        for (int n = 0; n < 2; ++n)
            writeTitration(db, alkIndex, n);
        const auto& u = pg[used]->ui;
        // Every row whose location contains AlkAcidLotParm is deleted, then one row is inserted
        // from the used page's parm code and lot value. Repeated saves therefore leave a single
        // lot row.
        db.exec(QStringLiteral("DELETE FROM qw_sample_fldparm WHERE qw_sample_id = :id AND parm_form_loc LIKE :loc"),
                {{QStringLiteral("id"), qw_sample_id}, {QStringLiteral("loc"), QStringLiteral("%AlkAcidLotParm%")}});
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_cd, meth_cd, parm_form_loc, fld_va) "
                               "VALUES (:id, :parm, '', :loc, :va)"),
                {{QStringLiteral("id"), qw_sample_id},
                 {QStringLiteral("parm"), u.parm_cd->text().trimmed()},
                 {QStringLiteral("loc"), kAcidLotLoc},
                 {QStringLiteral("va"), u.lotnum_yarb_val->text().trimmed()}});
    });
    // On failure the ids stay apart, so the next save of a clone copies the calibration again.
    if (!stored)
        return false;
    // From now on the form edits the sample's own rows.
    clone_qw_sample_id = qw_sample_id;
    use_qw_sample_id = qw_sample_id;
    return true;
}

// Writes one summary result at its form location, updating the stored row there or inserting a new
// one.
void TAlkForm::writeResult(const Connection& db, const alk_record_type& r)
{
    const Params key{{QStringLiteral("id"), qw_sample_id}, {QStringLiteral("loc"), r.parm_form_loc}};
    // A row of the same result stored without a location gives way to the located one.
    db.exec(QStringLiteral("DELETE FROM qw_sample_fldparm WHERE qw_sample_id = :id AND parm_cd = :parm AND "
                           "meth_cd = :meth AND (parm_form_loc IS NULL OR trim(parm_form_loc) = '')"),
            {{QStringLiteral("id"), qw_sample_id}, {QStringLiteral("parm"), r.parm_cd}, {QStringLiteral("meth"), r.meth_cd}});
    // When a row is already stored at this location, it is updated and keeps its key; otherwise a
    // new row is inserted.
    const QVariant existing = db.scalar(
        QStringLiteral("SELECT qwsample_fldparm_id FROM qw_sample_fldparm WHERE qw_sample_id = :id AND parm_form_loc = :loc"), key);
    Params values = key;
    values.insert(QStringLiteral("parm"), r.parm_cd);
    values.insert(QStringLiteral("meth"), r.meth_cd);
    values.insert(QStringLiteral("rmk"), r.rmk_cd);
    values.insert(QStringLiteral("valq"), r.valq_cd);
    values.insert(QStringLiteral("va"), r.fld_va);
    values.insert(QStringLiteral("cm"), r.result_cm);
    // An insert sets clone_parm to -1 when cloning and 0 otherwise. An update sets it to -1 only
    // when cloning and leaves it as it is otherwise.
    const bool cloning = qw_sample_id != clone_qw_sample_id;
    if (existing.isValid()) {
        values.insert(QStringLiteral("key"), existing);
        db.exec(QStringLiteral("UPDATE qw_sample_fldparm SET parm_cd = :parm, meth_cd = :meth, rmk_cd = :rmk, "
                               "valq_cd = :valq, fld_va = :va, result_cm = :cm%1 WHERE qwsample_fldparm_id = :key")
                    .arg(cloning ? QStringLiteral(", clone_parm = -1") : QString()),
                values);
    } else {
        values.insert(QStringLiteral("clone"), cloning ? -1 : 0);
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, rmk_cd, "
                               "valq_cd, fld_va, result_cm, clone_parm) VALUES (:id, :loc, :parm, :meth, :rmk, :valq, "
                               ":va, :cm, :clone)"),
                values);
    }
}

int TAlkForm::writeAlkRow(const Connection& db)
{
    const Params id{{QStringLiteral("id"), qw_sample_id}};
    QVariant alkIndex =
        db.scalar(QStringLiteral("SELECT alk_index FROM qw_sample_fldparm_alk WHERE qw_sample_id = :id ORDER BY alk_index"), id);
    // The lowest alk_index of the sample is reused. Only when the sample has none is a row
    // inserted and its new id taken.
    if (!alkIndex.isValid()) {
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_alk (qw_sample_id, parm_form_loc) VALUES (:id, :loc)"),
                {{QStringLiteral("id"), qw_sample_id}, {QStringLiteral("loc"), f_alk.parm_form_loc}});
        alkIndex = db.lastInsertId();
    }
    // The meter id goes through storedNumber, so an empty or non-numeric id is stored as NULL.
    db.exec(QStringLiteral("UPDATE qw_sample_fldparm_alk SET fld_mtr_id = :mtr, meter_ser_no = :ser, "
                           "meter_model_no = :model, meter_nm = :nm, last_nist_chk_dt = :chk WHERE alk_index = :ai"),
            {{QStringLiteral("mtr"), storedNumber(fld_mtr_id)},
             {QStringLiteral("ser"), meter_ser_no.trimmed()},
             {QStringLiteral("model"), meter_model_no.trimmed()},
             {QStringLiteral("nm"), meter_nm.trimmed()},
             {QStringLiteral("chk"), storedDay(ui->last_nist_chk_dt->text())},
             {QStringLiteral("ai"), alkIndex}});
    return alkIndex.toInt();
}

// Writes page n as titration n+1 of the alkalinity row alkIndex, inserting the row first when it
// does not exist.
void TAlkForm::writeTitration(const Connection& db, int alkIndex, int n)
{
    const Page& p = *pg[n];
    Params values;
    for (const auto& [column, w] : p.textColumns)
        values.insert(column, textOf(w).trimmed());
    for (const auto& [column, w, caption] : p.numberColumns)
        values.insert(column, storedNumber(textOf(w)));
    // Flags are stored as -1 for checked and 0 for unchecked, which readTitration reads back as
    // any non-zero value.
    values.insert(QStringLiteral("alk_samp_fltr_fg"), p.ui.alk_samp_fltr_fg->isChecked() ? -1 : 0);
    values.insert(QStringLiteral("use_titration_fg"), p.ui.use_titration_fg->isChecked() ? -1 : 0);
    values.insert(QStringLiteral("alk_acid_lotnum_exp_dt"), storedDay(p.ui.alk_acid_lotnum_exp_dt->text()));
    values.insert(QStringLiteral("bccount_va"), bccount_va[n]);
    values.insert(QStringLiteral("ccount_va"), ccount_va[n]);
    values.insert(QStringLiteral("titration_table"), titration[n]);
    values.insert(QStringLiteral("alk_fld_va"), p.ui.alk_fld_va->text().trimmed());
    values.insert(QStringLiteral("carb_fld_va"), p.ui.carb_fld_va->text().trimmed());
    values.insert(QStringLiteral("bcarb_fld_va"), p.ui.bcarb_fld_va->text().trimmed());
    values.insert(QStringLiteral("alk_rmk"), p.ui.alk_rmk->text().trimmed());
    values.insert(QStringLiteral("bcarb_rmk"), p.ui.bcarb_rmk->text().trimmed());
    values.insert(QStringLiteral("carb_rmk"), p.ui.carb_rmk->text().trimmed());
    // The day of the date field and the time of the time field; a time that is not a time of day stores
    // no date-time at all.
    for (const auto& [column, date, time] :
         {std::tuple{QStringLiteral("alk_begin_dt"), p.ui.alk_begin_dt, p.ui.alk_begin_dt_time},
          std::tuple{QStringLiteral("alk_end_dt"), p.ui.alk_end_dt, p.ui.alk_end_dt_time}}) {
        // The day comes from the date field and the time of day from the time field, which
        // defaults to the start of the day when blank. With no valid date, NULL is stored.
        double day = 0, tod = 0;
        const QString t = time->text().trimmed();
        QVariant stored;
        if (date->date(&day) && (t.isEmpty() || check_typed_time(t, &tod)))
            stored = brix::text::tdatetimeToIso(combine_date_time(day, time_only(tod)));
        values.insert(column, stored);
    }
    // The SET list is built before the k_ parameters are added, so the key columns are never in
    // it.
    QStringList sets;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        sets << it.key() + QStringLiteral(" = :") + it.key();
    values.insert(QStringLiteral("k_id"), qw_sample_id);
    values.insert(QStringLiteral("k_ai"), alkIndex);
    values.insert(QStringLiteral("k_n"), n + 1);
    const int updated = db.exec(QStringLiteral("UPDATE qw_sample_fldparm_alk_t SET %1 WHERE qw_sample_id = :k_id AND "
                                               "alk_index = :k_ai AND alk_titration_num = :k_n")
                                    .arg(sets.join(QStringLiteral(", "))),
                                values);
    // When the update touches no row, a row holding only the key is inserted and the same UPDATE
    // is run again to fill it.
    if (updated == 0) {
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_alk_t (qw_sample_id, alk_index, alk_titration_num) "
                               "VALUES (:k_id, :k_ai, :k_n)"),
                {{QStringLiteral("k_id"), qw_sample_id}, {QStringLiteral("k_ai"), alkIndex}, {QStringLiteral("k_n"), n + 1}});
        db.exec(QStringLiteral("UPDATE qw_sample_fldparm_alk_t SET %1 WHERE qw_sample_id = :k_id AND "
                               "alk_index = :k_ai AND alk_titration_num = :k_n")
                    .arg(sets.join(QStringLiteral(", "))),
                values);
    }
}

// ---- buttons ----------------------------------------------------------------------------------------

void TAlkForm::btSaveReadingsClick()
{
    // checkform paints first, so the marks are current when a refusal points at a field. A failed
    // save keeps the form modified.
    checkform();
    const bool saved = saveform();
    if (saved)
        formmode = alk_form_mode::editform;
    setModified(!saved);
    setform();
}

void TAlkForm::cancelEdit()
{
    brix::guardHandler([this] {
        // When the user keeps the changes, the form stays as it is and is only repainted.
        if (!confirmDiscard()) {
            setform();
            return;
        }
        // A new alkalinity, or a clone, has nothing stored to go back to: Cancel leaves.
        if (formmode == alk_form_mode::addform || qw_sample_id != clone_qw_sample_id) {
            closeWindow(QDialog::Rejected);
            return;
        }
        // Back to what is stored; a form that can no longer be read keeps what it shows.
        if (!loadform(qw_sample_id, qw_sample_id))
            setModified();
        setform();
    });
}

// Opens the calibration window on the sample's own rows and then reads the meter back from the
// database. A clone is refused until it has been saved.
void TAlkForm::meterClick()
{
    if (qw_sample_id != clone_qw_sample_id) {
        MessageBox::information(this, QStringLiteral("Please save before entering new Meter information"));
        return;
    }
    {
        const brix::ui::HideWhileModal hide(this);
        open_ph_calibration(qw_sample_id, this);
    }
    // readMeter reads use_qw_sample_id, which equals qw_sample_id here because a clone was refused
    // above.
    readMeter(open_local_db());
    setform();
}

void TAlkForm::acidLotClick(int n)
{
    auto& u = pg[n]->ui;
    int index = -1;
    bool ok = false;
    // A numeric lot number in the field is handed over as the starting index; any other text hands
    // over -1.
    const int typed = u.alk_acid_lotnum->text().trimmed().toInt(&ok);
    if (ok)
        index = typed;
    int chosen = 0;
    {
        const brix::ui::HideWhileModal hide(this);
        const brix::Library lib(QStringLiteral("Lirrow.dll"), QStringLiteral("Unable to Load Lirrow DLL"));
        if (const auto getLot = lib.entry<get_lot_t>("get_lot"))
            chosen = getLot(QStringLiteral("ACID"), QString(), &index);
    }
    // After the library returns, index is looked up in LU_LotNumber. A zero result or an unknown
    // index leaves the fields as they were and only refreshes the display.
    if (chosen != 0) {
        const RowSet lot = open_local_db().select(
            QStringLiteral("SELECT lotnum_exp_dt, lotnum_ser_no, lotnum_std_va, parm_cd, lotnum_yarb_id_no FROM LU_LotNumber "
                           "WHERE lotnum_index_va = :i"),
            {{QStringLiteral("i"), index}});
        if (!lot.isEmpty()) {
            QString normality = lot.text(0, QStringLiteral("lotnum_std_va")).trimmed();
            // "1.60N" names the normality "1.60".
            if (normality.endsWith(QLatin1Char('N'), Qt::CaseInsensitive))
                normality = normality.left(normality.size() - 1).trimmed();
            {
                // Loading keeps the five updates below from each going through changed; a single
                // setModified follows them.
                const Loading loading(*this);
                u.alk_acid_lotnum->setText(lot.text(0, QStringLiteral("lotnum_ser_no")).trimmed());
                u.alk_acid_lotnum_exp_dt->setText(dayText(lot.text(0, QStringLiteral("lotnum_exp_dt"))));
                u.parm_cd->setText(lot.text(0, QStringLiteral("parm_cd")).trimmed());
                u.lotnum_yarb_val->setText(lot.text(0, QStringLiteral("lotnum_yarb_id_no")).trimmed());
                u.alk_acid_normality_va->setCurrentText(normality);
            }
            setModified();
        }
    }
    setform();
}

// Runs the titration library that matches the page's type, hands back its results to the page's
// fields, and marks the form modified only when the stored titration table changed.
void TAlkForm::titrationClick(int n)
{
    auto& u = pg[n]->ui;
    const QString type = u.alk_titration_type->currentText().trimmed();
    if (type.isEmpty()) {
        MessageBox::information(this, QStringLiteral("Pick a Titration Type"));
        return;
    }
    const QString titr = u.titrator_type_cd->currentText();
    // word is passed to the Gran entry and read again afterwards; the titrator list is switched to
    // match it below.
    QString word = titr == kDigital ? QStringLiteral("digital") : titr == kBurette ? QStringLiteral("burette") : QString();
    const QString tableBefore = titration[n];
    // Gran replaces start and end pH, sample volume and both titrant counts, and clears the pH
    // near each end point. The two count members are written by the entry through their pointers.
    if (type == kGran) {
        QString table = titration[n], vol = u.alk_samp_vol_va->text().trimmed(), first, second, start, end;
        {
            const brix::ui::HideWhileModal hide(this);
            const brix::Library lib(QStringLiteral("Ulveston.DLL"), QStringLiteral("Unable to Load Ulveston.DLL"));
            const auto entry = lib.entry<grantitration_t>("grantitration");
            // When the entry is not found, the page is left untouched and only repainted.
            if (!entry) {
                setform();
                return;
            }
            entry(table, vol, first, second, start, end, &ccount_va[n], &bccount_va[n], word);
        }
        // The table returned by Gran is always taken; the other type's table is taken only when
        // the result is non-zero.
        titration[n] = table;
        u.start_ph_va->setText(start.trimmed());
        u.end_ph_va->setText(end.trimmed());
        u.alk_samp_vol_va->setText(vol.trimmed());
        u.ph_nrc_va->clear();
        u.ph_nrbc_va->clear();
        u.cnt_nrc_va->setText(first.trimmed());
        u.cnt_nrbc_va->setText(second.trimmed());
    } else {
        QString table = titration[n], phCarb, phBicarb, volCarb, volBicarb, start, end;
        int result = 0;
        {
            const brix::ui::HideWhileModal hide(this);
            const brix::Library lib(QStringLiteral("Torvick.DLL"), QStringLiteral("Unable to Load Torvick.DLL"));
            const auto entry = lib.entry<IEtitration_6_t>("IEtitration_6");
            if (!entry) {
                setform();
                return;
            }
            // The end points are handed over by meaning: near pH 8.1 is the carbonate end point, near pH 4.5
            // the bicarbonate one.
            result = entry(table, phCarb, phBicarb, volCarb, volBicarb, start, end, u.alk_samp_temp_va->text().trimmed(),
                           u.alk_samp_cond_va->text().trimmed());
        }
        // The end-point fields below are set even when result is zero.
        if (result != 0)
            titration[n] = table;
        u.start_ph_va->setText(start.trimmed());
        u.end_ph_va->setText(end.trimmed());
        u.ph_nrc_va->setText(phCarb.trimmed());
        u.cnt_nrc_va->setText(volCarb.trimmed());
        u.ph_nrbc_va->setText(phBicarb.trimmed());
        u.cnt_nrbc_va->setText(volBicarb.trimmed());
    }
    // Only Gran can change word, so after the other type this reselects the titrator already
    // shown.
    if (word == QLatin1String("burette"))
        setTextOf(u.titrator_type_cd, kBurette);
    else if (word == QLatin1String("digital"))
        setTextOf(u.titrator_type_cd, kDigital);
    // The field updates above ran outside Loading, so each already went through changed. This
    // catches a change to the table alone.
    if (titration[n] != tableBefore)
        setModified();
    setform();
}

void TAlkForm::timeClick(ButtonEdit* edit)
{
    double value = 0;
    // A field without a valid time starts the picker at the current time of day. The field changes
    // only when the picker returns true.
    if (!check_typed_time(edit->text(), &value))
        value = time_only(brix::text::toTDateTime(QDateTime::currentDateTime()));
    if (call_picktime(QCursor::pos(), value))
        edit->setText(time_to_str(value));
}

#include "moc_alkformsrc.cpp"
