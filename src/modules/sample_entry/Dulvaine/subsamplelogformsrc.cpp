/*
 * Runs the two subsample logs, the well-purge log and the cross-section log, as one form shaped by
 * a LogKind: its grid columns, readings table and key, reading type, default medium and whether
 * readings without a reading sample are listed. loadform() reads the sample's qw_subsample header
 * and its readings into the grid model and the form's fields, with parameter, method and meter
 * codes kept in hidden line edits named after their header columns; setform() then derives
 * captions, button panels and coding from that state. Edits reach changed(), which marks the form
 * modified. Save refuses bad times and numbers, then in one transaction writes the header, the
 * readings and a qw_sample row for each timed reading, updates the medians and averages, and
 * reloads. Closing updates the statistics again and writes the upload and coding choices to the
 * settings file.
 */
#include "subsamplelogformsrc.h"

#include "ui_subsamplelogformsrc.h"

#include "common/DeleteUtilitySrc.h"
#include "common/TimeUtilitySrc.h"
#include "common/conndbsrc.h"
#include "common/entries/Camvet.h"
#include "common/entries/Prendal.h"
#include "common/loadnumpadutilssrc.h"
#include "common/looklistfunctionsrc.h"
#include "common/qwcommonutilitiessrc.h"
#include "modules/sample_entry/shared/entrykit.h"
#include "platform/ini/inifile.h"
#include "platform/loader/entry.h"
#include "platform/loader/library.h"
#include "platform/logging.h"
#include "platform/text/numtext.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/checkcolumn.h"
#include "platform/ui/gridkit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"
#include "platform/ui/refusals.h"

#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QLineEdit>
#include <QSet>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTime>

#include <optional>

using brix::db::Connection;
using brix::db::Params;
using brix::db::RowSet;
using brix::db::Transaction;
using brix::ui::ButtonEdit;
using brix::ui::MessageBox;
using sampleentry::callEntry;
using sampleentry::textOrNull;

namespace {

const QString kDefaultCoding = QStringLiteral("Default Yarb Coding (recommended)");
const QString kCustomCoding = QStringLiteral("Custom Yarb Coding");
const QString kRightBank = QStringLiteral("Right Bank");
const QString kLeftBank = QStringLiteral("Left Bank");
// The families whose value columns carry a parameter and a method in hidden edits and whose header
// opens the parameter picker; familyOf() and the hidden edits' names both follow this list.
const QStringList kFamilies = {QStringLiteral("ph"), QStringLiteral("wt"), QStringLiteral("sc"), QStringLiteral("do"),
                               QStringLiteral("tur")};

LogColumn familyColumn(const QString& field, const QString& caption, const QString& hint)
{
    // No width: family values are numbers. The hint ends in "Parameter/method", which makes the
    // grid's tool tip offer the header click.
    return {field, caption, LogColumn::Number, hint};
}

QList<LogColumn> familyColumns()
{
    // These captions are placeholders; setform() replaces each of the five with the codes held in
    // the hidden edits.
    return {familyColumn(QStringLiteral("ph_va"), QStringLiteral("pH (____) Method (_____)"), QStringLiteral("pH Parameter/method")),
            familyColumn(QStringLiteral("wt_va"), QStringLiteral("T \u00b0C (_____) Method (_____)"),
                         QStringLiteral("Water Temperature Parameter/method")),
            familyColumn(QStringLiteral("sc_va"), QStringLiteral("Cond. (_____) Method (_____)"),
                         QStringLiteral("Conductance Parameter/method")),
            familyColumn(QStringLiteral("do_va"), QStringLiteral("DO (_____) Method (_____)"),
                         QStringLiteral("Dissolved Oxygen  Parameter/method")),
            familyColumn(QStringLiteral("tur_va"), QStringLiteral("Turbidity (_____) Method (_____)"),
                         QStringLiteral("Turbidity  Parameter/method"))};
}

// The columns both logs open with: the median/average tick, the reading sample's upload status, the time.
QList<LogColumn> leadColumns()
{
    return {{QStringLiteral("use_calc_fg"), QStringLiteral("USE IN MEDIAN/ AVG CALC"), LogColumn::Check},
            {QStringLiteral("yarb_er_stat_cd"), QStringLiteral("Yarb STATUS"), LogColumn::Status},
            {QStringLiteral("subsamp_time"), QStringLiteral("TIME"), LogColumn::Time, QStringLiteral("time")}};
}

// The readings columns both logs write after their own: the families, then the spare values.
QStringList sharedValueColumns()
{
    // Read and written for both logs, also where a log has no grid column for one (the purge log
    // shows none of the othr values, chl_va or bp_va), so such values go back to the table as they
    // were read.
    return {QStringLiteral("ph_va"),     QStringLiteral("wt_va"),     QStringLiteral("sc_va"),
            QStringLiteral("do_va"),     QStringLiteral("tur_va"),    QStringLiteral("chl_va"),
            QStringLiteral("bp_va"),     QStringLiteral("othr_1_va"), QStringLiteral("othr_2_va"),
            QStringLiteral("othr_3_va"), QStringLiteral("othr_4_va"), QStringLiteral("othr_5_va")};
}

// The family a value column belongs to ("ph_va" -> "ph"); empty for other columns.
QString familyOf(const QString& field)
{
    // Example: "ph_va" gives "ph" and "tur_va" gives "tur"; "othr_1_va" gives an empty text, its
    // first part being no family and its name having two underscores.
    const QString fam = field.section(QLatin1Char('_'), 0, 0);
    return field.endsWith(QLatin1String("_va")) && kFamilies.contains(fam) && field.count(QLatin1Char('_')) == 1 ? fam
                                                                                                                 : QString();
}

// The time of day of a stored start, "hh:nn"; empty when there is none.
QString timeOfStart(const QString& iso)
{
    bool ok = false;
    const double v = brix::text::isoToTDateTime(iso.trimmed(), &ok);
    // A start of 10 characters or fewer is a date alone with no time of day, so the cell stays
    // empty instead of showing 00:00.
    if (iso.trimmed().isEmpty() || !ok || iso.trimmed().size() <= 10)
        return QString();
    return time_to_str(v);
}

// A stored value as the grid shows it.
QString storedValueText(const QVariant& v)
{
    if (v.isNull())
        return QString();
    // Doubles are written in the general form that numberText() also gives a number typed with an
    // exponent, so a stored value and a typed one look alike.
    if (v.typeId() == QMetaType::Double)
        return brix::text::formatGeneral(v.toDouble());
    return v.toString().trimmed();
}

}  // namespace

const LogKind& LogKind::wellPurge()
{
    // Built once, on first use, and returned by reference; a function-local static lives until the
    // program ends.
    static const LogKind k = [] {
        LogKind l;
        l.formName = QStringLiteral("TTobrinPurgeForm");
        l.caption = QStringLiteral("Ground Water Well Purge Log");
        l.kind = QStringLiteral("gw");
        l.readingType = 4;
        l.uploadCaption = QStringLiteral("Load Well Purge &Values into Yarb");
        l.defaultMedium = QStringLiteral("WGQ");
        l.columns = leadColumns();
        l.columns += {{QStringLiteral("wlblwmp_va"), QStringLiteral("water Level blw MP ft"), LogColumn::Number},
                      {QStringLiteral("wl_draw_down_va"), QStringLiteral("Draw Down ft (72040)"), LogColumn::Number},
                      {QStringLiteral("inst_flow_rate_va"), QStringLiteral("Flow rate, inst. (00059)"), LogColumn::Number},
                      {QStringLiteral("wellyield_va"), QStringLiteral("Well yield when Sampling CFS"), LogColumn::Number}};
        l.columns += familyColumns();
        l.columns += {{QStringLiteral("qwsubsamp_comment_tx"), QStringLiteral("Remarks"), LogColumn::Text,
                       QStringLiteral("Comment"), 300},
                      {QStringLiteral("btDelpurge"), QString(), LogColumn::Delete, QStringLiteral("Delete the reading")}};
        // The order of the stored columns, which need not match the grid: inst_flow_rate_va is
        // before wellyield_va on screen but after it here.
        l.valueColumns = QStringList{QStringLiteral("wlblwmp_va"), QStringLiteral("wl_draw_down_va"),
                                     QStringLiteral("wellyield_va"), QStringLiteral("inst_flow_rate_va")}
                         + sharedValueColumns();
        // The grid keeps the remark under "qwsubsamp_comment_tx"; load_table() and save_table()
        // move it to and from this column of the readings table.
        l.remarkColumn = QStringLiteral("Gwsamplingpointdesc");
        // read_table() uses an inner join, so only readings that have a reading sample are listed.
        l.listsReadingsWithoutSample = false;
        l.crossSection = false;
        return l;
    }();
    return k;
}

const LogKind& LogKind::crossSectionLog()
{
    static const LogKind k = [] {
        LogKind l;
        l.formName = QStringLiteral("TswxsectForm");
        l.caption = QStringLiteral("Surface Water Cross Section Log");
        l.kind = QStringLiteral("sw");
        l.readingType = 3;
        l.uploadCaption = QStringLiteral("Load Cross Section &Values into Yarb");
        l.defaultMedium = QStringLiteral("WSQ");
        l.columns = leadColumns();
        l.columns += {{QStringLiteral("station_va"), QStringLiteral("STATION"), LogColumn::Number},
                      {QStringLiteral("othr_1_va"), QStringLiteral("ft From R Bank (72103)"), LogColumn::Number},
                      {QStringLiteral("othr_2_va"), QStringLiteral("TOTAL DEPTH () "), LogColumn::Number,
                       QStringLiteral("Sample Depth")},
                      {QStringLiteral("othr_3_va"), QStringLiteral("SAMPLING DEPTH () "), LogColumn::Number,
                       QStringLiteral("Sample Depth")}};
        l.columns += familyColumns();
        l.columns += {{QStringLiteral("btDelete"), QString(), LogColumn::Delete, QStringLiteral("Delete Section")}};
        l.valueColumns = QStringList{QStringLiteral("station_va")} + sharedValueColumns();
        // read_table() uses a left join, so readings still without a reading sample are listed,
        // with empty status and time.
        l.listsReadingsWithoutSample = true;
        l.crossSection = true;
        return l;
    }();
    return k;
}

TSubsampleLogForm::TSubsampleLogForm(const LogKind& kind, QWidget* parent)
    : EditWindow(parent), ui(std::make_unique<Ui::TSubsampleLogForm>()), m_kind(kind),
      // The well-purge log's TIME is typed as free text; the cross-section log's is an editor of hours
      // and minutes.
      dxt1(new TSubsampleReadings(kind.columns,
                                  kind.crossSection ? TSubsampleReadings::TimeTyping::HoursMinutes
                                                    : TSubsampleReadings::TimeTyping::FreeText,
                                  this))
{
    // The generated UI comes first; every widget used below is created by it.
    ui->setupUi(this);
    setObjectName(kind.formName);
    setWindowTitle(kind.caption);
    ui->upload_yarb_fg->setText(kind.uploadCaption);
    ui->default_yarb_coding_ds->addItems({kDefaultCoding, kCustomCoding});
    ui->cbBank->addItems({kRightBank, kLeftBank});
    ui->cbBank->setCurrentText(kRightBank);
    // The bank box shows only in the cross-section log.
    ui->meterFields->setRowVisible(ui->cbBank, kind.crossSection);

    for (ButtonEdit* f : {ui->medium_nm, ui->samp_type_nm, ui->p82398, ui->fld_mtr_info}) {
        // These values are picked through lookups and never typed, so each field is read-only with
        // a Choose button.
        f->setReadOnly(true);
        f->addButton(QString(), QIcon(), QStringLiteral("Choose"));
    }
    // The meter field is 24 "M" widths wide and the medium field 18, so a meter's serial, name and
    // model fit.
    ui->fld_mtr_info->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 24);
    ui->medium_nm->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 18);

    // What the log stores and the form does not show as such.
    auto* hidden = new QWidget(this);
    hidden->setObjectName(QStringLiteral("hiddenEdits"));
    // A hidden parent keeps the code edits out of the layout and the tab order while they still
    // exist as line edits.
    hidden->hide();
    QStringList names = {QStringLiteral("fld_mtr_id"), QStringLiteral("meter_nm"), QStringLiteral("meter_model_no"),
                         QStringLiteral("meter_ser_no")};
    for (const QString& fam : kFamilies)
        names << fam + QStringLiteral("_parm_cd") << fam + QStringLiteral("_meth_cd");
    // The othr edits exist only in the cross-section log; its _parm_fam_cd edits hold fixed family
    // codes for the picker and are never cleared or saved.
    if (kind.crossSection)
        for (int i = 1; i <= 3; ++i)
            names << QStringLiteral("othr_%1_parm_cd").arg(i) << QStringLiteral("othr_%1_meth_cd").arg(i)
                  << QStringLiteral("othr_%1_parm_fam_cd").arg(i);
    // Each edit's object name is its qw_subsample column, so loadform() fills it from the column
    // of that name and saveform() writes it back under the same name.
    for (const QString& n : names) {
        auto* e = new QLineEdit(hidden);
        e->setObjectName(n);
        m_hidden.insert(n, e);
    }
    if (kind.crossSection) {
        // The family codes set here are kept for the life of the form; othr_1_parm_cd is rewritten
        // by setform() from the bank box.
        setCode(QStringLiteral("othr_1_parm_cd"), QStringLiteral("00009"));
        setCode(QStringLiteral("othr_1_parm_fam_cd"), QStringLiteral("dstb"));
        setCode(QStringLiteral("othr_2_parm_fam_cd"), QStringLiteral("dtb"));
        setCode(QStringLiteral("othr_3_parm_fam_cd"), QStringLiteral("smdpt"));
    }

    // The grid.
    QTableView* grid = ui->subsamplegrid;
    auto* header = new WrappingHeader(grid);
    grid->setHorizontalHeader(header);
    grid->setModel(dxt1);
    grid->verticalHeader()->hide();
    grid->setWordWrap(false);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any key pressed on a selected cell starts editing, so readings can be typed without a double
    // click.
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Readings are typed row by row: Tab walks the cells and leaves after the last (eventFilter).
    grid->setProperty("brixTypingGrid", true);
    // The remark takes the extra room; a log without one gives it to its last reading, so the grid
    // shows no empty strip and the delete buttons stay at its right edge.
    int stretching = -1;
    // Walks every column: the last Number column seen is taken until a Text column appears, which
    // then keeps it. The purge log stretches its remarks; the cross-section log, with no Text
    // column, stretches tur_va.
    for (int c = 0; c < dxt1->columnCount(); ++c) {
        const LogColumn::Kind columnKind = dxt1->column(c).kind;
        const bool remarkFound = stretching >= 0 && dxt1->column(stretching).kind == LogColumn::Text;
        if (columnKind == LogColumn::Text || (columnKind == LogColumn::Number && !remarkFound))
            stretching = c;
    }
    for (int c = 0; c < dxt1->columnCount(); ++c) {
        const LogColumn& col = dxt1->column(c);
        switch (col.kind) {
        case LogColumn::Check:
            // Status columns get no delegate of their own; flags() keeps them read-only.
            grid->setItemDelegateForColumn(c, new brix::ui::CheckColumnDelegate(grid));
            break;
        case LogColumn::Time:
            grid->setItemDelegateForColumn(c, new TimeCellDelegate(grid));
            break;
        case LogColumn::Number:
            grid->setItemDelegateForColumn(
                c, new NumberCellDelegate([this](int row, int column) { padCell(row, column); }, grid));
            break;
        case LogColumn::Text:
            grid->setItemDelegateForColumn(c, new TextCellDelegate(grid));
            break;
        case LogColumn::Delete:
            grid->setItemDelegateForColumn(
                c, new DeleteCellDelegate(kind.crossSection ? QStringLiteral("Delete Section") : QStringLiteral("Delete"),
                                          [this](int row) { brix::guardHandler([&] { deleteRow(row); }); }, grid));
            break;
        case LogColumn::Status:
            break;
        }
        // Delete columns are fixed at the width of "Delete Section" plus 32 pixels in both logs,
        // so the purge log's shorter "Delete" button gets the same room.
        header->setSectionResizeMode(c, c == stretching ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
        if (col.kind == LogColumn::Delete) {
            header->setSectionResizeMode(c, QHeaderView::Fixed);
            header->resizeSection(c, fontMetrics().horizontalAdvance(QStringLiteral("Delete Section")) + 32);
        }
    }
    // Off, so the fixed delete column keeps its width at the right edge instead of taking the
    // spare room.
    header->setStretchLastSection(false);
    // No column is narrower than "00:00" plus 24 pixels, so a time always fits.
    header->setMinimumSectionSize(fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 24);
    grid->setMinimumHeight(fontMetrics().lineSpacing() * 12);
    // The filter below lets Tab leave the grid after its last cell.
    grid->installEventFilter(this);
    connect(dxt1, &TSubsampleReadings::edited, this, [this] { changed(); });
    // Clicking a header opens that column's parameter picker, when it has one.
    connect(header, &QHeaderView::sectionClicked, this, [this](int c) { brix::guardHandler([&] { headerClicked(c); }); });
    // The column pickers from the keyboard: F4 in a column whose header picks a parameter.
    auto* pickColumn = new QShortcut(QKeySequence(Qt::Key_F4), grid, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(pickColumn, &QShortcut::activated, this, [this] {
        brix::guardHandler([&] { headerClicked(ui->subsamplegrid->currentIndex().column()); });
    });

    // Turns a member handler into a slot that runs it through brix::guardHandler, as every button
    // below is wired.
    const auto guarded = [this](void (TSubsampleLogForm::*handler)()) {
        return [this, handler] { brix::guardHandler([&] { (this->*handler)(); }); };
    };
    connect(ui->btSaveReadings, &QPushButton::clicked, this, guarded(&TSubsampleLogForm::btSaveReadingsClick));
    setCancelButton(ui->btCancelx);
    setCloseButton(ui->btClose);
    connect(ui->btnewitem, &QPushButton::clicked, this, guarded(&TSubsampleLogForm::btnewitemClick));
    connect(ui->fld_mtr_info, &ButtonEdit::buttonClicked, this, guarded(&TSubsampleLogForm::fld_mtr_infoClick));
    connect(ui->clearMtrInfo, &QToolButton::clicked, this, guarded(&TSubsampleLogForm::clearMtrInfoClick));
    connect(ui->medium_nm, &ButtonEdit::buttonClicked, this, guarded(&TSubsampleLogForm::medium_nmClick));
    connect(ui->samp_type_nm, &ButtonEdit::buttonClicked, this, guarded(&TSubsampleLogForm::samp_type_nmClick));
    connect(ui->p82398, &ButtonEdit::buttonClicked, this, guarded(&TSubsampleLogForm::p82398Click));
    connect(ui->upload_yarb_fg, &QCheckBox::toggled, this, [this] { changed(); });
    // Only the user's choice counts as a change; setting the box while loading does not.
    connect(ui->default_yarb_coding_ds, &QComboBox::activated, this, [this] {
        if (isLoading())
            return;
        // Choosing the default coding fills medium, sample type and method at once; choosing
        // custom coding leaves them as they are for the user to pick.
        if (ui->default_yarb_coding_ds->currentText().trimmed() == kDefaultCoding)
            applyDefaultCoding();
        changed();
    });
    // Programmatic changes of the box are made under a QSignalBlocker, so this reaches
    // bankChanged() only from the user.
    connect(ui->cbBank, &QComboBox::currentTextChanged, this, guarded(&TSubsampleLogForm::bankChanged));
}

TSubsampleLogForm::~TSubsampleLogForm() = default;

QSize TSubsampleLogForm::sizeHint() const
{
    // Feeds runLog(), which widens the log when it opens if this width is more than the window
    // got.
    QSize s = EditWindow::sizeHint();
    const QTableView* grid = ui->subsamplegrid;
    const QHeaderView* header = grid->horizontalHeader();
    int columns = 0;
    // Remarks count as 20 "M" widths, the fixed delete column at its set size, and every other
    // column at the larger of its header and content hints.
    for (int c = 0; c < dxt1->columnCount(); ++c)
        columns += dxt1->column(c).kind == LogColumn::Text ? fontMetrics().horizontalAdvance(QLatin1Char('M')) * 20
                   : header->sectionResizeMode(c) == QHeaderView::Fixed
                       ? header->sectionSize(c)
                       : qMax(header->sectionSizeHint(c), static_cast<const QAbstractItemView*>(grid)->sizeHintForColumn(c));
    const int margins = layout()->contentsMargins().left() + layout()->contentsMargins().right();
    const int wanted = columns + 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width() + margins + 4;
    const QScreen* sc = screen();
    // Capped at 95% of the screen's free width. Example: columns, frame and scroll bar wanting
    // 2100 pixels on a screen 1920 wide gives 1824; wanting 1500 gives 1500.
    const int room = sc ? sc->availableGeometry().width() * 95 / 100 : wanted;
    s.setWidth(qMax(s.width(), qMin(wanted, room)));
    // At least 26 lines tall, so the grid shows a useful number of readings.
    s.setHeight(qMax(s.height(), fontMetrics().lineSpacing() * 26));
    return s;
}

QLineEdit* TSubsampleLogForm::edit(const QString& name) const
{
    // Null for a name the constructor did not create, such as any othr name in the well-purge log;
    // code() then gives an empty text and setCode() does nothing.
    return m_hidden.value(name);
}

QString TSubsampleLogForm::code(const QString& name) const
{
    const QLineEdit* e = edit(name);
    return e ? e->text() : QString();
}

void TSubsampleLogForm::setCode(const QString& name, const QString& value)
{
    if (QLineEdit* e = edit(name))
        e->setText(value);
}

// ---------------------------------------------------------------------------------------------------
// Opening

void TSubsampleLogForm::clearform()
{
    // Both clearing the grid and the fields below run while loading, before a header is read.
    clear_table();
    // A sample without a log starts from the design's choices, also when Cancel reloads it.
    const QSignalBlocker quietUpload(ui->upload_yarb_fg);
    ui->upload_yarb_fg->setChecked(false);
    // Index 0 is the default coding, the first item added in the constructor.
    ui->default_yarb_coding_ds->setCurrentIndex(0);
    for (ButtonEdit* f : {ui->medium_nm, ui->samp_type_nm, ui->p82398, ui->fld_mtr_info})
        f->setText(QString());
    medium_cd.clear();
    // The family codes of the othr edits are kept: the constructor set them and nothing reloads
    // them.
    for (auto it = m_hidden.cbegin(); it != m_hidden.cend(); ++it)
        if (!it.key().endsWith(QLatin1String("_parm_fam_cd")))
            it.value()->clear();
    if (m_kind.crossSection) {
        // Blocked so that bankChanged() does not fire; the box is back on the right bank.
        const QSignalBlocker quietBank(ui->cbBank);
        ui->cbBank->setCurrentText(kRightBank);
    }
}

void TSubsampleLogForm::clear_table()
{
    dxt1->clear_table();
}

void TSubsampleLogForm::loadform(int qw_sample_id_in, clonemodetype mode_in, bool updateStatistics)
{
    // The fill runs in a Loading scope; end() comes before every setform() call here, because
    // setform() returns at once while isLoading().
    Loading loading(*this);
    qw_sample_id = qw_sample_id_in;
    try {
        // The statistics are updated before the readings are read, so a log opened from outside
        // shows them fresh; Save's reload passes false, having updated them already.
        if (updateStatistics) {
            update_subsample_medians(qw_sample_id);
            update_subsample_averages(qw_sample_id);
        }
    } catch (const std::exception&) {
        // The stored readings still show; the statistics are worked out again on close.
        qCWarning(brix::log::modules()) << "subsample statistics of sample" << qw_sample_id
                                       << "not updated:" << brix::log::currentExceptionText();
    }
    clonemode = mode_in;

    // Everything is read before the form lets go of what it shows: a log that cannot be read leaves the
    // form as it was (an emptied grid offered for saving would delete the stored readings).
    RowSet head, readings;
    try {
        const Connection db = open_local_db();
        // Headers are read in key order and only the first is used, the same one saveform() picks
        // with its ORDER BY.
        head = db.select(
            QStringLiteral("SELECT * FROM qw_subsample WHERE qw_sample_id = :qw_sample_id ORDER BY qw_subsample_id"),
            {{QStringLiteral("qw_sample_id"), qw_sample_id}});
        if (!head.isEmpty())
            readings = read_table(db);
    } catch (...) {
        loading.end();
        setform();
        throw;
    }

    // Only now, with everything read, is the old content cleared.
    clearform();
    m_subsampleId = 0;
    if (!head.isEmpty()) {
        const auto col = [&](const char* name) { return head.text(0, QLatin1String(name)).trimmed(); };
        m_subsampleId = head.value(0, QStringLiteral("qw_subsample_id")).toLongLong();
        {
            const QSignalBlocker quiet(ui->upload_yarb_fg);
            // Any nonzero stored flag ticks the box; saveform() stores -1 for ticked.
            ui->upload_yarb_fg->setChecked(head.value(0, QStringLiteral("upload_yarb_fg")).toLongLong() != 0);
        }
        // Any nonzero flag means the default coding; zero means custom.
        ui->default_yarb_coding_ds->setCurrentText(
            head.value(0, QStringLiteral("default_yarb_coding_fg")).toLongLong() != 0 ? kDefaultCoding : kCustomCoding);
        medium_cd = col("medium_cd");
        QString name;
        // medium_cd keeps the stored code even when no name is found for it; the field then stays
        // empty.
        if (get_name_from_code(QStringLiteral("medium_cd"), medium_cd, name))
            ui->medium_nm->setText(name);
        name.clear();
        get_name_from_code(QStringLiteral("samp_type_cd"), col("samp_type_cd"), name);
        ui->samp_type_nm->setText(name);
        name.clear();
        if (get_fxd_name(QStringLiteral("82398"), col("p82398_va"), name))
            ui->p82398->setText(name);
        // Filled only where the header row has a column of that edit's name.
        for (auto it = m_hidden.cbegin(); it != m_hidden.cend(); ++it)
            if (head.columnIndex(it.key()) >= 0)
                it.value()->setText(head.text(0, it.key()).trimmed());
        if (m_kind.crossSection) {
            // The box is not stored; the distance code tells which bank the stations are measured from.
            const QString distance = col("othr_1_parm_cd");
            const QSignalBlocker quietBank(ui->cbBank);
            // A code other than these two leaves the box on the right bank set by clearform().
            if (distance == QLatin1String("00009"))
                ui->cbBank->setCurrentText(kLeftBank);
            else if (distance == QLatin1String("72103"))
                ui->cbBank->setCurrentText(kRightBank);
        }
        // The readings were read only when a header exists, so a sample without a log opens with
        // an empty grid.
        load_table(readings);
    }
    loading.end();
    // A sample without a log opens waiting for Save: as an edit of the user's when it is the sample's
    // own log, while an import is let go without a question until the user changes it.
    m_importWaiting = head.isEmpty() && clonemode == cclone;
    setModified(head.isEmpty() && clonemode != cclone);
    setform();
    // brix::ui::goToFirstRow is called once setform() has shown the panels.
    brix::ui::goToFirstRow(ui->subsamplegrid);
}

RowSet TSubsampleLogForm::read_table(const Connection& db) const
{
    const QString t = m_kind.readingsTable();
    // The kind decides whether readings without a reading sample are listed.
    const QString sampleJoin = m_kind.listsReadingsWithoutSample ? QStringLiteral("LEFT JOIN") : QStringLiteral("INNER JOIN");
    // The reading sample's columns get their own names so they do not clash with the readings
    // table's own qw_sample_id. Rows sort by characters 12 to 16 of the reading sample's start,
    // its hh:mm, then by the reading key.
    return db.select(
        QStringLiteral("SELECT qw_sample.yarb_er_stat_cd AS reading_stat, qw_sample.sample_start_dt AS reading_start, "
                       "qw_sample.qw_sample_id AS reading_sample, %1.* "
                       "FROM (qw_subsample INNER JOIN %1 ON qw_subsample.qw_subsample_id = %1.qw_subsample_id) "
                       "%2 qw_sample ON %1.qw_sample_id = qw_sample.qw_sample_id "
                       "WHERE qw_subsample.qw_sample_id = :qw_sample_id "
                       "ORDER BY substr(qw_sample.sample_start_dt, 12, 5), %1.%3")
            .arg(t, sampleJoin, m_kind.readingsKey()),
        {{QStringLiteral("qw_sample_id"), qw_sample_id}});
}

void TSubsampleLogForm::load_table(const RowSet& rows)
{
    for (int r = 0; r < rows.count(); ++r) {
        SubsampleReading reading;
        reading.yarb_er_stat_cd = rows.value(r, QStringLiteral("reading_stat"));
        // The key decides in save_table() whether a reading is updated or inserted.
        reading.readingId = rows.value(r, m_kind.readingsKey()).toLongLong();
        reading.qw_subsample_id = rows.value(r, QStringLiteral("qw_subsample_id")).toLongLong();
        reading.readingSampleId = rows.value(r, QStringLiteral("reading_sample")).toLongLong();
        reading.use_calc_fg = rows.value(r, QStringLiteral("use_calc_fg")).toLongLong() != 0;
        // A reading's time is kept only as its reading sample's start, not in the readings table.
        reading.subsamp_time = timeOfStart(rows.text(r, QStringLiteral("reading_start")));
        for (const QString& c : m_kind.valueColumns)
            reading.values.insert(c, storedValueText(rows.value(r, c)));
        if (!m_kind.remarkColumn.isEmpty())
            reading.values.insert(QStringLiteral("qwsubsamp_comment_tx"), rows.text(r, m_kind.remarkColumn).trimmed());
        // appendReading() gives each row its ID.
        dxt1->appendReading(std::move(reading));
    }
}

// ---------------------------------------------------------------------------------------------------
// Showing

void TSubsampleLogForm::setform()
{
    if (isLoading())
        return;
    // Pending while the log has unsaved changes or an import waits for its first Save.
    const bool pending = isModified() || m_importWaiting;
    // A reading is added, filled and saved (or cancelled) before the next one: the first Save creates the
    // log's header row that every reading hangs on.
    ui->btnewitem->setEnabled(!pending);
    // Save and Cancel show while pending, Close otherwise, and Enter presses whichever is shown.
    ui->editBtnPanel->setVisible(pending);
    ui->CloseBtnPanel->setVisible(!pending);
    if (pending)
        ui->btSaveReadings->setDefault(true);
    else
        ui->btClose->setDefault(true);

    const bool upload = ui->upload_yarb_fg->isChecked();
    ui->yarbcodingbox->setVisible(upload);
    if (upload) {
        const bool byDefault = ui->default_yarb_coding_ds->currentText().trimmed() == kDefaultCoding;
        // While the upload is ticked and the default coding chosen, the defaults are written again
        // on every call, so medium, sample type and method cannot drift from them.
        if (byDefault)
            applyDefaultCoding();
        for (ButtonEdit* f : {ui->medium_nm, ui->samp_type_nm, ui->p82398})
            f->setButtonVisible(0, !byDefault);
    }

    // The brackets stand also while a family has no parameter or method yet: "pH () Method ()".
    const auto heading = [&](const QString& name, const char* family) {
        return name + QStringLiteral(" (") + code(QLatin1String(family) + QStringLiteral("_parm_cd")) + QStringLiteral(") ")
               + QStringLiteral("Method (") + code(QLatin1String(family) + QStringLiteral("_meth_cd")) + QStringLiteral(")");
    };
    // Example: with ph_parm_cd "X" and ph_meth_cd "Y" the pH column reads "pH (X) Method (Y)";
    // setCaption() emits nothing when that text is unchanged.
    dxt1->setCaption(QStringLiteral("ph_va"), heading(QStringLiteral("pH"), "ph"));
    dxt1->setCaption(QStringLiteral("wt_va"), heading(QStringLiteral("T\u00b0C"), "wt"));
    dxt1->setCaption(QStringLiteral("sc_va"), heading(QStringLiteral("SC"), "sc"));
    dxt1->setCaption(QStringLiteral("do_va"), heading(QStringLiteral("DO"), "do"));
    dxt1->setCaption(QStringLiteral("tur_va"), heading(QStringLiteral("Turbidity"), "tur"));
    if (m_kind.crossSection) {
        const QString bank = ui->cbBank->currentText().trimmed();
        // The bank box sets both the distance parameter that is stored and the caption that names
        // it, so the two always agree.
        if (bank == kRightBank) {
            setCode(QStringLiteral("othr_1_parm_cd"), QStringLiteral("72103"));
            dxt1->setCaption(QStringLiteral("othr_1_va"), QStringLiteral("ft From R Bank (72103)"));
        } else if (bank == kLeftBank) {
            setCode(QStringLiteral("othr_1_parm_cd"), QStringLiteral("00009"));
            dxt1->setCaption(QStringLiteral("othr_1_va"), QStringLiteral("ft From L Bank (00009)"));
        } else {
            // The box holds neither bank only when its text is empty; then no distance code is
            // stored.
            setCode(QStringLiteral("othr_1_parm_cd"), QString());
            dxt1->setCaption(QStringLiteral("othr_1_va"), QStringLiteral("ft From Bank ()"));
        }
        // The depth captions show the parameters picked for them through the header.
        dxt1->setCaption(QStringLiteral("othr_2_va"),
                         QStringLiteral("TOTAL DEPTH (") + code(QStringLiteral("othr_2_parm_cd")) + QStringLiteral(") "));
        dxt1->setCaption(QStringLiteral("othr_3_va"),
                         QStringLiteral("SAMPLING DEPTH (") + code(QStringLiteral("othr_3_parm_cd")) + QStringLiteral(") "));
    }

    const QString serial = code(QStringLiteral("meter_ser_no"));
    // The meter shows as its serial, then name and model in brackets; with no serial the field is
    // empty, whatever name is stored.
    ui->fld_mtr_info->setText(serial.isEmpty() ? QString()
                                               : serial + QStringLiteral("  (") + code(QStringLiteral("meter_nm")).trimmed() +
                                                     QLatin1Char(':') + code(QStringLiteral("meter_model_no")).trimmed() +
                                                     QLatin1Char(')'));
    // A tool tip carries the whole text, which can be wider than the field.
    ui->fld_mtr_info->lineEdit()->setToolTip(ui->fld_mtr_info->text());
}

void TSubsampleLogForm::applyDefaultCoding()
{
    // The medium comes from the log kind and the sample type and method from fixed codes; only
    // their names are looked up for display. This does not mark the form modified; callers do
    // that.
    medium_cd = m_kind.defaultMedium;
    QString name;
    get_name_from_code(QStringLiteral("medium_cd"), medium_cd, name);
    ui->medium_nm->setText(name);
    name.clear();
    get_name_from_code(QStringLiteral("samp_type_cd"), QStringLiteral("B"), name);
    ui->samp_type_nm->setText(name);
    name.clear();
    get_fxd_name(QStringLiteral("82398"), QStringLiteral("50"), name);
    ui->p82398->setText(name);
}

void TSubsampleLogForm::changed()
{
    // Changes made while loading are not the user's and mark nothing.
    if (isLoading())
        return;
    setModified();
    setform();
}

// ---------------------------------------------------------------------------------------------------
// Rows

void TSubsampleLogForm::btnewitemClick()
{
    // Each reading has a minute of its own: the present minute, or the next one no row has yet.
    const QTime now = QTime::currentTime();
    // Example: at 14:05 with rows at 14:05 and 14:06 the new row gets 14:07; after 23:59 the
    // search goes on at 00:00.
    int minutes = now.hour() * 60 + now.minute();
    QString time = QTime(minutes / 60, minutes % 60).toString(QStringLiteral("hh:mm"));
    // At most one try per minute of the day; if all 1440 minutes are taken the last time tried is
    // kept, matching a row.
    for (int tries = 0; tries < 24 * 60 && dxt1->hasTime(time); ++tries) {
        minutes = (minutes + 1) % (24 * 60);
        time = QTime(minutes / 60, minutes % 60).toString(QStringLiteral("hh:mm"));
    }
    SubsampleReading r;
    // 0 while the sample has no header yet; save_table() stores the reading under the header it
    // finds or creates.
    r.qw_subsample_id = m_subsampleId;
    r.use_calc_fg = true;
    r.subsamp_time = time;
    // NEW_SECTION marks the reading as added since the log was opened.
    r.NEW_SECTION = true;
    dxt1->appendReading(std::move(r));
    changed();
    // The time is filled in already; the technician types the readings at once, so the new row's first
    // reading cell is open for typing and Tab walks on through the row.
    const int row = dxt1->rowCount() - 1;
    // The first Number column (the water level in the purge log, the station in the cross-section
    // log), or the time when there is none.
    int first = dxt1->columnOf(QStringLiteral("subsamp_time"));
    for (int c = 0; c < dxt1->columnCount(); ++c)
        if (dxt1->column(c).kind == LogColumn::Number) {
            first = c;
            break;
        }
    QTableView* grid = ui->subsamplegrid;
    const QModelIndex cell = dxt1->index(row, first);
    grid->scrollTo(cell);
    // Focus, then the current cell, then the editor, so the editor opens in a grid that already
    // has focus and Tab starts from this cell.
    grid->setFocus(Qt::OtherFocusReason);
    grid->setCurrentIndex(cell);
    grid->edit(cell);
}

void TSubsampleLogForm::deleteRow(int row)
{
    if (row < 0 || row >= dxt1->rowCount())
        return;
    double t = 0;
    // A row with no readable time is removed without a question, having no time to name.
    if (dxt1->readTime(dxt1->readings().at(row).subsamp_time, &t)) {
        const QString question =
            m_kind.crossSection
                ? QStringLiteral("Delete Cross Sectional Measurement begining on ") + time_to_str(t) + QStringLiteral("?")
                : QStringLiteral("Delete the well purge reading of ") + time_to_str(t) + QStringLiteral("?");
        if (!MessageBox::question(this, question))
            return;
    }
    // The row leaves only the grid; save_table() deletes the stored reading when the log is saved.
    dxt1->removeReading(row);
    changed();
}

void TSubsampleLogForm::padCell(int row, int column)
{
    if (column < 0 || column >= dxt1->columnCount())
        return;
    // Errors from the number pad go through brix::guardHandler, as it is called from a queued
    // timer with no handler around it.
    brix::guardHandler([&] { button_edit_value(row, dxt1->column(column).field); });
}

bool TSubsampleLogForm::button_edit_value(int row, const QString& fld_name)
{
    const int column = dxt1->columnOf(fld_name);
    if (row < 0 || row >= dxt1->rowCount() || column < 0)
        return false;
    const QModelIndex cell = dxt1->index(row, column);
    QString text = cell.data(Qt::EditRole).toString();
    // call_numberpad() edits the text in place and gives false when the pad is left without a
    // value; the cell is then untouched.
    if (!call_numberpad(text))
        return false;
    // A text that is no number stays in the cell, marked, for the user to put right.
    dxt1->setData(cell, text.trimmed(), Qt::EditRole);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Codes, meter, coding

void TSubsampleLogForm::headerClicked(int column)
{
    if (column < 0 || column >= dxt1->columnCount())
        return;
    const QString field = dxt1->column(column).field;
    const QString fam = familyOf(field);
    // A family column opens its family's picker; in the cross-section log the two depth columns
    // open theirs, named by the first six characters ("othr_2", "othr_3"). Every other column, the
    // distance included, opens nothing.
    if (!fam.isEmpty())
        get_mtr_parm(fam);
    else if (m_kind.crossSection && (field == QLatin1String("othr_2_va") || field == QLatin1String("othr_3_va")))
        get_othr_parm(field.left(6));
}

bool TSubsampleLogForm::get_mtr_parm(const QString& parm_fam_cd)
{
    const QString fam = parm_fam_cd.trimmed();
    // Anything but one of the five families is refused.
    if (!kFamilies.contains(fam))
        return false;
    return pick_parm(fam, fam);
}

bool TSubsampleLogForm::get_othr_parm(const QString& othr_loc)
{
    const QString loc = othr_loc.trimmed();
    // The well-purge log has no othr edits, so it never opens these pickers.
    if (!edit(loc + QStringLiteral("_parm_fam_cd")))
        return false;
    return pick_parm(loc, code(loc + QStringLiteral("_parm_fam_cd")).trimmed());
}

bool TSubsampleLogForm::pick_parm(const QString& prefix, const QString& fam)
{
    // The current codes go into the picker, which hands back the chosen ones in the same strings.
    QString parm = code(prefix + QStringLiteral("_parm_cd")).trimmed();
    QString meth = code(prefix + QStringLiteral("_meth_cd")).trimmed();
    std::optional<int> r;
    {
        // The form is hidden while the picker is open.
        const brix::ui::HideWhileModal hidden(this);
        r = callEntry<load_param_t>(QStringLiteral("Prendal.dll"), QStringLiteral("Unable to Load Prendal DLL"),
                                    "load_param", fam, parm, meth, QString());
    }
    // No result, as when the picker's library could not be used, or a result of 0 leaves the codes
    // as they were.
    if (!r || *r == 0)
        return false;
    setCode(prefix + QStringLiteral("_parm_cd"), parm.trimmed());
    setCode(prefix + QStringLiteral("_meth_cd"), meth.trimmed());
    // changed() also runs setform(), which puts the new codes into the column's caption.
    changed();
    return true;
}

void TSubsampleLogForm::fld_mtr_infoClick()
{
    int meter_id = 0;
    std::optional<int> r;
    {
        const brix::ui::HideWhileModal hidden(this);
        r = callEntry<select_qwfield_meter_t>(QStringLiteral("Camvet.dll"), QStringLiteral("Unable to Load Camvet DLL"),
                                              "select_qwfield_meter", QString(), &meter_id);
    }
    // Cancelling the meter list changes nothing.
    if (!r || *r == 0)
        return;
    const Connection db = open_local_db();
    const RowSet meter = db.select(QStringLiteral("SELECT * FROM lu_meter WHERE meter_id = :meter_id"),
                                   {{QStringLiteral("meter_id"), meter_id}});
    for (const char* f : {"meter_nm", "meter_model_no", "meter_ser_no"})
        setCode(QLatin1String(f), meter.isEmpty() ? QString() : meter.text(0, QLatin1String(f)).trimmed());
    setCode(QStringLiteral("fld_mtr_id"), meter.isEmpty() ? QString() : meter.text(0, QStringLiteral("meter_id")).trimmed());
    // Each column takes the parameter and method of the meter's probe of its family.
    for (const QString& fam : {QStringLiteral("ph"), QStringLiteral("wt"), QStringLiteral("do"), QStringLiteral("sc"),
                               QStringLiteral("tur")}) {
        const RowSet probe = db.select(
            QStringLiteral("SELECT lu_probe.parm_cd, lu_probe.meth_cd FROM ((lu_meter INNER JOIN lu_meterprobe ON "
                           "lu_meter.meter_id = lu_meterprobe.meter_id) INNER JOIN lu_probe ON lu_meterprobe.probe_id = "
                           "lu_probe.probe_id) INNER JOIN FLU_PARM_FAM ON lu_probe.parm_cd = FLU_PARM_FAM.parm_cd "
                           "WHERE FLU_PARM_FAM.parm_fam_cd = :parm_fam_cd AND lu_meter.meter_id = :meter_id "
                           "ORDER BY lu_probe.parm_cd"),
            {{QStringLiteral("parm_fam_cd"), fam}, {QStringLiteral("meter_id"), meter_id}});
        setCode(fam + QStringLiteral("_parm_cd"), probe.isEmpty() ? QString() : probe.text(0, QStringLiteral("parm_cd")).trimmed());
        setCode(fam + QStringLiteral("_meth_cd"), probe.isEmpty() ? QString() : probe.text(0, QStringLiteral("meth_cd")).trimmed());
    }
    changed();
}

void TSubsampleLogForm::clearMtrInfoClick()
{
    // Only when the user agrees are the meter and every family code cleared.
    if (MessageBox::question(this, QStringLiteral("Clear Meter Info ?"))) {
        for (const char* f : {"fld_mtr_id", "meter_nm", "meter_model_no", "meter_ser_no"})
            setCode(QLatin1String(f), QString());
        for (const QString& fam : kFamilies) {
            setCode(fam + QStringLiteral("_parm_cd"), QString());
            setCode(fam + QStringLiteral("_meth_cd"), QString());
        }
    }
    setModified();
    setform();
}

void TSubsampleLogForm::medium_nmClick()
{
    QString value = medium_cd;
    std::optional<int> r;
    {
        const brix::ui::HideWhileModal hidden(this);
        r = callEntry<samp_cd_srch_full_t>(QStringLiteral("Prendal.dll"), QStringLiteral("Unable to Load Prendal DLL"),
                                           "samp_cd_srch_full", QStringLiteral("medium_cd"), value);
    }
    // Picking the code that is already set counts as no change.
    if (!r || *r == 0 || value.trimmed() == medium_cd)
        return;
    medium_cd = value.trimmed();
    QString name;
    get_name_from_code(QStringLiteral("medium_cd"), medium_cd, name);
    ui->medium_nm->setText(name);
    changed();
}

void TSubsampleLogForm::samp_type_nmClick()
{
    QString value;
    // The picker starts from the code behind the name shown.
    get_code_from_name(QStringLiteral("samp_type_cd"), ui->samp_type_nm->text().trimmed(), value);
    std::optional<int> r;
    {
        const brix::ui::HideWhileModal hidden(this);
        r = callEntry<samp_cd_srch_full_t>(QStringLiteral("Prendal.dll"), QStringLiteral("Unable to Load Prendal DLL"),
                                           "samp_cd_srch_full", QStringLiteral("samp_type_cd"), value);
    }
    if (!r || *r == 0)
        return;
    QString name;
    // The field changes only when a name is found for the picked code.
    if (get_name_from_code(QStringLiteral("samp_type_cd"), value.trimmed(), name)) {
        ui->samp_type_nm->setText(name);
        changed();
    }
}

void TSubsampleLogForm::p82398Click()
{
    // The parameter is the field's own name without its first letter.
    const QString parm = ui->p82398->objectName().mid(1);
    QString value, name;
    // The picker starts from the code behind the name shown, and fills both value and name.
    get_fxd_value(parm, ui->p82398->text().trimmed(), value);
    std::optional<int> r;
    {
        const brix::ui::HideWhileModal hidden(this);
        r = callEntry<parametersearch_full_t>(QStringLiteral("Prendal"), QStringLiteral("Unable to Load Prendal DLL"),
                                              "parametersearch_full", parm, value, name, QString());
    }
    if (!r || *r == 0)
        return;
    ui->p82398->setText(name.trimmed());
    changed();
}

void TSubsampleLogForm::bankChanged()
{
    // changed() runs setform(), which rewrites the distance code and its caption from the box.
    changed();
}

// ---------------------------------------------------------------------------------------------------
// Save, Cancel, CLOSE

void TSubsampleLogForm::btSaveReadingsClick()
{
    // A cell still being edited hands its text to the grid first.
    ui->btSaveReadings->setFocus();
    if (QWidget* editor = ui->subsamplegrid->indexWidget(ui->subsamplegrid->currentIndex()))
        editor->clearFocus();
    // Times are checked before numbers, and each check shows only its first bad cell; nothing is
    // written while either fails.
    if (!checkTimes() || !checkNumbers())
        return;
    const bool ok = saveform(clonemode);
    if (ok) {
        // Reset before the reload so the form leaves import mode and is no longer modified even if
        // the reload fails.
        setModified(false);
        m_importWaiting = false;
        clonemode = cedit;
        // Saving ends an import; the log shows what it stored, statistics included.
        try {
            // false: saveform() has just updated the statistics in its transaction.
            loadform(qw_sample_id, cedit, false);
        } catch (...) {
            // The log is stored; only showing it again failed. The grid keeps the readings as they were
            // stored, with their keys, and nothing is offered for saving.
            const QString why = brix::exceptionText(std::current_exception());
            {
                // The readings as stored come back in a Loading scope, so putting them in the grid
                // marks nothing as changed.
                const Loading showing(*this);
                dxt1->clear_table();
                for (const SubsampleReading& r : std::as_const(m_stored))
                    dxt1->appendReading(r);
            }
            MessageBox::warning(this, QStringLiteral("The log was saved, but it could not be read back to show it:\n%1\n"
                                                     "Close the log and open it again to see it as stored.")
                                          .arg(why));
        }
    }
    setform();
}

bool TSubsampleLogForm::checkTimes()
{
    const int row = dxt1->firstNonTime();
    if (row < 0)
        return true;
    // The message numbers rows from 1, as the user sees them.
    const QModelIndex cell = dxt1->index(row, dxt1->columnOf(QStringLiteral("subsamp_time")));
    brix::ui::showRefusal(this,
                          QStringLiteral("TIME of row %1: \"%2\" is not a time of day.\nType it as hh:nn (24 hours). "
                                         "Nothing was saved.")
                              .arg(row + 1)
                              .arg(cell.data(Qt::EditRole).toString()),
                          ui->subsamplegrid, cell, brix::ui::MsgKind::Warning);
    return false;
}

bool TSubsampleLogForm::checkNumbers()
{
    const auto [row, column] = dxt1->firstNonNumber();
    if (row < 0)
        return true;
    const QModelIndex cell = dxt1->index(row, column);
    const QString time = dxt1->readings().at(row).subsamp_time;
    // The column's caption without its codes: "TOTAL DEPTH", "pH", "STATION".
    const QString name = dxt1->column(column).caption.section(QStringLiteral(" ("), 0, 0).trimmed();
    brix::ui::showRefusal(this,
                          QStringLiteral("%1%2: \"%3\" is not a number.\nType the number with \".\" as the decimal "
                                         "separator, or leave the cell empty. Nothing was saved.")
                              .arg(name, time.isEmpty() ? QString() : QStringLiteral(" at ") + time,
                                   cell.data(Qt::EditRole).toString()),
                          ui->subsamplegrid, cell, brix::ui::MsgKind::Warning);
    return false;
}

bool TSubsampleLogForm::saveform(clonemodetype /*mode*/)
{
    // The codes are found again from the names shown; the method stays empty when its field is.
    QString medium, sampType, method;
    get_code_from_name(QStringLiteral("medium_cd"), ui->medium_nm->text().trimmed(), medium);
    get_code_from_name(QStringLiteral("samp_type_cd"), ui->samp_type_nm->text().trimmed(), sampType);
    if (!ui->p82398->text().trimmed().isEmpty())
        get_fxd_value(QStringLiteral("82398"), ui->p82398->text().trimmed(), method);

    // The flags are stored as -1 for set and 0 for clear; the default coding flag is set unless
    // custom coding is chosen.
    Params head{{QStringLiteral("medium_cd"), textOrNull(medium)},
                {QStringLiteral("samp_type_cd"), textOrNull(sampType)},
                {QStringLiteral("p82398_va"), textOrNull(method)},
                {QStringLiteral("default_yarb_coding_fg"),
                 ui->default_yarb_coding_ds->currentText().trimmed() == kCustomCoding ? 0 : -1},
                {QStringLiteral("upload_yarb_fg"), ui->upload_yarb_fg->isChecked() ? -1 : 0}};
    // Each column is named after its parameter, giving "medium_cd = :medium_cd" and so on.
    QStringList assignments;
    for (auto it = head.cbegin(); it != head.cend(); ++it)
        assignments << it.key() + QStringLiteral(" = :") + it.key();
    // Every hidden edit is stored under its own name except the family codes, which the header
    // does not take.
    for (auto it = m_hidden.cbegin(); it != m_hidden.cend(); ++it) {
        if (it.key().endsWith(QLatin1String("_parm_fam_cd")))
            continue;
        head.insert(it.key(), textOrNull(it.value()->text()));
        assignments << it.key() + QStringLiteral(" = :") + it.key();
    }

    const Connection db = open_local_db();
    try {
        // Everything up to commit() is one transaction: any throw before it skips the commit and
        // is reported below.
        Transaction t(db);
        // The lowest header id, the same one loadform() shows; a sample without one gets a new
        // header row.
        const QVariant existing = db.scalar(
            QStringLiteral("SELECT qw_subsample_id FROM qw_subsample WHERE qw_sample_id = :qw_sample_id ORDER BY qw_subsample_id"),
            {{QStringLiteral("qw_sample_id"), qw_sample_id}});
        qlonglong subsampleId = existing.isValid() ? existing.toLongLong() : 0;
        if (subsampleId == 0) {
            db.exec(QStringLiteral("INSERT INTO qw_subsample (qw_sample_id) VALUES (:qw_sample_id)"),
                    {{QStringLiteral("qw_sample_id"), qw_sample_id}});
            subsampleId = db.lastInsertId();
        }
        // The header first: the reading samples take their coding and upload flag from it.
        head.insert(QStringLiteral("qw_subsample_id"), subsampleId);
        db.exec(QStringLiteral("UPDATE qw_subsample SET ") + assignments.join(QStringLiteral(", ")) +
                    QStringLiteral(" WHERE qw_subsample_id = :qw_subsample_id"),
                head);
        QList<SubsampleReading> stored = save_table(db, subsampleId);
        sync_subsample_samples(qw_sample_id);
        sync_subsample_upload_flag(int(subsampleId));
        // The medians and averages of the readings belong to the same step: stored after it, a stop in
        // between would leave new readings beside the old statistics.
        update_subsample_medians(qw_sample_id);
        update_subsample_averages(qw_sample_id);
        t.commit();
        // Taken over only after the commit, so a failed save leaves the last stored readings for
        // the fallback display.
        m_stored = std::move(stored);
    } catch (...) {
        MessageBox::error(this, QStringLiteral("The log was not saved.\n") + brix::exceptionText(std::current_exception()));
        // The form stays modified, so the user can put things right and save again.
        return false;
    }
    return true;
}

QList<SubsampleReading> TSubsampleLogForm::save_table(const Connection& db, qlonglong qw_subsample_id)
{
    const QString t = m_kind.readingsTable();
    const QString key = m_kind.readingsKey();
    // Every reading stored for this header, with its reading sample.
    const RowSet stored = db.select(
        QStringLiteral("SELECT %2, qw_sample_id FROM %1 WHERE qw_subsample_id = :qw_subsample_id ORDER BY %2").arg(t, key),
        {{QStringLiteral("qw_subsample_id"), qw_subsample_id}});
    QSet<qlonglong> inGrid;
    // New rows have key 0 and do not count as stored.
    for (const SubsampleReading& r : dxt1->readings())
        if (r.readingId > 0)
            inGrid.insert(r.readingId);
    QHash<qlonglong, qlonglong> storedSample;  // reading -> its reading sample (0: none)
    for (int i = 0; i < stored.count(); ++i) {
        const qlonglong id = stored.value(i, 0).toLongLong();
        // A stored reading no longer in the grid is deleted through delete_subsample_reading();
        // those still in it keep their reading sample for the update below.
        if (!inGrid.contains(id))
            delete_subsample_reading(m_kind.kind, int(id));
        else
            storedSample.insert(id, stored.value(i, 1).toLongLong());
    }

    QStringList columns = m_kind.valueColumns;
    if (!m_kind.remarkColumn.isEmpty())
        columns << m_kind.remarkColumn;
    // The same columns and order serve the update and the insert.
    columns << QStringLiteral("use_calc_fg");
    QStringList assignments, placeholders;
    for (const QString& c : columns) {
        assignments << c + QStringLiteral(" = :") + c;
        placeholders << QStringLiteral(":") + c;
    }
    const QString update = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :reading_id")
                               .arg(t, assignments.join(QStringLiteral(", ")), key);
    // A new reading starts with no reading sample and a processed flag of 0;
    // update_qw_sample_record() links a sample when the row has a time.
    const QString insert = QStringLiteral("INSERT INTO %1 (qw_subsample_id, qw_sample_id, subsample_processed_fg, %2) "
                                          "VALUES (:qw_subsample_id, NULL, 0, %3)")
                               .arg(t, columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")));

    QList<SubsampleReading> kept;
    for (const SubsampleReading& r : dxt1->readings()) {
        Params values;
        for (const QString& c : m_kind.valueColumns)
            values.insert(c, textOrNull(r.values.value(c)));
        if (!m_kind.remarkColumn.isEmpty())
            values.insert(m_kind.remarkColumn, textOrNull(r.values.value(QStringLiteral("qwsubsamp_comment_tx"))));
        values.insert(QStringLiteral("use_calc_fg"), r.use_calc_fg ? -1 : 0);
        qlonglong readingId = r.readingId;
        qlonglong sampleId = 0;
        // Only a key still stored is updated; a row whose stored reading is gone is inserted as
        // new and gets a new key.
        if (readingId > 0 && storedSample.contains(readingId)) {
            values.insert(QStringLiteral("reading_id"), readingId);
            db.exec(update, values);
            sampleId = storedSample.value(readingId);
        } else {
            values.insert(QStringLiteral("qw_subsample_id"), qw_subsample_id);
            db.exec(insert, values);
            readingId = db.lastInsertId();
        }
        SubsampleReading row = r;
        row.readingId = readingId;
        row.qw_subsample_id = qw_subsample_id;
        // The reading sample is updated, created or left as it was, and its id kept for the row.
        row.readingSampleId = update_qw_sample_record(db, r, readingId, sampleId);
        // After the save no row counts as added since opening.
        row.NEW_SECTION = false;
        kept.append(std::move(row));
    }
    return kept;
}

qlonglong TSubsampleLogForm::update_qw_sample_record(const Connection& db, const SubsampleReading& row, qlonglong readingId,
                                                     qlonglong readingSampleId)
{
    // Without a time there is no start to give a reading sample; one it has keeps its own.
    double time = 0;
    // Without a readable time there is no start to write, so the reading sample is left untouched
    // and a new reading gets none.
    if (!dxt1->readTime(row.subsamp_time, &time))
        return readingSampleId;
    const RowSet parent = db.select(QStringLiteral("SELECT site_id, sample_start_dt FROM qw_sample WHERE qw_sample_id = :id"),
                                    {{QStringLiteral("id"), qw_sample_id}});
    // The header is read back through the reading, so its values are those written earlier in this
    // transaction.
    const RowSet head = db.select(
        QStringLiteral("SELECT qw_subsample.upload_yarb_fg, qw_subsample.medium_cd, qw_subsample.samp_type_cd FROM qw_subsample "
                       "INNER JOIN %1 ON qw_subsample.qw_subsample_id = %1.qw_subsample_id WHERE %1.%2 = :reading_id")
            .arg(m_kind.readingsTable(), m_kind.readingsKey()),
        {{QStringLiteral("reading_id"), readingId}});
    bool parentHasStart = false;
    const double parentStart =
        parent.isEmpty() ? 0 : brix::text::isoToTDateTime(parent.text(0, QStringLiteral("sample_start_dt")).trimmed(), &parentHasStart);
    // A parent without a start gives its readings a time of day alone.
    const double day = parentHasStart ? date_only(parentStart) : 0;
    // Example: a parent starting on day D and a reading at 09:30 gives D at 09:30; a parent
    // without a start gives 09:30 on day 0.
    const QString start = brix::text::tdatetimeToIso(combine_date_time(day, time_only(time)));

    Params values{{QStringLiteral("site_id"), parent.isEmpty() ? QVariant() : parent.value(0, QStringLiteral("site_id"))},
                  {QStringLiteral("upload_yarb_fg"),
                   !head.isEmpty() && head.value(0, QStringLiteral("upload_yarb_fg")).toLongLong() != 0 ? -1 : 0},
                  {QStringLiteral("sample_start_dt"), textOrNull(start)},
                  {QStringLiteral("qw_samp_ty_cd"), m_kind.readingType},
                  {QStringLiteral("medium_cd"), head.isEmpty() ? QVariant() : textOrNull(head.text(0, QStringLiteral("medium_cd")))},
                  {QStringLiteral("samp_type_cd"),
                   head.isEmpty() ? QVariant() : textOrNull(head.text(0, QStringLiteral("samp_type_cd")))}};
    // A reading sample that no longer exists is created again rather than updated.
    const bool exists = readingSampleId > 0 &&
                        db.scalar(QStringLiteral("SELECT count(*) FROM qw_sample WHERE qw_sample_id = :id"),
                                  {{QStringLiteral("id"), readingSampleId}})
                                .toInt() > 0;
    if (exists) {
        values.insert(QStringLiteral("id"), readingSampleId);
        db.exec(QStringLiteral("UPDATE qw_sample SET site_id = :site_id, upload_yarb_fg = :upload_yarb_fg, "
                               "sample_start_dt = :sample_start_dt, qw_samp_ty_cd = :qw_samp_ty_cd, medium_cd = :medium_cd, "
                               "samp_type_cd = :samp_type_cd WHERE qw_sample_id = :id"),
                values);
        return readingSampleId;
    }
    db.exec(QStringLiteral("INSERT INTO qw_sample (site_id, upload_yarb_fg, sample_start_dt, qw_samp_ty_cd, medium_cd, "
                           "samp_type_cd) VALUES (:site_id, :upload_yarb_fg, :sample_start_dt, :qw_samp_ty_cd, :medium_cd, "
                           ":samp_type_cd)"),
            values);
    const qlonglong newId = db.lastInsertId();
    // The new sample's id is written into the reading, linking the two.
    db.exec(QStringLiteral("UPDATE %1 SET qw_sample_id = :qw_sample_id WHERE %2 = :reading_id")
                .arg(m_kind.readingsTable(), m_kind.readingsKey()),
            {{QStringLiteral("qw_sample_id"), newId}, {QStringLiteral("reading_id"), readingId}});
    return newId;
}

void TSubsampleLogForm::cancelEdit()
{
    brix::guardHandler([this] {
        // Only after the user agrees to drop the changes is the log reloaded, in the same mode, so
        // an import stays an import.
        if (confirmDiscard()) {
            loadform(qw_sample_id, clonemode);
            setform();
        }
    });
}

bool TSubsampleLogForm::eventFilter(QObject* watched, QEvent* e)
{
    // Only key presses on the grid itself are looked at; everything else goes to EditWindow.
    if (watched != ui->subsamplegrid || e->type() != QEvent::KeyPress)
        return EditWindow::eventFilter(watched, e);
    const auto* key = static_cast<QKeyEvent*>(e);
    const bool forwards = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
    const bool backwards = key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
    // Keys other than Tab and Shift+Tab go on to the grid.
    if (!forwards && !backwards)
        return false;
    // The grid itself would go round its cells for ever; past its last cell Tab goes on to the buttons.
    const QModelIndex at = ui->subsamplegrid->currentIndex();
    // Example: in a grid of 3 rows and 17 columns, Tab at row 2, column 16 leaves, and Shift+Tab
    // at row 0, column 0 leaves; an empty grid or no current cell lets Tab leave at once.
    const bool atEdge = !at.isValid() || dxt1->rowCount() == 0 ||
                        (forwards ? at.row() == dxt1->rowCount() - 1 && at.column() == dxt1->columnCount() - 1
                                  : at.row() == 0 && at.column() == 0);
    if (!atEdge)
        return false;
    // Focus goes to the next or previous widget of the form, and the key is taken.
    focusNextPrevChild(forwards);
    return true;
}

void TSubsampleLogForm::done(int r)
{
    // The flag makes the close work run once, even if done() is called again.
    if (!m_closed) {
        m_closed = true;
        formClose();
    }
    EditWindow::done(r);
}

void TSubsampleLogForm::formClose()
{
    // A failure only logs a warning, so closing is never stopped by the statistics.
    try {
        update_subsample_medians(qw_sample_id);
        update_subsample_averages(qw_sample_id);
    } catch (const std::exception&) {
        qCWarning(brix::log::modules()) << "subsample statistics of sample" << qw_sample_id
                                       << "not updated on close:" << brix::log::currentExceptionText();
    }
    const brix::IniFile ini(settings_file_name());
    // Both logs write to this same section.
    const QString section = QStringLiteral("GWWellPurgeDefault");
    const QList<QPair<QString, QString>> values = {
        {QStringLiteral("upload_yarb_fg"), ui->upload_yarb_fg->isChecked() ? QStringLiteral("Y") : QStringLiteral("N")},
        {QStringLiteral("default_yarb_coding_ds"), ui->default_yarb_coding_ds->currentText()}};
    for (const auto& [key, value] : values) {
        // Each key is written on its own, so one failing write does not keep the other from being
        // written.
        try {
            ini.writeString(section, key, value);
        } catch (const std::exception&) {
            qCWarning(brix::log::modules()) << "settings key" << key << "not written:" << brix::log::currentExceptionText();
        }
    }
}

#include "moc_subsamplelogformsrc.cpp"
