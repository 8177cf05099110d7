/*
 * Edits one microbiology count record: plate grids and fields for filtered counts, a tray grid and
 * fields for tray counts, process steps, and supply and media lots picked from lookup lists. Each
 * change reads the controls into `bugclass` and runs the count rules of bugcalcsrc.h with
 * `tray_lookup_db`. The two-figure result goes into the final value fields, and the record is
 * shown again. The `calculate_bugs` flag and the Loading guard tie these steps together: writes
 * made under the guard are not treated as edits. Save refuses while a typed cell or field does not
 * fit. Closing without giving up the entries stores the final value if it differs from the stored
 * one.
 */
#include "bugsrc.h"

#include "bugcalcsrc.h"
#include "ui_bugsrc.h"

#include "common/TimeUtilitySrc.h"
#include "common/conndbsrc.h"
#include "common/entries/Prendal.h"
#include "common/entries/Wystrel.h"
#include "common/loadnumpadutilssrc.h"
#include "common/qwcommonutilitiessrc.h"
#include "platform/db/database.h"
#include "platform/loader/entry.h"
#include "platform/loader/library.h"
#include "platform/text/numtext.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/datetimetyping.h"
#include "platform/ui/colors.h"
#include "platform/ui/gridkit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"
#include "platform/ui/pickfit.h"
#include "platform/ui/refusals.h"
#include "platform/ui/windowkit.h"

#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QButtonGroup>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>

#include <optional>
#include <type_traits>

using brix::ui::MessageBox;

// What a typed cell or field of the form takes; named outside the file's private names because the
// form's cell and field records carry it.
enum class BugCellKind { Text, Number, Whole, Volume, Count, Date, Time };

namespace {

// Plate grid columns.
enum { pVol, pDilution, pCount, pCountUsed, pRecount, pRecountUsed, pPctDiff, pColumns };
// Tray grid columns.
enum { tVol, tDilution, tLarge, tSmall, tRecountLarge, tRecountSmall, tRatio, tColumns };
// Process grid columns.
enum { sCaption, sDate, sTime, sTemp, sColumns };
// Supply grid columns.
enum { uType, uSource, uLot, uReceived, uColumns };
// Media grid columns.
enum { mType, mFrom, mLot, mReceived, mExp, mPrep, mPour, mPourExp, mPourDays, mColumns };

// A field or cell holding what it does not take.
const QColor kErrorColor(brix::ui::winColor(brix::ui::colors::Red));

// The six dilution texts as a pick list in the grids.
class DilutionDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The list holds the dilution texts in `bugDilutions()` order, so the cell can only get one of
    // them, never free text.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        for (const QString& d : bugDilutions())
            box->addItem(d);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        // A text that is not in the list opens on the first entry. For example, an empty cell gets
        // findText -1 and shows index 0.
        const int i = box->findText(index.data().toString().trimmed());
        box->setCurrentIndex(i < 0 ? 0 : i);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // Writing into a QStandardItemModel emits itemChanged. For the plate and tray grids that
        // runs recountChanged (see buildGrids), so picking a dilution recomputes the count.
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }
};

// What a typed cell or field takes, blank always allowed: any number (a temperature, a tray's volume); a
// whole number where the count rules read one (the wells of a tray); a plate's volume, a whole number of
// mL or "Blank"; a colony count, a whole number or "TNTC"; a date or a time of day.

bool cellFits(BugCellKind kind, const QString& text)
{
    // The check functions want somewhere to put the value they read; only the yes or no is used
    // here.
    double unused = 0;
    switch (kind) {
    case BugCellKind::Text:
        return true;
    case BugCellKind::Number:
        return brix::text::isNumberOrBlank(text);
    case BugCellKind::Volume:
        // A plate volume is the trimmed word "Blank" or a whole number; an empty cell also passes
        // through the "OrBlank" check.
        return bugTrim(text) == QLatin1String("Blank") || brix::text::isWholeNumberOrBlank(text);
    case BugCellKind::Count:
        // "TNTC" is the only word a count takes; plateGridKey writes it for the T key.
        return bugTrim(text) == QLatin1String("TNTC") || brix::text::isWholeNumberOrBlank(text);
    case BugCellKind::Whole:
        return brix::text::isWholeNumberOrBlank(text);
    case BugCellKind::Date:
        return bugTrim(text).isEmpty() || check_date_str(text, &unused);
    case BugCellKind::Time:
        return bugTrim(text).isEmpty() || check_typed_time(text, &unused);
    }
    // Reached only for a value outside the enum; such a kind is taken as fitting.
    return true;
}

// The refusal of a Save that meets `typed` in the cell or field the user calls `name`.
QString refusalOf(BugCellKind kind, const QString& name, const QString& typed)
{
    // Volume, Count and Whole all get the whole-number message. Text never reaches here, because
    // cellFits always takes it.
    switch (kind) {
    case BugCellKind::Number:
        return brix::text::notANumberMessage(name, typed);
    case BugCellKind::Date:
        return not_a_date_message(name, typed);
    case BugCellKind::Time:
        return not_a_time_message(name, typed);
    default:
        return brix::text::notAWholeNumberMessage(name, typed);
    }
}

// A typed cell takes no more characters than its stored field holds and is marked while what is typed is
// not what it takes; a date or time cell takes the keys of every date and time field.
class CellTextDelegate : public QStyledItemDelegate {
public:
    // With the default kind Text, the editor only gets the length limit; it is never marked.
    CellTextDelegate(int maxLength, QObject* parent, BugCellKind kind = BugCellKind::Text)
        : QStyledItemDelegate(parent), m_maxLength(maxLength), m_kind(kind)
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only a line edit gets the limit and the marking; any other default editor is returned as
        // created.
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            edit->setMaxLength(m_maxLength);
            if (m_kind == BugCellKind::Date || m_kind == BugCellKind::Time)
                brix::ui::typeDateTime(edit, m_kind == BugCellKind::Date ? brix::text::DateTimeShape::Date
                                                                      : brix::text::DateTimeShape::TimeOfDay);
            // The colour follows each keystroke. The base colour comes back from the style's
            // standard palette as soon as the text fits again.
            if (m_kind != BugCellKind::Text)
                QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, kind = m_kind](const QString& t) {
                    QPalette p = edit->palette();
                    p.setColor(QPalette::Base, cellFits(kind, t) ? edit->style()->standardPalette().color(QPalette::Base)
                                                                 : kErrorColor);
                    edit->setPalette(p);
                });
        }
        return editor;
    }

private:
    // The stored width of the field behind the column (a bugwidth value), so what is typed cannot
    // outgrow what read_controls keeps.
    int m_maxLength;
    // Chooses both the typing shape (date, time or none) and the check used for marking.
    BugCellKind m_kind;
};

// Every cell gets an empty item. Later code calls `item(r, c)->setText` and `item(...)->setData`
// without checking for null, and relies on this.
QStandardItemModel* makeModel(QObject* parent, int rows, const QStringList& captions)
{
    auto* m = new QStandardItemModel(rows, int(captions.size()), parent);
    m->setHorizontalHeaderLabels(captions);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < captions.size(); ++c)
            m->setItem(r, c, new QStandardItem(QString()));
    return m;
}

// Applies to the rows that exist at the call; makeModel has already created all of them.
void setEditable(QStandardItemModel* m, const QList<int>& columns, bool editable)
{
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c : columns)
            m->item(r, c)->setEditable(editable);
}

// Gives an empty text for a cell without an item instead of failing.
QString cell(const QStandardItemModel* m, int r, int c)
{
    const QStandardItem* it = m->item(r, c);
    return it ? it->text() : QString();
}

// An item already holding the text is not written. No change is signalled for it, so reloading the
// same record does not start a recount.
void setCell(QStandardItemModel* m, int r, int c, const QString& text)
{
    if (QStandardItem* it = m->item(r, c); it && it->text() != text)
        it->setText(text);
}

// The record's texts as a grid shows them: a blank is an empty cell.
QString shown(const QString& s)
{
    // Trimmed with bugTrim, so a value made only of blanks shows as an empty cell.
    return bugTrim(s);
}

// Who keeps the texts a pick copies in, as a refused pick names it.
const QString kCountHolder = QStringLiteral("a microbiology count");

// Relies on the header labels set by makeModel; a column without a header item is not handled.
QString headerOf(const QStandardItemModel* m, int column)
{
    return m->horizontalHeaderItem(column)->text();
}

// Trims first, then cuts to the width. For example, `fit("  abcdef ", 4)` gives "abcd".
QString fit(const QString& s, int width)
{
    return bugTrim(s).left(width);
}

// A field shows the record's text; a field that holds it already, up to blanks around it, is left as
// typed, so that a blank typed between words survives the recomputing after every key.
template <typename Edit>
void showText(Edit* edit, const QString& value)
{
    // For example, the field holds "Smith " while the record holds "Smith". The two compare equal
    // after trimming, so the field is left alone and the blank before the next word survives.
    if (bugTrim(edit->text()) != bugTrim(value))
        edit->setText(bugTrim(value));
}

// A count time as the record keeps it (five characters): a time typed with seconds or AM/PM in its
// fixed form ("2:05 PM" is "14:05"), anything else as typed, for the field to mark and Save to refuse.
QString recordTime(const QString& typed);

// A count time field shows the record's time, unless what it holds already reads as that time: the
// record is recomputed after every key, and a time being typed ("2:05 P") must not be cut to the
// record's width under the user's fingers.
void showTime(brix::ui::ButtonEdit* edit, const QString& value)
{
    // For example, the field holds "2:05 PM" and the record holds "14:05". recordTime of the field
    // also gives "14:05", so the typed form stays in view.
    if (bugTrim(recordTime(edit->text())) != bugTrim(value))
        showText(edit, value);
}

// A stored lot date as the lists show it ("mm/dd/yyyy"); a text that is no date stays as it is.
QString lotDate(const QString& stored)
{
    bool ok = false;
    // `ok` tells whether the stored text read as a date; the numeric date is used only then.
    const double v = brix::text::isoToTDateTime(bugTrim(stored), &ok);
    // For example, a stored date read by isoToTDateTime is shown through date_to_str, while a text
    // such as "unknown" passes through trimmed.
    return ok ? date_to_str(v) : bugTrim(stored);
}

bool validDate(const QString& text)
{
    // The same rule as a Date cell, so fields and grid cells accept the same dates, blank
    // included.
    return cellFits(BugCellKind::Date, text);
}

bool validTime(const QString& text)
{
    return cellFits(BugCellKind::Time, text);
}

// A date or time in the form's fixed format ("5/5/26" is "05/05/2026", "2:05 PM" is "14:05"); else as
// typed, for the field to mark and its save to refuse.
QString normalDate(const QString& text)
{
    // Only a text check_date_str reads is rewritten; anything else stays as typed, trimmed, so the
    // mark and the refusal still see it.
    double v = 0;
    return check_date_str(text, &v) ? date_to_str(v) : bugTrim(text);
}

QString normalTime(const QString& text)
{
    double v = 0;
    // For example, "2:05 PM" reads as a time and comes back "14:05"; "2:0x" does not, and stays
    // "2:0x".
    return check_typed_time(text, &v) ? time_to_str(v) : bugTrim(text);
}

QString recordTime(const QString& typed)
{
    // Normalised first and cut after: a time typed with seconds, such as "12:05:30 PM", becomes
    // "hh:nn" before the cut to the record's width.
    return fit(normalTime(typed), bugwidth::countTime);
}

// A grid as tall as all its rows (the tables have a fixed number of rows), its columns as wide as their
// headers and the usual text of the column (`usual`), never as wide as what a cell happens to hold: what
// is typed or picked into a cell never widens the grid or the window, a longer text elides and shows
// whole as the cell's tooltip.
void fitGrid(QTableView* view, const QMap<int, QString>& usual = {})
{
    // Each column gets the larger of its header's size hint and the width of its usual text plus
    // 16 pixels of padding.
    const QFontMetrics fm(view->font());
    QHeaderView* header = view->horizontalHeader();
    // The "used" marks and any column without a usual text: a tick or a few digits.
    const int small = fm.horizontalAdvance(QStringLiteral("0000")) + 16
                      + view->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view);
    for (int c = 0; c < view->model()->columnCount(); ++c) {
        const int text = usual.contains(c) ? fm.horizontalAdvance(usual.value(c)) + 16 : small;
        view->setColumnWidth(c, std::max(header->sectionSizeHint(c), text));
    }
    // A text longer than its column is elided, and its whole text is available as the cell's
    // tooltip.
    brix::ui::tipElidedCells(view);
    // The height covers the header, both frame edges and every row, so all rows show without
    // scrolling.
    int h = header->sizeHint().height() + 2 * view->frameWidth();
    for (int r = 0; r < view->model()->rowCount(); ++r)
        h += view->rowHeight(r);
    view->setFixedHeight(h);
    // The minimum width is the sum of all columns plus the frames and the row header when it
    // shows. This keeps the columns from being squeezed, so no horizontal scroll bar is needed.
    int w = 2 * view->frameWidth() + (view->verticalHeader()->isVisible() ? view->verticalHeader()->sizeHint().width() : 0);
    for (int c = 0; c < view->model()->columnCount(); ++c)
        w += view->columnWidth(c);
    view->setMinimumWidth(w);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void markField(QLineEdit* edit, bool bad)
{
    // The same colouring as a marked grid cell editor: the error colour or the style's standard
    // base.
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, bad ? kErrorColor : edit->style()->standardPalette().color(QPalette::Base));
    edit->setPalette(p);
}

}  // namespace

// A typed cell of a grid and a typed field of the form: what it takes and what a message calls it.
struct BugCell {
    // The view is kept so a refusal can make the cell current; model, row and column locate its
    // text.
    QTableView* view;
    QStandardItemModel* model;
    int row, column;
    BugCellKind kind;
    QString name;
};

// A form field with the check it must pass and the name a refusal message uses.
struct BugField {
    QLineEdit* edit;
    BugCellKind kind;
    QString name;
};

// setupUi must come first; buildGrids must come before fitGrids and before any handler that reads
// the models.
Tbugsform::Tbugsform(QWidget* parent) : EditWindow(parent), ui(std::make_unique<Ui::Tbugsform>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Guards the whole constructor, so clearing fields and wiring handlers never counts as an
    // edit.
    const Loading loading(*this);
    ui->final_va->clear();
    ui->final_va_rmk->clear();
    ui->final_va_vc->clear();
    ui->lbfilterunit->setText(QStringLiteral("µm"));
    ui->parm_info->setReadOnly(true);
    ui->parm_info->addButton(QStringLiteral("..."), QIcon(), QStringLiteral("Choose the parameter and method"));
    connect(ui->parm_info, &brix::ui::ButtonEdit::buttonClicked, this,
            [this](int) { brix::guardHandler([this] { choose_parameter(); }); });
    // Creates the five models and their delegates. fitGrids, right after, measures these models.
    buildGrids();
    // The tray size and the reported row are two choices of their own.
    auto* sizes = new QButtonGroup(this);
    sizes->addButton(ui->rbqt_200);
    sizes->addButton(ui->rbqt_2000);
    auto* rows = new QButtonGroup(this);
    rows->addButton(ui->rbQTUse2);
    rows->addButton(ui->rbQTUse3);
    fitGrids();

    // The common change handler: every header field, the count people, dates and times, the tray settings.
    for (QLineEdit* e : {ui->processed_by, ui->filtersize, ui->countby, ui->count_dt, ui->recountby, ui->recount_dt,
                         ui->mpn_countby, ui->mpn_count_dt, ui->mpn_recountby, ui->MPN_recount_dt})
        connect(e, &QLineEdit::textChanged, this, [this] { changed(); });
    for (brix::ui::ButtonEdit* t :
         {ui->count_dt_time, ui->recount_dt_time, ui->mpn_count_dt_time, ui->mpn_recount_dt_time}) {
        // The button opens the time picker at the pointer, starting from the field's time or from
        // now.
        t->addButton(QStringLiteral("..."), QIcon(), QStringLiteral("Pick the time (double click: now)"));
        connect(t, &brix::ui::ButtonEdit::textChanged, this, [this] { changed(); });
        connect(t, &brix::ui::ButtonEdit::buttonClicked, this,
                [this, t](int) { brix::guardHandler([this, t] { pickFieldTime(t->lineEdit()); }); });
        // eventFilter answers a double click on this line edit by writing the present time.
        t->lineEdit()->installEventFilter(this);
        // Room for a time typed with seconds and AM/PM ("12:05:30 PM"); leaving the field shows it "hh:nn",
        // the five characters the record keeps.
        t->lineEdit()->setMaxLength(11);
        // The time fields take the keys every time-of-day field takes.
        brix::ui::typeDateTime(t->lineEdit(), brix::text::DateTimeShape::TimeOfDay);
        // Marked as it is typed, not only once the field is left.
        connect(t, &brix::ui::ButtonEdit::textChanged, this, [this] { markTypedFields(); });
    }
    for (QLineEdit* d : {ui->count_dt, ui->recount_dt, ui->mpn_count_dt, ui->MPN_recount_dt}) {
        // Each date field is checked and marked on every keystroke, like the time fields.
        brix::ui::typeDateTime(d, brix::text::DateTimeShape::Date);
        connect(d, &QLineEdit::textChanged, this, [this] { markTypedFields(); });
    }
    for (QLineEdit* d : {ui->count_dt, ui->recount_dt, ui->mpn_count_dt, ui->MPN_recount_dt})
        connect(d, &QLineEdit::editingFinished, this, [this, d] {
            // Only a date that reads is rewritten, for example "5/5/26" to "05/05/2026". The
            // comparison avoids a setText, and the change it would signal, when the text is
            // already in that form.
            if (validDate(d->text()) && d->text() != normalDate(d->text()))
                d->setText(normalDate(d->text()));
            markTypedFields();
        });
    for (brix::ui::ButtonEdit* t :
         {ui->count_dt_time, ui->recount_dt_time, ui->mpn_count_dt_time, ui->mpn_recount_dt_time})
        connect(t, &brix::ui::ButtonEdit::editingFinished, this, [this, t] {
            // The same for times: a valid "2:05 PM" becomes "14:05" when the field is left, and an
            // invalid time stays as typed.
            if (validTime(t->text()) && t->text() != normalTime(t->text()))
                t->setText(normalTime(t->text()));
            markTypedFields();
        });
    // The same 300 characters that read_controls keeps of the comment.
    brix::ui::limitPlainText(ui->result_cm, 300);
    connect(ui->result_cm, &QPlainTextEdit::textChanged, this, [this] { changed(); });
    // toggled fires for the button turned off and for the one turned on; only the one turned on
    // counts, so a switch recomputes once.
    for (QRadioButton* rb : {ui->rbqt_200, ui->rbqt_2000, ui->rbQTUse2, ui->rbQTUse3})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                changed();
        });
    // The final value may be put right by hand; that is a change, but nothing is recomputed for it.
    for (QLineEdit* e : {ui->final_va, ui->final_va_rmk, ui->final_va_vc})
        connect(e, &QLineEdit::textEdited, this, [this] {
            // textEdited fires only for the user's own edits, not for setText. The values setform
            // writes into these fields therefore never come back here.
            if (isLoading())
                return;
            // `calculate_bugs` is left as it is, so the value typed by hand is not overwritten
            // until something that does recompute changes.
            setModified();
            setform();
        });

    // saveform refuses, saves, or reports a database error; the guard runs it.
    connect(ui->btSaveReadings, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { saveform(); }); });
    setCancelButton(ui->btCancel);
    setCloseButton(ui->btClose);
    // The form can then be closed only through its buttons; any other attempt shows this text.
    setClosesOnlyThroughButtons(QStringLiteral("You must Hit \"close\" button to close this form"));
    connect(ui->bteditSupplies, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { pickSupply(); }); });
    connect(ui->btTestMediaEdit, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { pickMedia(); }); });
    // Empties the selected supply row; a row already empty signals nothing.
    connect(ui->BTDeleteSupplies, &QPushButton::clicked, this, [this] { eraseRow(ui->SUPPLIESGRIDVIEW, dxSupplies); });
    connect(ui->btDeleteMedia, &QPushButton::clicked, this, [this] { eraseRow(ui->TestMediaView, dxTestMedia); });
}

// Each child drops its connections to this form before the members go, so a late editingFinished
// or textChanged reaches nothing of it.
Tbugsform::~Tbugsform()
{
    // The fields are destroyed after this part of the form: a field that loses the focus then still says
    // it finished editing, and nothing of the form may answer it any longer.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

// Sample texts for the widest usual entry of each column. Calling this after a load or a pick
// brings columns back to these widths, whatever the cells hold.
void Tbugsform::fitGrids()
{
    const QString date = QStringLiteral("00/00/0000");
    const QString number = QStringLiteral("000000");
    const QString dilution = QStringLiteral("1:100000");
    const QString name = QStringLiteral("Filter 0.45 um, gridded, 47");
    const QString lot = QStringLiteral("LOT-0000000000000000");
    fitGrid(ui->t1GridDBTableView1,
            {{pVol, number}, {pDilution, dilution}, {pCount, number}, {pRecount, number}, {pPctDiff, QStringLiteral("< 5%")}});
    fitGrid(ui->TQTGridView, {{tVol, number}, {tDilution, dilution}, {tLarge, QStringLiteral("000")}, {tSmall, QStringLiteral("000")},
                              {tRecountLarge, QStringLiteral("000")}, {tRecountSmall, QStringLiteral("000")},
                              {tRatio, QStringLiteral("0.00")}});
    fitGrid(ui->T2GridView, {{sCaption, QStringLiteral("Incubation started (00.0 C)")}, {sDate, date},
                             {sTime, QStringLiteral("00:00")}, {sTemp, QStringLiteral("00.0")}});
    fitGrid(ui->SUPPLIESGRIDVIEW, {{uType, name}, {uSource, name}, {uLot, lot}, {uReceived, date}});
    fitGrid(ui->TestMediaView, {{mType, QStringLiteral("m-Endo agar")}, {mFrom, name}, {mLot, lot}, {mReceived, date},
                                {mExp, date}, {mPrep, date}, {mPour, date}, {mPourExp, date}, {mPourDays, QStringLiteral("000")}});
}

// The row counts come from TbugtableRecClass, so grid row r is record row r in show_record and
// read_controls.
void Tbugsform::buildGrids()
{
    dxt1 = makeModel(this, TbugtableRecClass::kPlateRows,
                     {QStringLiteral("Vol (mL)"), QStringLiteral("Dilution Factor"), QStringLiteral("Inital count"),
                      QStringLiteral("used"), QStringLiteral("Recount"), QStringLiteral("used"),
                      QStringLiteral("% difference")});
    // The "used" marks and the percent difference are written by the count rules only; nobody
    // types them.
    setEditable(dxt1, {pCountUsed, pRecountUsed, pPctDiff}, false);
    dxTQT = makeModel(this, TbugtableRecClass::kTrayRows,
                      {QStringLiteral("Vol (mL)"), QStringLiteral("Dilution Factor"), QStringLiteral("large"),
                       QStringLiteral("Small"), QStringLiteral("Large"), QStringLiteral("Small"),
                       QStringLiteral("Interval Ratio **")});
    setEditable(dxTQT, {tRatio}, false);
    // Three row labels, the row numbers that "Tray row %1" in a refusal counts from.
    dxTQT->setVerticalHeaderLabels({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    dxt2 = makeModel(this, TbugtableRecClass::kProcessRows,
                     {QStringLiteral("Step"), QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Temp °C")});
    // Step captions come with the parameter and are shown only.
    setEditable(dxt2, {sCaption}, false);
    dxSupplies = makeModel(this, TbugtableRecClass::kSupplyRows,
                           {QStringLiteral("Type"), QStringLiteral("Source"), QStringLiteral("Lot Number"),
                            QStringLiteral("Received Date")});
    // Supply and media cells are filled only by picks from the lookup lists, never typed.
    setEditable(dxSupplies, {uType, uSource, uLot, uReceived}, false);
    dxTestMedia = makeModel(this, TbugtableRecClass::kMediaRows,
                            {QStringLiteral("Media type"), QStringLiteral("Source"), QStringLiteral("Lot Number"),
                             QStringLiteral("Received Date"), QStringLiteral("Expires"), QStringLiteral("Prepared"),
                             QStringLiteral("Poured"), QStringLiteral("Pour expires"), QStringLiteral("Pour expiry days")});
    setEditable(dxTestMedia, {mType, mFrom, mLot, mReceived, mExp, mPrep, mPour, mPourExp, mPourDays}, false);

    ui->t1GridDBTableView1->setModel(dxt1);
    ui->TQTGridView->setModel(dxTQT);
    ui->T2GridView->setModel(dxt2);
    ui->SUPPLIESGRIDVIEW->setModel(dxSupplies);
    ui->TestMediaView->setModel(dxTestMedia);
    ui->TQTGridView->verticalHeader()->setVisible(true);

    // Both dilution columns offer only the listed texts.
    ui->t1GridDBTableView1->setItemDelegateForColumn(pDilution, new DilutionDelegate(this));
    ui->TQTGridView->setItemDelegateForColumn(tDilution, new DilutionDelegate(this));
    // Each typed column is limited to its record width and checked as its kind: a plate volume as
    // a whole number or "Blank", counts as a whole number or "TNTC".
    ui->t1GridDBTableView1->setItemDelegateForColumn(pVol, new CellTextDelegate(bugwidth::vol, this, BugCellKind::Volume));
    ui->t1GridDBTableView1->setItemDelegateForColumn(pCount, new CellTextDelegate(bugwidth::count, this, BugCellKind::Count));
    ui->t1GridDBTableView1->setItemDelegateForColumn(pRecount,
                                                     new CellTextDelegate(bugwidth::recount, this, BugCellKind::Count));
    // The tray volume takes any number; the wells take whole numbers only, because the count rules
    // read them as such.
    ui->TQTGridView->setItemDelegateForColumn(tVol, new CellTextDelegate(bugwidth::vol, this, BugCellKind::Number));
    for (int c : {tLarge, tSmall, tRecountLarge, tRecountSmall})
        ui->TQTGridView->setItemDelegateForColumn(c, new CellTextDelegate(bugwidth::well, this, BugCellKind::Whole));
    // All three process cells share one stored width, `processCell`, the same width read_controls
    // cuts them to.
    ui->T2GridView->setItemDelegateForColumn(sDate, new CellTextDelegate(bugwidth::processCell, this, BugCellKind::Date));
    ui->T2GridView->setItemDelegateForColumn(sTime, new CellTextDelegate(bugwidth::processCell, this, BugCellKind::Time));
    ui->T2GridView->setItemDelegateForColumn(sTemp, new CellTextDelegate(bugwidth::processCell, this, BugCellKind::Number));
    for (QTableView* v : {ui->t1GridDBTableView1, ui->TQTGridView, ui->T2GridView})
        brix::ui::makeTypingGrid(v);
    // The plate counts come in through the number pads alone: no key opens a plate cell for typing (Tab
    // still walks its cells).
    ui->t1GridDBTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (QTableView* v : {ui->SUPPLIESGRIDVIEW, ui->TestMediaView}) {
        // Supplies and media are chosen as whole rows and never typed.
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    for (QTableView* v : {ui->t1GridDBTableView1, ui->TQTGridView, ui->T2GridView, ui->SUPPLIESGRIDVIEW, ui->TestMediaView})
        v->verticalHeader()->setDefaultSectionSize(v->fontMetrics().height() + 8);
    const QStringList trayHints{QStringLiteral("Volume of sample in mL"), QStringLiteral("Dilution of the sample"),
                                QStringLiteral("Initial count: positive large wells"),
                                QStringLiteral("Initial count: positive small wells"),
                                QStringLiteral("Recount: positive large wells"), QStringLiteral("Recount: positive small wells"),
                                QStringLiteral("Interval ratio of the initial count")};
    // Seven hints, one for each tray column in column order.
    for (int c = 0; c < trayHints.size(); ++c)
        dxTQT->horizontalHeaderItem(c)->setToolTip(trayHints[c]);
    dxt1->horizontalHeaderItem(pCountUsed)->setToolTip(QStringLiteral("Whether the row entered the initial count result"));
    dxt1->horizontalHeaderItem(pRecountUsed)->setToolTip(QStringLiteral("Whether the row entered the recount result"));
    ui->t1GridDBTableView1->setToolTip(QStringLiteral("Enter, Space, F2 or a double click: the number pad (the dilution "
                                                      "list in its column); T: TNTC in a count; Delete: empties the cell"));
    // plateGridKey and processGridKey get the key presses of these two grids before the views do.
    ui->t1GridDBTableView1->installEventFilter(this);
    ui->T2GridView->installEventFilter(this);
    ui->t1GridDBTableView1->horizontalHeader()->setSectionsMovable(false);

    // Volumes and counts come from the number pads (double click, Enter or F2); the dilution is picked.
    connect(ui->t1GridDBTableView1, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        brix::guardHandler([&] {
            // The dilution opens its list. The volume opens the plain number pad. The counts open
            // the colony-count pad, the only pad named by `bugPad` true.
            if (i.column() == pDilution)
                ui->t1GridDBTableView1->edit(i);
            else if (i.column() == pVol || i.column() == pCount || i.column() == pRecount)
                numberPadCell(ui->t1GridDBTableView1, dxt1, i, i.column() != pVol);
        });
    });
    connect(ui->TQTGridView, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        brix::guardHandler([&] {
            // Every tray cell except the computed ratio opens the plain number pad, including the
            // wells and the volume.
            if (i.column() == tDilution)
                ui->TQTGridView->edit(i);
            else if (i.column() != tRatio)
                numberPadCell(ui->TQTGridView, dxTQT, i, false);
        });
    });
    connect(ui->T2GridView, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        brix::guardHandler([&] {
            // Time through the picker, temperature through the pad, date typed in place; the
            // caption column does nothing.
            if (i.column() == sTime)
                pickProcessTime(i);
            else if (i.column() == sTemp)
                numberPadCell(ui->T2GridView, dxt2, i, false);
            else if (i.column() == sDate)
                ui->T2GridView->edit(i);
        });
    });
    // A double click anywhere in the supply list opens the pick for the current row.
    connect(ui->SUPPLIESGRIDVIEW, &QTableView::doubleClicked, this,
            [this] { brix::guardHandler([this] { pickSupply(); }); });
    connect(ui->TestMediaView, &QTableView::doubleClicked, this, [this] { brix::guardHandler([this] { pickMedia(); }); });

    for (QStandardItemModel* m : {dxt1, dxTQT})
        connect(m, &QStandardItemModel::itemChanged, this, [this] {
            if (!isLoading())
                recountChanged();
        });
    // Process steps do not enter the count, so `calculate_bugs` is not set. A count already
    // pending is still run by setform.
    connect(dxt2, &QStandardItemModel::itemChanged, this, [this](QStandardItem* it) {
        if (isLoading())
            return;
        // A valid date or time is written in the form's format; an invalid one is marked at once.
        {
            // The rewrite signals itemChanged again; under the guard that second call returns at
            // once.
            const Loading loading(*this);
            if (it->column() == sDate && validDate(it->text()))
                it->setText(normalDate(it->text()));
            else if (it->column() == sTime && validTime(it->text()))
                it->setText(normalTime(it->text()));
        }
        markTypedFields();
        setModified();
        setform();
    });
}

void Tbugsform::loadform(int qw_sample_id_in, int clone_qw_sample_id_in, const QString& parm_form_loc_in)
{
    {
        // All grids are emptied first, so nothing of a record shown before stays in a cell the new
        // record leaves blank.
        const Loading loading(*this);
        for (QStandardItemModel* m : {dxt1, dxTQT, dxt2, dxSupplies, dxTestMedia})
            for (int r = 0; r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    setCell(m, r, c, QString());
        qw_sample_id = qw_sample_id_in;
        clone_qw_sample_id = clone_qw_sample_id_in;
        // The record is read from the clone's sample. show_record fills the count, result and
        // process controls only while `use_qw_sample_id` equals `qw_sample_id`. A clone therefore
        // brings the parameter, tray settings, captions, supplies and media, but not the counts.
        use_qw_sample_id = clone_qw_sample_id;
        parm_form_loc = bugTrim(parm_form_loc_in);
        if (bugclass.loadfromsample(use_qw_sample_id, parm_form_loc)) {
            // A stored record opens for editing.
            show_record();
            formmode = FormMode::editform;
        } else {
            // With no stored record, the process, media and supply tables are emptied and the user
            // must choose a parameter first.
            bugclass.ClearProcessTable();
            bugclass.clearMediaTable();
            bugclass.clearSuppliesTable();
            show_record();
            MessageBox::information(this,
                                    QStringLiteral("A ParamCode value must be selected first before any data can be entered."));
            // Runs inside the guard: the changed() at the end of choose_parameter returns early.
            // The count is then run by setform below, because `calculate_bugs` is set next.
            brix::guardHandler([this] { choose_parameter(); });
            formmode = FormMode::addform;
        }
        calculate_bugs = true;
    }
    // A new parameter, and a clone, open with their entries pending.
    setModified(formmode == FormMode::addform || qw_sample_id != clone_qw_sample_id);
    markTypedFields();
    // The columns keep their usual widths whatever was loaded: the window keeps its width.
    fitGrids();
    // setform returns at once while loading, so it runs only after the guard above has ended.
    setform();
}

void Tbugsform::show_record()
{
    // Every control and cell written here changes without counting as an edit or starting a
    // recount.
    const Loading loading(*this);
    const TbugtableRecClass& b = bugclass;
    // The record's kind chooses the tray fields or the plate fields. Only that kind's counts are
    // shown; the other panel keeps what it held.
    const bool tray = b.ParamType == TBugParamType::colilert;
    if (use_qw_sample_id == qw_sample_id) {
        showText(ui->processed_by, b.processedby);
        // The comment is compared trimmed and replaced only when it differs, so the cursor is not
        // reset while typing.
        if (bugTrim(ui->result_cm->toPlainText()) != bugTrim(b.result_cm))
            ui->result_cm->setPlainText(b.result_cm);
        if (tray) {
            showText(ui->mpn_countby, b.initalCountBy);
            showText(ui->mpn_count_dt, b.inital_count_dt);
            showTime(ui->mpn_count_dt_time, b.inital_count_dt_time);
            showText(ui->mpn_recountby, b.ReCountBy);
            showText(ui->MPN_recount_dt, b.Recount_dt);
            showTime(ui->mpn_recount_dt_time, b.Recount_dt_time);
            showText(ui->mpn_c_result, b.ICVal);
            showText(ui->mpn_c_RMK, b.ICRMK);
            showText(ui->mpn_C_LCL, b.ICLCL);
            showText(ui->mpn_C_UCL, b.ICUCL);
            showText(ui->mpn_recount_result, b.RCVal);
            showText(ui->mpn_recount_RMK, b.RCRMK);
            showText(ui->mpn_recount_LCL, b.RCLCL);
            showText(ui->mpn_recount_UCL, b.RCUCL);
            for (int r = 0; r < TbugtableRecClass::kTrayRows; ++r) {
                const TbugTrayRow& t = b.ColialertTable[r];
                setCell(dxTQT, r, tVol, shown(t.vol));
                const QString d = shown(t.dilution);
                // A stored dilution outside the list shows as "1:1". The count rules also take any
                // other text as 1:1.
                setCell(dxTQT, r, tDilution, std::find(bugDilutions().begin(), bugDilutions().end(), d) != bugDilutions().end()
                                                 ? d
                                                 : QStringLiteral("1:1"));
                setCell(dxTQT, r, tLarge, shown(t.countLarge));
                setCell(dxTQT, r, tSmall, shown(t.countSmall));
                setCell(dxTQT, r, tRecountLarge, shown(t.recountLarge));
                setCell(dxTQT, r, tRecountSmall, shown(t.recountSmall));
                setCell(dxTQT, r, tRatio, shown(t.intervalRatio));
            }
        } else {
            showText(ui->countby, b.initalCountBy);
            showText(ui->count_dt, b.inital_count_dt);
            showTime(ui->count_dt_time, b.inital_count_dt_time);
            showText(ui->recountby, b.ReCountBy);
            showText(ui->recount_dt, b.Recount_dt);
            showTime(ui->recount_dt_time, b.Recount_dt_time);
            showText(ui->c_result, b.ICVal);
            showText(ui->c_rmk, b.ICRMK);
            showText(ui->c_vc, b.ICDQI);
            showText(ui->recount_result, b.RCVal);
            showText(ui->recount_rmk, b.RCRMK);
            showText(ui->recount_vc, b.RCDQI);
            showText(ui->filtersize, b.filtersize);
            for (int r = 0; r < TbugtableRecClass::kPlateRows; ++r) {
                const TbugPlateRow& p = b.bugtable[r];
                setCell(dxt1, r, pVol, shown(p.vol));
                const QString d = shown(p.dilution);
                setCell(dxt1, r, pDilution, std::find(bugDilutions().begin(), bugDilutions().end(), d) != bugDilutions().end()
                                                ? d
                                                : QStringLiteral("1:1"));
                setCell(dxt1, r, pCount, shown(p.count));
                setCell(dxt1, r, pCountUsed, shown(p.countUsed));
                setCell(dxt1, r, pRecount, shown(p.recount));
                setCell(dxt1, r, pRecountUsed, shown(p.recountUsed));
                setCell(dxt1, r, pPctDiff, shown(p.pctDiff));
            }
        }
        for (int r = 0; r < TbugtableRecClass::kProcessRows; ++r) {
            setCell(dxt2, r, sDate, shown(b.ProcessTable[r].date));
            setCell(dxt2, r, sTime, shown(b.ProcessTable[r].time));
            setCell(dxt2, r, sTemp, shown(b.ProcessTable[r].temp));
        }
    }
    // The tray settings are shown even for a clone; they describe the test, not the counts.
    ui->rbqt_2000->setChecked(b.quantitrayType == TquantitrayType::qt2000);
    ui->rbqt_200->setChecked(b.quantitrayType == TquantitrayType::qt200);
    ui->rbQTUse3->setChecked(b.colilertuse == TcolilertuseType::use3);
    ui->rbQTUse2->setChecked(b.colilertuse == TcolilertuseType::use2);
    // Captions always follow the record, so a newly chosen parameter shows its steps before any
    // count.
    for (int r = 0; r < TbugtableRecClass::kProcessRows; ++r)
        setCell(dxt2, r, sCaption, shown(b.ProcessTable[r].caption));
    for (int r = 0; r < TbugtableRecClass::kSupplyRows; ++r) {
        const TbugSupplyRow& s = b.SuppliesTable[r];
        setCell(dxSupplies, r, uType, shown(s.supply_type));
        setCell(dxSupplies, r, uSource, shown(s.source));
        setCell(dxSupplies, r, uLot, shown(s.lot_num));
        setCell(dxSupplies, r, uReceived, shown(s.received_dt));
    }
    for (int r = 0; r < TbugtableRecClass::kMediaRows; ++r) {
        const TbugMediaRow& m = b.MediaTable[r];
        setCell(dxTestMedia, r, mFrom, shown(m.mediafrom));
        setCell(dxTestMedia, r, mType, shown(m.mediatype));
        setCell(dxTestMedia, r, mLot, shown(m.lot_num));
        setCell(dxTestMedia, r, mReceived, shown(m.received_dt));
        setCell(dxTestMedia, r, mExp, shown(m.media_exp_dt));
        setCell(dxTestMedia, r, mPrep, shown(m.media_prep_dt));
        setCell(dxTestMedia, r, mPour, shown(m.media_pour_dt));
        setCell(dxTestMedia, r, mPourDays, shown(m.pour_exp_days));
    }
    // For example, label "Coliform" with code "31501" and method "A" shows "Coliform  (31501/A)".
    ui->parm_info->setText(b.paramlabel + QStringLiteral("  (") + b.paramcode + QLatin1Char('/') + b.MethodCode +
                           QLatin1Char(')'));
    // For example, a range 20 to 80 shows "20-80 col.".
    ui->lbidealcount->setText(b.ideal_count_min + QLatin1Char('-') + b.ideal_count_max + QStringLiteral(" col."));
    const QString caption = b.ParamLongName + QLatin1Char('(') + b.paramcode + QLatin1Char(')');
    // The parameter's long name and code, the brackets also while no parameter is chosen: "()".
    setWindowTitle(caption);
    ui->Memo1->setPlainText(caption + QLatin1Char('\n') + b.parm_description);
}

void Tbugsform::read_controls()
{
    // The counterpart of show_record: every control is read into the record, each text cut with
    // fit to the record's stored width.
    TbugtableRecClass& b = bugclass;
    b.processedby = fit(ui->processed_by->text(), bugwidth::processedby);
    b.result_cm = bugTrim(ui->result_cm->toPlainText()).left(300);
    if (b.ParamType == TBugParamType::colilert) {
        // Only the tray kind stores the size and the reported row; with neither button checked,
        // these fall back to qt200 and use2.
        b.quantitrayType = ui->rbqt_2000->isChecked() ? TquantitrayType::qt2000 : TquantitrayType::qt200;
        b.colilertuse = ui->rbQTUse3->isChecked() ? TcolilertuseType::use3 : TcolilertuseType::use2;
        b.initalCountBy = fit(ui->mpn_countby->text(), bugwidth::countby);
        b.inital_count_dt = fit(ui->mpn_count_dt->text(), bugwidth::countDate);
        // The time is kept in its fixed five-character form when it reads. Otherwise it is kept as
        // typed, cut, for the refusal to catch.
        b.inital_count_dt_time = recordTime(ui->mpn_count_dt_time->text());
        b.ReCountBy = fit(ui->mpn_recountby->text(), bugwidth::countby);
        b.Recount_dt = fit(ui->MPN_recount_dt->text(), bugwidth::countDate);
        b.Recount_dt_time = recordTime(ui->mpn_recount_dt_time->text());
        for (int r = 0; r < TbugtableRecClass::kTrayRows; ++r) {
            TbugTrayRow& t = b.ColialertTable[r];
            t.vol = fit(cell(dxTQT, r, tVol), bugwidth::vol);
            t.dilution = fit(cell(dxTQT, r, tDilution), bugwidth::dilution);
            t.countLarge = fit(cell(dxTQT, r, tLarge), bugwidth::well);
            t.countSmall = fit(cell(dxTQT, r, tSmall), bugwidth::well);
            t.recountLarge = fit(cell(dxTQT, r, tRecountLarge), bugwidth::well);
            t.recountSmall = fit(cell(dxTQT, r, tRecountSmall), bugwidth::well);
            t.intervalRatio = fit(cell(dxTQT, r, tRatio), bugwidth::intervalRatio);
        }
        b.ICVal = fit(ui->mpn_c_result->text(), bugwidth::result);
        b.ICRMK = fit(ui->mpn_c_RMK->text(), bugwidth::remark);
        b.ICLCL = fit(ui->mpn_C_LCL->text(), bugwidth::limit);
        b.ICUCL = fit(ui->mpn_C_UCL->text(), bugwidth::limit);
        b.RCVal = fit(ui->mpn_recount_result->text(), bugwidth::result);
        b.RCRMK = fit(ui->mpn_recount_RMK->text(), bugwidth::remark);
        b.RCLCL = fit(ui->mpn_recount_LCL->text(), bugwidth::limit);
        b.RCUCL = fit(ui->mpn_recount_UCL->text(), bugwidth::limit);
        // A tray count has no qualifier, so any DQI left from a plate reading is cleared.
        b.ICDQI.clear();
        b.RCDQI.clear();
    } else {
        b.filtersize = fit(ui->filtersize->text(), bugwidth::filtersize);
        b.initalCountBy = fit(ui->countby->text(), bugwidth::countby);
        b.inital_count_dt = fit(ui->count_dt->text(), bugwidth::countDate);
        b.inital_count_dt_time = recordTime(ui->count_dt_time->text());
        b.ReCountBy = fit(ui->recountby->text(), bugwidth::countby);
        b.Recount_dt = fit(ui->recount_dt->text(), bugwidth::countDate);
        b.Recount_dt_time = recordTime(ui->recount_dt_time->text());
        for (int r = 0; r < TbugtableRecClass::kPlateRows; ++r) {
            TbugPlateRow& p = b.bugtable[r];
            p.vol = fit(cell(dxt1, r, pVol), bugwidth::vol);
            p.dilution = fit(cell(dxt1, r, pDilution), bugwidth::dilution);
            p.count = fit(cell(dxt1, r, pCount), bugwidth::count);
            p.countUsed = fit(cell(dxt1, r, pCountUsed), bugwidth::countUsed);
            p.recount = fit(cell(dxt1, r, pRecount), bugwidth::recount);
            p.recountUsed = fit(cell(dxt1, r, pRecountUsed), bugwidth::recountUsed);
            p.pctDiff = fit(cell(dxt1, r, pPctDiff), bugwidth::pctDiff);
        }
        // Plate results and qualifiers are read back, so the count rules and a save see what
        // show_record put there.
        b.ICVal = fit(ui->c_result->text(), bugwidth::result);
        b.ICRMK = fit(ui->c_rmk->text(), bugwidth::remark);
        b.ICDQI = fit(ui->c_vc->text(), bugwidth::remark);
        b.RCVal = fit(ui->recount_result->text(), bugwidth::result);
        b.RCRMK = fit(ui->recount_rmk->text(), bugwidth::remark);
        b.RCDQI = fit(ui->recount_vc->text(), bugwidth::remark);
        // A plate count has no confidence limits, so any limits left from a tray reading are
        // cleared.
        b.ICLCL.clear();
        b.ICUCL.clear();
        b.RCLCL.clear();
        b.RCUCL.clear();
    }
    // The final value is read as shown, whether computed or changed by hand.
    b.fld_va = fit(ui->final_va->text(), bugwidth::fld_va);
    b.rmk_cd = fit(ui->final_va_rmk->text(), bugwidth::rmk_cd);
    b.valq_cd = fit(ui->final_va_vc->text(), bugwidth::valq_cd);
    for (int r = 0; r < TbugtableRecClass::kProcessRows; ++r) {
        TbugProcessRow& p = b.ProcessTable[r];
        // A valid date or time is stored in the fixed form; an invalid one is stored as typed,
        // cut, and firstRefusal stops Save on it.
        p.date = fit(normalDate(cell(dxt2, r, sDate)), bugwidth::processCell);
        p.time = fit(normalTime(cell(dxt2, r, sTime)), bugwidth::processCell);
        p.temp = fit(cell(dxt2, r, sTemp), bugwidth::processCell);
    }
    for (int r = 0; r < TbugtableRecClass::kSupplyRows; ++r) {
        TbugSupplyRow& s = b.SuppliesTable[r];
        s.supply_type = fit(cell(dxSupplies, r, uType), bugwidth::supplyType);
        s.source = fit(cell(dxSupplies, r, uSource), bugwidth::source);
        s.lot_num = fit(cell(dxSupplies, r, uLot), bugwidth::lot);
        s.received_dt = fit(cell(dxSupplies, r, uReceived), bugwidth::date);
    }
    for (int r = 0; r < TbugtableRecClass::kMediaRows; ++r) {
        TbugMediaRow& m = b.MediaTable[r];
        m.mediafrom = fit(cell(dxTestMedia, r, mFrom), bugwidth::mediafrom);
        m.mediatype = fit(cell(dxTestMedia, r, mType), bugwidth::mediatype);
        m.lot_num = fit(cell(dxTestMedia, r, mLot), bugwidth::lot);
        m.received_dt = fit(cell(dxTestMedia, r, mReceived), bugwidth::date);
        m.media_prep_dt = fit(cell(dxTestMedia, r, mPrep), bugwidth::date);
        m.media_exp_dt = fit(cell(dxTestMedia, r, mExp), bugwidth::date);
        m.media_pour_dt = fit(cell(dxTestMedia, r, mPour), bugwidth::date);
        m.pour_exp_days = fit(cell(dxTestMedia, r, mPourDays), bugwidth::pourDays);
    }
}

void Tbugsform::setform()
{
    // Returns while loading; every loader calls it once its guard has ended.
    if (isLoading())
        return;
    // With no parameter code, the grids and pages stay disabled, and numberPadCell ignores a
    // disabled view.
    const bool haveParm = !bugclass.paramcode.isEmpty();
    ui->t1GridDBTableView1->setEnabled(haveParm);
    ui->T2GridView->setEnabled(haveParm);
    ui->PageControl1->setEnabled(haveParm);
    const bool tray = bugclass.ParamType == TBugParamType::colilert;
    ui->panelColilert->setVisible(tray);
    ui->panelRegular->setVisible(!tray);
    if (calculate_bugs) {
        // The rules work on `bugclass`, so the controls are read first or a count would use the
        // values from before the last key.
        read_controls();
        BugResult count;
        ::calculate_bugs(bugclass, count, tray_lookup_db);
        QString final_va = ui->final_va->text();
        // `final_va` starts as the field's text, and round_two_significant leaves a blank or
        // non-numeric result unchanged. With a TNTC or empty result, the field therefore keeps
        // what it had. A result of "1250" shows "1300".
        round_two_significant(count.result, final_va);
        ui->final_va->setText(final_va);
        // The remark and qualifier are always replaced, blank included. A tray count leaves
        // `count.vc` untouched, so it stays the empty default.
        ui->final_va_rmk->setText(bugTrim(count.rmk));
        ui->final_va_vc->setText(bugTrim(count.vc));
        BugResult recount;
        ::calculate_recount_bugs(bugclass, recount, tray_lookup_db);
        if (tray)
            calculate_MPNRatio(bugclass, tray_lookup_db);
        else
            calculate_pctDifference(bugclass);
        // Writes the computed results, marks and ratios back. Its own guard keeps those cell
        // writes from starting another recount.
        show_record();
        // Cleared only after the count has run, so the next setform without a change does not
        // recompute.
        calculate_bugs = false;
    }
    markTypedFields();
    // Exactly one of the two button panels shows: Close while unmodified, Save and Cancel once
    // modified.
    ui->CloseBtnPanel->setVisible(!isModified());
    ui->editBtnPanel->setVisible(isModified());
}

void Tbugsform::changed()
{
    // Any change made under a Loading guard is passed over; the loader runs setform itself.
    if (isLoading())
        return;
    calculate_bugs = true;
    setModified();
    setform();
}

void Tbugsform::recountChanged()
{
    // Sets the flag before changed() checks for loading. This path is reached only after a guard
    // has ended (a pad entry, or the itemChanged handler that already tested isLoading).
    calculate_bugs = true;
    changed();
}

QList<BugCell> Tbugsform::typedCells() const
{
    // Process cells always come first; then the tray or the plate cells of the record's kind, row
    // by row. firstRefusal reports the first one that does not fit.
    QList<BugCell> cells;
    for (int r = 0; r < dxt2->rowCount(); ++r) {
        // A step without a caption is named by its number, for example "Step 2, Date".
        const QString step = bugTrim(cell(dxt2, r, sCaption)).isEmpty() ? QStringLiteral("Step %1").arg(r + 1)
                                                                           : bugTrim(cell(dxt2, r, sCaption));
        cells.append({ui->T2GridView, dxt2, r, sDate, BugCellKind::Date, step + QStringLiteral(", Date")});
        cells.append({ui->T2GridView, dxt2, r, sTime, BugCellKind::Time, step + QStringLiteral(", Time")});
        cells.append({ui->T2GridView, dxt2, r, sTemp, BugCellKind::Number, step + QStringLiteral(", Temp °C")});
    }
    if (bugclass.ParamType == TBugParamType::colilert) {
        // The tray grid's headers name the wells under a grouping ("large", "Small" twice): a message says
        // which count they belong to.
        const std::pair<int, QString> trayCells[] = {{tVol, dxTQT->horizontalHeaderItem(tVol)->text()},
                                                     {tLarge, QStringLiteral("Initial count large wells")},
                                                     {tSmall, QStringLiteral("Initial count small wells")},
                                                     {tRecountLarge, QStringLiteral("Recount large wells")},
                                                     {tRecountSmall, QStringLiteral("Recount small wells")}};
        for (int r = 0; r < dxTQT->rowCount(); ++r)
            for (const auto& [c, name] : trayCells)
                cells.append({ui->TQTGridView, dxTQT, r, c,
                              // The tray's volume is not read by the count; its wells are, as whole numbers.
                              c == tVol ? BugCellKind::Number : BugCellKind::Whole,
                              QStringLiteral("Tray row %1, %2").arg(r + 1).arg(name)});
    } else {
        for (int r = 0; r < dxt1->rowCount(); ++r)
            for (int c : {pVol, pCount, pRecount})
                cells.append({ui->t1GridDBTableView1, dxt1, r, c, c == pVol ? BugCellKind::Volume : BugCellKind::Count,
                              QStringLiteral("Plate row %1, %2").arg(r + 1).arg(dxt1->horizontalHeaderItem(c)->text())});
    }
    return cells;
}

QList<BugField> Tbugsform::typedFields(bool shownOnly) const
{
    // Each date is listed directly before its time: firstRefusal pairs neighbours on exactly this
    // order.
    QList<BugField> fields;
    const bool tray = bugclass.ParamType == TBugParamType::colilert;
    // `shownOnly` false lists both kinds' fields for marking; true lists only the visible panel's
    // fields, the ones a save refuses on.
    if (!shownOnly || !tray)
        fields << BugField{ui->filtersize, BugCellKind::Number, QStringLiteral("Filter size")}
               << BugField{ui->count_dt, BugCellKind::Date, QStringLiteral("Initial count date")}
               << BugField{ui->count_dt_time->lineEdit(), BugCellKind::Time, QStringLiteral("Initial count time")}
               << BugField{ui->recount_dt, BugCellKind::Date, QStringLiteral("Recount date")}
               << BugField{ui->recount_dt_time->lineEdit(), BugCellKind::Time, QStringLiteral("Recount time")};
    if (!shownOnly || tray)
        fields << BugField{ui->mpn_count_dt, BugCellKind::Date, QStringLiteral("Initial count date")}
               << BugField{ui->mpn_count_dt_time->lineEdit(), BugCellKind::Time, QStringLiteral("Initial count time")}
               << BugField{ui->MPN_recount_dt, BugCellKind::Date, QStringLiteral("Recount date")}
               << BugField{ui->mpn_recount_dt_time->lineEdit(), BugCellKind::Time, QStringLiteral("Recount time")};
    return fields;
}

void Tbugsform::markTypedFields()
{
    // Marked wherever they stand, a stored value included: the count passes over what it cannot read, and
    // a date or time that is none would be stored empty.
    for (const BugField& f : typedFields(false))
        markField(f.edit, !cellFits(f.kind, f.edit->text()));
    // Setting a background role also emits itemChanged; under the guard the grid handlers ignore
    // it.
    const Loading loading(*this);
    for (const BugCell& c : typedCells()) {
        QStandardItem* it = c.model->item(c.row, c.column);
        const QVariant want = cellFits(c.kind, it->text()) ? QVariant() : QVariant(kErrorColor);
        // Writes the role only on a change, so an unchanged cell signals nothing.
        if (it->data(Qt::BackgroundRole) != want)
            it->setData(want, Qt::BackgroundRole);
    }
}

std::optional<Tbugsform::Refusal> Tbugsform::firstRefusal() const
{
    // Grid cells are checked first, so a bad cell is named before any bad field.
    for (const BugCell& c : typedCells()) {
        const QString text = cell(c.model, c.row, c.column);
        if (!cellFits(c.kind, text))
            return Refusal{refusalOf(c.kind, c.name, text), c.view, c.model->index(c.row, c.column)};
    }
    const QList<BugField> fields = typedFields(true);
    for (const BugField& f : fields)
        if (!cellFits(f.kind, f.edit->text()))
            return Refusal{refusalOf(f.kind, f.name, f.edit->text()), f.edit, {}};
    // A count's date and time are stored as one value: either alone would be stored as none.
    for (int i = 0; i + 1 < fields.size(); ++i) {
        const BugField& date = fields[i];
        const BugField& time = fields[i + 1];
        if (date.kind != BugCellKind::Date || time.kind != BugCellKind::Time)
            continue;
        const bool haveDate = !bugTrim(date.edit->text()).isEmpty();
        // Both filled or both empty passes; only one of them filled refuses.
        if (haveDate == !bugTrim(time.edit->text()).isEmpty())
            continue;
        const BugField& missing = haveDate ? time : date;
        // The first %1 is the missing field's name; %2 and %3 are the filled one's name, in lower
        // case, and its text.
        return Refusal{QStringLiteral("%1 is empty, but %2 \"%3\" is stored only together with it.\nType the %4 as well, "
                                      "or empty both. Nothing was saved.")
                           .arg(missing.name, (haveDate ? date : time).name.toLower(),
                                bugTrim((haveDate ? date : time).edit->text()),
                                haveDate ? QStringLiteral("time (hh:nn)") : QStringLiteral("date (mm/dd/yyyy)")),
                       missing.edit,
                       {}};
    }
    return std::nullopt;
}

void Tbugsform::saveform()
{
    // What the count would pass over, or a date or time that would be stored empty: the save waits until
    // it is put right, and the first such entry is named and made current.
    if (const std::optional<Refusal> refused = firstRefusal()) {
        markTypedFields();
        // A grid refusal makes the cell current; a field refusal focuses the field.
        if (auto* view = qobject_cast<QTableView*>(refused->field))
            brix::ui::showRefusal(this, refused->message, view, refused->cell, brix::ui::MsgKind::Warning);
        else
            brix::ui::showRefusal(this, refused->message, refused->field, brix::ui::MsgKind::Warning);
        return;
    }
    // Reads the controls once more without recomputing, so the record carries exactly what is
    // shown, including a final value changed by hand.
    read_controls();
    try {
        const brix::db::Connection db = open_local_db();
        // The count rows and the sample's update mark are committed together. An error skips the
        // commit, and the form stays modified.
        brix::db::Transaction tx(db);
        bugclass.save_sample(qw_sample_id, parm_form_loc);
        mark_sample_updated(qw_sample_id);
        tx.commit();
    } catch (const brix::db::DbError& e) {
        MessageBox::error(this, QStringLiteral("The counts could not be saved:\n") + e.message());
        setform();
        return;
    }
    // From now on the saved sample is the one loaded, so a Cancel reloads it instead of closing.
    use_qw_sample_id = qw_sample_id;
    setModified(false);
    formmode = FormMode::editform;
    setform();
}

void Tbugsform::choose_parameter()
{
    try {
        // The picker starts from the current parameter and method codes and may change both.
        QString parm_cd = bugclass.paramcode;
        QString meth_cd = bugclass.MethodCode;
        int chosen = 0;
        {
            // The form is hidden only if it is shown. When called from loadform, before the window
            // appears, there is nothing to hide.
            std::optional<brix::ui::HideWhileModal> hide;
            if (isVisible())
                hide.emplace(this);
            const brix::Library lib(QStringLiteral("Prendal.dll"), QStringLiteral("Unable to Load Prendal DLL"));
            // A missing entry point leaves `chosen` at 0, the same as a cancelled pick.
            if (const auto entry = lib.entry<load_microbug_param_t>("load_microbug_param"))
                chosen = entry(parm_cd, meth_cd, QString());
        }
        if (chosen != 0) {
            // Loading the codes refills the record's parameter data and captions. show_record and
            // fitGrids then show them, and changed() recomputes.
            bugclass.load_parmcode(bugTrim(parm_cd), bugTrim(meth_cd));
            show_record();
            fitGrids();
            calculate_bugs = true;
            changed();
        }
    } catch (...) {
        // On a failure, the captions and the description are cleared, so no half-loaded parameter
        // stays in view, and the error goes on to the caller's guard.
        bugclass.ClearProcessTableCaption();
        show_record();
        ui->Memo1->clear();
        throw;
    }
}

std::optional<int> Tbugsform::pickWystrelLot(const char* entryName)
{
    // Stays -99999 unless the list sets it; only a nonzero return from the list makes it count.
    int index = -99999;
    brix::ui::HideWhileModal hide(this);
    const brix::Library lib(QStringLiteral("Wystrel.dll"), QStringLiteral("Unable to Load Wystrel DLL"));
    // The supplies and the media lists share one signature.
    static_assert(std::is_same_v<select_mbsupplies_t, select_mbmedia_t>);
    const auto entry = lib.entry<select_mbmedia_t>(entryName);
    // No entry point, or a cancelled pick, gives nothing.
    if (!entry || entry(&index) == 0)
        return std::nullopt;
    return index;
}

void Tbugsform::pickSupply()
{
    const std::optional<int> index = pickWystrelLot("select_mbsupplies");
    if (!index)
        return;
    const brix::db::RowSet r = open_local_db().select(
        QStringLiteral("SELECT supply_type, source, lot_num, received_dt FROM LU_BIOSUPPLIESINFO "
                       "WHERE bio_supplies_index = :index"),
        {{QStringLiteral("index"), *index}});
    // An index with no row in the table changes nothing.
    if (r.isEmpty())
        return;
    // The type and the source describe the lot and are taken cut to the count's widths, as the count
    // keeps them; a lot number or date that would be cut is no longer the lot's, and refuses the pick.
    const QString type = fit(r.text(0, QStringLiteral("supply_type")), bugwidth::supplyType);
    const QString source = fit(r.text(0, QStringLiteral("source")), bugwidth::source);
    const QString lot = bugTrim(r.text(0, QStringLiteral("lot_num")));
    const QString received = lotDate(r.text(0, QStringLiteral("received_dt")));
    // pickFits refuses when a lot number or date is longer than its width, so a cut lot never
    // stands in the grid.
    if (!brix::ui::pickFits(this, kCountHolder,
                            {{headerOf(dxSupplies, uLot), lot, bugwidth::lot},
                             {headerOf(dxSupplies, uReceived), received, bugwidth::date}}))
        return;
    // The current row, or row 0 when no row is current (currentIndex row -1).
    const int row = std::max(0, ui->SUPPLIESGRIDVIEW->currentIndex().row());
    {
        // The four cells are written silently, so the grid is refitted and changed() runs once
        // instead of for every cell.
        const Loading loading(*this);
        setCell(dxSupplies, row, uType, type);
        setCell(dxSupplies, row, uSource, source);
        setCell(dxSupplies, row, uLot, lot);
        setCell(dxSupplies, row, uReceived, received);
    }
    fitGrids();
    changed();
}

void Tbugsform::pickMedia()
{
    const std::optional<int> index = pickWystrelLot("select_mbmedia");
    if (!index)
        return;
    const brix::db::RowSet r = open_local_db().select(
        QStringLiteral("SELECT mediatype, mediafrom, lot_num, received_dt, media_exp_dt, media_prep_dt, media_pour_dt, "
                       "pour_exp_days, pour_exp_dt FROM LU_BIOAGARINFO WHERE AgarTypeIndex = :index"),
        {{QStringLiteral("index"), *index}});
    if (r.isEmpty())
        return;
    // The lot's columns in the grid's cells, each with the width the count keeps of it; the pour's expiry
    // date is only shown. The type and the source describe the lot and are taken cut to their widths, as
    // the count keeps them; a lot number, date or number of days that would be cut is no longer the lot's,
    // and refuses the pick.
    struct MediaCell {
        // The media grid column this value goes into.
        int column;
        // The lookup table column it is read from.
        const char* field;
        // The stored width; 0 means the value is shown but not checked.
        int width;
        // True for a describing text, cut to its width, instead of refusing the pick when too
        // long.
        bool describes;
    };
    // Values are collected in this order and written back by the same index, so a column and its
    // field must stay together in one entry.
    const MediaCell cells[] = {{mType, "mediatype", bugwidth::mediatype, true},
                               {mFrom, "mediafrom", bugwidth::mediafrom, true},
                               {mLot, "lot_num", bugwidth::lot, false},
                               {mReceived, "received_dt", bugwidth::date, false},
                               {mExp, "media_exp_dt", bugwidth::date, false},
                               {mPrep, "media_prep_dt", bugwidth::date, false},
                               {mPour, "media_pour_dt", bugwidth::date, false},
                               {mPourDays, "pour_exp_days", bugwidth::pourDays, false},
                               {mPourExp, "pour_exp_dt", 0, false}};
    QStringList values;
    QList<brix::ui::PickedText> picked;
    for (const MediaCell& c : cells) {
        const QString field = QLatin1String(c.field);
        if (c.describes) {
            values << fit(r.text(0, field), c.width);
            continue;
        }
        // Columns ending in "_dt" are shown as dates through lotDate; the number of days is only
        // trimmed.
        values << (field.endsWith(QLatin1String("_dt")) ? lotDate(r.text(0, field)) : bugTrim(r.text(0, field)));
        // Only cells with a width go to pickFits for the length check.
        if (c.width > 0)
            picked.append({headerOf(dxTestMedia, c.column), values.last(), c.width});
    }
    if (!brix::ui::pickFits(this, kCountHolder, picked))
        return;
    // The current row, or row 0 when none is current.
    const int row = std::max(0, ui->TestMediaView->currentIndex().row());
    {
        const Loading loading(*this);
        for (int i = 0; i < values.size(); ++i)
            setCell(dxTestMedia, row, cells[i].column, values[i]);
    }
    fitGrids();
    changed();
}

void Tbugsform::eraseRow(QTableView* view, QStandardItemModel* model)
{
    // No current row, no action.
    const int row = view->currentIndex().row();
    if (row < 0)
        return;
    bool erased = false;
    {
        const Loading loading(*this);
        // Empties only non-empty cells, so `erased` is true only when something actually changed.
        for (int c = 0; c < model->columnCount(); ++c)
            if (!cell(model, row, c).isEmpty()) {
                setCell(model, row, c, QString());
                erased = true;
            }
    }
    if (erased)
        changed();
}

void Tbugsform::numberPadCell(QTableView* view, QStandardItemModel* model, const QModelIndex& index, bool bugPad)
{
    // An invalid index, or a grid disabled for lack of a parameter, opens no pad.
    if (!index.isValid() || !view->isEnabled())
        return;
    QString text = cell(model, index.row(), index.column());
    // The colony-count pad for counts, the plain pad otherwise; a cancelled pad changes nothing.
    if (!(bugPad ? call_bugnumberpad(text) : call_numberpad(text)))
        return;
    {
        // Written silently, so the itemChanged handler does not also run; the follow-up call below
        // happens exactly once.
        const Loading loading(*this);
        setCell(model, index.row(), index.column(), bugTrim(text));
    }
    // A process cell marks the form modified without starting a count; a plate or tray cell
    // recounts.
    if (model == dxt2) {
        setModified();
        setform();
    } else {
        recountChanged();
    }
}

void Tbugsform::pickProcessTime(const QModelIndex& index)
{
    double value = 0;
    // The picker starts from the cell's time, or from now when the cell holds none that reads.
    if (!check_typed_time(cell(dxt2, index.row(), sTime), &value))
        value = brix::text::toTDateTime(QDateTime::currentDateTime());
    if (!call_picktime(QCursor::pos(), value))
        return;
    {
        const Loading loading(*this);
        // The picked value is written in the form's fixed time format.
        setCell(dxt2, index.row(), sTime, time_to_str(value));
    }
    markTypedFields();
    setModified();
    setform();
}

void Tbugsform::pickFieldTime(QLineEdit* edit)
{
    double value = 0;
    if (!check_typed_time(edit->text(), &value))
        value = brix::text::toTDateTime(QDateTime::currentDateTime());
    // A cancelled picker leaves the field as it was. setText on the field brings the usual text
    // handlers into play.
    if (call_picktime(QCursor::pos(), value)) {
        edit->setText(time_to_str(value));
        markTypedFields();
    }
}

bool Tbugsform::plateGridKey(QKeyEvent* key)
{
    QTableView* view = ui->t1GridDBTableView1;
    const QModelIndex i = view->currentIndex();
    if (!i.isValid())
        return false;
    const int c = i.column();
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Escape:
        // Moving keys and Escape go on to the view, so Tab and the arrows still walk the cells.
        return false;
    default:
        break;
    }
    // The marks and differences are the rules' own: no key changes them.
    if (c == pCountUsed || c == pRecountUsed || c == pPctDiff)
        return true;
    if (key->key() == Qt::Key_Delete) {
        // Not under a guard: the item change runs recountChanged, so emptying a cell recounts.
        dxt1->item(i.row(), c)->setText(QString());
        return true;
    }
    if (key->key() == Qt::Key_T && (c == pCount || c == pRecount)) {
        // Only a count or recount takes "TNTC"; T in any other column falls through and is
        // swallowed below.
        dxt1->item(i.row(), c)->setText(QStringLiteral("TNTC"));
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_F2 ||
        key->key() == Qt::Key_Space) {
        // The same choice as a double click: the list for the dilution, the plain pad for the
        // volume, the colony-count pad for a count.
        brix::guardHandler([&] {
            if (c == pDilution)
                view->edit(i);
            else
                numberPadCell(view, dxt1, i, c != pVol);
        });
        return true;
    }
    // A volume or count is given on its number pad, a dilution picked in its list: any other key,
    // a digit too, changes nothing.
    return true;
}

bool Tbugsform::processGridKey(QKeyEvent* key)
{
    // Only Delete is handled here, outside the caption column. Every other key goes on to the
    // grid's own typing.
    const QModelIndex i = ui->T2GridView->currentIndex();
    if (key->key() != Qt::Key_Delete || !i.isValid() || i.column() == sCaption)
        return false;
    // The item change runs the process grid's handler, which marks the form modified.
    dxt2->item(i.row(), i.column())->setText(QString());
    return true;
}

bool Tbugsform::eventFilter(QObject* watched, QEvent* event)
{
    // Key presses are routed by the watched grid.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == ui->t1GridDBTableView1)
            return plateGridKey(key);
        if (watched == ui->T2GridView)
            return processGridKey(key);
    }
    // A double click on any watched line edit writes the present time. Only the time fields' line
    // edits have this filter.
    if (event->type() == QEvent::MouseButtonDblClick)
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
            // A double click on a time field: the present time.
            edit->setText(time_to_str(brix::text::toTDateTime(QDateTime::currentDateTime())));
            markTypedFields();
            return true;
        }
    return EditWindow::eventFilter(watched, event);
}

void Tbugsform::cancelEdit()
{
    brix::guardHandler([this] {
        // Only an edit of the form's own stored sample can go back: after confirmation, the record
        // is reloaded from storage.
        if (formmode == FormMode::editform && use_qw_sample_id == qw_sample_id) {
            if (!confirmDiscard())
                return;
            // Passing the same id twice makes the reload the sample's own, not a clone.
            loadform(qw_sample_id, qw_sample_id, parm_form_loc);
            setform();
            return;
        }
        // A new parameter, or a clone, has nothing stored to go back to.
        closeWindow(QDialog::Rejected);
    });
}

bool Tbugsform::discardChanges()
{
    // The final value shown belongs to the entries given up: it must not be stored on the way out.
    m_givenUp = true;
    return true;
}

void Tbugsform::done(int r)
{
    // Every close that has not given up the entries tries to store the final value shown.
    if (!m_givenUp)
        writeFinalValue();
    EditWindow::done(r);
}

void Tbugsform::writeFinalValue()
{
    // Runs at most once for the form, however often done() is called.
    if (m_finalWritten)
        return;
    m_finalWritten = true;
    try {
        const brix::db::Connection db = open_local_db();
        const brix::db::Params key{{QStringLiteral("id"), qw_sample_id}, {QStringLiteral("loc"), parm_form_loc}};
        const brix::db::RowSet r = db.select(QStringLiteral("SELECT rmk_cd, valq_cd, fld_va FROM qw_sample_fldparm "
                                                            "WHERE qw_sample_id = :id AND parm_form_loc = :loc"),
                                             key);
        // A sample with no stored row for this location gets nothing written.
        if (r.isEmpty())
            return;
        // The values compared and written are the trimmed field texts, not cut to the record
        // widths.
        const QString rmk = bugTrim(ui->final_va_rmk->text());
        const QString valq = bugTrim(ui->final_va_vc->text());
        const QString fld = bugTrim(ui->final_va->text());
        bool same = true;
        // Every matching row must already hold all three values; any difference in any row leads
        // to the update.
        for (int i = 0; i < r.count(); ++i)
            same = same && r.text(i, QStringLiteral("rmk_cd")) == rmk && r.text(i, QStringLiteral("valq_cd")) == valq &&
                   r.text(i, QStringLiteral("fld_va")) == fld;
        if (same)
            return;
        brix::db::Params values = key;
        values.insert(QStringLiteral("rmk"), rmk);
        values.insert(QStringLiteral("valq"), valq);
        values.insert(QStringLiteral("fld"), fld);
        // The update and the sample's update mark are committed together; an error is reported and
        // nothing else happens.
        brix::db::Transaction tx(db);
        db.exec(QStringLiteral("UPDATE qw_sample_fldparm SET rmk_cd = :rmk, valq_cd = :valq, fld_va = :fld "
                               "WHERE qw_sample_id = :id AND parm_form_loc = :loc"),
                values);
        mark_sample_updated(qw_sample_id);
        tx.commit();
    } catch (const brix::db::DbError& e) {
        MessageBox::error(this, QStringLiteral("The final value could not be stored:\n") + e.message());
    }
}

#include "moc_bugsrc.cpp"
