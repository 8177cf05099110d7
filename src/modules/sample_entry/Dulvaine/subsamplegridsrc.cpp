/*
 * Holds the grid of a subsample log: a table model of readings, the cell editors the log form
 * installs per column kind, and a header that wraps long captions. Each column's kind decides
 * which roles data() answers, what setData() accepts and which flags a cell gets. Editors write
 * back through setData(), which turns good times and numbers into the stored form and emits
 * edited() for the form after a real change. Requests for the number pad or for a delete go back
 * to the form through callbacks, queued on a zero-delay timer so the view first finishes the event
 * it is handling. A bad time or number is kept as typed and only coloured; refusing it is left to
 * the form's Save.
 */
#include "subsamplegridsrc.h"

#include "common/TimeUtilitySrc.h"
#include "common/statusInfoSrc.h"
#include "platform/text/numtext.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/checkcolumn.h"
#include "platform/ui/colors.h"
#include "platform/ui/datetimetyping.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTextOption>
#include <QTimer>

TSubsampleReadings::TSubsampleReadings(QList<LogColumn> columns, TimeTyping timeTyping, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns)), m_timeTyping(timeTyping)
{
}

// A model reset rather than row removals, so views drop their editors and selection at once.
// m_nextId is not reset, so the IDs of a reloaded log carry on from the last one given.
void TSubsampleReadings::clear_table()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void TSubsampleReadings::appendReading(SubsampleReading reading)
{
    // Any ID the caller set is replaced. IDs come only from this counter: 1, 2, 3 in the order
    // rows are appended, and a removed row's ID is not given out again.
    reading.ID = m_nextId++;
    beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size());
    m_rows.append(std::move(reading));
    endInsertRows();
}

void TSubsampleReadings::removeReading(int row)
{
    // A row number out of range is ignored, for example a number from a queued delete whose row
    // has gone in the meantime.
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

// The first column with that field wins, found by a linear search.
int TSubsampleReadings::columnOf(const QString& field) const
{
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns.at(c).field == field)
            return c;
    return -1;
}

void TSubsampleReadings::setCaption(const QString& field, const QString& caption)
{
    const int c = columnOf(field);
    // Nothing is emitted when the caption is unchanged, so setform(), which sets every family
    // caption on each call, does not repaint the header for nothing.
    if (c < 0 || m_columns[c].caption == caption)
        return;
    m_columns[c].caption = caption;
    emit headerDataChanged(Qt::Horizontal, c, c);
}

QString TSubsampleReadings::caption(const QString& field) const
{
    const int c = columnOf(field);
    return c < 0 ? QString() : m_columns.at(c).caption;
}

bool TSubsampleReadings::hasTime(const QString& time, int exceptRow) const
{
    // An empty time never counts as taken, so rows without a time do not clash. Example: with
    // 09:30 only in row 2, hasTime("09:30", 2) is false and hasTime("09:30") is true.
    for (int r = 0; r < m_rows.size(); ++r)
        if (r != exceptRow && !time.isEmpty() && m_rows.at(r).subsamp_time == time)
            return true;
    return false;
}

QString TSubsampleReadings::numberText(const QString& typed)
{
    const QString text = typed.trimmed();
    double v = 0;
    // Text that is no number ("3,5", "abc") comes back trimmed, and an empty text comes back
    // empty, so setData() stores what the user typed.
    if (!brix::text::parseFloat(text, &v))
        return text;
    // A reading's digits are the sampler's precision: "7.10" and "1.0" stay as typed. Only a number
    // written with an exponent is put in its plain form, the form the tables and the upload read.
    if (!text.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return text;
    // Only here is the value rewritten: "1.5e3" is stored as the general form of 1500, while
    // "7.10" came back unchanged above.
    return brix::text::formatGeneral(v);
}

bool TSubsampleReadings::isNumberOrEmpty(const QString& text)
{
    return brix::text::isNumberOrBlank(text);
}

QPair<int, int> TSubsampleReadings::firstNonNumber() const
{
    // A row-by-row scan, so a refusal points at the topmost bad cell and, within that row, the
    // leftmost. Only Number columns are checked; remarks may hold any text.
    for (int r = 0; r < m_rows.size(); ++r)
        for (int c = 0; c < m_columns.size(); ++c)
            if (m_columns.at(c).kind == LogColumn::Number && !isNumberOrEmpty(m_rows.at(r).values.value(m_columns.at(c).field)))
                return {r, c};
    return {-1, -1};
}

bool TSubsampleReadings::readTime(const QString& text, double* out) const
{
    // The typing mode fixed at construction picks the parser, so a text can be a time in a
    // free-text grid ("2:05 PM") and no time in an hours-and-minutes grid.
    return m_timeTyping == TimeTyping::FreeText ? check_typed_time(text, out) : check_masked_time(text, out);
}

bool TSubsampleReadings::isTimeOrEmpty(const QString& text) const
{
    double t = 0;
    // Blank text, spaces included, counts as good, because a reading may have no known time. The
    // parsed value is thrown away.
    return text.trimmed().isEmpty() || readTime(text, &t);
}

int TSubsampleReadings::firstNonTime() const
{
    for (int r = 0; r < m_rows.size(); ++r)
        if (!isTimeOrEmpty(m_rows.at(r).subsamp_time))
            return r;
    return -1;
}

int TSubsampleReadings::rowCount(const QModelIndex& parent) const
{
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : m_rows.size();
}

int TSubsampleReadings::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns.size();
}

QVariant TSubsampleReadings::data(const QModelIndex& index, int role) const
{
    // Only the row is checked against the rows held; the column must lie inside m_columns, which
    // columnCount() bounds.
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const SubsampleReading& r = m_rows.at(index.row());
    const LogColumn& c = m_columns.at(index.column());
    switch (c.kind) {
    case LogColumn::Check:
        // Only the check-state role answers, so the cell shows a tick box and no text.
        return role == Qt::CheckStateRole ? QVariant(r.use_calc_fg ? Qt::Checked : Qt::Unchecked) : QVariant();
    case LogColumn::Status:
        if (role == Qt::DisplayRole)
            return entry_status_word(r.yarb_er_stat_cd);
        return QVariant();
    case LogColumn::Time:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return r.subsamp_time;
        if (role == Qt::BackgroundRole)
            return isTimeOrEmpty(r.subsamp_time) ? QColor(Qt::yellow).lighter(160)
                                                 : QColor(brix::ui::winColor(brix::ui::colors::Red));
        return QVariant();
    case LogColumn::Number:
        // Numbers are right-aligned; a cell holding a non-number gets the red background, and
        // every other role falls through to the text handling below.
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role == Qt::BackgroundRole && !isNumberOrEmpty(r.values.value(c.field)))
            return QColor(brix::ui::winColor(brix::ui::colors::Red));
        [[fallthrough]];
    case LogColumn::Text:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return r.values.value(c.field);
        if (role == Qt::ToolTipRole) {
            const QString t = r.values.value(c.field);
            // An empty value gives no tool tip instead of an empty one.
            return t.isEmpty() ? QVariant() : QVariant(t);
        }
        return QVariant();
    case LogColumn::Delete:
        // The delegate draws the delete button itself; the model holds nothing for this column.
        return QVariant();
    }
    return QVariant();
}

bool TSubsampleReadings::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return false;
    SubsampleReading& r = m_rows[index.row()];
    const LogColumn& c = m_columns.at(index.column());
    switch (c.kind) {
    case LogColumn::Check: {
        if (role != Qt::CheckStateRole)
            return false;
        // Only Qt::Checked counts as ticked, so a partly checked value stores false.
        const bool checked = value.toInt() == Qt::Checked;
        // Setting the same value returns true but emits nothing, so re-committing an unchanged
        // cell does not mark the form modified; the time and value branches do the same.
        if (checked == r.use_calc_fg)
            return true;
        r.use_calc_fg = checked;
        break;
    }
    case LogColumn::Time: {
        if (role != Qt::EditRole)
            return false;
        // A text that is no time ("09:3", "24:00") stays as typed, marked, so that it can be put right;
        // Save refuses it. A time is shown in the fixed form ("9:30" as 09:30, "2:05 PM" as 14:05).
        double t = 0;
        const QString typed = value.toString().trimmed();
        // Example: "9:30" reads as a time and is stored as "09:30"; "09:3" does not read and is
        // stored as "09:3", to be painted red and refused on Save.
        const QString text = typed.isEmpty() || !readTime(typed, &t) ? typed : time_to_str(t);
        if (text == r.subsamp_time)
            return true;
        r.subsamp_time = text;
        break;
    }
    case LogColumn::Number:
    case LogColumn::Text: {
        if (role != Qt::EditRole)
            return false;
        QString text = c.kind == LogColumn::Number ? numberText(value.toString()) : value.toString().trimmed();
        // A column built with a width cuts the text to it (the purge remark at 300 characters);
        // Number columns have width 0 and are not cut.
        if (c.maxLength > 0)
            text.truncate(c.maxLength);
        if (text == r.values.value(c.field))
            return true;
        r.values.insert(c.field, text);
        break;
    }
    case LogColumn::Status:
    case LogColumn::Delete:
        // Status and delete cells refuse edits, matching their flags.
        return false;
    }
    // Reached only after a real change; edited() is what the log form listens to in order to mark
    // itself modified.
    emit dataChanged(index, index);
    emit edited();
    return true;
}

Qt::ItemFlags TSubsampleReadings::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Every valid cell, status and delete cells included, is enabled and selectable, so the
    // keyboard can move through all of them.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    switch (m_columns.at(index.column()).kind) {
    case LogColumn::Check:
        return f | Qt::ItemIsUserCheckable;
    case LogColumn::Time:
    case LogColumn::Number:
    case LogColumn::Text:
        return f | Qt::ItemIsEditable;
    case LogColumn::Status:
    case LogColumn::Delete:
        return f;
    }
    return f;
}

QVariant TSubsampleReadings::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections outside the columns fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns.at(section).caption;
    if (role == Qt::ToolTipRole) {
        const LogColumn& c = m_columns.at(section);
        const QString hint = c.hint.isEmpty() ? c.caption : c.hint;
        // These two hints belong to the columns whose header click or F4 opens a parameter picker
        // in the log form (the families and the two depth columns), so only their tool tips tell
        // of it.
        return hint.endsWith(QLatin1String("Parameter/method")) || hint == QLatin1String("Sample Depth")
                   ? QVariant(hint + QStringLiteral(" (click, or F4 in the column)"))
                   : QVariant(hint);
    }
    return QVariant();
}

// ---------------------------------------------------------------------------------------------------

namespace {

void markTimeText(QLineEdit* e, const TSubsampleReadings* readings)
{
    // With no TSubsampleReadings behind the editor, every text counts as good.
    const bool ok = !readings || readings->isTimeOrEmpty(e->text());
    QPalette p = e->palette();
    // The good colour comes from the application palette, not the editor's own, so the red left by
    // an earlier keystroke is undone once the text reads as a time.
    p.setColor(QPalette::Base, ok ? QApplication::palette().color(QPalette::Base) : QColor(255, 160, 160));
    e->setPalette(p);
}

}  // namespace

QWidget* TimeCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* e = new QLineEdit(parent);
    const auto* readings = qobject_cast<const TSubsampleReadings*>(index.model());
    // When the view's model is not a TSubsampleReadings, free is false and the editor takes the
    // hours-and-minutes shape.
    const bool free = readings && readings->timeTyping() == TSubsampleReadings::TimeTyping::FreeText;
    brix::ui::typeDateTime(e, free ? brix::text::DateTimeShape::TimeOfDay : brix::text::DateTimeShape::Time);
    e->setToolTip(QStringLiteral("hh:nn"));
    // The editor is the connection's context, so the connection ends with the editor.
    // setEditorData()'s setText() also emits textChanged, so a bad stored time is marked as soon
    // as the editor opens.
    QObject::connect(e, &QLineEdit::textChanged, e, [e, readings] { markTimeText(e, readings); });
    return e;
}

void TimeCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    static_cast<QLineEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
}

void TimeCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // The raw text goes back; setData() does the normalising and keeps a text that is no time.
    model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
}

NumberCellDelegate::NumberCellDelegate(std::function<void(int, int)> pad, QObject* parent)
    : QStyledItemDelegate(parent), m_pad(std::move(pad))
{
}

QWidget* NumberCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* e = new brix::ui::ButtonEdit(parent);
    e->setAutoFillBackground(true);
    // Every key the user types stays in the cell: a text that is no number is marked at once, and Save
    // refuses it, rather than keys being dropped ("3,5" would read 35).
    const QColor plain = e->color();
    QObject::connect(e, &brix::ui::ButtonEdit::textChanged, e, [e, plain](const QString& text) {
        e->setColor(TSubsampleReadings::isNumberOrEmpty(text) ? plain : QColor(brix::ui::winColor(brix::ui::colors::Red)));
    });
    e->lineEdit()->setAlignment(Qt::AlignRight);
    e->addButton(QStringLiteral("..."), QIcon(), QStringLiteral("Number pad"));
    // Row and column are copied now; an editor serves only the one cell it was opened on.
    const int row = index.row();
    const int column = index.column();
    QObject::connect(e, &brix::ui::ButtonEdit::buttonClicked, e, [this, e, row, column] {
        // The typed text goes in first; the pad then opens on it, after the editor has closed.
        auto* self = const_cast<NumberCellDelegate*>(this);
        // commitData stores the typed text through setModelData() before the pad reads the cell;
        // closeEditor then destroys the editor, so the pad call is queued on the delegate, not on
        // the editor that will be gone.
        emit self->commitData(e);
        emit self->closeEditor(e);
        QTimer::singleShot(0, self, [self, row, column] { self->m_pad(row, column); });
    });
    return e;
}

void NumberCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    static_cast<brix::ui::ButtonEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
}

void NumberCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    model->setData(index, static_cast<brix::ui::ButtonEdit*>(editor)->text(), Qt::EditRole);
}

void NumberCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                              const QModelIndex&) const
{
    QRect r = option.rect;
    // The editor is at least as wide as its own size hint, so the "..." button fits in a narrow
    // column.
    r.setWidth(qMax(r.width(), editor->sizeHint().width()));
    editor->setGeometry(r);
}

QWidget* TextCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
    // Only when the default editor is a QLineEdit does it get the column's length limit; any other
    // editor is returned as created.
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        const auto* m = qobject_cast<const TSubsampleReadings*>(index.model());
        if (m && m->column(index.column()).maxLength > 0)
            e->setMaxLength(m->column(index.column()).maxLength);
    }
    return w;
}

DeleteCellDelegate::DeleteCellDelegate(QString caption, std::function<void(int)> remove, QObject* parent)
    : QStyledItemDelegate(parent), m_caption(std::move(caption)), m_remove(std::move(remove))
{
}

void DeleteCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    // The cell is first drawn as an ordinary item (background, selection, focus), then a raised
    // push button is drawn over it, 2 pixels in from the sides and 1 from top and bottom.
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    QStyleOptionButton b;
    b.rect = option.rect.adjusted(2, 1, -2, -1);
    b.text = m_caption;
    b.state = QStyle::State_Enabled | QStyle::State_Raised;
    // The button shows focus while its cell has it, so the keyboard user sees which delete the
    // space bar will press.
    if (option.state & QStyle::State_HasFocus)
        b.state |= QStyle::State_HasFocus;
    style->drawControl(QStyle::CE_PushButton, &b, painter, widget);
}

QSize DeleteCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const QFontMetrics fm(option.font);
    // The caption's width plus 24 pixels and one line plus 8, room for a push button's frame.
    return QSize(fm.horizontalAdvance(m_caption) + 24, fm.height() + 8);
}

bool DeleteCellDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    // Anything that is not a press on this cell, as brix::ui::isCellPress judges it, goes back to
    // the view.
    if (!brix::ui::isCellPress(event, option))
        return false;
    // The row goes after the event has been handled, not while the view still works on it.
    const int row = index.row();
    // The row number is taken now; if rows go before the timer fires, removeReading() ignores a
    // number past the end.
    QTimer::singleShot(0, this, [this, row] { m_remove(row); });
    return true;
}

// ---------------------------------------------------------------------------------------------------

WrappingHeader::WrappingHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    // Centred alignment is the default that the wrapped caption below also uses.
    setDefaultAlignment(Qt::AlignCenter);
}

void WrappingHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    // The section without its caption, then the caption wrapped at blanks.
    QStyleOptionHeader opt;
    // The option carries no text, so the style draws only the section's frame and background; save
    // and restore keep its pen and font from reaching the caption.
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logicalIndex;
    painter->save();
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
    painter->restore();
    const QString text = model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
    painter->save();
    painter->setPen(palette().color(QPalette::ButtonText));
    painter->setFont(font());
    // The caption comes from the model's display role; a QTextOption keeps its default word
    // wrapping, which breaks the caption at blanks inside the section less a small margin.
    painter->drawText(QRectF(rect.adjusted(3, 2, -3, -2)), text, QTextOption(Qt::AlignCenter));
    painter->restore();
}

QSize WrappingHeader::sectionSizeFromContents(int logicalIndex) const
{
    const QString text = model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
    const QFontMetrics fm(font());
    // Wide enough for the longest word and for the caption on at most three lines.
    int longestWord = 0;
    for (const QString& w : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        longestWord = qMax(longestWord, fm.horizontalAdvance(w));
    // Example: a caption 240 pixels wide whose longest word is 60, with an average character of 7:
    // 240 / 3 + 14 = 94 beats 60, so the section is 104 wide. A single long word instead sets the
    // width by itself.
    const int width = qMax(longestWord, fm.horizontalAdvance(text) / 3 + fm.averageCharWidth() * 2) + 10;
    // The wrapped height at that width less the 6 pixels of painting margin; the 1000-pixel
    // rectangle only leaves room for it to grow.
    const QRect bounds = fm.boundingRect(QRect(0, 0, width - 6, 1000), int(Qt::AlignCenter | Qt::TextWordWrap), text);
    // At least three lines plus 8 pixels, so short captions get the same header height as those
    // that wrap; a caption needing more lines makes it taller.
    return QSize(width, qMax(bounds.height(), fm.height() * 3) + 8);
}

#include "moc_subsamplegridsrc.cpp"
