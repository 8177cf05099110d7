/*
 * The header form of one water-quality sample. loadform opens a sample by id in one of three modes
 * (add, edit, clone), fills the tagged fields, paints them and checks them, and setform then shows
 * or enables controls from the modified state. Typing goes through fieldChanged, leaving a field
 * goes through fieldLeft, and Save runs checkform, saveform and checkform again, with saveform
 * writing qw_sample in one transaction. The mode in clonemode, the id text in qw_sample_id and the
 * two status codes are shared by all these steps. The detail buttons call library entries for the
 * stored sample and then check again.
 */
#include "qwsampformsrc.h"

#include "ui_qwsampformsrc.h"

#include "common/TimeUtilitySrc.h"
#include "common/entries/Adderlin.h"
#include "common/entries/Brackwen.h"
#include "common/entries/Caddow.h"
#include "common/entries/Dunmarrow.h"
#include "common/entries/Ellisand.h"
#include "common/entries/Lomberd.h"
#include "common/entries/Norrath.h"
#include "common/entries/Ostrelle.h"
#include "common/entries/Pelmora.h"
#include "common/entries/Quandel.h"
#include "common/entries/Zandrick.h"
#include "common/loadnumpadutilssrc.h"
#include "common/qwcommonutilitiessrc.h"
#include "common/statusInfoSrc.h"
#include "platform/loader/entry.h"
#include "platform/loader/library.h"
#include "platform/logging.h"
#include "platform/text/cp1252.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/colors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"
#include "platform/ui/refusals.h"
#include "modules/sample_entry/shared/entrykit.h"

#include <QCursor>
#include <QDateTime>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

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

const SampleKind& SampleKind::surfaceWater()
{
    // Built once, on the first call, as a function-local static; every form of this kind keeps a
    // reference to it, which stays valid until the program ends.
    static const SampleKind k{QStringLiteral("BRIX SWQW 7.0"), QStringLiteral("SWQW"), 1, 0, 1, 0,
                              "do_swsampconditions", "do_swqwcodingform", "swqwfldparm", false};
    return k;
}

const SampleKind& SampleKind::groundWater()
{
    // The same as surfaceWater, with its own caption, codes, entry names and final flag.
    static const SampleKind k{QStringLiteral("BRIX GWQW 7.0"), QStringLiteral("GWQW"), 2, 1, 0, 0,
                              "do_gwsampconditions", "do_gwqwcodingform", "gwqwfldparm", true};
    return k;
}

namespace {

// The comment is a free text: the batch writer turns its TABs and line breaks into blanks, so only what
// is left after that has to fit the file.
std::optional<char32_t> unfitInComment(QString text)
{
    // The parameter is a copy, so the caller's text keeps its TABs and line breaks; for example
    // "a\tb" is checked as "a b".
    for (QChar& c : text)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    // Gives the first character firstUnfitChar reports in the flattened text, or none when every
    // character fits.
    return brix::text::firstUnfitChar(text);
}

}  // namespace

Tqw_samp_form::Tqw_samp_form(const SampleKind& kind, TGWdm& dataModule, QWidget* parent)
    : EditWindow(parent), ui(std::make_unique<Ui::Tqw_samp_form>()), m_kind(kind), dm(dataModule)
{
    // setupUi must run first, because every ui-> pointer below is created by it.
    ui->setupUi(this);
    // The form ends through CLOSE or Cancel only: no close box, and Escape or a close request of the
    // window system (Alt+F4) changes nothing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setClosesOnlyThroughButtons();
    setWindowTitle(kind.caption);

    // Each tag is read as a set of flags (Required, Optional, Locked, LightBlue, CloneOrange,
    // CloneEmpty) by clearform, paintform and paintField. A field's tag therefore decides how it
    // is cleared, coloured and locked.
    ui->site_info->setTag(33);
    ui->field_id->setTag(6);
    ui->sample_initials_tx->setTag(6);
    ui->sample_start_dt->setTag(37);
    ui->sample_start_dt_time->setTag(41);
    ui->sample_end_dt->setTag(5);
    ui->sample_end_dt_time->setTag(5);
    ui->samp_proj_acct_num->setTag(5);
    ui->yarb_recnum->setTag(6);
    ui->yarb_samp_cm_tx->setTag(13);

    // The site text can change only through the search, which also sets site_id, so the text and
    // the id cannot drift apart by typing.
    ui->site_info->setReadOnly(true);
    ui->site_info->addButton(QString(), QIcon(), QStringLiteral("Search for the site"));
    ui->site_info->button(0)->setObjectName(QStringLiteral("btSiteSearch"));
    // The account shows "account (name)", built by setform from SampProjAcct and SampProjName; it
    // is read-only, so the project button is the only way to change it.
    ui->samp_proj_acct_num->setReadOnly(true);
    ui->samp_proj_acct_num->addButton(QString(), QIcon(), QStringLiteral("Choose the project"));
    ui->samp_proj_acct_num->button(0)->setObjectName(QStringLiteral("btProject"));
    // The record number is only displayed here; its button prints the record through
    // yarb_recnumClick.
    ui->yarb_recnum->setReadOnly(true);
    ui->yarb_recnum->addButton(QStringLiteral("POMVIST"));
    ui->yarb_recnum->button(0)->setObjectName(QStringLiteral("btPomvist"));
    ui->yarb_recnum->setToolTip(QStringLiteral("Yarb RECORD NUMBER"));
    // Caps what can be typed in the comment at 300 characters.
    ui->yarb_samp_cm_tx->lineEdit()->setMaxLength(300);
    // The filter sees double-clicks on the inner line edits of these two read-only fields;
    // eventFilter turns them into the same search as their buttons.
    ui->site_info->lineEdit()->installEventFilter(this);
    ui->samp_proj_acct_num->lineEdit()->installEventFilter(this);
    // Room for about 36 wide characters, so most site texts fit without scrolling.
    ui->site_info->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 36);
    // Long texts show from their start, the whole text in the hint.
    for (ButtonEdit* f : {ui->site_info, ui->samp_proj_acct_num, ui->yarb_samp_cm_tx})
        brix::ui::showSetTextFromStart(f);
    // The observations box is at least five text lines high.
    ui->fld_obs_cm_tx->setMinimumHeight(fontMetrics().lineSpacing() * 5);

    // The sample kind decides which of the two detail buttons is offered; the other stays hidden.
    ui->btCrossSections->setVisible(!kind.wellPurgeLog);
    ui->btwaterLevel->setVisible(kind.wellPurgeLog);
    ui->btyarb_status->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui->btasr_status->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Both status buttons start as unstarted until checkform computes real statuses.
    ui->btyarb_status->showStatus(MSUnstarted);
    ui->btasr_status->showStatus(MSUnstarted);

    // Every tagged field marks the form modified on each change and is painted again when it is
    // left.
    for (ButtonEdit* f : taggedFields()) {
        connect(f, &ButtonEdit::textChanged, this, [this] { fieldChanged(); });
        connect(f, &ButtonEdit::editingFinished, this, [this, f] { fieldLeft(f); });
    }
    // The observations box is no ButtonEdit, so it gets only the change hook and no painting on
    // leave.
    connect(ui->fld_obs_cm_tx, &QPlainTextEdit::textChanged, this, [this] { fieldChanged(); });

    // Wraps a member handler so that it runs inside guardHandler; every button below is connected
    // through it.
    const auto guarded = [this](void (Tqw_samp_form::*handler)()) {
        return [this, handler] { brix::guardHandler([&] { (this->*handler)(); }); };
    };
    connect(ui->btSaveReadings, &QPushButton::clicked, this, guarded(&Tqw_samp_form::btSaveReadingsClick));
    // EditWindow handles these two buttons; they end in cancelEdit and in done.
    setCancelButton(ui->btCancelx);
    setCloseButton(ui->btClose);
    connect(ui->btSampCond, &QPushButton::clicked, this, guarded(&Tqw_samp_form::btSampCondClick));
    connect(ui->btSampleCoding, &QPushButton::clicked, this, guarded(&Tqw_samp_form::btSampleCodingClick));
    connect(ui->btQWASR, &QPushButton::clicked, this, guarded(&Tqw_samp_form::btQWASRClick));
    connect(ui->btLotNumbers, &QPushButton::clicked, this, guarded(&Tqw_samp_form::btLotNumbersClick));
    connect(ui->btCrossSections, &QPushButton::clicked, this, guarded(&Tqw_samp_form::btCrossSectionsClick));
    connect(ui->btwaterLevel, &QPushButton::clicked, this, guarded(&Tqw_samp_form::btwaterLevelClick));
    connect(ui->btFieldRdngs, &QPushButton::clicked, this, guarded(&Tqw_samp_form::btFieldRdngsClick));
    connect(ui->site_info, &ButtonEdit::buttonClicked, this, guarded(&Tqw_samp_form::site_infoClick));
    connect(ui->samp_proj_acct_num, &ButtonEdit::buttonClicked, this,
            guarded(&Tqw_samp_form::samp_proj_acct_numClick));
    connect(ui->yarb_recnum, &ButtonEdit::buttonClicked, this, guarded(&Tqw_samp_form::yarb_recnumClick));
    connect(ui->btyarb_status, &ButtonEdit::buttonClicked, this, guarded(&Tqw_samp_form::btyarb_statusClick));
    connect(ui->btasr_status, &ButtonEdit::buttonClicked, this, guarded(&Tqw_samp_form::btasr_statusClick));
    // A double-click on an empty date fills in the current date and time (see fillNow).
    connect(ui->sample_start_dt, &qwsamp::QwDateEdit::doubleClicked, this, [this] { fillNow(true); });
    connect(ui->sample_end_dt, &qwsamp::QwDateEdit::doubleClicked, this, [this] { fillNow(false); });
    // The clock button opens the time picker for the start or the end time.
    connect(ui->sample_start_dt_time, &qwsamp::QwTimeEdit::clockClicked, this,
            [this] { brix::guardHandler([&] { pickTime(true); }); });
    connect(ui->sample_end_dt_time, &qwsamp::QwTimeEdit::clockClicked, this,
            [this] { brix::guardHandler([&] { pickTime(false); }); });
}

// Defaulted here, where Ui::Tqw_samp_form is complete, so the unique_ptr can delete it.
Tqw_samp_form::~Tqw_samp_form() = default;

// Lists the fields in the order of the form; clearform, paintform and the constructor all walk
// this list.
QList<ButtonEdit*> Tqw_samp_form::taggedFields() const
{
    return {ui->site_info,      ui->field_id,           ui->sample_initials_tx, ui->sample_start_dt,
            ui->sample_start_dt_time, ui->sample_end_dt, ui->sample_end_dt_time, ui->samp_proj_acct_num,
            ui->yarb_recnum,    ui->yarb_samp_cm_tx};
}

// setform enables or disables these buttons together.
QList<QPushButton*> Tqw_samp_form::detailButtons() const
{
    return {ui->btSampCond,   ui->btSampleCoding,  ui->btQWASR,      ui->btLotNumbers,
            ui->btCrossSections, ui->btwaterLevel, ui->btFieldRdngs};
}

// Returns 0 when qw_sample_id is blank or not a number; for example, " 42 " gives 42 and "" gives
// 0.
int Tqw_samp_form::sampleId() const
{
    bool ok = false;
    const int id = qw_sample_id.trimmed().toInt(&ok);
    return ok ? id : 0;
}

// ---------------------------------------------------------------------------------------------------
// Loading

bool Tqw_samp_form::loadform(int id, clonemodetype mode)
{
    {
        // While this guard lives, isLoading() is true, so the setText calls below do not reach
        // fieldChanged, fieldLeft or setform. It ends before setModified and setform run.
        const Loading loading(*this);
        // Set first, because clearform and opensample both read it.
        clonemode = mode;
        clearform();
        stationchange = false;
        // In add mode this fails when no parameter template is obtained; the form is then left
        // cleared and loadform reports false.
        if (!opensample(id, mode))
            return false;
        // Only edit and clone read the stored row; an added sample starts empty.
        if (mode == cedit || mode == cclone)
            fillFromSample(dm.qw_sample_by_sample_id(id), mode);
        paintform(mode);
        checkform();
        // A new sample has nothing typed yet: its empty required fields show as required, not as
        // errors; Save still refuses them and marks them then.
        if (mode == cadd)
            for (ButtonEdit* f : {static_cast<ButtonEdit*>(ui->site_info), static_cast<ButtonEdit*>(ui->sample_start_dt),
                                  static_cast<ButtonEdit*>(ui->sample_start_dt_time)})
                if (f->text().trimmed().isEmpty())
                    paintField(f);
    }
    // An edited sample starts unmodified; an added or cloned one starts modified, so Save and
    // Cancel show at once.
    setModified(mode != cedit);
    // Runs after the guard has ended; inside it, setform would do nothing.
    setform();
    return true;
}

void Tqw_samp_form::clearform()
{
    // In clone mode only fields already coloured orange are emptied, so the values taken from the
    // model stay.
    const bool cloning = clonemode == cclone;
    for (ButtonEdit* f : taggedFields()) {
        // A field whose tag has neither Required nor Optional is never cleared here.
        if (!(f->tag() & (tagflags::Required | tagflags::Optional)))
            continue;
        if (cloning && f->color() != QColor(winColor(colors::Orange)))
            continue;
        f->setText(QString());
        // site_id and the project values are cleared together with the text that shows them, so
        // setform and saveform find them empty.
        if (f == ui->site_info)
            site_id.clear();
        if (f == ui->samp_proj_acct_num) {
            SampProjAcct.clear();
            SampProjName.clear();
        }
    }
    // Outside clone mode the start date and time, the comment box, the process status and the
    // template id are reset as well.
    if (!cloning) {
        ui->fld_obs_cm_tx->clear();
        ui->sample_start_dt->setText(QString());
        ui->sample_start_dt_time->setText(QString());
        ProcessStatus = 0;
        qw_parm_map_id = 0;
    }
}

bool Tqw_samp_form::opensample(int id, clonemodetype mode)
{
    // Stored as text; sampleId() reads it back as a number.
    qw_sample_id = QString::number(id);
    switch (mode) {
    case cadd:
        // The site search's outcome does not decide: the first save asks for a site again.
        sitesearch();
        // An added sample can open only once a parameter template is obtained.
        return gettemplate();
    case cedit:
    case cclone: {
        // For edit and clone a sample that is missing or has no stored site starts a site search;
        // either way the form opens.
        const RowSet sample = dm.qw_sample_by_sample_id(id);
        if (sample.isEmpty() || sample.text(0, QStringLiteral("site_id")).trimmed().isEmpty())
            sitesearch();
        return true;
    }
    }
    // Reached only for a mode value outside the three handled above.
    return false;
}

bool Tqw_samp_form::gettemplate()
{
    int mapId = 0;
    // Passes the kind's three template values and receives the map id; the result is empty when
    // the entry cannot be loaded.
    const auto r = callEntry<get_parameter_template_t>(QStringLiteral("Dunmarrow.dll"),
                                                       QStringLiteral("Unable to Load Dunmarrow DLL"),
                                                       "get_parameter_template", m_kind.templateGw,
                                                       m_kind.templateSw, m_kind.templateLake, &mapId);
    // On a failed load or a zero result the stored qw_parm_map_id stays unchanged.
    if (!r || *r == 0)
        return false;
    qw_parm_map_id = mapId;
    return true;
}

void Tqw_samp_form::fillFromSample(const RowSet& sample, clonemodetype mode)
{
    if (sample.isEmpty())
        return;
    // Reads a column of the first row as text.
    const auto col = [&](const char* name) { return sample.text(0, QLatin1String(name)); };

    const QString storedSite = col("site_id").trimmed();
    if (!storedSite.isEmpty()) {
        // site_id keeps the stored id even when no site row is found for it; the field then shows
        // empty.
        site_id = storedSite;
        const RowSet site = dm.site_info_by_site_id(storedSite.toInt());
        ui->site_info->setText(site.isEmpty() ? QString() : site.text(0, QStringLiteral("site_info")).trimmed());
    }
    ui->field_id->setText(col("FieldID"));
    ProcessStatus = col("ProcessStatus").toInt();
    ui->sample_initials_tx->setText(col("sample_initials_tx"));
    // The record number is looked up only while the form is locked; an unlocked form shows none.
    ui->yarb_recnum->setText(unlocked() ? QString() : dm.yarb_record_text(sampleId()));

    // The date field gets only the day part of the parsed value and the time field gets the whole
    // value. A blank or unparsable text leaves both fields as clearform left them.
    const auto showDateTime = [](const QString& iso, qwsamp::QwDateEdit* date, qwsamp::QwTimeEdit* time) {
        bool ok = false;
        const double v = brix::text::isoToTDateTime(iso.trimmed(), &ok);
        if (iso.trimmed().isEmpty() || !ok)
            return;
        date->setDate(date_only(v));
        time->setTime(v);
    };
    showDateTime(col("sample_start_dt"), ui->sample_start_dt, ui->sample_start_dt_time);
    showDateTime(col("sample_end_dt"), ui->sample_end_dt, ui->sample_end_dt_time);
    // The template id, the project and the dates are carried into a clone as well.
    qw_parm_map_id = col("qw_parm_map_id").toInt();
    SampProjAcct = col("SampProjAct");
    SampProjName = col("SampProjName");
    // A clone does not copy the two comments.
    if (mode != cclone) {
        ui->fld_obs_cm_tx->setPlainText(col("fld_obs_cm_tx"));
        ui->yarb_samp_cm_tx->setText(col("yarb_samp_cm_tx"));
    }
}

// ---------------------------------------------------------------------------------------------------
// Painting and showing

void Tqw_samp_form::paintform(clonemodetype mode)
{
    // Worked out once; every field below is painted against the same lock state.
    const bool locked = !unlocked();
    for (ButtonEdit* f : taggedFields()) {
        if (mode != cclone) {
            // Outside clone mode every field gets its normal colour. A Locked field is read-only
            // while the form is locked, and the site field is always read-only; its buttons are
            // hidden while the form is locked.
            paintField(f);
            if (f->tag() & tagflags::Locked) {
                f->setReadOnly(locked || f == ui->site_info);
                for (int i = 0; i < f->buttonCount(); ++i)
                    f->setButtonVisible(i, !locked);
            }
        } else {
            // In clone mode the fields are not repainted: CloneOrange fields turn orange and
            // CloneEmpty fields are emptied. clearform and paintField read these colours later.
            if (f->tag() & tagflags::CloneOrange)
                f->setColor(winColor(colors::Orange));
            if (f->tag() & tagflags::CloneEmpty)
                f->setText(QString());
        }
    }
    // The national record number means something only once the sample is known there.
    ui->headerFields->setRowVisible(ui->yarb_recnum, locked);
}

void Tqw_samp_form::paintField(ButtonEdit* f)
{
    // Order of colours: LightBlue wins over the yellow of Required, light green of a locked field
    // wins over both, and red for an invalid text wins over everything. For example, a Required
    // and Locked field on a locked form is light green.
    const int tag = f->tag();
    QColor c = winColor(colors::White);
    if (tag & tagflags::LightBlue)
        c = winColor(colors::LightBlue);
    else if (tag & tagflags::Required)
        c = winColor(colors::LightYellow);
    if ((tag & tagflags::Locked) && !unlocked())
        c = winColor(colors::LightGreen);
    // A text that is no date or time (yet) is marked while it is typed, not only on Save.
    const bool invalid = (f == ui->sample_start_dt && !ui->sample_start_dt->isTextValid()) ||
                         (f == ui->sample_end_dt && !ui->sample_end_dt->isTextValid()) ||
                         (f == ui->sample_start_dt_time && !ui->sample_start_dt_time->isTextValid()) ||
                         (f == ui->sample_end_dt_time && !ui->sample_end_dt_time->isTextValid()) ||
                         unfitChar(f).has_value();
    f->setColor(invalid ? QColor(winColor(colors::Red)) : c);
}

void Tqw_samp_form::setform()
{
    // During a load this does nothing; loadform calls it again once the guard has ended.
    if (isLoading())
        return;
    {
        // Blocks signals so that writing the combined text does not fire textChanged, which would
        // reach fieldChanged and mark the form modified.
        const QSignalBlocker quiet(ui->samp_proj_acct_num);
        // For example, account "A12" with name "Survey" shows "A12 (Survey)"; a blank account
        // shows nothing, whatever the name.
        ui->samp_proj_acct_num->setText(SampProjAcct.trimmed().isEmpty()
                                            ? QString()
                                            : SampProjAcct + QStringLiteral(" (") + SampProjName + QLatin1Char(')'));
    }
    // A time field is visible only while its date field holds a valid date; the date read into d
    // is thrown away.
    double d = 0;
    ui->sample_start_dt_time->setVisible(ui->sample_start_dt->date(&d));
    ui->sample_end_dt_time->setVisible(ui->sample_end_dt->date(&d));
    // A detail form works on the stored sample: never on unsaved changes or on the model of a clone.
    const bool details = !isModified() && clonemode != cclone;
    // A detail button stays disabled while there are unsaved changes or the form holds a clone.
    for (QPushButton* b : detailButtons())
        b->setEnabled(details);
    // Only one panel shows at a time: CLOSE when nothing has changed, Save and Cancel when
    // something has. The default button follows the same rule.
    ui->CloseBtnPanel->setVisible(!isModified());
    ui->EditBtnPanel->setVisible(isModified());
    ui->btSaveReadings->setDefault(isModified());
    ui->btClose->setDefault(!isModified());
}

void Tqw_samp_form::fieldChanged()
{
    if (isLoading())
        return;
    // Marks the form modified first, so that setform below sees the change.
    setModified();
    markInvalidTexts();
    setform();
}

void Tqw_samp_form::markInvalidTexts()
{
    // Marks an invalid text red at once. A field that turns valid while still red is painted
    // again, and any other colour (such as the orange of a clone) is left as it is.
    const QColor red = winColor(colors::Red);
    const auto mark = [&](ButtonEdit* f, bool valid) {
        if (!valid)
            f->setColor(red);
        else if (f->color() == red)
            paintField(f);
    };
    mark(ui->sample_start_dt, ui->sample_start_dt->isTextValid());
    mark(ui->sample_start_dt_time, ui->sample_start_dt_time->isTextValid());
    mark(ui->sample_end_dt, ui->sample_end_dt->isTextValid());
    mark(ui->sample_end_dt_time, ui->sample_end_dt_time->isTextValid());
    // The account is checked from SampProjAcct, not from the shown "account (name)" text.
    mark(ui->samp_proj_acct_num, !unfitChar(ui->samp_proj_acct_num));
    mark(ui->yarb_samp_cm_tx, !unfitChar(ui->yarb_samp_cm_tx));
}

std::optional<char32_t> Tqw_samp_form::unfitChar(ButtonEdit* f) const
{
    // Of the header's texts only these two reach the national batch files (the account as field 9, the
    // comment as field 19); what the file cannot carry would make the batch refuse the sample.
    if (f == ui->samp_proj_acct_num)
        return brix::text::firstUnfitChar(SampProjAcct.trimmed());
    if (f == ui->yarb_samp_cm_tx)
        return unfitInComment(ui->yarb_samp_cm_tx->text().trimmed());
    // Every other field has nothing to check and is never marked for characters.
    return std::nullopt;
}

void Tqw_samp_form::fieldLeft(ButtonEdit* f)
{
    if (isLoading())
        return;
    // In clone mode leaving any field counts as a change, even when nothing was typed.
    if (clonemode == cclone) {
        setModified();
        setform();
    }
    // Recomputes the colour from the tag and the text, so a stale red or yellow goes away.
    paintField(f);
}

void Tqw_samp_form::setButtonRed(QPushButton* b, bool red)
{
    // An empty style sheet returns the button to its normal look.
    b->setStyleSheet(red ? QStringLiteral("QPushButton { background-color: #ff0000; color: white; }") : QString());
}

// ---------------------------------------------------------------------------------------------------
// Checks

bool Tqw_samp_form::checkform()
{
    // Both buttons lose their red first; the checks below paint them red again if they still fail.
    setButtonRed(ui->btSampleCoding, false);
    setButtonRed(ui->btQWASR, false);
    // With no sample id nothing is checked and the statuses keep their earlier values.
    if (qw_sample_id.trimmed().isEmpty())
        return false;
    const int id = sampleId();
    // Findings of an earlier check go; the ones that still hold are painted again below.
    for (ButtonEdit* f : {static_cast<ButtonEdit*>(ui->site_info), static_cast<ButtonEdit*>(ui->sample_start_dt),
                          static_cast<ButtonEdit*>(ui->sample_start_dt_time)})
        if (f->color() == QColor(winColor(colors::Red)))
            paintField(f);

    // lines collects the findings of all the stages below. Each status button's hint is the join
    // of what is collected so far, so the second button's hint also carries the first button's
    // findings.
    yarb_status_cd = MSUnstarted;
    QStringList lines;
    bool errors = false;
    const bool noSite = site_id.trimmed().isEmpty();
    if (noSite) {
        ui->site_info->setColor(winColor(colors::Red));
        lines << QStringLiteral("ERROR: Site is blank!");
    }
    // The coding check replaces the unstarted status; a missing site then forces an error
    // regardless of the coding result.
    yarb_status_cd = check_sample_field(id, QStringLiteral("Medium Code"), QStringLiteral("medium_cd"), lines);
    if (yarb_status_cd == MSError)
        setButtonRed(ui->btSampleCoding, true);
    // A sample without a site can never be listed again: that is an error, whatever the coding says.
    if (noSite)
        yarb_status_cd = MSError;
    ui->btyarb_status->setHint(lines.join(QLatin1Char('\n')));

    // A blank date is reported before a blank time, so only one of the two errors is named at a
    // time.
    if (ui->sample_start_dt->isBlank()) {
        yarb_status_cd = MSError;
        ui->sample_start_dt->setColor(winColor(colors::Red));
        lines << QStringLiteral("ERROR: Sample Start Date is blank!");
    } else if (ui->sample_start_dt_time->isBlank()) {
        yarb_status_cd = MSError;
        ui->sample_start_dt_time->setColor(winColor(colors::Red));
        lines << QStringLiteral("ERROR: Sample Start time is blank!");
    }
    ui->btyarb_status->setHint(lines.join(QLatin1Char('\n')));
    // errors records the header's result before the next stage changes asr_status_cd.
    errors = yarb_status_cd == MSError;

    // The coding check's status is replaced by get_asr_status on the next step; only its red mark
    // on the coding button stays.
    asr_status_cd = check_asr_coding(id, lines);
    if (asr_status_cd == MSError)
        setButtonRed(ui->btSampleCoding, true);
    ui->btasr_status->setHint(lines.join(QLatin1Char('\n')));
    asr_status_cd = get_asr_status(id, lines);
    if (asr_status_cd == MSError)
        setButtonRed(ui->btQWASR, true);
    ui->btasr_status->setHint(lines.join(QLatin1Char('\n')));
    errors = errors || asr_status_cd == MSError;

    // Stored so that btyarb_statusClick can show these findings later.
    m_yarbFindings = ui->btyarb_status->hint().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    show_status_button(ui->btyarb_status, yarb_status_cd);
    // When request rows exist, showasrstatus may replace asr_status_cd and its hint again.
    showasrstatus();
    // True when either status ended in an error.
    return errors;
}

void Tqw_samp_form::showasrstatus()
{
    const int id = sampleId();
    // Reads the request rows of this sample from LU_ZELLASR; when there are none, the status and
    // hint set by checkform stay.
    const RowSet requests = dm.asrformsession().select(
        QStringLiteral("SELECT qw_sample_id, ASRIndex, error_status_cd FROM LU_ZELLASR WHERE qw_sample_id = :id"),
        {{QStringLiteral("id"), id}});
    if (requests.isEmpty())
        return;
    QStringList lines;
    // This status replaces the one from checkform, and the hint gets only the lines from this
    // update.
    asr_status_cd = update_asr_status(id, lines);
    show_status_button(ui->btasr_status, asr_status_cd);
    ui->btasr_status->setHint(lines.join(QLatin1Char('\n')));
}

// ---------------------------------------------------------------------------------------------------
// Save, Cancel, CLOSE

void Tqw_samp_form::btSaveReadingsClick()
{
    // Checks before saving, so the statuses and the red marks reflect what is about to be saved.
    checkform();
    const bool ok = saveform(clonemode);
    // The form stays modified after a failed save, or when the end date was not stored, so Save
    // stays offered.
    setModified(!ok || m_endNotStored);
    // After a failed save the check from before it still holds, and checking again would read from the
    // disk that just failed and show a second box for one failure.
    if (ok)
        checkform();
    setform();
}

bool Tqw_samp_form::saveform(clonemodetype mode)
{
    // Cleared on every save, so an old warning is not shown again.
    m_endNotStored = false;
    // A clone is saved as a new row, just like an added sample.
    const bool isNew = mode == cadd || mode == cclone;

    // Everything refused is named in one box, in the order of the form, and OK leads to the first.
    brix::ui::Refusals refusals;
    // A site is required only for a new row; an edit keeps whatever site it already has.
    const bool noSite = isNew && site_id.trimmed().isEmpty();
    if (noSite)
        refusals.refuse(ui->site_info, QStringLiteral("ERROR: SAMPLE - NO SITE SELECTED!"));
    // A time shows, and is stored, only with a date: it is checked once its date is one.
    double day = 0;
    // A blank date is valid but date() gives false for it, so its time is not checked in that
    // case.
    if (!ui->sample_start_dt->isTextValid())
        refusals.refuse(ui->sample_start_dt,
                        QStringLiteral("Sample Date \"%1\" is not a date (mm/dd/yyyy).").arg(ui->sample_start_dt->text()));
    else if (ui->sample_start_dt->date(&day) && !ui->sample_start_dt_time->isTextValid())
        refusals.refuse(ui->sample_start_dt_time,
                        QStringLiteral("Sample time \"%1\" is not a time (hh:nn).").arg(ui->sample_start_dt_time->text()));
    if (!ui->sample_end_dt->isTextValid())
        refusals.refuse(ui->sample_end_dt,
                        QStringLiteral("End Date \"%1\" is not a date (mm/dd/yyyy).").arg(ui->sample_end_dt->text()));
    else if (ui->sample_end_dt->date(&day) && !ui->sample_end_dt_time->isTextValid())
        refusals.refuse(ui->sample_end_dt_time,
                        QStringLiteral("End time \"%1\" is not a time (hh:nn).").arg(ui->sample_end_dt_time->text()));
    // The field turns red at once and is named in the refusal box.
    if (const auto cp = unfitChar(ui->samp_proj_acct_num)) {
        ui->samp_proj_acct_num->setColor(winColor(colors::Red));
        refusals.refuse(ui->samp_proj_acct_num,
                        QStringLiteral("Project Account holds %1, which the national batch files cannot carry: choose "
                                       "another project or correct its account.")
                            .arg(brix::text::describeChar(*cp)));
    }
    if (const auto cp = unfitChar(ui->yarb_samp_cm_tx)) {
        ui->yarb_samp_cm_tx->setColor(winColor(colors::Red));
        refusals.refuse(ui->yarb_samp_cm_tx,
                        QStringLiteral("FIELD SAMPLE COMMENTS holds %1, which the national batch files cannot carry: "
                                       "remove it.")
                            .arg(brix::text::describeChar(*cp)));
    }
    // The missing site is the system's own message, whole; what was typed wrong ends with what became of it.
    const bool typedWrong = refusals.lines().size() > (noSite ? 1 : 0);
    // A refusal returns here before anything is written.
    if (!refusals.allowSave(this, typedWrong ? QStringLiteral("Nothing was saved.") : QString()))
        return false;

    // A start date without a time starts at midnight; an end needs both its date and its time.
    QVariant start, end;
    bool startAtMidnight = false;
    double time = 0;
    // day is reused for the end date. For example, start "7/4/24" with a blank time is stored at
    // 00:00, while an end date with a blank time is stored as null and sets m_endNotStored.
    if (ui->sample_start_dt->date(&day)) {
        startAtMidnight = ui->sample_start_dt_time->isBlank();
        if (startAtMidnight)
            time = 0;
        else
            ui->sample_start_dt_time->time(&time);
        start = brix::text::tdatetimeToIso(combine_date_time(day, time));
    }
    if (ui->sample_end_dt->date(&day)) {
        if (ui->sample_end_dt_time->time(&time))
            end = brix::text::tdatetimeToIso(combine_date_time(day, time));
        else
            m_endNotStored = true;
    }
    // A new row gets status 1, a stored status from 3 to 6 becomes 2, and any other stays as it
    // was; for example, 5 becomes 2 and 7 stays 7.
    const int status = isNew ? 1 : (ProcessStatus >= 3 && ProcessStatus <= 6) ? 2 : ProcessStatus;

    // textOrNull turns empty texts into nulls; start and end stay null QVariants when they have no
    // date.
    Params values{{QStringLiteral("site_id"), textOrNull(site_id)},
                  {QStringLiteral("FieldID"), textOrNull(ui->field_id->text())},
                  {QStringLiteral("ProcessStatus"), status},
                  {QStringLiteral("sample_initials_tx"), textOrNull(ui->sample_initials_tx->text())},
                  {QStringLiteral("SampProjAct"), textOrNull(SampProjAcct)},
                  {QStringLiteral("SampProjName"), textOrNull(SampProjName)},
                  {QStringLiteral("qw_parm_map_id"), qw_parm_map_id},
                  {QStringLiteral("sample_start_dt"), start},
                  {QStringLiteral("sample_end_dt"), end},
                  {QStringLiteral("fld_obs_cm_tx"), textOrNull(ui->fld_obs_cm_tx->toPlainText())},
                  {QStringLiteral("yarb_samp_cm_tx"), textOrNull(ui->yarb_samp_cm_tx->text())}};
    int id = sampleId();
    try {
        const Connection db = dm.asrformsession();
        // The insert or update and the sync of the reading samples are committed together at
        // t.commit().
        Transaction t(db);
        if (isNew) {
            values.insert(QStringLiteral("qw_samp_ty_cd"), m_kind.typeCode);
            db.exec(QStringLiteral(
                        "INSERT INTO qw_sample (qw_samp_ty_cd, upload_yarb_fg, ProcessStatus, site_id, FieldID, "
                        "sample_initials_tx, SampProjAct, SampProjName, qw_parm_map_id, sample_start_dt, sample_end_dt, "
                        "fld_obs_cm_tx, yarb_samp_cm_tx) VALUES (:qw_samp_ty_cd, -1, :ProcessStatus, :site_id, :FieldID, "
                        ":sample_initials_tx, :SampProjAct, :SampProjName, :qw_parm_map_id, :sample_start_dt, "
                        ":sample_end_dt, :fld_obs_cm_tx, :yarb_samp_cm_tx)"),
                    values);
            // The new row's id becomes the form's sample id after the commit.
            id = int(db.lastInsertId());
        } else {
            values.insert(QStringLiteral("qw_sample_id"), id);
            const int changed = db.exec(
                QStringLiteral("UPDATE qw_sample SET site_id = :site_id, FieldID = :FieldID, ProcessStatus = :ProcessStatus, "
                               "sample_initials_tx = :sample_initials_tx, SampProjAct = :SampProjAct, "
                               "SampProjName = :SampProjName, qw_parm_map_id = :qw_parm_map_id, "
                               "sample_start_dt = :sample_start_dt, sample_end_dt = :sample_end_dt, "
                               "fld_obs_cm_tx = :fld_obs_cm_tx, yarb_samp_cm_tx = :yarb_samp_cm_tx "
                               "WHERE qw_sample_id = :qw_sample_id"),
                values);
            // An update that touches no row is thrown as a DbError, so it is reported like any
            // other database failure.
            if (changed != 1)
                throw DbError(QStringLiteral("The sample is no longer in the database."));
        }
        // The log's reading samples take the header's site, day and medium in the same step.
        sync_subsample_samples(id);
        t.commit();
    } catch (const DbError& e) {
        // A failed save shows only the error box, never the end-date warning.
        m_endNotStored = false;
        MessageBox::error(this, QStringLiteral("The sample was not saved.\n") + e.message());
        return false;
    }

    // After a save the form edits the stored row; a clone becomes an edit, so the detail buttons
    // can enable.
    clonemode = cedit;
    qw_sample_id = QString::number(id);
    ProcessStatus = status;
    // The fields show what was stored, in the fixed forms ("7:05" as "07:05", a start without time at
    // 00:00).
    Loading showing(*this);
    // The guard keeps these rewrites from reaching fieldChanged, which would mark the form
    // modified again.
    if (ui->sample_start_dt->date(&day)) {
        ui->sample_start_dt->setDate(day);
        if (startAtMidnight)
            ui->sample_start_dt_time->setText(QStringLiteral("00:00"));
        else if (ui->sample_start_dt_time->time(&time))
            ui->sample_start_dt_time->setTime(time);
    }
    if (ui->sample_end_dt->date(&day)) {
        ui->sample_end_dt->setDate(day);
        if (ui->sample_end_dt_time->time(&time))
            ui->sample_end_dt_time->setTime(time);
    }
    // The guard ends here, before the warning and before setform.
    showing.end();
    if (m_endNotStored) {
        // Points to the field that is missing, then names the fix.
        ui->sample_end_dt_time->setColor(winColor(colors::Red));
        MessageBox::warning(this, QStringLiteral("The End Date was not saved: it needs an end time.\n"
                                                 "Enter the end time and save again."));
    }
    return true;
}

void Tqw_samp_form::cancelEdit()
{
    brix::guardHandler([this] {
        // Reloads the sample as an edit only when the user agrees to discard; otherwise nothing
        // changes.
        if (confirmDiscard())
            loadform(sampleId(), cedit);
    });
}

void Tqw_samp_form::done(int r)
{
    // CLOSE stores the entry statuses the form shows.
    if (r == QDialog::Accepted) {
        try {
            // Only CLOSE (Accepted) stores the statuses. A failure shows a box, but the dialog
            // still closes.
            dm.asrformsession().exec(
                QStringLiteral("UPDATE qw_sample SET yarb_er_stat_cd = :y, zell_er_stat_cd = :z WHERE qw_sample_id = :id"),
                {{QStringLiteral("y"), int(yarb_status_cd)},
                 {QStringLiteral("z"), int(asr_status_cd)},
                 {QStringLiteral("id"), sampleId()}});
        } catch (const DbError& e) {
            // The statuses are worked out again whenever the sample is opened; the entries are all stored.
            MessageBox::error(this, QStringLiteral("The entry statuses could not be stored.\n") + e.message());
        }
    }
    // Always called, so the dialog closes whether or not the statuses were stored.
    EditWindow::done(r);
}

bool Tqw_samp_form::eventFilter(QObject* watched, QEvent* e)
{
    // A double-click on either read-only field runs its button's handler. The event is then passed
    // on unchanged.
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (watched == ui->site_info->lineEdit())
            brix::guardHandler([&] { site_infoClick(); });
        else if (watched == ui->samp_proj_acct_num->lineEdit())
            brix::guardHandler([&] { samp_proj_acct_numClick(); });
    }
    return EditWindow::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------------------------------
// Site, project, times

void Tqw_samp_form::sitesearch()
{
    // The site is part of the key the national system knows the sample by.
    if (!unlocked())
        return;
    // The current site is preselected; a blank site_id gives 0.
    const int current = site_id.trimmed().toInt();
    int chosen = current;
    QString search1, search2;
    // Both search texts start empty.
    const auto r = callEntry<sitesearch_full_t>(QStringLiteral("Zandrick.dll"), QStringLiteral("Unable to Load Zandrick DLL"),
                                                "sitesearch_full", search1, search2, &chosen);
    // Nothing changes when the search is cancelled or cannot be loaded.
    if (!r || *r == 0)
        return;
    const RowSet site = dm.site_info_by_site_id(chosen);
    // A chosen id that has no site row leaves the form as it was.
    if (site.isEmpty())
        return;
    // The field id is taken from the chosen site.
    ui->field_id->setText(site.text(0, QStringLiteral("FieldID")));
    // Set only when the id changes; for example, "12" to 15 sets it and 12 to 12 clears it.
    stationchange = QString::number(chosen) != site_id.trimmed();
    site_id = QString::number(chosen);
    ui->site_info->setText(site.text(0, QStringLiteral("site_info")).trimmed());
    // Marks the form modified and refreshes it, as typing would.
    fieldChanged();
}

void Tqw_samp_form::site_infoClick()
{
    sitesearch();
}

void Tqw_samp_form::samp_proj_acct_numClick()
{
    QString name, account, chief;
    // Nothing changes on cancel or a failed load.
    const auto r = callEntry<get_ProjectInfo_15_t>(QStringLiteral("Norrath.dll"), QStringLiteral("Unable to Load Norrath.dll"),
                                                   "get_ProjectInfo_15", name, account, chief);
    if (!r || *r == 0)
        return;
    // Stored trimmed; setform builds the shown "account (name)" text from these two values.
    SampProjName = name.trimmed();
    SampProjAcct = account.trimmed();
    fieldChanged();
}

void Tqw_samp_form::yarb_recnumClick()
{
    // Printing needs a stored sample id.
    if (qw_sample_id.trimmed().isEmpty())
        return;
    callEntry<printpomvist_t>(QStringLiteral("Pelmora.dll"), QStringLiteral("Unable to Load Pelmora.dll"), "printpomvist",
                              sampleId());
}

void Tqw_samp_form::pickTime(bool start)
{
    qwsamp::QwTimeEdit* field = start ? ui->sample_start_dt_time : ui->sample_end_dt_time;
    double value = 0;
    // A blank or invalid time starts the picker at the current moment.
    if (!field->time(&value))
        value = brix::text::toTDateTime(QDateTime::currentDateTime());
    // The field changes only when the picker reports a chosen value.
    if (call_picktime(QCursor::pos(), value))
        field->setTime(value);
}

void Tqw_samp_form::fillNow(bool start)
{
    qwsamp::QwDateEdit* date = start ? ui->sample_start_dt : ui->sample_end_dt;
    qwsamp::QwTimeEdit* time = start ? ui->sample_start_dt_time : ui->sample_end_dt_time;
    // Fills only an empty date that can be edited; a filled or locked date is never overwritten.
    if (!date->isBlank() || date->isReadOnly())
        return;
    const double now = brix::text::toTDateTime(QDateTime::currentDateTime());
    // The date and the time both get the same current moment.
    date->setDate(now);
    time->setTime(now);
}

// ---------------------------------------------------------------------------------------------------
// Status buttons and detail forms

void Tqw_samp_form::btyarb_statusClick()
{
    // The stored header's own check knows nothing of the medium code nor of what is typed and not yet
    // saved: what the form's check found stays, and the button keeps its hint.
    QStringList lines = m_yarbFindings;
    // Adds the stored header's findings to the ones from the form, and removeDuplicates drops
    // lines that both report.
    const StatusCodeType s = check_sample_header(sampleId(), lines);
    lines.removeDuplicates();
    const StatusCodeType shown = ui->btyarb_status->status();
    // The box shows only when the fresh check or the shown status is an error or incomplete (or
    // the fresh check is null); otherwise the click does nothing.
    if (s != MSError && s != MSNull && s != MSIncomplete && shown != MSError && shown != MSIncomplete)
        return;
    if (lines.isEmpty())
        lines << QStringLiteral("No finding is recorded for this status. Save the sample to check it again.");
    MessageBox::information(this, lines.join(QLatin1Char('\n')));
}

void Tqw_samp_form::btasr_statusClick()
{
    // Refreshes the status first, so the box shows the current findings; an empty hint shows no
    // box.
    showasrstatus();
    if (!ui->btasr_status->hint().trimmed().isEmpty())
        MessageBox::information(this, ui->btasr_status->hint());
}

void Tqw_samp_form::btSampCondClick()
{
    // A detail form needs a stored sample; each detail button below returns silently without one.
    if (qw_sample_id.trimmed().isEmpty())
        return;
    {
        // The form is hidden while the detail entry runs and comes back when this scope ends,
        // before the check.
        const brix::ui::HideWhileModal hidden(this);
        callEntry<do_swsampconditions_t>(QStringLiteral("Brackwen.dll"), QStringLiteral("Unable to Load Brackwen DLL"),
                                         m_kind.sampCondEntry, sampleId(), clonemode);
    }
    // The check runs again, because the detail form can change what it reports.
    checkform();
}

void Tqw_samp_form::btSampleCodingClick()
{
    if (qw_sample_id.trimmed().isEmpty())
        return;
    {
        const brix::ui::HideWhileModal hidden(this);
        callEntry<do_swqwcodingform_t>(QStringLiteral("Ostrelle.dll"), QStringLiteral("Unable to Load Ostrelle DLL"),
                                       m_kind.codingEntry, sampleId(), clonemode);
    }
    checkform();
}

void Tqw_samp_form::btQWASRClick()
{
    // Same rule as the other detail buttons: a stored sample is needed.
    if (qw_sample_id.trimmed().isEmpty())
        return;
    std::optional<int> r;
    {
        const brix::ui::HideWhileModal hidden(this);
        // The entry gets a pointer to a copy of the id, so the form's own id text is unchanged.
        int id = sampleId();
        r = callEntry<manage_sample_asr_t>(QStringLiteral("Quandel.dll"), QStringLiteral("Unable to Load Quandel DLL"),
                                           "manage_sample_asr", &id);
    }
    // Checks again only when the entry reports a nonzero result.
    if (r && *r != 0)
        checkform();
}

void Tqw_samp_form::btLotNumbersClick()
{
    // Lot numbers are not checked again afterwards.
    if (qw_sample_id.trimmed().isEmpty())
        return;
    const brix::ui::HideWhileModal hidden(this);
    callEntry<do_lotnumberform_t>(QStringLiteral("Lomberd.dll"), QStringLiteral("Unable to Load Lomberd DLL"),
                                  "do_lotnumberform", sampleId());
}

void Tqw_samp_form::btCrossSectionsClick()
{
    // Only surface-water forms show this button; see the constructor.
    if (qw_sample_id.trimmed().isEmpty())
        return;
    const brix::ui::HideWhileModal hidden(this);
    callEntry<do_swqwxsect_t>(QStringLiteral("Adderlin.dll"), QStringLiteral("Unable to Load Adderlin DLL"),
                              "do_swqwxsect", sampleId(), clonemode);
}

void Tqw_samp_form::btwaterLevelClick()
{
    // Only ground-water forms show this button.
    if (qw_sample_id.trimmed().isEmpty())
        return;
    const brix::ui::HideWhileModal hidden(this);
    callEntry<do_gwqwwl_t>(QStringLiteral("Ellisand.dll"), QStringLiteral("Unable to Load Ellisand DLL"), "do_gwqwwl",
                           sampleId(), clonemode);
}

void Tqw_samp_form::btFieldRdngsClick()
{
    // The kind supplies the name of the field-readings entry.
    if (qw_sample_id.trimmed().isEmpty())
        return;
    const brix::ui::HideWhileModal hidden(this);
    callEntry<swqwfldparm_t>(QStringLiteral("Caddow.dll"), QStringLiteral("Unable to Load Caddow DLL"),
                             m_kind.fieldReadingsEntry, sampleId(), clonemode);
}

#include "moc_qwsampformsrc.cpp"
