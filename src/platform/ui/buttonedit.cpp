#include "platform/ui/buttonedit.h"

#include "platform/text/numtext.h"
#include "platform/ui/colors.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPalette>

#include <algorithm>

namespace brix::ui {

// A field that holds the focus loses it when it is destroyed, and its line edit then reports that it
// was left. The field goes with its window, whose own parts are destroyed by then: a handler of the
// window connected to editingFinished would work on them.
ButtonEdit::~ButtonEdit()
{
    blockSignals(true);
    // The edit gives up the focus here, while the field is whole: Qt would take it in QWidget's destructor,
    // where what is left of the field is a plain QWidget, and a filter on the edit that asks the field
    // about its buttons (the detail forms' F4) would read members already destroyed.
    if (m_edit->hasFocus())
        m_edit->clearFocus();
    // Nor may a later report of the edit reach this field.
    m_edit->disconnect(this);
}

ButtonEdit::ButtonEdit(QWidget* parent) : QWidget(parent), m_edit(new QLineEdit(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_edit, 1);
    // A QLabel gives its buddy the focus only when the buddy itself accepts focus; the proxy then
    // passes it on to the edit. Tab skips a widget that has a proxy, so the chain is not doubled.
    updateFocusProxy();
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::textChanged, this, &ButtonEdit::textChanged);
    connect(m_edit, &QLineEdit::editingFinished, this, &ButtonEdit::editingFinished);
}

QString ButtonEdit::text() const
{
    return m_edit->text();
}

void ButtonEdit::setText(const QString& text)
{
    m_edit->setText(text);
}

int ButtonEdit::addButton(const QString& caption, const QIcon& glyph, const QString& hint)
{
    auto* b = new QToolButton(this);
    b->setText(caption);
    b->setIcon(glyph);
    b->setToolTip(hint);
    b->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly
                          : glyph.isNull() ? Qt::ToolButtonTextOnly
                                           : Qt::ToolButtonTextBesideIcon);
    // In the Tab chain, but a click leaves the focus in the edit: reaching for the picker must not
    // finish the edit and run the form's checks before the pick.
    b->setFocusPolicy(Qt::TabFocus);
    const int index = m_buttons.size();
    b->setObjectName(QStringLiteral("button%1").arg(index));
    if (caption.isEmpty() && glyph.isNull())
        b->setText(QStringLiteral("..."));
    connect(b, &QToolButton::clicked, this, [this, index] { emit buttonClicked(index); });
    // A widget made later joins the end of its window's Tab chain; the button belongs right after the
    // edit (and the buttons before it).
    QWidget* before = m_buttons.isEmpty() ? static_cast<QWidget*>(m_edit) : m_buttons.last();
    m_buttons.append(b);
    static_cast<QHBoxLayout*>(layout())->addWidget(b);
    QWidget::setTabOrder(before, b);
    updateFocusProxy();
    return index;
}

void ButtonEdit::updateFocusProxy()
{
    // Tab hands the focus to the proxy without asking whether it shows: a hidden edit (an indicator
    // shows buttons only) would keep the focus where it was and the window could not be crossed. With
    // the edit hidden the first button that shows and is a Tab stop takes the focus; with none, the
    // field takes no focus at all.
    QWidget* taker = m_edit->isHidden() ? nullptr : m_edit;
    for (QToolButton* b : std::as_const(m_buttons)) {
        if (taker)
            break;
        if (!b->isHidden() && (b->focusPolicy() & Qt::TabFocus))
            taker = b;
    }
    if (focusProxy() != taker)
        setFocusProxy(taker);
    setFocusPolicy(taker ? Qt::StrongFocus : Qt::NoFocus);
}

bool ButtonEdit::openPicker()
{
    for (QToolButton* b : std::as_const(m_buttons)) {
        if (!b->isHidden() && b->isEnabled()) {
            b->click();
            return true;
        }
    }
    return false;
}

namespace {
bool isPickerKey(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_F4 && mods == Qt::NoModifier) || (key->key() == Qt::Key_Down && mods == Qt::AltModifier);
}
}  // namespace

bool ButtonEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool canOpen = std::any_of(m_buttons.cbegin(), m_buttons.cend(),
                                         [](const QToolButton* b) { return !b->isHidden() && b->isEnabled(); });
        if (isPickerKey(key) && canOpen) {
            // Claimed before any window shortcut on the same key: in this field the key opens the picker.
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            openPicker();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ButtonEdit::setButtonVisible(int index, bool visible)
{
    if (auto* b = button(index)) {
        b->setVisible(visible);
        updateFocusProxy();
    }
}

void ButtonEdit::setButtonTabStop(int index, bool tabStop)
{
    if (auto* b = button(index)) {
        b->setFocusPolicy(tabStop ? Qt::TabFocus : Qt::NoFocus);
        updateFocusProxy();
    }
}

bool ButtonEdit::isButtonVisible(int index) const
{
    const auto* b = button(index);
    return b && !b->isHidden();
}

bool ButtonEdit::isReadOnly() const
{
    return m_edit->isReadOnly();
}

void ButtonEdit::setReadOnly(bool ro)
{
    m_edit->setReadOnly(ro);
}

void ButtonEdit::setEditVisible(bool visible)
{
    m_edit->setVisible(visible);
    updateFocusProxy();
}

void ButtonEdit::setColor(const QColor& c)
{
    QPalette p = m_edit->palette();
    p.setColor(QPalette::Base, c);
    m_edit->setPalette(p);
}

QColor ButtonEdit::color() const
{
    return m_edit->palette().color(QPalette::Base);
}

namespace {

void markWhileNot(ButtonEdit* field, bool (*rule)(const QString&))
{
    const QColor plain = field->color();
    QObject::connect(field, &ButtonEdit::textChanged, field, [field, plain, rule](const QString& text) {
        field->setColor(rule(text) ? plain : QColor(winColor(colors::Red)));
    });
}

}  // namespace

void markWhileNotNumber(ButtonEdit* field)
{
    markWhileNot(field, brix::text::isNumberOrBlank);
}

void markWhileNotWholeNumber(ButtonEdit* field)
{
    markWhileNot(field, brix::text::isWholeNumberOrBlank);
}

void showSetTextFromStart(ButtonEdit* field)
{
    QObject::connect(field, &ButtonEdit::textChanged, field, [field](const QString& text) {
        QLineEdit* e = field->lineEdit();
        // Keys mark the text modified and setText clears the mark: only a text set whole is moved to its
        // start, never one under the user's keys (that turned "47" into "74").
        if (!e->hasFocus() && !e->isModified())
            e->setCursorPosition(0);
        e->setToolTip(text);
    });
}

}  // namespace brix::ui

#include "moc_buttonedit.cpp"
