/*
 * Shows a titration as an editable table of pH and titrant readings, with optional derived
 * difference columns and a Delete button column. TitrationModel holds the rows. TitrationDelegate
 * opens a ButtonEdit with a number-pad button in each reading cell and commits only text that is a
 * number or blank. TitrationGrid wires these to the view, filters the editor's keys and drives the
 * bench walk: Enter and Tab move from a titrant to its pH and on to a new row, calling the refresh
 * callback so the owner can recompute. Every move first posts the open editor and stops while its
 * text is not a number; user changes are announced through edited().
 */
#include "TitrationGridSrc.h"

#include "common/loadnumpadutilssrc.h"
#include "platform/loader/entry.h"
#include "platform/text/numtext.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/colors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusals.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTableView>
#include <QTimer>

namespace titration {

// ---- TitrationModel --------------------------------------------------------------------------------

TitrationModel::TitrationModel(bool withDifferences, QObject* parent)
    : QAbstractTableModel(parent), m_withDifferences(withDifferences)
{
}

// A flat table: only the root index has rows and columns.
int TitrationModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TitrationModel::columnCount(const QModelIndex& parent) const
{
    // The Delete column is the last one, so the column count follows from its position.
    return parent.isValid() ? 0 : deleteColumn() + 1;
}

// A missing reading shows as an empty cell; a present one is shown in general number form.
QString TitrationModel::valueText(const std::optional<double>& v)
{
    return v ? brix::text::formatGeneral(*v) : QString();
}

// Blank or unparsable text means no reading, not zero.
std::optional<double> TitrationModel::parseValue(const QString& text)
{
    double v = 0;
    if (text.trimmed().isEmpty() || !brix::text::parseFloat(text, &v))
        return std::nullopt;
    return v;
}

QVariant TitrationModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const TitrationRow& r = m_rows.at(index.row());
    const int c = index.column();
    // The derived columns show the texts stored by setDifferences as they are; reading cells are
    // formatted from their stored doubles.
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        if (c == ColPh)
            return valueText(r.ph);
        if (c == ColVol)
            return valueText(r.vol);
        // Without differences these columns stay empty, whatever their index.
        if (m_withDifferences && c == ColDph)
            return r.dph;
        if (m_withDifferences && c == ColDv)
            return r.dv;
        if (m_withDifferences && c == ColSlope)
            return r.dphdv;
        return {};
    }
    if (role == Qt::TextAlignmentRole && c != deleteColumn())
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::BackgroundRole && m_withDifferences && c >= ColDph && c <= ColSlope)
        return QColor(brix::ui::winColor(brix::ui::colors::LightGreen));
    if (role == Qt::ToolTipRole && c == deleteColumn())
        return QStringLiteral("Delete this row");
    return {};
}

bool TitrationModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the pH and titrant columns take edits.
    if (role != Qt::EditRole || !index.isValid() || !isValueColumn(index.column()))
        return false;
    setValue(index.row(), index.column(), parseValue(value.toString()));
    // Returns true even when the text was not a number; in that case the reading is stored as
    // absent.
    return true;
}

Qt::ItemFlags TitrationModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isValueColumn(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant TitrationModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Rows are numbered from 1 in the vertical header.
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section == ColPh)
        return QStringLiteral("pH");
    if (section == ColVol)
        return m_volHeader;
    // The Delete column has no caption, so fitWidthToHeaders sizes it by the word "Delete"
    // instead.
    if (section == deleteColumn())
        return QString();
    if (section == ColDph)
        return QStringLiteral("\u0394pH");
    if (section == ColDv)
        return m_dvHeader;
    if (section == ColSlope)
        return m_slopeHeader;
    return {};
}

void TitrationModel::setTitrantHeader(const QString& vol, const QString& dv, const QString& slope)
{
    m_volHeader = vol;
    m_dvHeader = dv;
    m_slopeHeader = slope;
    // Announcing every column makes fitWidthToHeaders run again, through the connection made in
    // the grid's constructor.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void TitrationModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void TitrationModel::appendRow(const TitrationRow& row)
{
    beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size()));
    m_rows.append(row);
    endInsertRows();
}

void TitrationModel::removeRowAt(int r)
{
    // Row numbers out of range are ignored here, as in setValue and setDifferences.
    if (r < 0 || r >= m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), r, r);
    m_rows.removeAt(r);
    endRemoveRows();
}

void TitrationModel::setValue(int r, int column, std::optional<double> value)
{
    if (r < 0 || r >= m_rows.size() || !isValueColumn(column))
        return;
    (column == ColPh ? m_rows[r].ph : m_rows[r].vol) = value;
    // Only this one cell is announced; the derived columns change only through setDifferences.
    emit dataChanged(index(r, column), index(r, column));
}

void TitrationModel::setDifferences(int r, const QString& dph, const QString& dv, const QString& dphdv)
{
    if (!m_withDifferences || r < 0 || r >= m_rows.size())
        return;
    TitrationRow& row = m_rows[r];
    // Unchanged texts emit nothing, so recomputing every row repaints only the rows whose texts
    // moved.
    if (row.dph == dph && row.dv == dv && row.dphdv == dphdv)
        return;
    row.dph = dph;
    row.dv = dv;
    row.dphdv = dphdv;
    emit dataChanged(index(r, ColDph), index(r, ColSlope));
}

// ---- TitrationDelegate -----------------------------------------------------------------------------

QWidget* TitrationDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // The object name tells the pad handler which reading the editor belongs to: ph_va for the pH
    // column, vol_va for any other.
    auto* edit = new brix::ui::ButtonEdit(parent);
    edit->setObjectName(index.column() == TitrationModel::ColPh ? QStringLiteral("ph_va") : QStringLiteral("vol_va"));
    // This single button, index 0, opens the number pad through numberPadRequested.
    edit->addButton(QStringLiteral("\u2026"), QIcon(), QStringLiteral("Number pad"));
    edit->lineEdit()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Tab in a cell is the walk's own key, so the open cell and its pad are no Tab stops of the window:
    // with no cell open, Tab goes from the grid to the next control. F4 opens the pad.
    edit->setButtonTabStop(0, false);
    edit->lineEdit()->setFocusPolicy(Qt::ClickFocus);
    // Every key typed stays, so that "3,5" never reads 35: a text that is no number is marked at once
    // and the grid keeps it in the cell until it is one.
    brix::ui::markWhileNotNumber(edit);
    // createEditor is const, but the signals below are emitted from the delegate, so it is cast to
    // non-const.
    auto* self = const_cast<TitrationDelegate*>(this);
    connect(edit, &brix::ui::ButtonEdit::buttonClicked, self, [self, edit](int) { emit self->numberPadRequested(edit); });
    // The cell is filled with its reading and given it back on Escape: only a text that differs from
    // the reading is the user's.
    connect(edit, &brix::ui::ButtonEdit::textChanged, self, [self, edit, cell = QPersistentModelIndex(index)] {
        // Example: a cell holding 7.2 opens with "7.2". entryTyped fires only once the trimmed
        // text differs, so opening a cell or pressing Escape never counts as an edit.
        if (cell.isValid() && edit->text().trimmed() != cell.data(Qt::EditRole).toString())
            emit self->entryTyped();
    });
    // The grid installs its key filter on the line edit when this signal arrives.
    emit self->editorCreated(edit);
    return edit;
}

void TitrationDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* edit = qobject_cast<brix::ui::ButtonEdit*>(editor))
        edit->setText(index.data(Qt::EditRole).toString());
}

void TitrationDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* edit = qobject_cast<brix::ui::ButtonEdit*>(editor)) {
        const QString text = edit->text().trimmed();
        if (!brix::text::isNumberOrBlank(text)) {
            // Left with the mouse: the reading keeps its value, and the user is told rather than left to
            // find the typed text gone. Shown once the editor has closed, not from inside its commit.
            const QString caption = model->headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString();
            QPointer<QWidget> window(edit->window());
            // The window is both the context and a QPointer, so the message is dropped if the
            // window is gone by the time it runs.
            QTimer::singleShot(0, window, [window, caption, text, row = index.row()] {
                brix::ui::MessageBox::error(window, QStringLiteral("%1 of row %2: \"%3\" is not a number, so the row keeps its "
                                                                   "value. Type it with \".\" as the decimal point.")
                                                        .arg(caption)
                                                        .arg(row + 1)
                                                        .arg(text));
            });
            return;
        }
        // Only a changed text is taken, so that a value shown in general form is not rounded again.
        if (text != index.data(Qt::EditRole).toString())
            model->setData(index, text, Qt::EditRole);
    }
}

void TitrationDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* m = qobject_cast<const TitrationModel*>(index.model());
    // Every column except Delete paints normally. The Delete column is drawn as a raised button,
    // and a click on it is handled by the grid's clicked connection.
    if (!m || index.column() != m->deleteColumn()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionButton button;
    // Inset by 2 pixels on every side so neighbouring buttons do not touch.
    button.rect = option.rect.adjusted(2, 2, -2, -2);
    button.text = QStringLiteral("Delete");
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    const QWidget* w = option.widget;
    (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_PushButton, &button, painter, w);
}

// ---- TitrationGrid ---------------------------------------------------------------------------------

TitrationGrid::TitrationGrid(QTableView* view, TitrationModel* model, Options options, QObject* parent)
    : QObject(parent), m_view(view), m_model(model), m_delegate(new TitrationDelegate(this)), m_options(options)
{
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Moving to a cell opens its editor, so the walk can type straight into the next reading.
    m_view->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::AnyKeyPressed |
                            QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked |
                            QAbstractItemView::SelectedClicked);
    // Every column sizes to its header and values; the last reading column takes the extra room, so
    // that the table shows no empty strip and the delete buttons keep their size at its right edge.
    QHeaderView* header = m_view->horizontalHeader();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(m_model->deleteColumn() - 1, QHeaderView::Stretch);
    header->setMinimumSectionSize(80);
    const int rowHeight = m_view->fontMetrics().height() + 14;
    m_view->verticalHeader()->setDefaultSectionSize(rowHeight);
    // A titration of a dozen readings shows whole when the window opens.
    m_view->setMinimumHeight(header->sizeHint().height() + 12 * rowHeight + 2 * m_view->frameWidth());

    // Fitted again whenever the captions change, since setTitrantHeader can lengthen them.
    fitWidthToHeaders();
    connect(m_model, &QAbstractItemModel::headerDataChanged, this, [this] { fitWidthToHeaders(); });
    connect(m_delegate, &TitrationDelegate::editorCreated, this, [this](QWidget* editor) {
        // Keys typed in a cell reach eventFilter only through this filter, installed on each new
        // editor's line edit.
        if (auto* edit = qobject_cast<brix::ui::ButtonEdit*>(editor))
            edit->lineEdit()->installEventFilter(this);
    });
    connect(m_delegate, &TitrationDelegate::entryTyped, this, &TitrationGrid::edited);
    connect(m_delegate, &TitrationDelegate::numberPadRequested, this, [this](QWidget* editor) {
        brix::guardHandler([&] {
            editCellWithNumberpad(editor->objectName() == QLatin1String("vol_va") ? TitrationModel::ColVol
                                                                                  : TitrationModel::ColPh);
        });
    });
    // A click on a Delete cell asks before removing the row, whether or not that cell was current.
    connect(m_view, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == m_model->deleteColumn())
            brix::guardHandler([&] { deleteRowAsked(index.row()); });
    });
    // m_colName follows the last reading column that became current; the derived and Delete
    // columns leave it as it was.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& cur) {
        if (cur.column() == TitrationModel::ColPh)
            m_colName = QStringLiteral("ph_va");
        else if (cur.column() == TitrationModel::ColVol)
            m_colName = QStringLiteral("vol_va");
    });
}

void TitrationGrid::fitWidthToHeaders()
{
    // Every column header stays readable: the grid is at least as wide as its headers need.
    const QFontMetrics fm(m_view->horizontalHeader()->font());
    // The width starts with the vertical header, both frames, a scroll bar and 4 pixels. Each
    // column then adds its caption width plus 28 pixels, and never less than 80 to match the
    // minimum section size.
    int width = m_view->verticalHeader()->sizeHint().width() + 2 * m_view->frameWidth() +
                m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const QString caption = m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        width += qMax(fm.horizontalAdvance(caption.isEmpty() ? QStringLiteral("Delete") : caption) + 28, 80);
    }
    m_view->setMinimumWidth(width);
}

QWidget* TitrationGrid::openEditor() const
{
    const QModelIndex cur = m_view->currentIndex();
    if (!cur.isValid())
        return nullptr;
    // The editor of the current cell, or null when no cell is current or its editor is closed.
    return m_view->indexWidget(cur);
}

// Commits the open cell's text. Returns true when there was nothing to commit or the text was
// taken. Returns false, showing a refusal on the editor, when the text is not a number; every
// caller then stops its move.
bool TitrationGrid::post()
{
    auto* editor = qobject_cast<brix::ui::ButtonEdit*>(openEditor());
    // No open editor means nothing is pending, and the move may go on.
    if (!editor)
        return true;
    const QModelIndex cur = m_view->currentIndex();
    if (!brix::text::isNumberOrBlank(editor->text())) {
        const QString caption = m_model->headerData(cur.column(), Qt::Horizontal, Qt::DisplayRole).toString();
        brix::ui::showRefusal(m_view->window(),
                              QStringLiteral("%1 of row %2: \"%3\" is not a number. Type it with \".\" as the decimal point, "
                                             "or clear it.")
                                  .arg(caption)
                                  .arg(cur.row() + 1)
                                  .arg(editor->text().trimmed()),
                              editor);
        return false;
    }
    // Committed through the delegate, so only a text that differs from the stored reading reaches
    // the model.
    m_delegate->setModelData(editor, m_model, cur);
    return true;
}

void TitrationGrid::focusCell(int r, int column)
{
    if (r < 0 || r >= m_model->rowCount())
        return;
    const QModelIndex idx = m_model->index(r, column);
    m_view->setFocus();
    if (m_view->currentIndex() != idx)
        m_view->setCurrentIndex(idx);
    m_view->scrollTo(idx);
    // The editor normally opens on CurrentChanged; edit() covers a cell that was already current
    // but had its editor closed.
    if (!m_view->indexWidget(idx))
        m_view->edit(idx);
}

void TitrationGrid::refresh()
{
    // The refresh callback is optional; without one, refresh does nothing.
    if (m_refresh)
        m_refresh();
}

bool TitrationGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* ke = static_cast<QKeyEvent*>(event);
        // Keys with Ctrl or Alt pass through untouched to the editor and the window.
        if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return QObject::eventFilter(watched, event);
        bool taken = false;
        brix::guardHandler([&] {
            if (ke->key() == Qt::Key_Escape) {
                takeBackEdit();
                taken = true;
            } else if (ke->key() == Qt::Key_Backtab || (ke->key() == Qt::Key_Tab && (ke->modifiers() & Qt::ShiftModifier))) {
                leaveBackwards();
                taken = true;
            } else {
                // Keys that editKey does not take, such as digits, the point and Backspace, go on
                // to the line edit.
                taken = editKey(ke->key());
            }
        });
        if (taken)
            return true;
    }
    return QObject::eventFilter(watched, event);
}

void TitrationGrid::takeBackEdit()
{
    auto* editor = qobject_cast<brix::ui::ButtonEdit*>(openEditor());
    if (!editor)
        return;
    // The editor gets the stored reading back first. Closing it with NoHint does not commit, and
    // focus returns to the table.
    editor->setText(m_view->currentIndex().data(Qt::EditRole).toString());
    emit m_delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    m_view->setFocus(Qt::OtherFocusReason);
}

void TitrationGrid::leaveBackwards()
{
    // Shift+Tab takes the cell as Tab does, then leaves the grid for the control before it.
    if (!post())
        return;
    // The editor is closed so that the Backtab sent below reaches the table and not the cell.
    if (QWidget* editor = openEditor())
        emit m_delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    m_view->setFocus(Qt::OtherFocusReason);
    QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    QCoreApplication::sendEvent(m_view, &backtab);
}

bool TitrationGrid::editKey(int key)
{
    const QModelIndex curIndex = m_view->currentIndex();
    if (!curIndex.isValid() || !m_model->isValueColumn(curIndex.column()))
        return false;
    const int cur = curIndex.row();
    const int column = curIndex.column();
    // Every key handled here records which reading column it came from, as the current-changed
    // handler does.
    m_colName = column == TitrationModel::ColVol ? QStringLiteral("vol_va") : QStringLiteral("ph_va");
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        enter(column, cur);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Right:
        // Tab and Right stop if the text is refused. Owners with refreshOnTab recompute before the
        // walk goes on.
        if (!post())
            return true;
        if (m_options.refreshOnTab)
            refresh();
        enter(column, cur);
        return true;
    case Qt::Key_Left:
        if (!post())
            return true;
        // Left from a titrant goes to the same row's pH; from a pH it walks on as Enter does.
        if (column == TitrationModel::ColVol)
            focusCell(cur, TitrationModel::ColPh);
        else
            enter(column, cur);
        return true;
    case Qt::Key_Up:
        if (!post())
            return true;
        // Up moves only from row 2 on, so row 0, the start reading, is never reached this way;
        // from row 1 the key is swallowed.
        if (cur >= 2)
            focusCell(cur - 1, column);
        return true;
    case Qt::Key_Delete:
        // edited() fires only when a reading is actually cleared. The editor text is emptied too,
        // so a later commit cannot bring the value back.
        if (column == TitrationModel::ColPh ? m_model->row(cur).ph.has_value() : m_model->row(cur).vol.has_value())
            emit edited();
        m_model->setValue(cur, column, std::nullopt);
        if (auto* edit = qobject_cast<brix::ui::ButtonEdit*>(openEditor()))
            edit->setText(QString());
        return true;
    default:
        return false;
    }
}

void TitrationGrid::enter(int column, int cur)
{
    if (!post())
        return;
    // The walk of the bench: the start pH, its titrant (the first row starts with none added), then for
    // every addition the titrant read on a new row and the pH read after it. The table is refreshed
    // once a row's pH is in, before the next row is made.
    const int last = m_model->rowCount() - 1;
    if (column == TitrationModel::ColVol) {
        // With only row 0 present, Enter on its titrant adds row 1 and goes to row 1's titrant;
        // owners with refreshAfterFirstAppend recompute in between.
        if (cur == last && cur == 0) {
            m_model->appendRow();
            if (m_options.refreshAfterFirstAppend)
                refresh();
            focusCell(1, TitrationModel::ColVol);
        } else if (cur == last) {
            refresh();
            focusCell(cur, TitrationModel::ColPh);
        } else {
            focusCell(cur + 1, TitrationModel::ColVol);
        }
        return;
    }
    // A pH on row 0, or on any row before the last, goes to that row's titrant.
    if (cur == 0 || cur != last) {
        focusCell(cur, TitrationModel::ColVol);
        return;
    }
    // The pH of the last row, from row 1 on: refresh, add a row, open its titrant. Example with
    // rows 0 to 2: Enter on row 2's pH refreshes, appends row 3 and opens row 3's titrant.
    refresh();
    m_model->appendRow();
    focusCell(cur + 1, TitrationModel::ColVol);
}

void TitrationGrid::editCellWithNumberpad(int column)
{
    const int r = m_view->currentIndex().row();
    if (r < 0)
        return;
    // The open text is committed first, so the pad starts from the stored reading.
    if (!post())
        return;
    QString text = TitrationModel::valueText(column == TitrationModel::ColPh ? m_model->row(r).ph : m_model->row(r).vol);
    // When the pad returns false, the reading and the cell are left as they were.
    if (!call_numberpad(text))
        return;
    text = text.trimmed();
    const std::optional<double> value = TitrationModel::parseValue(text);
    // edited() fires only when the pad's value differs from the stored reading. A blank or
    // unparsable pad text clears the reading.
    if (value != (column == TitrationModel::ColPh ? m_model->row(r).ph : m_model->row(r).vol))
        emit edited();
    m_model->setValue(r, column, value);
    m_colName = column == TitrationModel::ColVol ? QStringLiteral("vol_va") : QStringLiteral("ph_va");
    refresh();
    // The row is checked again after the refresh, before it is focused.
    if (r < m_model->rowCount()) {
        focusCell(r, column);
        // The reopened editor is given the stored value's text, so it shows the reading in general
        // form.
        if (auto* edit = qobject_cast<brix::ui::ButtonEdit*>(openEditor()))
            edit->setText(TitrationModel::valueText(column == TitrationModel::ColPh ? m_model->row(r).ph
                                                                                     : m_model->row(r).vol));
    }
}

void TitrationGrid::deleteRowAsked(int r)
{
    if (r < 0 || r >= m_model->rowCount())
        return;
    // An open cell is committed first, so the question shows the row's current values.
    if (!post())
        return;
    const TitrationRow& row = m_model->row(r);
    const QString q = QStringLiteral("Delete the row pH = \"") + TitrationModel::valueText(row.ph) +
                      QStringLiteral("\" and  Vol = \"") + TitrationModel::valueText(row.vol) + QStringLiteral("\"?");
    if (!brix::ui::MessageBox::question(m_view->window(), q))
        return;
    // The row is removed and edited() emitted only after a yes.
    m_model->removeRowAt(r);
    emit edited();
}

}  // namespace titration

#include "moc_TitrationGridSrc.cpp"
