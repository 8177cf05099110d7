#pragma once
// Whether a shown window fits the field laptop's 1366x768 screen, stays that size while the user types,
// and (for a list to pick from) opens wide enough for its columns, buttons and title. Each check returns
// what it found wrong, empty when all is well, so that a test can QVERIFY2 on it with the findings.

#include "platform/ui/gridkit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QWidget>

#include <algorithm>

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
    QHeaderView* header = brix::ui::columnHeader(view);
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

// A title as the window manager shows it: Qt adds " \u2014 " and the program's display name, where the
// program gave itself one (as a test may).
inline QString titleBarCaption(QWidget* window)
{
    const QString title = window->windowTitle();
    const QString name = QGuiApplication::applicationDisplayName();
    if (name.isEmpty() || name == QCoreApplication::applicationName() || title.endsWith(name))
        return title;
    return title + QStringLiteral(" \u2014 ") + name;
}

// A title's text as a window manager draws it: an 11 pt bold face at the least.
inline int titleTextWidth(QWidget* window)
{
    QFont bold = window->font();
    bold.setBold(true);
    if (bold.pointSizeF() > 0 && bold.pointSizeF() < 11)
        bold.setPointSizeF(11);
    return QFontMetrics(bold).horizontalAdvance(titleBarCaption(window));
}

// The title stands whole in the window manager's bar, which writes it in bold beside its own buttons
// and the window's icon.
inline QStringList titleProblems(QWidget* window)
{
    const int need = titleTextWidth(window) + 140;
    if (window->width() < need)
        return {QStringLiteral("title \"%1\" needs %2 px, the window is %3").arg(titleBarCaption(window)).arg(need).arg(window->width())};
    return {};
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
        QHeaderView* header = brix::ui::columnHeader(view);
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
    found << titleProblems(window);
    return found;
}

// The width of a column's usual content as a user reads it: its caption, and the texts of its rows up
// to 40 average characters, or up to the second-longest text where that is longer; the single longest
// text does not count (it may elide, with its whole text as tooltip). With `wholeTexts`, every text
// counts, the longest too.
inline int usualTextWidth(QAbstractItemView* view, QHeaderView* header, int column, bool wholeTexts = false)
{
    const QAbstractItemModel* model = view->model();
    const QFontMetrics fm = view->fontMetrics();
    const int padding = 16;
    QList<int> widths;
    for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
        const QModelIndex index = model->index(r, column, view->rootIndex());
        int w = fm.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + padding;
        if (index.data(Qt::CheckStateRole).isValid())
            w += 24;
        widths << w;
    }
    std::sort(widths.begin(), widths.end());
    int usual = widths.isEmpty() ? 0 : fm.averageCharWidth() * 40 + padding;
    if (widths.size() > 1)
        usual = std::max(usual, widths.at(widths.size() - 2));
    if (!widths.isEmpty())
        usual = wholeTexts ? widths.last() : std::min(usual, widths.last());
    const int caption = header->fontMetrics().horizontalAdvance(model->headerData(column, Qt::Horizontal).toString()) + 24;
    return std::max(usual, caption);
}

// A window with lists opens no wider than its lists' columns need at their usual content (one long text
// elides rather than widening it), its other controls need, or its title needs; `slack` pixels allowed.
// With `wholeTexts` (a list whose texts show whole where the screen has room), no wider than its
// columns' longest texts need.
inline QStringList listWidthProblems(QWidget* window, int slack = 40, bool wholeTexts = false)
{
    QStringList found;
    if (!window)
        return {QStringLiteral("no window")};
    QApplication::processEvents();
    int allowed = std::max(window->minimumSizeHint().width(), titleTextWidth(window) + 160);
    // A row of tabs (the families of a list) may ask for more than the columns.
    for (QTabBar* tabs : window->findChildren<QTabBar*>())
        if (tabs->isVisible())
            allowed = std::max(allowed, tabs->sizeHint().width() + window->width() - tabs->width());
    QStringList lists;
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        QHeaderView* header = brix::ui::columnHeader(view);
        if (!header || !view->isVisible() || !view->model())
            continue;
        int need = 2 * view->frameWidth() + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
        if (auto* table = qobject_cast<QTableView*>(view); table && table->verticalHeader()->isVisible())
            need += table->verticalHeader()->width();
        for (int c = 0; c < header->count(); ++c)
            if (!header->isSectionHidden(c))
                need += usualTextWidth(view, header, c, wholeTexts);
        allowed = std::max(allowed, need + window->width() - view->width());
        lists << QStringLiteral("%1 needs %2").arg(view->objectName()).arg(need);
    }
    if (window->width() > allowed + slack)
        found << QStringLiteral("%1 opens %2 px wide, its lists need %3 px (%4)")
                     .arg(window->objectName()).arg(window->width()).arg(allowed).arg(lists.join(QStringLiteral(", ")));
    return found;
}

// The cells of `view` that do not show their text whole, but for the texts in `exempt` (one long text
// that is to elide): a list sized for its usual content shows a usual row whole.
inline QStringList cutCellProblems(QAbstractItemView* view, const QStringList& exempt = {})
{
    QStringList found;
    QHeaderView* header = brix::ui::columnHeader(view);
    if (!header || !view->model())
        return {QStringLiteral("no list")};
    QApplication::processEvents();
    const QAbstractItemModel* model = view->model();
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
            const QModelIndex index = model->index(r, c, view->rootIndex());
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty() || exempt.contains(text))
                continue;
            if (header->sectionSize(c) < view->sizeHintForIndex(index).width())
                found << QStringLiteral("%1 column \"%2\" is %3 px, \"%4\" needs %5")
                             .arg(view->objectName(), model->headerData(c, Qt::Horizontal).toString())
                             .arg(header->sectionSize(c))
                             .arg(text)
                             .arg(view->sizeHintForIndex(index).width());
        }
    }
    return found;
}

// The cells of the window's lists that are cut although they hold usual content (up to 30 characters,
// or no longer than nine rows in ten; one long text elides) while the window could still widen on its
// screen.
inline QStringList cutWhileRoomProblems(QWidget* window)
{
    QStringList found;
    if (!window)
        return {QStringLiteral("no window")};
    QApplication::processEvents();
    const QScreen* screen = window->screen();
    // A window without a frame yet (offscreen) is given the window manager's borders.
    if (!screen || std::max(window->frameGeometry().width(), window->width() + 2 * 4) >= screen->availableGeometry().width() - 2)
        return found;  // no room left to show more
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        QHeaderView* header = brix::ui::columnHeader(view);
        if (!header || !view->isVisible() || !view->model())
            continue;
        const QAbstractItemModel* model = view->model();
        const int rows = std::min(model->rowCount(view->rootIndex()), 200);
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            QList<int> widths;
            for (int r = 0; r < rows; ++r)
                widths << view->sizeHintForIndex(model->index(r, c, view->rootIndex())).width();
            QList<int> sorted = widths;
            std::sort(sorted.begin(), sorted.end());
            int usual = view->fontMetrics().averageCharWidth() * 30 + 8;
            if (sorted.size() > 1)
                usual = std::max(usual, sorted.at(std::min((sorted.size() - 1) * 9 / 10, sorted.size() - 2)));
            for (int r = 0; r < rows; ++r) {
                const QString text = model->index(r, c, view->rootIndex()).data(Qt::DisplayRole).toString();
                if (!text.isEmpty() && (text.size() <= 30 || widths.at(r) <= usual) && header->sectionSize(c) < widths.at(r))
                    found << QStringLiteral("%1 column \"%2\" is %3 px, \"%4\" needs %5 (window %6 px)")
                                 .arg(view->objectName(), model->headerData(c, Qt::Horizontal).toString())
                                 .arg(header->sectionSize(c))
                                 .arg(text)
                                 .arg(widths.at(r))
                                 .arg(window->width());
            }
        }
    }
    return found;
}

// Whether `window` could still widen on its screen (a window without a frame yet, offscreen, is given
// the window manager's borders).
inline bool roomToWiden(QWidget* window)
{
    const QScreen* screen = window ? window->screen() : nullptr;
    return screen && std::max(window->frameGeometry().width(), window->width() + 2 * 4) < screen->availableGeometry().width() - 2;
}

// How many pixels of the text of `edit` (a combo's edit too) are out of sight: what the edit lays the text
// out in when it paints (its contents less its margins, a cursor's width beside the text) against the
// text's width. 0 when the whole text shows.
inline int hiddenTextWidth(const QLineEdit* edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).marginsRemoved(edit->textMargins());
    const QFontMetrics fm = edit->fontMetrics();
    const int need = fm.horizontalAdvance(edit->text()) + 1 + std::max(0, -fm.minLeftBearing())
                     + std::max(0, -fm.minRightBearing()) + 2 * 2;
    return std::max(0, need - room.width());
}

// The texts of the window that do not show whole although the window could still widen on its screen:
// any cell of its lists (the longest too, outside the view's sight or narrower than its column needs) and
// the text of any visible line edit or combo. For windows whose texts are what the user chooses or checks
// by, where a cut end or start reads as another value.
inline QStringList cutTextProblems(QWidget* window)
{
    QStringList found;
    if (!window)
        return {QStringLiteral("no window")};
    QApplication::processEvents();
    if (!roomToWiden(window))
        return found;
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        QHeaderView* header = brix::ui::columnHeader(view);
        if (!header || !view->isVisible() || !view->model())
            continue;
        const QAbstractItemModel* model = view->model();
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            const int left = header->sectionPosition(c);
            const int seen = std::min(header->sectionSize(c), view->viewport()->width() - left);
            for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
                const QModelIndex index = model->index(r, c, view->rootIndex());
                const QString text = index.data(Qt::DisplayRole).toString();
                if (!text.isEmpty() && seen < view->sizeHintForIndex(index).width())
                    found << QStringLiteral("%1 column %2 shows %3 px, \"%4\" needs %5 (window %6 px)")
                                 .arg(view->objectName()).arg(c).arg(seen).arg(text)
                                 .arg(view->sizeHintForIndex(index).width()).arg(window->width());
            }
        }
    }
    for (QLineEdit* edit : window->findChildren<QLineEdit*>())
        if (edit->isVisible() && !edit->text().isEmpty() && hiddenTextWidth(edit) > 0)
            found << QStringLiteral("%1 hides %2 px of \"%3\" (window %4 px)")
                         .arg(edit->parentWidget() && qobject_cast<QComboBox*>(edit->parentWidget()) ? edit->parentWidget()->objectName() : edit->objectName())
                         .arg(hiddenTextWidth(edit)).arg(edit->text()).arg(window->width());
    return found;
}

// What a window should be at opening: within the screen, its title, columns and buttons whole, no
// wider than its lists' usual content, and its usual rows whole where the screen has room for them.
inline QStringList openingSizeProblems(QWidget* window)
{
    return windowFitProblems(window) + pickerWidthProblems(window) + listWidthProblems(window)
           + cutWhileRoomProblems(window);
}

}  // namespace brixtest
