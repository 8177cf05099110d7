#pragma once
// Whether a shown window fits the field laptop's 1366x768 screen, stays that size while the user types,
// and (for a list to pick from) opens wide enough for its columns, buttons and title. Each check returns
// what it found wrong, empty when all is well, so that a test can QVERIFY2 on it with the findings.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStringList>
#include <QTableView>
#include <QTreeView>
#include <QTest>
#include <QWidget>

namespace brixtest {

// The room a window has on a 1366x768 screen: less a 40-pixel taskbar and the window manager's title bar
// and borders.
inline QSize laptopClientArea()
{
    return {1366 - 2 * 4, 768 - 40 - (30 + 4)};
}

inline QString sizeText(QSize s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// The window cannot be made as small as laptopClientArea(), or opened larger than its screen allows.
inline QStringList windowFitProblems(QWidget* window)
{
    QStringList found;
    if (!window)
        return {QStringLiteral("no window")};
    QApplication::processEvents();
    const QSize room = laptopClientArea();
    const QSize smallest = window->minimumSizeHint().expandedTo(window->minimumSize());
    if (window->layout() && window->layout()->sizeConstraint() != QLayout::SetNoConstraint
        && (smallest.width() > room.width() || smallest.height() > room.height()))
        found << QStringLiteral("%1 cannot be shrunk below %2 (room %3)")
                     .arg(window->objectName(), sizeText(smallest), sizeText(room));
    else if (window->minimumSize().width() > room.width() || window->minimumSize().height() > room.height())
        found << QStringLiteral("%1 has a minimum size of %2 (room %3)")
                     .arg(window->objectName(), sizeText(window->minimumSize()), sizeText(room));
    // It opens within the screen it is on (the test's screen may be larger than the laptop's).
    const QSize screen = window->screen() ? window->screen()->availableGeometry().size() - QSize(2 * 4, 30 + 4) : room;
    if (window->width() > screen.width() || window->height() > screen.height())
        found << QStringLiteral("%1 opens at %2 on a screen with room for %3")
                     .arg(window->objectName(), sizeText(window->size()), sizeText(screen));
    return found;
}

// Types `text` into every visible, writable line edit of the window, one after another, and reports the
// edits after which the window had grown.
inline QStringList growsWhileTyping(QWidget* window, const QString& text = QStringLiteral("12345678901234567890123456789012345678901234567890"))
{
    QStringList found;
    if (!window)
        return {QStringLiteral("no window")};
    QApplication::processEvents();
    const QSize opened = window->size();
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        if (!edit->isVisible() || edit->isReadOnly() || !edit->isEnabled())
            continue;
        QTest::keyClicks(edit, text);
        QApplication::processEvents();
        if (window->width() > opened.width() || window->height() > opened.height()) {
            found << QStringLiteral("%1 grew from %2 to %3 after typing into %4")
                         .arg(window->objectName(), sizeText(opened), sizeText(window->size()), edit->objectName());
            break;
        }
    }
    return found;
}

// How many columns of a view stand whole in its viewport (a scroll bar counts in columns or pixels
// depending on the view's scroll mode, so its maximum is no width to report).
inline int wholeColumns(QAbstractItemView* view)
{
    QHeaderView* header = nullptr;
    if (auto* table = qobject_cast<QTableView*>(view))
        header = table->horizontalHeader();
    else if (auto* tree = qobject_cast<QTreeView*>(view))
        header = tree->header();
    if (!header)
        return 0;
    int whole = 0;
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        const int left = header->sectionViewportPosition(c);
        if (left >= 0 && left + header->sectionSize(c) <= view->viewport()->width())
            ++whole;
    }
    return whole;
}

// A list to pick from: every visible view shows its columns without a horizontal scroll bar and each
// column header whole; every visible button stands whole inside the window; the title fits its bar.
inline QStringList pickerWidthProblems(QWidget* window)
{
    QStringList found;
    if (!window)
        return {QStringLiteral("no window")};
    QApplication::processEvents();
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        if (!view->isVisible() || qobject_cast<QHeaderView*>(view))
            continue;
        if (view->horizontalScrollBar()->maximum() > 0)
            found << QStringLiteral("%1 scrolls sideways (%2 of %3 columns shown whole)")
                         .arg(view->objectName())
                         .arg(wholeColumns(view))
                         .arg(view->model() ? view->model()->columnCount() : 0);
        QHeaderView* header = nullptr;
        if (auto* table = qobject_cast<QTableView*>(view))
            header = table->horizontalHeader();
        else if (auto* tree = qobject_cast<QTreeView*>(view))
            header = tree->header();
        if (header && !header->isVisible())
            header = nullptr;
        if (!header || !view->model())
            continue;
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            const QString caption = view->model()->headerData(c, Qt::Horizontal).toString();
            const int need = header->fontMetrics().horizontalAdvance(caption) + 8;
            if (!caption.isEmpty() && header->sectionSize(c) < need)
                found << QStringLiteral("%1 column \"%2\" is %3 px, its caption needs %4")
                             .arg(view->objectName(), caption).arg(header->sectionSize(c)).arg(need);
        }
    }
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || b->text().isEmpty() || b->window() != window)
            continue;
        const QRect r(b->mapTo(window, QPoint(0, 0)), b->size());
        if (!window->rect().contains(r))
            found << QStringLiteral("button \"%1\" reaches outside the window").arg(b->text());
        else if (b->width() < b->sizeHint().width())
            found << QStringLiteral("button \"%1\" is %2 px, its text needs %3").arg(b->text()).arg(b->width()).arg(b->sizeHint().width());
    }
    // The window manager's bar holds the title beside its own buttons and icon.
    const int titleNeed = QFontMetrics(QApplication::font()).horizontalAdvance(window->windowTitle()) + 110;
    if (window->width() < titleNeed)
        found << QStringLiteral("title \"%1\" needs %2 px, the window is %3").arg(window->windowTitle()).arg(titleNeed).arg(window->width());
    return found;
}

}  // namespace brixtest
