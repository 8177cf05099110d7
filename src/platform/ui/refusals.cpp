#include "platform/ui/refusals.h"

#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBox>

namespace brix::ui {

void Refusals::refuse(QWidget* field, const QString& line)
{
    m_lines << line;
    m_fields << QPointer<QWidget>(field);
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
    for (const QPointer<QWidget>& f : m_fields)
        if (f)
            return f;
    return nullptr;
}

void Refusals::clear()
{
    m_lines.clear();
    m_fields.clear();
    m_warnings.clear();
    m_numbers = 0;
}

bool Refusals::allowSave(QWidget* window, const QString& closing) const
{
    if (refused()) {
        QStringList text = lines();
        if (!closing.isEmpty())
            text << closing;
        showRefusal(window, text.join(QLatin1Char('\n')), first());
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

}  // namespace

void goToField(QWidget* field)
{
    if (!field)
        return;
    // A field the form hides (or a panel around it) is not the user's to correct now; a page merely
    // behind another is.
    for (QWidget* w = field; w && !w->isWindow(); w = w->parentWidget())
        if (w->isHidden() && !bringUpPage(w, false))
            return;
    // The pages on the way up: a field on a page behind another is brought up with it.
    for (QWidget* w = field; w && !w->isWindow(); w = w->parentWidget())
        bringUpPage(w, true);
    if (QWidget* window = field->window(); window && window->layout())
        window->layout()->activate();
    // Inner scroll areas first, so that an outer one scrolls to where the field now stands.
    for (QWidget* a = field->parentWidget(); a && !a->isWindow(); a = a->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(a); area && area->widget() && area->widget()->isAncestorOf(field))
            area->ensureWidgetVisible(field);
    QWidget* taker = field;
    while (taker->focusProxy())
        taker = taker->focusProxy();
    taker->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(taker))
        edit->selectAll();
}

void showRefusal(QWidget* window, const QString& message, QWidget* field, MsgKind kind)
{
    MessageBox::show(window, kind, message);
    // After the box: it takes the focus while it is up, and gives it back to whatever had it before.
    goToField(field);
}

}  // namespace brix::ui
