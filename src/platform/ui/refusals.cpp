#include "platform/ui/refusals.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBox>

namespace brix::ui {

void Refusals::refuse(QWidget* field, const QString& line)
{
    m_lines << line;
    m_places << Place{field, {}};
}

void Refusals::refuseCell(QAbstractItemView* view, const QModelIndex& cell, const QString& line)
{
    m_lines << line;
    m_places << Place{view, QPersistentModelIndex(cell)};
}

void Refusals::refuseNumber(QWidget* field, const QString& line)
{
    refuse(field, line);
    ++m_numbers;
}

void Refusals::warn(const QString& line)
{
    m_warnings << line;
}

QStringList Refusals::lines() const
{
    QStringList all = m_lines;
    if (m_numbers == 1)
        all << QStringLiteral("Type the number with \".\" as the decimal separator, or leave the field empty.");
    else if (m_numbers > 1)
        all << QStringLiteral("Type each number with \".\" as the decimal separator, or leave the field empty.");
    return all;
}

QWidget* Refusals::first() const
{
    for (const Place& p : m_places)
        if (p.field)
            return p.field;
    return nullptr;
}

void Refusals::goToFirst() const
{
    for (const Place& p : m_places) {
        if (!p.field)
            continue;
        if (auto* view = qobject_cast<QAbstractItemView*>(p.field.data()); view && p.cell.isValid())
            goToCell(view, p.cell);
        else
            goToField(p.field);
        return;
    }
}

void Refusals::clear()
{
    m_lines.clear();
    m_places.clear();
    m_warnings.clear();
    m_numbers = 0;
}

bool Refusals::allowSave(QWidget* window, const QString& closing) const
{
    if (refused()) {
        QStringList text = lines();
        if (!closing.isEmpty())
            text << closing;
        MessageBox::show(window, MsgKind::Error, text.join(QLatin1Char('\n')));
        // After the box: it takes the focus while it is up, and gives it back to whatever had it before.
        goToFirst();
        return false;
    }
    if (!m_warnings.isEmpty())
        MessageBox::warning(window, m_warnings.join(QLatin1Char('\n')));
    return true;
}

QString Refusals::notANumber(const QString& caption, const QString& typed)
{
    const QString text = typed.trimmed();
    const QString shown = text.size() > 40 ? text.left(40) + QStringLiteral("...") : text;
    return QStringLiteral("%1: \"%2\" is not a number.").arg(caption, shown);
}

namespace {

// Brings up the page `w` is, when it is one of a tab widget, tool box or stack among its ancestors;
// false when it is no page.
bool bringUpPage(QWidget* w, bool bring)
{
    for (QWidget* a = w->parentWidget(); a && !a->isWindow(); a = a->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(a); tabs && tabs->indexOf(w) >= 0) {
            if (bring)
                tabs->setCurrentWidget(w);
            return true;
        }
        if (auto* box = qobject_cast<QToolBox*>(a); box && box->indexOf(w) >= 0) {
            if (bring)
                box->setCurrentWidget(w);
            return true;
        }
        if (auto* stack = qobject_cast<QStackedWidget*>(a); stack && stack->indexOf(w) >= 0) {
            // A tab widget's own stack: the tab widget brings it up, its tab with it.
            if (bring) {
                if (auto* owner = qobject_cast<QTabWidget*>(stack->parentWidget()); owner && owner->indexOf(w) >= 0)
                    owner->setCurrentWidget(w);
                else
                    stack->setCurrentWidget(w);
            }
            return true;
        }
    }
    return false;
}

// Brings `w` before the user: the pages on the way up made current, the window laid out, every scroll area
// around it scrolled to it. False, with nothing moved, when its form hides it (or a panel around it): it is
// not the user's to correct now; a page merely behind another is.
bool bringUp(QWidget* w)
{
    for (QWidget* a = w; a && !a->isWindow(); a = a->parentWidget())
        if (a->isHidden() && !bringUpPage(a, false))
            return false;
    for (QWidget* a = w; a && !a->isWindow(); a = a->parentWidget())
        bringUpPage(a, true);
    if (QWidget* window = w->window(); window && window->layout())
        window->layout()->activate();
    // Inner scroll areas first, so that an outer one scrolls to where the field now stands.
    for (QWidget* a = w->parentWidget(); a && !a->isWindow(); a = a->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(a); area && area->widget() && area->widget()->isAncestorOf(w))
            area->ensureWidgetVisible(w);
    return true;
}

// Selects the whole text of the field that takes the keys, whatever kind of field it is: a caret left at
// the end would join the correction to the refused text (a time field's "10:4" and "11:05" typed after
// it made "10:41").
void selectWholeText(QWidget* w)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
        spin->selectAll();
    else if (auto* box = qobject_cast<QComboBox*>(w); box && box->lineEdit())
        box->lineEdit()->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->selectAll();
    else if (auto* rich = qobject_cast<QTextEdit*>(w))
        rich->selectAll();
}

}  // namespace

void goToField(QWidget* field)
{
    if (!field || !bringUp(field))
        return;
    QWidget* taker = field;
    while (taker->focusProxy())
        taker = taker->focusProxy();
    taker->setFocus(Qt::OtherFocusReason);
    selectWholeText(taker);
}

void goToCell(QAbstractItemView* view, const QModelIndex& cell)
{
    if (!view || !bringUp(view))
        return;
    const bool ours = cell.isValid() && cell.model() == view->model();
    if (ours) {
        view->scrollTo(cell);
        // An edit open on another cell is closed with what it holds.
        view->setCurrentIndex(cell);
    }
    // The cell may still be open from before the box (typed into, then Save pressed from the keyboard):
    // its edit takes the keys again.
    if (ours) {
        const QPoint middle = view->visualRect(cell).center();
        for (QObject* child : view->viewport()->children())
            if (auto* open = qobject_cast<QWidget*>(child); open && open->isVisible() && open->geometry().contains(middle)) {
                QWidget* taker = open;
                while (taker->focusProxy())
                    taker = taker->focusProxy();
                taker->setFocus(Qt::OtherFocusReason);
                selectWholeText(taker);
                return;
            }
    }
    view->setFocus(Qt::OtherFocusReason);
    // Opened for typing as a key typed on the cell opens it; a cell the grid keeps the user's keys out
    // of (a result it computes, a list row) is only made current.
    const Qt::ItemFlags flags = ours ? cell.flags() : Qt::ItemFlags();
    if (view->isEnabled() && (flags & Qt::ItemIsEditable) && (flags & Qt::ItemIsEnabled) &&
        view->editTriggers() != QAbstractItemView::NoEditTriggers)
        view->edit(cell);
    // Qt selects the text of an edit it opens; an editor of another kind is selected here. The window may
    // not be the active one yet (the box that named the cell is only now gone): its own focus widget is
    // where the keys will go.
    if (QWidget* editor = view->window()->focusWidget(); editor && editor != view && view->isAncestorOf(editor))
        selectWholeText(editor);
}

void showRefusal(QWidget* window, const QString& message, QWidget* field, MsgKind kind)
{
    // A field that goes while the box is up (a grid's cell edit closed as the box took the focus) is
    // gone when it is answered.
    const QPointer<QWidget> at(field);
    MessageBox::show(window, kind, message);
    // After the box: it takes the focus while it is up, and gives it back to whatever had it before.
    goToField(at);
}

void showRefusal(QWidget* window, const QString& message, QAbstractItemView* view, const QModelIndex& cell, MsgKind kind)
{
    const QPointer<QAbstractItemView> grid(view);
    const QPersistentModelIndex at(cell);
    MessageBox::show(window, kind, message);
    goToCell(grid, at);
}

}  // namespace brix::ui
