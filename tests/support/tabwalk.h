#pragma once
// Whether the Tab key crosses a window as a keyboard user expects: from the control that has the focus,
// Tab after Tab reaches every enabled, visible control that takes the focus by Tab, never stalls on one
// control or on something the user cannot see, and comes back to where it started.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QList>
#include <QRadioButton>
#include <QSet>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace brixtest {

inline QString controlName(const QWidget* w)
{
    if (!w)
        return QStringLiteral("(nothing)");
    QString text;
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        text = b->text();
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (!text.isEmpty())
        name += QStringLiteral(" \"%1\"").arg(text);
    return name;
}

// The control that actually takes the focus for `w` (a compound control hands it on to its proxy).
inline QWidget* focusTaker(QWidget* w)
{
    int guard = 0;
    while (w && w->focusProxy() && ++guard < 16)
        w = w->focusProxy();
    return w;
}

// The controls of `window` that Tab is meant to reach.
inline QList<QWidget*> tabStops(QWidget* window)
{
    QList<QWidget*> stops;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window) || !w->isEnabled() || w->focusProxy())
            continue;
        if (!(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (!stops.contains(w))
            stops << w;
    }
    return stops;
}

// Whether `w` is a radio button of an exclusive group another button of which Tab reached: the group is
// one stop, Tab enters it at one button and the arrow keys choose inside.
inline bool inReachedRadioGroup(QWidget* w, const QSet<QWidget*>& reached)
{
    auto* radio = qobject_cast<QRadioButton*>(w);
    if (!radio || !(radio->group() || radio->autoExclusive()))
        return false;
    QList<QAbstractButton*> group;
    if (radio->group())
        group = radio->group()->buttons();
    else
        for (QRadioButton* sibling : radio->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
            if (sibling->autoExclusive() && !sibling->group())
                group << sibling;
    for (QAbstractButton* b : group)
        if (b != radio && reached.contains(b))
            return true;
    return false;
}

enum class TabWay : bool { Forwards, Backwards };

// Presses Tab (Shift+Tab backwards) from the focused control of the active `window` and reports what
// went wrong, empty when the key reached every control and wrapped round. `focusFirst` gives the focus
// to that control first.
inline QStringList tabWalkProblems(QWidget* window, QWidget* focusFirst = nullptr, TabWay way = TabWay::Forwards)
{
    const Qt::Key key = way == TabWay::Forwards ? Qt::Key_Tab : Qt::Key_Backtab;
    const QString keyName = way == TabWay::Forwards ? QStringLiteral("Tab") : QStringLiteral("Shift+Tab");
    if (!window)
        return {QStringLiteral("no window")};
    window->activateWindow();
    QApplication::processEvents();
    if (focusFirst)
        focusFirst->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QWidget* start = QApplication::focusWidget();
    if (!start || start->window() != window)
        return {QStringLiteral("%1 has no control with the focus").arg(window->objectName())};

    const QList<QWidget*> stops = tabStops(window);
    QSet<QWidget*> reached{start};
    QStringList found;
    QWidget* at = start;
    QSet<QString> gridCells;
    const int limit = 2 * int(stops.size()) + 400;
    bool wrapped = false;
    for (int step = 0; step < limit; ++step) {
        QTest::keyClick(at, key);
        QApplication::processEvents();
        QWidget* next = QApplication::focusWidget();
        if (!next || next->window() != window) {
            found << QStringLiteral("%1 from %2 left the window (to %3)").arg(keyName, controlName(at), controlName(next));
            break;
        }
        // Tab leaves a grid at once, its arrow keys move inside: a grid that takes Tab from cell to cell
        // holds the user for every cell of every row. Only a grid typed row by row (marked "brixTypingGrid"
        // by makeTypingGrid) walks its cells, and it must let the focus go after its last cell.
        auto* grid = qobject_cast<QAbstractItemView*>(next);
        if (grid && grid->tabKeyNavigation() && !grid->property("brixTypingGrid").toBool()) {
            found << QStringLiteral("%1 walks the cells of %2 (a grid lets Tab go; the arrows move inside)")
                         .arg(keyName, controlName(grid));
            break;
        }
        if (next == at && grid) {
            const QString cell = QStringLiteral("%1,%2").arg(grid->currentIndex().row()).arg(grid->currentIndex().column());
            if (!gridCells.contains(cell)) {
                gridCells.insert(cell);
                continue;
            }
            found << QStringLiteral("%1 keeps going round the cells of %2").arg(keyName, controlName(at));
            break;
        }
        gridCells.clear();
        if (next == at) {
            found << QStringLiteral("%1 stays on %2").arg(keyName, controlName(at));
            break;
        }
        if (!next->isVisible()) {
            found << QStringLiteral("%1 from %2 goes to %3, which cannot be seen").arg(keyName, controlName(at), controlName(next));
            break;
        }
        at = next;
        if (at == start) {
            wrapped = true;
            break;
        }
        reached.insert(at);
    }
    if (found.isEmpty() && !wrapped)
        found << QStringLiteral("%1 never comes back to %2").arg(keyName, controlName(start));
    QStringList missed;
    for (QWidget* w : stops)
        if (!reached.contains(w) && !reached.contains(focusTaker(w)) && !inReachedRadioGroup(w, reached))
            missed << controlName(w);
    if (!missed.isEmpty())
        found << QStringLiteral("%1 never reaches %2").arg(keyName, missed.join(QStringLiteral(", ")));
    return found;
}

}  // namespace brixtest
