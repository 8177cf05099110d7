#pragma once
// Whether the Tab key crosses a window in reading order: top to bottom, left to right within a row, and
// the controls of a group box one after another. The chain is walked with real Tab presses from the
// window's first control (or from `focusFirst`); each step is judged by where the two controls stand,
// mapped to the window:
//   - the next control stands above the one before it, other than at the top of a column wholly to its
//     right;
//   - the next control stands left of the one before it in the same row (vertical centres within a
//     few pixels of each other);
//   - a group box is left and entered again later;
//   - a scroll area is a stop of its own (nothing shows the focus there).
// The step from the last control back to the first is the wrap round and is allowed. Inside a scroll
// area places are those of its content, as if it did not scroll.

#include "support/tabwalk.h"

#include <QApplication>
#include <QGroupBox>
#include <QList>
#include <QRect>
#include <QScrollArea>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace brixtest {

namespace readingorder_detail {

// A name a reader finds in the form: the control's own, or that of its nearest named ancestor (the line
// edit of a button edit, a grid's viewport).
inline QString placeName(const QWidget* w, const QWidget* window)
{
    QString name = controlName(w);
    if (!w->objectName().isEmpty())
        return name;
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (!p->objectName().isEmpty())
            return QStringLiteral("%1 in %2").arg(name, p->objectName());
    return name;
}

// Where `w` stands, level by level: the outermost scroll area around it (or `w`) in the window's
// coordinates, then for each scroll area the next level in the coordinates of its content, which do not
// move as it scrolls.
inline QList<QRect> placePath(const QWidget* w, const QWidget* window)
{
    QList<QRect> levels;
    const QWidget* inner = w;
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        auto* area = qobject_cast<const QScrollArea*>(p);
        if (area && area->widget() && area->widget()->isAncestorOf(w)) {
            levels.prepend(QRect(inner->mapTo(area->widget(), QPoint(0, 0)), inner->size()));
            inner = area;
        }
    }
    levels.prepend(QRect(inner->mapTo(window, QPoint(0, 0)), inner->size()));
    return levels;
}

// The places of `a` and `b` to compare: at the first level where they part.
inline std::pair<QRect, QRect> placesOf(const QWidget* a, const QWidget* b, const QWidget* window)
{
    const QList<QRect> pa = placePath(a, window);
    const QList<QRect> pb = placePath(b, window);
    for (int i = 0; i < std::min(pa.size(), pb.size()); ++i)
        if (pa[i] != pb[i])
            return {pa[i], pb[i]};
    return {pa.last(), pb.last()};
}

inline const QGroupBox* groupOf(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (auto* g = qobject_cast<const QGroupBox*>(p); g && !g->title().isEmpty())
            return g;
    return nullptr;
}

// Two places in one row: their vertical centres a few pixels apart at most.
inline bool sameRow(const QRect& a, const QRect& b)
{
    const int tolerance = std::max(4, std::min(a.height(), b.height()) / 2);
    return std::abs(a.center().y() - b.center().y()) <= tolerance;
}

}  // namespace readingorder_detail

// Presses Tab from the window's first control (the leftmost of its first row, or `focusFirst`, which must
// then be the first in reading order) round the chain and reports each step that breaks reading
// order; empty when there is none.
inline QStringList readingOrderProblems(QWidget* window, QWidget* focusFirst = nullptr)
{
    namespace d = readingorder_detail;
    if (!window)
        return {QStringLiteral("no window")};
    window->activateWindow();
    QApplication::processEvents();
    if (!focusFirst) {
        QList<QWidget*> stops = tabStops(window);
        // The first row's leftmost control (a scroll area is none: it only holds controls).
        stops.erase(std::remove_if(stops.begin(), stops.end(),
                                   [](QWidget* w) { return !w->isVisible() || qobject_cast<QScrollArea*>(w); }),
                    stops.end());
        if (stops.isEmpty())
            return {QStringLiteral("%1 has no control Tab reaches").arg(window->objectName())};
        focusFirst = *std::min_element(stops.cbegin(), stops.cend(), [window](QWidget* a, QWidget* b) {
            const auto [pa, pb] = d::placesOf(a, b, window);
            return d::sameRow(pa, pb) ? pa.center().x() < pb.center().x() : pa.center().y() < pb.center().y();
        });
    }
    focusFirst->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QWidget* start = QApplication::focusWidget();
    if (!start || start->window() != window)
        return {QStringLiteral("%1 has no control with the focus").arg(window->objectName())};

    // The chain, one entry per control (a grid's cells are one stop).
    QList<QWidget*> chain{start};
    bool wrapped = false;
    const int limit = 2 * int(tabStops(window).size()) + 400;
    QWidget* at = start;
    for (int step = 0; step < limit; ++step) {
        QTest::keyClick(at, Qt::Key_Tab);
        QApplication::processEvents();
        QWidget* next = QApplication::focusWidget();
        if (!next || next->window() != window)
            return {QStringLiteral("Tab from %1 left the window").arg(d::placeName(at, window))};
        if (next == at) {
            // A grid walks its cells first; anything else that keeps the focus is a trap tabWalkProblems names.
            if (qobject_cast<QAbstractItemView*>(next))
                continue;
            break;
        }
        at = next;
        if (at == start) {
            wrapped = true;
            break;
        }
        if (chain.contains(at))
            break;
        chain << at;
    }

    QStringList found;
    // A scroll area follows the focus by itself; as a stop of its own nothing on screen shows the focus.
    for (QWidget* w : chain)
        if (qobject_cast<QScrollArea*>(w))
            found << QStringLiteral("Tab stops on the scroll area %1, where nothing shows the focus").arg(d::placeName(w, window));
    if (!wrapped)
        found << QStringLiteral("Tab from %1 never comes back to %2").arg(d::placeName(at, window), d::placeName(start, window));

    // The steps round the chain, the wrap from the last back to the first included.
    struct Step {
        QWidget* from;
        QWidget* to;
        QString why;
    };
    QList<Step> back;
    const int n = int(chain.size());
    for (int i = 0; i < n && n > 1; ++i) {
        if (!wrapped && i == n - 1)
            break;
        QWidget* from = chain.at(i);
        QWidget* to = chain.at((i + 1) % n);
        const auto [a, b] = d::placesOf(from, to, window);
        // Going up is reading on only into a column that stands wholly to the right.
        const bool newColumn = b.left() >= a.right();
        if (d::sameRow(a, b)) {
            if (b.center().x() < a.center().x())
                back.append({from, to, QStringLiteral("left of it in the same row")});
        } else if (b.center().y() < a.center().y() && !newColumn) {
            back.append({from, to, QStringLiteral("above it, not in a column to its right")});
        }
    }
    // The step back to where the walk began is the wrap round.
    for (const Step& s : back) {
        if (wrapped && s.to == start && s.from == chain.last())
            continue;
        found << QStringLiteral("Tab from %1 goes to %2, %3").arg(d::placeName(s.from, window), d::placeName(s.to, window), s.why);
    }

    // A group box's controls one after the other: no group is entered twice (round the chain).
    QList<const QGroupBox*> runs;
    for (QWidget* w : chain) {
        const QGroupBox* g = d::groupOf(w, window);
        if (runs.isEmpty() || runs.last() != g)
            runs << g;
    }
    if (wrapped && runs.size() > 1 && runs.first() == runs.last())
        runs.removeLast();
    QList<const QGroupBox*> seen;
    for (const QGroupBox* g : runs) {
        if (g && seen.contains(g))
            found << QStringLiteral("Tab leaves the group \"%1\" and comes back to it later").arg(g->title());
        seen << g;
    }
    return found;
}

}  // namespace brixtest
