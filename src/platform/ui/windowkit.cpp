#include "windowkit.h"

#include "gridkit.h"
#include "modalguard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QGroupBox>
#include <QHash>
#include <QKeySequence>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSet>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace brix::ui {

namespace {

// Installs one application-wide filter of kind F, once per application object.
template <typename F>
void installOnce()
{
    static QPointer<F> filter;
    if (filter || !qApp)
        return;
    filter = new F(qApp);
    qApp->installEventFilter(filter);
}

}  // namespace

QWidget* workingWindow(QWidget* widget)
{
    for (QWidget* w = widget ? widget->window() : nullptr; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        // A window hidden during a call still has the place it was shown at; one never shown has none.
        if (w->isVisible() || (w->testAttribute(Qt::WA_WState_Created) && w->testAttribute(Qt::WA_WState_ExplicitShowHide)))
            return w;
    }
    QWidget* active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

namespace {

// What the window manager takes around a window: its title bar and borders.
constexpr int kFrameWidth = 2 * 4;
constexpr int kFrameHeight = 30 + 4;
// Beside the title the bar holds the window's icon and its own buttons (minimise, maximise, close),
// each with its padding; themes differ, so there is room to spare.
constexpr int kTitleBarExtras = 150;
// Window managers draw the title in a bold face of their own, on common desktops larger than the
// program's text: a title measured in the program's font was cut by a few letters.
constexpr qreal kTitleFontPoints = 11;

QScreen* screenFor(QWidget* window)
{
    QWidget* anchor = workingWindow(window->parentWidget());
    if (anchor && anchor != window)
        return anchor->screen();
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

// The room a window's own area has on `screen`.
QSize roomOn(QScreen* screen)
{
    const QSize area = screen ? screen->availableGeometry().size() : QSize(1366, 768 - 40);
    return {area.width() - kFrameWidth, area.height() - kFrameHeight};
}

bool holdsButtonsOnly(QLayoutItem* item)
{
    QWidget* w = item->widget();
    if (w)
        return !w->findChildren<QAbstractButton*>().isEmpty() && w->findChildren<QAbstractItemView*>().isEmpty();
    QLayout* l = item->layout();
    if (!l)
        return false;
    bool buttons = false;
    for (int i = 0; i < l->count(); ++i) {
        QLayoutItem* child = l->itemAt(i);
        if (child->spacerItem())
            continue;
        if (qobject_cast<QAbstractButton*>(child->widget()))
            buttons = true;
        else if (!holdsButtonsOnly(child))
            return false;
        else
            buttons = true;
    }
    return buttons;
}

// Moves the items of the window's top layout into a scroll area that takes their place; a trailing row
// of buttons stays below it, always in view.
QScrollArea* scrollBody(QWidget* window, QBoxLayout* top)
{
    const int keep = top->count() > 1 && holdsButtonsOnly(top->itemAt(top->count() - 1)) ? 1 : 0;
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("fitBody"));
    auto* inner = new QBoxLayout(top->direction(), body);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(top->spacing());
    const int moving = top->count() - keep;
    for (int i = 0; i < moving; ++i) {
        const int stretch = top->stretch(0);
        QLayoutItem* item = top->takeAt(0);
        if (QWidget* w = item->widget()) {
            const Qt::Alignment a = item->alignment();
            delete item;
            inner->addWidget(w, stretch, a);
        } else if (QLayout* l = item->layout()) {
            l->setParent(nullptr);
            inner->addLayout(l, stretch);
        } else {
            inner->addItem(item);
            inner->setStretch(inner->count() - 1, stretch);
        }
    }
    auto* area = new QScrollArea(window);
    area->setObjectName(QStringLiteral("fitScrollArea"));
    // The area follows the focus by itself: as a Tab stop of its own it would take the focus where
    // nothing shows it.
    area->setFocusPolicy(Qt::NoFocus);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(body);
    top->insertWidget(0, area, 1);
    return area;
}

// The width a list's vertical scroll bar will take from its columns: a list with more rows than it
// shows has one, which before the first show is not yet laid out beside the viewport.
int verticalBarWidth(QAbstractItemView* view, const QHeaderView* header)
{
    const Qt::ScrollBarPolicy policy = view->verticalScrollBarPolicy();
    if (policy == Qt::ScrollBarAlwaysOff)
        return 0;
    const int bar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view->verticalScrollBar());
    if (policy == Qt::ScrollBarAlwaysOn)
        return bar;
    const int rowCount = view->model()->rowCount(view->rootIndex());
    if (rowCount == 0)
        return 0;
    int rows = 0;
    if (auto* table = qobject_cast<QTableView*>(view))
        rows = table->verticalHeader()->length();
    else
        rows = rowCount * std::max(1, view->sizeHintForRow(0));
    const int shown = view->height() - 2 * view->frameWidth() - (header->isHidden() ? 0 : header->sizeHint().height());
    return rows > shown ? bar : 0;
}

// How much wider a list must be to show every column at its usual width without scrolling sideways.
// A column sized to its longest text goes back to its usual width (the longer text elides, its whole
// text the cell's tooltip), and a stretching column asks for its usual width only: one long text never
// widens the window.
int missingColumnWidth(QAbstractItemView* view)
{
    QHeaderView* header = columnHeader(view);
    if (!header || header->isHidden() || !view->model())
        return 0;
    int need = 0, last = -1;
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c))
            last = c;
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        int longest = 0;
        const int usual = std::max(header->sectionSizeHint(c), usualColumnWidth(view, c, &longest));
        const bool stretches = header->sectionResizeMode(c) == QHeaderView::Stretch
                               || (c == last && header->stretchLastSection());
        const QHeaderView::ResizeMode mode = header->sectionResizeMode(c);
        // Sized to a text longer than the usual ones (not to a width of its own, wider still), the column
        // goes back to its usual width; the last column stretches from there.
        if (mode == QHeaderView::Interactive && header->sectionSize(c) > usual && header->sectionSize(c) <= longest + 2)
            header->resizeSection(c, usual);
        if (stretches) {
            need += usual;
        } else if (mode == QHeaderView::ResizeToContents) {
            // Sized by the header to every text when the list is laid out, which before the first show
            // has not happened yet.
            need += std::max(header->sectionSizeHint(c), view->sizeHintForColumn(c));
        } else {
            need += std::max(header->sectionSize(c), header->sectionSizeHint(c));
        }
    }
    // The row header and the viewport are laid out only as the list is first shown: their widths so far
    // say nothing; the row header's own wish and the view's width less its frame do.
    if (auto* table = qobject_cast<QTableView*>(view); table && !table->verticalHeader()->isHidden())
        need += table->verticalHeader()->sizeHint().width();
    need += verticalBarWidth(view, header);
    // The frame counted once more keeps a list sized to its contents from opening a pixel or two short
    // once its scroll bar shows.
    const int have = view->width() - 2 * view->frameWidth();
    return std::max(0, need - have + 2 * view->frameWidth());
}

}  // namespace

namespace {

// A label's size hint measures its text with the key's '&' taken out, which can come out a few pixels
// short of the text as drawn with the key underlined: the last letter would be clipped ("Acid Typ").
void widenForKey(QLabel* label)
{
    if (label->wordWrap() || label->textFormat() == Qt::RichText || QKeySequence::mnemonic(label->text()).isEmpty())
        return;
    QString shown = label->text();
    shown.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QLatin1Char('\x01'), QLatin1Char('&'));
    const int width = label->fontMetrics().horizontalAdvance(shown) + 6;
    if (label->minimumWidth() < width)
        label->setMinimumWidth(width);
}

}  // namespace

namespace {

class AltKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        if (mods != Qt::AltModifier || key->text().isEmpty() || !key->text().at(0).isLetterOrNumber())
            return false;
        // A key press reaches a widget only when no shortcut took it first.
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w)
            return false;
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)
            || qobject_cast<QAbstractSpinBox*>(w) || (qobject_cast<QComboBox*>(w) && static_cast<QComboBox*>(w)->isEditable())
            || (w->parentWidget() && qobject_cast<QTextEdit*>(w->parentWidget()))
            || (w->parentWidget() && qobject_cast<QPlainTextEdit*>(w->parentWidget()))) {
            QApplication::beep();
            return true;
        }
        return false;
    }
};

// Qt presses a focused button on Enter only when it is a default button, or may become one; the forms
// turn that off for their buttons, so that Enter in a field presses none of them, and a dialog then
// answers Enter on a focused Cancel with its default button. A button that has the focus is the one
// Enter presses, as in the earlier Windows release.
class FocusedButtonEnterFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || !button->hasFocus() || button->autoDefault() || button->isDefault())
            return false;
        if (!key->isAutoRepeat() && button->isEnabled())
            button->click();
        return true;
    }
};

}  // namespace

void keepAltKeysOutOfFields()
{
    installOnce<AltKeyFilter>();
}

namespace {

// Greys a label with the field its key leads to, and gives it back its key when the field is enabled
// again: Qt keeps the key of a label beside a disabled field, which then leads nowhere and takes a turn
// from any control sharing its letter.
class LabelWithFieldFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::EnabledChange || !watched->isWidgetType() || qobject_cast<QLabel*>(watched))
            return false;
        auto* field = static_cast<QWidget*>(watched);
        for (QLabel* label : field->window()->findChildren<QLabel*>())
            if (label->buddy() == field)
                label->setEnabled(field->isEnabled());
        return false;
    }
};

}  // namespace

void enterPressesTheFocusedButton()
{
    installOnce<FocusedButtonEnterFilter>();
}

namespace {

// Notes, as a modal window is shown, the window that has the keyboard, and gives it back to that window
// once the modal one is hidden (see giveKeyboardBackAfterDialogs).
class DialogKeyboardFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        if ((type != QEvent::Show && type != QEvent::Hide) || event->spontaneous() || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow() || !w->isModal())
            return false;
        if (type == QEvent::Show) {
            QWidget* opener = QApplication::activeWindow();
            // A window hidden for a library call has none: its dialog's owner is shown again later.
            if ((!opener || opener == w) && w->parentWidget())
                opener = w->parentWidget()->window();
            if (opener && opener != w)
                m_openers.insert(w, opener);
            return false;
        }
        const QPointer<QWidget> opener = m_openers.take(w);
        if (!opener)
            return false;
        // After the hide is done with: until then the leaving window is still the active one.
        QTimer::singleShot(0, this, [opener, leaving = QPointer<QWidget>(w)] {
            if (!opener)
                return;
            // A modal window still open (the next box of the same call) keeps the keyboard; so does the
            // one the keyboard is to go back to, when it is itself modal.
            const QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != opener && modal != leaving)
                return;
            KeyboardReturn::giveBackTo(opener, leaving);
        });
        return false;
    }

private:
    QHash<QObject*, QPointer<QWidget>> m_openers;
};

}  // namespace

void giveKeyboardBackAfterDialogs()
{
    installOnce<DialogKeyboardFilter>();
}

void keepLabelsWithTheirFields()
{
    installOnce<LabelWithFieldFilter>();
}

namespace {

// Scrolls `area` so that the whole of `w` shows, with some room around it where the area has it; a
// control taller or wider than the area shows its caret (Qt's own rule for a focus inside it).
void scrollWholeIntoView(QScrollArea* area, QWidget* w)
{
    QWidget* body = area->widget();
    const QRect at(w->mapTo(body, QPoint(0, 0)), w->size());
    const QRect shown(-body->pos(), area->viewport()->size());
    if (shown.contains(at))
        return;
    if (at.width() > shown.width() || at.height() > shown.height()) {
        area->ensureWidgetVisible(w);
        return;
    }
    const int mx = std::min(50, (shown.width() - at.width()) / 2);
    const int my = std::min(50, (shown.height() - at.height()) / 2);
    const QRect want = at.adjusted(-mx, -my, mx, my);
    if (want.right() > shown.right())
        area->horizontalScrollBar()->setValue(want.right() + 1 - shown.width());
    else if (want.left() < shown.left())
        area->horizontalScrollBar()->setValue(want.left());
    if (want.bottom() > shown.bottom())
        area->verticalScrollBar()->setValue(want.bottom() + 1 - shown.height());
    else if (want.top() < shown.top())
        area->verticalScrollBar()->setValue(want.top());
}

class FocusInViewFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::FocusIn || static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || w->isWindow() || !w->isVisible())
            return false;
        // Inner scroll areas first, so that an outer one scrolls to where the field now stands.
        for (QWidget* a = w->parentWidget(); a && !a->isWindow(); a = a->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(a); area && area->widget() && area->widget()->isAncestorOf(w))
                scrollWholeIntoView(area, w);
        return false;
    }
};

}  // namespace

void keepFocusInView()
{
    installOnce<FocusInViewFilter>();
}

void fitToScreen(QWidget* window)
{
    if (!window)
        return;
    keepAltKeysOutOfFields();
    enterPressesTheFocusedButton();
    giveKeyboardBackAfterDialogs();
    keepFocusInView();
    keepLabelsWithTheirFields();
    for (QLabel* label : window->findChildren<QLabel*>()) {
        widenForKey(label);
        if (label->buddy() && !label->buddy()->isEnabled())
            label->setEnabled(false);
    }
    const QSize room = roomOn(screenFor(window));
    auto* top = qobject_cast<QBoxLayout*>(window->layout());
    if (window->layout())
        window->layout()->activate();
    const QSize smallest = window->minimumSizeHint().expandedTo(window->minimumSize());
    if (top && (smallest.height() > room.height() || smallest.width() > room.width())
        && !window->findChild<QScrollArea*>(QStringLiteral("fitScrollArea"))) {
        QScrollArea* area = scrollBody(window, top);
        QWidget* body = area->widget();
        const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
        // Where the body is only too tall, it scrolls up and down only, at the width its fields need.
        if (body->minimumSizeHint().width() + bar <= room.width()) {
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            area->setMinimumWidth(body->minimumSizeHint().width() + bar);
        }
        window->setMinimumSize(0, 0);
        window->layout()->activate();
        const QMargins m = top->contentsMargins();
        const QSize want = body->sizeHint() + QSize(bar + m.left() + m.right(), 0);
        int rest = m.top() + m.bottom();
        for (int i = 1; i < top->count(); ++i)
            rest += top->itemAt(i)->sizeHint().height() + top->spacing();
        window->resize(want.width(), want.height() + rest);
    } else {
        window->adjustSize();
    }

    // Wide enough for the title and for every column of the window's lists.
    int width = window->width();
    width = std::max(width, titleBarWidth(window));
    // A hidden window lays its children out at its new size only now: until then a list keeps the
    // width it was made with, which says nothing about the room its columns will have.
    if (window->layout()) {
        window->layout()->invalidate();
        window->layout()->activate();
    }
    int extra = 0;
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        if (qobject_cast<QHeaderView*>(view) || !columnHeader(view))
            continue;
        tipElidedCells(view);
        keepFittingRows(view);
        if (!view->isHidden())
            extra = std::max(extra, missingColumnWidth(view));
    }
    width = std::max(width, window->width() + extra);

    const QSize size(std::min(width, room.width()), std::min(window->height(), room.height()));
    if (window->minimumWidth() > room.width() || window->minimumHeight() > room.height())
        window->setMinimumSize(window->minimumSize().boundedTo(room));
    window->resize(size);
}

QString titleBarText(const QWidget* window)
{
    if (!window)
        return QString();
    // A changed window's "[*]" shows as "*".
    QString title = window->windowTitle();
    title.replace(QLatin1String("[*]"), QLatin1String("*"));
    // Qt appends a display name where one was given (one that differs from the program's name was given).
    const QString name = QGuiApplication::applicationDisplayName();
    if (name == QCoreApplication::applicationName() || name.isEmpty() || title.endsWith(name))
        return title;
    return title.isEmpty() ? name : title + QStringLiteral(" \u2014 ") + name;
}

int titleBarWidth(const QWidget* window)
{
    if (!window || window->windowTitle().isEmpty())
        return 0;
    QFont bold = window->font();
    bold.setBold(true);
    if (bold.pointSizeF() > 0 && bold.pointSizeF() < kTitleFontPoints)
        bold.setPointSizeF(kTitleFontPoints);
    return QFontMetrics(bold).horizontalAdvance(titleBarText(window)) + kTitleBarExtras;
}

void widenWithinScreen(QWidget* window, int extra)
{
    if (!window || extra <= 0)
        return;
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    const int border = std::max(0, frame.width() - window->width());
    const int width = std::min(window->width() + extra, std::max(window->width(), room.width() - border));
    if (width <= window->width())
        return;
    const int left = std::clamp(frame.left() - (width - window->width()) / 2, room.left(),
                                std::max(room.left(), room.right() + 1 - width - border));
    window->resize(width, window->height());
    window->move(left, frame.top());
}

void fitWindowToRows(QAbstractItemView* view)
{
    QWidget* window = view ? view->window() : nullptr;
    QHeaderView* header = columnHeader(view);
    if (!window || !header || !view->model() || !window->isVisible() || !view->isVisible())
        return;
    if (!header->isHidden()) {
        int last = -1;
        for (int c = 0; c < header->count(); ++c)
            if (!header->isSectionHidden(c))
                last = c;
        for (int c = 0; c < header->count(); ++c) {
            const bool stretches = header->sectionResizeMode(c) == QHeaderView::Stretch
                                   || (c == last && header->stretchLastSection());
            if (header->isSectionHidden(c) || stretches || header->sectionResizeMode(c) != QHeaderView::Interactive)
                continue;
            const int usual = std::max(header->sectionSizeHint(c), usualColumnWidth(view, c));
            if (header->sectionSize(c) < usual)
                header->resizeSection(c, usual);
        }
    }
    // A list without captions reads its rows alone.
    const int missing = header->isHidden() ? usualListWidth(view) - view->width() : missingColumnWidth(view);
    widenWithinScreen(window, missing);
}

namespace {

// Fits the window to the rows once the model has settled (a reset, then rows read, come as one change).
class RowFitter : public QObject {
public:
    explicit RowFitter(QAbstractItemView* view) : QObject(view)
    {
        setObjectName(QStringLiteral("brixRowFitter"));
        m_timer.setSingleShot(true);
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, this, [view] {
            if (!view->property("brixTypingGrid").toBool())
                fitWindowToRows(view);
        });
        QAbstractItemModel* model = view->model();
        if (!model)
            return;
        // Rows read again (after an edit in their own window) or added; a value typed into a cell of a
        // typing grid leaves the window as it is.
        const auto later = [this] { m_timer.start(); };
        QObject::connect(model, &QAbstractItemModel::modelReset, this, later);
        QObject::connect(model, &QAbstractItemModel::rowsInserted, this, later);
    }

private:
    QTimer m_timer;
};

}  // namespace

void keepFittingRows(QAbstractItemView* view)
{
    if (view && view->model() && !view->property("brixTypingGrid").toBool()
        && !view->findChild<RowFitter*>(QStringLiteral("brixRowFitter"), Qt::FindDirectChildrenOnly))
        new RowFitter(view);
}

namespace {

const char* const kCentredOnScreen = "brixCentredOnScreen";
// Set where the kit gave a window the stay-on-top flag because it opened over one that stays on top.
const char* const kAboveTopmost = "brixAboveTopmost";

}  // namespace

void opensCentredOnScreen(QWidget* window)
{
    if (window)
        window->setProperty(kCentredOnScreen, true);
}

void keepOnTop(QWidget* window)
{
    if (window)
        window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

QWidget* topmostShown(const QWidget* window)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == window || !w->isVisible() || !w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            continue;
        // A splash, a tooltip or a menu is no window another one opens over.
        const Qt::WindowType type = w->windowType();
        if (type == Qt::SplashScreen || type == Qt::ToolTip || type == Qt::Popup)
            continue;
        return w;
    }
    return nullptr;
}

void openAboveTopmost(QWidget* window)
{
    // A splash keeps the stacking its caller gave it.
    if (!window || !window->isWindow() || window->isVisible() || window->windowType() == Qt::SplashScreen)
        return;
    const bool above = topmostShown(window) != nullptr;
    if (above && !window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        window->setProperty(kAboveTopmost, true);
    } else if (!above && window->property(kAboveTopmost).toBool()) {
        window->setWindowFlag(Qt::WindowStaysOnTopHint, false);
        window->setProperty(kAboveTopmost, QVariant());
    }
}

void placeOver(QWidget* window, QWidget* parent)
{
    if (!window)
        return;
    openAboveTopmost(window);
    QWidget* anchor = workingWindow(parent ? parent : window->parentWidget());
    if (anchor == window)
        anchor = nullptr;
    if (window->property(kCentredOnScreen).toBool()) {
        // In the middle of the screen the user works on, not over the window that called it.
        QScreen* screen = screenFor(window);
        QRect r = window->frameGeometry();
        if (r.isEmpty())
            r = QRect(QPoint(0, 0), window->sizeHint());
        if (screen) {
            const QRect area = screen->availableGeometry();
            r.moveCenter(area.center());
            r = keptInside(r, area);
        }
        window->move(r.topLeft());
        return;
    }
    QScreen* screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen();
    QRect r = window->frameGeometry();
    if (r.isEmpty())
        r = QRect(QPoint(0, 0), window->sizeHint());
    // The frame as Qt keeps it, not a position asked of the window system: a hidden window's is stale there.
    r.moveCenter(anchor ? anchor->frameGeometry().center() : screen ? screen->availableGeometry().center() : r.center());
    if (screen) {
        const QRect area = screen->availableGeometry();
        // Pushed back inside the screen, a window keeps the margin its anchor keeps from that edge (as
        // far as it fits), so that over a small window in a corner it lines up with it instead of
        // sticking to the screen's edge.
        const QRect a = anchor ? anchor->frameGeometry() : area;
        auto margin = [](int anchorGap, int room) { return std::clamp(anchorGap, 0, std::max(0, room)); };
        if (r.right() > area.right())
            r.moveRight(area.right() - margin(area.right() - a.right(), area.width() - r.width()));
        if (r.bottom() > area.bottom())
            r.moveBottom(area.bottom() - margin(area.bottom() - a.bottom(), area.height() - r.height()));
        if (r.left() < area.left())
            r.moveLeft(area.left() + margin(a.left() - area.left(), area.width() - r.width()));
        if (r.top() < area.top())
            r.moveTop(area.top() + margin(a.top() - area.top(), area.height() - r.height()));
    }
    window->move(r.topLeft());
}

void centreOver(QWidget* window, QWidget* parent)
{
    if (!window)
        return;
    fitToScreen(window);
    placeOver(window, parent);
}

void placeAt(QWidget* window, const QPoint& topLeft)
{
    if (!window)
        return;
    openAboveTopmost(window);
    fitToScreen(window);
    QScreen* screen = QGuiApplication::screenAt(topLeft);
    if (!screen) {
        // A point off every screen (a stale position, a screen unplugged): the screen nearest to it.
        qint64 best = -1;
        for (QScreen* s : QGuiApplication::screens()) {
            const QRect g = s->geometry();
            const qint64 dx = std::max({g.left() - topLeft.x(), 0, topLeft.x() - g.right()});
            const qint64 dy = std::max({g.top() - topLeft.y(), 0, topLeft.y() - g.bottom()});
            if (best < 0 || dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                screen = s;
            }
        }
    }
    QSize size = window->frameGeometry().size();
    // A window not yet shown has no frame: the window manager's comes round it once it shows.
    if (size == window->size() && !window->testAttribute(Qt::WA_WState_Created))
        size += QSize(kFrameWidth, kFrameHeight);
    QRect r(topLeft, size);
    if (screen)
        r = keptInside(r, screen->availableGeometry());
    window->move(r.topLeft());
}

QRect keptInside(QRect r, const QRect& area)
{
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    return r;
}

QString fieldCaption(const QWidget* field)
{
    if (!field)
        return QString();
    for (const QLabel* l : field->window()->findChildren<QLabel*>()) {
        if (l->buddy() != field)
            continue;
        QString caption = l->text().remove(QLatin1Char('&')).trimmed();
        if (caption.endsWith(QLatin1Char(':')))
            caption.chop(1);
        return caption.trimmed();
    }
    return field->objectName();
}

namespace {

// Whether `other` sits on another page of a tab widget or stack than `w`: the two are never shown together.
bool onOtherPage(const QWidget* w, const QWidget* other)
{
    for (const QWidget* page = w; page && !page->isWindow(); page = page->parentWidget()) {
        const auto* stack = qobject_cast<const QStackedWidget*>(page->parentWidget());
        if (stack && stack->isAncestorOf(other) && !page->isAncestorOf(other) && page != other)
            return true;
    }
    return false;
}

}  // namespace

void setCaptionWithKey(QLabel* label, const QString& caption)
{
    if (!label)
        return;
    QWidget* window = label->window();
    QSet<QChar> used;
    const auto note = [&](const QWidget* w, const QString& text) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty() && !onOtherPage(label, w))
            used.insert(QChar(char16_t(key[0].key())).toUpper());
    };
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>())
        note(b, b->text());
    for (const QLabel* l : window->findChildren<QLabel*>())
        if (l != label && l->buddy())
            note(l, l->text());
    for (const QGroupBox* g : window->findChildren<QGroupBox*>())
        note(g, g->title());
    for (const QMenuBar* bar : window->findChildren<QMenuBar*>())
        for (const QAction* a : bar->actions())
            note(bar, a->text());
    for (const QTabBar* t : window->findChildren<QTabBar*>())
        for (int i = 0; i < t->count(); ++i)
            note(t, t->tabText(i));

    QString shown = caption;
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    const auto freeAt = [&](auto&& wanted) -> qsizetype {
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const QChar c = shown.at(i);
            const bool wordStart = i == 0 || !shown.at(i - 1).isLetterOrNumber();
            if (c.isLetterOrNumber() && wanted(c, wordStart) && !used.contains(c.toUpper()))
                return i;
        }
        return -1;
    };
    qsizetype at = freeAt([](QChar c, bool wordStart) { return c.isLetter() && wordStart; });
    if (at < 0)
        at = freeAt([](QChar c, bool) { return c.isLetter(); });
    if (at < 0)
        at = freeAt([](QChar c, bool) { return c.isDigit(); });
    if (at >= 0)
        shown.insert(at, QLatin1Char('&'));
    label->setText(shown);
    widenForKey(label);
}

void limitPlainText(QPlainTextEdit* edit, int limit)
{
    // Where the last change put its text: the excess is taken from its end, so the caret that followed
    // the keys stays where they left it (cutting the end of the whole text dropped the text's last
    // characters for a key typed inside it, and threw the caret to the end).
    auto insertedEnd = std::make_shared<int>(0);
    QObject::connect(edit->document(), &QTextDocument::contentsChange, edit,
                     [insertedEnd](int at, int, int added) { *insertedEnd = at + added; });
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, limit, insertedEnd] {
        const int over = int(edit->toPlainText().size()) - limit;
        if (over <= 0)
            return;
        const int end = std::clamp(*insertedEnd, over, int(edit->toPlainText().size()));
        QTextCursor c(edit->document());
        c.setPosition(end - over);
        c.setPosition(end, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    });
}

}  // namespace brix::ui
