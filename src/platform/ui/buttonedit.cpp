#include "platform/ui/buttonedit.h"

#include <QHBoxLayout>
#include <QPalette>

namespace brix::ui {

ButtonEdit::ButtonEdit(QWidget* parent) : QWidget(parent), m_edit(new QLineEdit(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_edit, 1);
    setFocusProxy(m_edit);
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
    b->setFocusPolicy(Qt::NoFocus);
    const int index = m_buttons.size();
    b->setObjectName(QStringLiteral("button%1").arg(index));
    if (caption.isEmpty() && glyph.isNull())
        b->setText(QStringLiteral("..."));
    connect(b, &QToolButton::clicked, this, [this, index] { emit buttonClicked(index); });
    m_buttons.append(b);
    static_cast<QHBoxLayout*>(layout())->addWidget(b);
    return index;
}

void ButtonEdit::setButtonVisible(int index, bool visible)
{
    if (auto* b = button(index))
        b->setVisible(visible);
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

}  // namespace brix::ui
