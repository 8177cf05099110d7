/*
 * Edits the surface-water sampling conditions of one sample and can import them from another
 * sample. The constructor builds a TOOLS menu for the import, two hidden line edits that hold the
 * chosen condition parameter's codes, and pickers or number pads on the fields. Every tagged field
 * reports edits through changed() and focus-out through eventFilter. loadform reads qw_sample,
 * qw_sample_sw, qw_sample_fxd_parm and qw_sample_fldparm; in clone mode it takes only the weather
 * code and the condition parameter, which stay orange until confirmed. saveform checks the
 * entries, drops unconfirmed imported values and writes every table in one transaction.
 */
#include "swsampcondformsrc.h"

#include "ui_swsampcondformsrc.h"

#include "sampcondsrc.h"

#include "common/conndbsrc.h"
#include "common/entries/Prendal.h"
#include "common/entries/Rastavel.h"
#include "common/loadnumpadutilssrc.h"
#include "common/looklistfunctionsrc.h"
#include "common/parameter_utils.h"
#include "common/qwcommonutilitiessrc.h"
#include "platform/db/database.h"
#include "platform/loader/entry.h"
#include "platform/text/numtext.h"
#include "platform/ui/windowkit.h"
#include "platform/loader/library.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/colors.h"
#include "platform/ui/modalguard.h"
#include "platform/ui/refusals.h"
#include "modules/sample_entry/shared/entrykit.h"

#include <QFocusEvent>
#include <QLabel>
#include <QMenuBar>

#include <optional>

using brix::db::Connection;
using brix::db::Params;
using brix::db::RowSet;
using brix::ui::ButtonEdit;
using sampleentry::callEntry;
using sampleentry::textOrNull;
namespace tagflags = brix::ui::tagflags;

namespace {

// The parm_form_loc value that picks this form's single row of qw_sample_fldparm, used both when
// reading and when writing.
const QString kSampCondLoc = QStringLiteral("samplecondparm1");

// The parameter code a weather field stands for: its name without the leading "p".
QString parmOf(const ButtonEdit* field)
{
    // For example, p00032 gives "00032". The result is used both to read and to write the
    // fixed-parameter rows.
    return field->objectName().mid(1);
}

}  // namespace

TswSampCondForm::TswSampCondForm(QWidget* parent) : CondForm(parent), ui(std::make_unique<Ui::TswSampCondForm>())
{
    ui->setupUi(this);
    auto* bar = new QMenuBar(this);
    QMenu* tools = bar->addMenu(QStringLiteral("&TOOLS"));
    tools->setObjectName(QStringLiteral("TOOLS"));
    m_import = tools->addAction(QStringLiteral("&IMPORT SAMPLING CONDITIONS FROM  EXISTING SAMPLE"));
    m_import->setObjectName(QStringLiteral("IMPORTSAMPCOND"));
    layout()->setMenuBar(bar);

    // The codes of the chosen condition parameter live in these hidden line edits; only the
    // parameter's description is shown, in sampcondparm1_bt.
    auto* hidden = new QWidget(this);
    hidden->hide();
    parm_sampcondparm1 = new QLineEdit(hidden);
    parm_sampcondparm1->setObjectName(QStringLiteral("parm_sampcondparm1"));
    meth_sampcondparm1 = new QLineEdit(hidden);
    meth_sampcondparm1->setObjectName(QStringLiteral("meth_sampcondparm1"));

    const int em = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    for (ButtonEdit* f : textFields())
        sampcond::setUpTextField(this, f, 20, f != ui->weather_cm);
    for (ButtonEdit* f : {ui->weather_temp, ui->weather_wind, ui->weather_sky})
        sampcond::limitWidth(f, 30);
    sampcond::limitWidth(ui->weather_cm, 50);

    ui->p00041->setTag(5);
    // The field is read-only, so the weather code can only be set through the picker button, and
    // the field shows the code's name.
    ui->p00041->setReadOnly(true);
    ui->p00041->addButton(QString(), QIcon(), QStringLiteral("Choose the weather code"));
    connect(ui->p00041, &ButtonEdit::buttonClicked, this, [this] { brix::guardHandler([&] { p00041Click(); }); });
    ui->sampcondparm1_bt->setTag(5);
    ui->sampcondparm1_bt->setReadOnly(true);
    ui->sampcondparm1_bt->lineEdit()->setPlaceholderText(QStringLiteral("Location  (____)"));
    ui->sampcondparm1_bt->addButton(QString(), QIcon(), QStringLiteral("Choose the parameter"));
    connect(ui->sampcondparm1_bt, &ButtonEdit::buttonClicked, this,
            [this] { brix::guardHandler([&] { sampcondparm1_btClick(); }); });
    // em is the width of one 'M'. With a 10-pixel 'M', the value field is at least 70 pixels wide
    // and the parameter text at least 100.
    ui->va_sampcondparm1->setMinimumWidth(em * 7);
    ui->sampcondparm1_bt->lineEdit()->setMinimumWidth(em * 10);
    for (ButtonEdit* f : {ui->p00032, ui->p00035, ui->p72053, ui->va_sampcondparm1}) {
        f->setTag(2);
        f->addButton(QString(), QIcon(), QStringLiteral("Number pad"));
        connect(f, &ButtonEdit::buttonClicked, this, [this, f] { brix::guardHandler([&] { numberPad(f); }); });
        // Every change re-checks the number, so an invalid value turns red as soon as it is typed.
        connect(f, &ButtonEdit::textChanged, this, [this, f] { markNumber(f); });
    }
    for (ButtonEdit* f : taggedFields()) {
        connect(f, &ButtonEdit::textChanged, this, [this] { changed(); });
        // The filter sees focus leaving each line edit, and fieldLeft uses that to confirm
        // imported values.
        f->lineEdit()->installEventFilter(this);
    }

    setButtons({ui->EditBtnPanel, ui->CloseBtnPanel, ui->btSaveReadings, ui->btCancelx, ui->btClose});
    connect(m_import, &QAction::triggered, this, [this] { brix::guardHandler([this] { importClick(); }); });
}

TswSampCondForm::~TswSampCondForm() = default;

QList<ButtonEdit*> TswSampCondForm::textFields() const
{
    return {ui->sw_color_info,  ui->sw_xset_info, ui->sw_flow_type, ui->sw_stage_info, ui->sw_mixing_info,
            ui->sw_bottom_conditions, ui->sw_samp_loc, ui->weather_temp, ui->weather_wind, ui->weather_sky,
            ui->weather_cm};
}

QList<ButtonEdit*> TswSampCondForm::numberFields() const
{
    return {ui->p00032, ui->p00035, ui->p72053, ui->va_sampcondparm1};
}

QList<ButtonEdit*> TswSampCondForm::taggedFields() const
{
    QList<ButtonEdit*> all = textFields();
    // Adds the picker and number fields to the text fields. Clearing, painting and change tracking
    // all go over this whole list.
    all << ui->p00041 << ui->p00032 << ui->p00035 << ui->p72053 << ui->sampcondparm1_bt << ui->va_sampcondparm1;
    return all;
}

// ---------------------------------------------------------------------------------------------------

void TswSampCondForm::loadform(int id, clonemodetype mode)
{
    {
        const Loading loading(*this);
        // Set before loadFields because paintform reads clonemode; loaded() sets it again
        // afterwards.
        clonemode = mode;
        loadFields(id, mode);
    }
    loaded(mode);
}

void TswSampCondForm::loadFields(int id, clonemodetype mode)
{
    // A normal load clears every field and both hidden codes. An import keeps what the form
    // already holds and only records the source sample, which importClick offers as the starting
    // choice next time.
    if (mode != cclone) {
        qw_sample_id = id;
        for (ButtonEdit* f : taggedFields())
            f->setText(QString());
        parm_sampcondparm1->clear();
        meth_sampcondparm1->clear();
    } else {
        clone_qw_sample_id = id;
    }
    const Connection db = open_local_db();
    const Params p{{QStringLiteral("qw_sample_id"), id}};
    const RowSet sample = db.select(QStringLiteral("SELECT * FROM qw_sample WHERE qw_sample_id = :qw_sample_id"), p);
    if (!sample.isEmpty()) {
        // Records the last sample that was actually found.
        use_qw_sample_id = id;
        const RowSet fld = db.select(
            QStringLiteral("SELECT parm_cd, meth_cd, fld_va FROM qw_sample_fldparm WHERE qw_sample_id = :qw_sample_id "
                           "AND parm_form_loc = :loc"),
            {{QStringLiteral("qw_sample_id"), id}, {QStringLiteral("loc"), kSampCondLoc}});
        // The parameter codes are taken in clone mode too, and are blanked when no row exists; the
        // value is taken only outside clone mode.
        parm_sampcondparm1->setText(fld.isEmpty() ? QString() : fld.text(0, QStringLiteral("parm_cd")).trimmed());
        meth_sampcondparm1->setText(fld.isEmpty() ? QString() : fld.text(0, QStringLiteral("meth_cd")).trimmed());
        showSampCondParm();
        ui->va_sampcondparm1->setText(fld.isEmpty() || mode == cclone ? QString()
                                                                       : fld.text(0, QStringLiteral("fld_va")).trimmed());

        const RowSet fxd = db.select(
            QStringLiteral("SELECT parm_cd, fxd_val FROM qw_sample_fxd_parm WHERE qw_sample_id = :qw_sample_id"), p);
        // Returns the value of the first row whose code matches parm, or an empty string when no
        // row matches.
        const auto fxdValue = [&](const QString& parm) {
            for (int r = 0; r < fxd.count(); ++r)
                if (fxd.text(r, QStringLiteral("parm_cd")).trimmed() == parm)
                    return fxd.text(r, QStringLiteral("fxd_val")).trimmed();
            return QString();
        };
        // The weather code is imported with the parameter; what was observed on the visit is not.
        QString name;
        get_fxd_name(QStringLiteral("00041"), fxdValue(QStringLiteral("00041")), name);
        // The field shows the name, and saveform turns it back into a code.
        ui->p00041->setText(name);
        if (mode != cclone) {
            // Fixed-parameter values, weather columns and the qw_sample_sw row come only from the
            // form's own sample.
            for (ButtonEdit* f : {ui->p00032, ui->p00035, ui->p72053})
                f->setText(fxdValue(parmOf(f)));
            for (ButtonEdit* f : {ui->weather_temp, ui->weather_wind, ui->weather_sky, ui->weather_cm})
                f->setText(sample.text(0, f->objectName()).trimmed());
            const RowSet sw = db.select(QStringLiteral("SELECT * FROM qw_sample_sw WHERE qw_sample_id = :qw_sample_id"), p);
            if (!sw.isEmpty())
                for (ButtonEdit* f : {ui->sw_color_info, ui->sw_xset_info, ui->sw_flow_type, ui->sw_stage_info,
                                      ui->sw_mixing_info, ui->sw_bottom_conditions, ui->sw_samp_loc})
                    f->setText(sw.text(0, f->objectName()).trimmed());
        }
    }
    // Runs even when the sample was not found, so the colours always match the current mode.
    paintform();
}

void TswSampCondForm::showSampCondParm()
{
    QString description, unit;
    // The field is blank when no parameter is chosen or the pair is not valid for "sld".
    // Otherwise, for example, description "Depth" and unit "ft" show as "Depth (ft)".
    if (!parm_sampcondparm1->text().trimmed().isEmpty() &&
        get_valid_parm_meth(QStringLiteral("sld"), parm_sampcondparm1->text().trimmed(),
                            meth_sampcondparm1->text().trimmed(), description, unit))
        ui->sampcondparm1_bt->setText(description + QStringLiteral(" (") + unit + QStringLiteral(")"));
    else
        ui->sampcondparm1_bt->setText(QString());
}

void TswSampCondForm::paintform()
{
    for (ButtonEdit* f : taggedFields()) {
        if (clonemode != cclone) {
            sampcond::paintByTag(f);
            continue;
        }
        // Orange marks an imported value that still waits for confirmation; isWaiting tests for
        // exactly this colour.
        if (f->tag() & tagflags::CloneOrange)
            f->setColor(QColor(brix::ui::winColor(brix::ui::colors::Orange)));
        // A field flagged CloneEmpty loses its content on import, and its colour is reset after
        // any orange set just above.
        if (f->tag() & tagflags::CloneEmpty) {
            sampcond::paintByTag(f);
            f->setText(QString());
        }
    }
    // Runs last so that an invalid number shows red whatever colour it had before.
    for (ButtonEdit* f : numberFields())
        markNumber(f);
}

void TswSampCondForm::paint(ButtonEdit* field)
{
    sampcond::paintByTag(field);
    markNumber(field);
}

void TswSampCondForm::markNumber(ButtonEdit* field)
{
    // The weather parameters and the condition's value go to the batch file as they stand, and its
    // loader reads "." only: anything else is marked where it is typed, a stored value included.
    if (!numberFields().contains(field))
        return;
    // Only red is undone once the text is a number or blank. An orange waiting colour stays until
    // the field is left or re-picked.
    if (!brix::text::isNumberOrBlank(field->text()))
        field->setColor(QColor(brix::ui::winColor(brix::ui::colors::Red)));
    else if (field->color() == QColor(brix::ui::winColor(brix::ui::colors::Red)))
        sampcond::paintByTag(field);
}

QString TswSampCondForm::fieldName(ButtonEdit* field) const
{
    // The value field is named after its parameter, for example "Sampling Condition, Depth (ft)",
    // or generically when no parameter is chosen.
    if (field == ui->va_sampcondparm1) {
        const QString parameter = ui->sampcondparm1_bt->text().trimmed();
        return parameter.isEmpty() ? QStringLiteral("Sampling Condition value")
                                   : QStringLiteral("Sampling Condition, %1").arg(parameter);
    }
    return brix::ui::fieldCaption(field);
}

bool TswSampCondForm::checkform()
{
    // Everything refused is named in one box, and OK leads to the first field named.
    brix::ui::Refusals refusals;
    // Each number field that is neither a number nor blank is refused.
    for (ButtonEdit* f : numberFields()) {
        // The condition's value of a parameter never confirmed is not taken over: nothing to refuse.
        if (f == ui->va_sampcondparm1 && isWaiting(ui->sampcondparm1_bt))
            continue;
        if (!brix::text::isNumberOrBlank(f->text()))
            refusals.refuseNumber(f, brix::ui::Refusals::notANumber(fieldName(f), f->text()));
    }
    QString weatherCode;
    const QString weather = ui->p00041->text().trimmed();
    // A weather name must map back to a code unless it is an unconfirmed import, which saveform
    // clears anyway.
    if (!weather.isEmpty() && !isWaiting(ui->p00041) && !get_fxd_value(QStringLiteral("00041"), weather, weatherCode))
        refusals.refuse(ui->p00041, QStringLiteral("\"%1\" is no weather code (00041).").arg(weather));
    return refusals.allowSave(this, QStringLiteral("Nothing was saved."));
}

bool TswSampCondForm::isWaiting(ButtonEdit* field) const
{
    // The colour is the only record of a waiting value, so repainting a field by its Tag confirms
    // it.
    return clonemode == cclone && field->color() == QColor(brix::ui::winColor(brix::ui::colors::Orange));
}

void TswSampCondForm::fieldLeft(ButtonEdit* field)
{
    // Text set during a load must not count as the user leaving a field.
    if (isLoading())
        return;
    // Leaving an imported value confirms it.
    paint(field);
    // Outside clone mode, textChanged has already recorded the edit. In clone mode, merely leaving
    // an imported value counts as the user's edit.
    if (clonemode == cclone)
        changed();
}

bool TswSampCondForm::eventFilter(QObject* watched, QEvent* e)
{
    // Leaving means going to another field; the window losing focus to a picker or a pad is not it.
    const auto reason = e->type() == QEvent::FocusOut ? static_cast<QFocusEvent*>(e)->reason() : Qt::OtherFocusReason;
    // For example, a Tab to the next field passes this test, while focus lost to another window
    // through ActiveWindowFocusReason is ignored.
    if (e->type() == QEvent::FocusOut && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        for (ButtonEdit* f : taggedFields())
            if (watched == f->lineEdit())
                fieldLeft(f);
    // The event is always passed on and never swallowed.
    return CondForm::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------------------------------
// Buttons

void TswSampCondForm::p00041Click()
{
    QString code, name;
    get_fxd_value(QStringLiteral("00041"), ui->p00041->text().trimmed(), code);
    std::optional<int> r;
    {
        const brix::ui::HideWhileModal hidden(this);
        r = callEntry<parametersearch_full_t>(QStringLiteral("Prendal"), QStringLiteral("Unable to Load Prendal DLL"),
                                              "parametersearch_full", QStringLiteral("00041"), code, name, QString());
    }
    // r stays empty when the entry could not be called. An empty r or a zero result leaves the
    // field as it was.
    if (!r || *r == 0)
        return;
    ui->p00041->setText(name.trimmed());
    // Painting by Tag drops a waiting orange, so choosing a code also confirms an import.
    sampcond::paintByTag(ui->p00041);
    changed();
}

void TswSampCondForm::sampcondparm1_btClick()
{
    QString parm = parm_sampcondparm1->text().trimmed();
    QString meth = meth_sampcondparm1->text().trimmed();
    std::optional<int> r;
    {
        const brix::ui::HideWhileModal hidden(this);
        // parm and meth go in and out: the picker starts at the current choice and writes back the
        // new one.
        r = callEntry<load_param_t>(QStringLiteral("Prendal.dll"), QStringLiteral("Unable to Load Prendal DLL"),
                                    "load_param", QStringLiteral("sld"), parm, meth, QString());
    }
    if (!r || *r == 0)
        return;
    parm_sampcondparm1->setText(parm.trimmed());
    meth_sampcondparm1->setText(meth.trimmed());
    // The value field is kept; only the parameter codes and the shown description change.
    showSampCondParm();
    // Repainting confirms an imported parameter, just as with the weather code.
    sampcond::paintByTag(ui->sampcondparm1_bt);
    changed();
}

void TswSampCondForm::numberPad(ButtonEdit* field)
{
    QString text = field->text();
    // A false return leaves the field untouched.
    if (!call_numberpad(text))
        return;
    // setText runs the textChanged handlers (changed and markNumber). paint then resets the Tag
    // colour, which drops orange, and re-checks the number.
    field->setText(text);
    paint(field);
}

void TswSampCondForm::importClick()
{
    // The picker starts from the sample imported last.
    int chosen = clone_qw_sample_id;
    std::optional<int> r;
    {
        const brix::ui::HideWhileModal hidden(this);
        r = callEntry<getclonesample_t>(QStringLiteral("Rastavel.dll"), QStringLiteral("Unable to Rastavel DLL"),
                                        "getclonesample", qw_sample_id, &chosen);
    }
    // Choosing the form's own sample does nothing; any other choice is loaded as an import.
    if (r && *r != 0 && chosen != qw_sample_id)
        loadform(chosen, cclone);
}

// ---------------------------------------------------------------------------------------------------
// Save

bool TswSampCondForm::saveform()
{
    if (!checkform())
        return false;
    // In clone mode, a weather code or condition parameter that is still orange is cleared before
    // anything is written. Only confirmed imports therefore reach the database.
    if (clonemode == cclone) {
        // What the user has not confirmed is not taken over.
        const Loading clearing(*this);
        if (isWaiting(ui->p00041))
            ui->p00041->setText(QString());
        if (isWaiting(ui->sampcondparm1_bt)) {
            parm_sampcondparm1->clear();
            meth_sampcondparm1->clear();
            ui->sampcondparm1_bt->setText(QString());
            ui->va_sampcondparm1->setText(QString());
        }
    }
    // The shown name was checked above: it is a weather code, or nothing.
    QString weatherCode;
    // This lookup matches the one in checkform. An empty name leaves weatherCode empty, so no row
    // is inserted below.
    if (!ui->p00041->text().trimmed().isEmpty())
        get_fxd_value(QStringLiteral("00041"), ui->p00041->text().trimmed(), weatherCode);
    const Params id{{QStringLiteral("qw_sample_id"), qw_sample_id}};
    Params stream;
    for (ButtonEdit* f : {ui->sw_color_info, ui->sw_xset_info, ui->sw_flow_type, ui->sw_stage_info, ui->sw_mixing_info,
                          ui->sw_bottom_conditions, ui->sw_samp_loc})
        stream.insert(f->objectName(), textOrNull(f->text()));
    return storeInTransaction([&](const Connection& db) {
        // The weather code row is replaced by deleting it and then inserting it only when a code
        // is chosen, so clearing the field removes it.
        db.exec(QStringLiteral("DELETE FROM qw_sample_fxd_parm WHERE qw_sample_id = :qw_sample_id AND parm_cd = '00041'"), id);
        if (!weatherCode.isEmpty())
            db.exec(QStringLiteral("INSERT INTO qw_sample_fxd_parm (qw_sample_id, parm_cd, fxd_val) "
                                   "VALUES (:qw_sample_id, '00041', :fxd_val)"),
                    {{QStringLiteral("qw_sample_id"), qw_sample_id}, {QStringLiteral("fxd_val"), weatherCode}});
        // The numeric weather parameters keep their rows, also with an empty value.
        for (ButtonEdit* f : {ui->p00032, ui->p00035, ui->p72053}) {
            const Params values{{QStringLiteral("qw_sample_id"), qw_sample_id},
                                {QStringLiteral("parm_cd"), parmOf(f)},
                                {QStringLiteral("fxd_val"), textOrNull(f->text())}};
            // For p00035, for example, the UPDATE touches the 00035 row, and a row is inserted
            // only when none matched.
            if (db.exec(QStringLiteral("UPDATE qw_sample_fxd_parm SET fxd_val = :fxd_val WHERE qw_sample_id = :qw_sample_id "
                                       "AND parm_cd = :parm_cd"),
                        values) == 0)
                db.exec(QStringLiteral("INSERT INTO qw_sample_fxd_parm (qw_sample_id, parm_cd, fxd_val) "
                                       "VALUES (:qw_sample_id, :parm_cd, :fxd_val)"),
                        values);
        }
        // The numeric p fields are stored above as fixed parameters, not here as weather columns.
        sampcond::storeWeather(db, qw_sample_id, {ui->weather_temp, ui->weather_wind, ui->weather_sky, ui->weather_cm});
        sampcond::storeSampleRow(db, QStringLiteral("qw_sample_sw"), qw_sample_id, stream);

        const Params fld{{QStringLiteral("qw_sample_id"), qw_sample_id},
                         {QStringLiteral("loc"), kSampCondLoc},
                         {QStringLiteral("parm_cd"), textOrNull(parm_sampcondparm1->text())},
                         {QStringLiteral("meth_cd"), textOrNull(meth_sampcondparm1->text())},
                         {QStringLiteral("fld_va"), textOrNull(ui->va_sampcondparm1->text())}};
        // The same update-then-insert is used for this form's single qw_sample_fldparm row, keyed
        // by sample and kSampCondLoc.
        if (db.exec(QStringLiteral("UPDATE qw_sample_fldparm SET parm_cd = :parm_cd, meth_cd = :meth_cd, fld_va = :fld_va "
                                   "WHERE qw_sample_id = :qw_sample_id AND parm_form_loc = :loc"),
                    fld) == 0)
            db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va) "
                                   "VALUES (:qw_sample_id, :loc, :parm_cd, :meth_cd, :fld_va)"),
                    fld);
    });
}

// Unlike CondForm::saved, which only resets clonemode, this reloads every field from the database.
// Orange marks and entries kept from an import are replaced by the stored values, and loaded()
// clears the modified flag.
void TswSampCondForm::saved()
{
    // An import ends with the save: the form shows its own sample as stored.
    loadform(qw_sample_id, cedit);
}

#include "moc_swsampcondformsrc.cpp"
