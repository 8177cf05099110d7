/*
 * Paints each cell of one grid column as a raised, enabled push button with a fixed caption,
 * ignoring the row. The button's width follows the caption, not the cell.
 */
#include "buttoncolumnsrc.h"

#include <QApplication>
#include <QPainter>

namespace labreq {

ButtonColumnDelegate::ButtonColumnDelegate(const QString& caption, QObject* parent)
    : QStyledItemDelegate(parent), m_caption(caption)
{
}

void ButtonColumnDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    QStyleOptionButton button;
    QRect rect = option.rect.adjusted(1, 1, -1, -1);
    // Caption width plus 14 pixels of padding, capped at the cell's inner width so the button
    // never spills over.
    rect.setWidth(qMin(rect.width(), option.fontMetrics.horizontalAdvance(m_caption) + 14));
    button.rect = rect;
    button.text = m_caption;
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
}

QSize ButtonColumnDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // 16 pixels over the caption: the painted button's 14 plus the 1-pixel inset on each side.
    s.setWidth(option.fontMetrics.horizontalAdvance(m_caption) + 16);
    return s;
}

}  // namespace labreq
