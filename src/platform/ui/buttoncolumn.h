#pragma once
// A grid column of push buttons, one a row ("Edit", "Delete"), each as wide as its caption whatever the
// column's width. The grid's click on the cell is the press; the caller connects QAbstractItemView::clicked.

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QWidget>

namespace brix::ui {

class ButtonColumnDelegate : public QStyledItemDelegate {
public:
    ButtonColumnDelegate(const QString& caption, QObject* parent) : QStyledItemDelegate(parent), m_caption(caption) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        QStyleOptionButton button;
        QRect rect = option.rect.adjusted(1, 1, -1, -1);
        rect.setWidth(qMin(rect.width(), option.fontMetrics.horizontalAdvance(m_caption) + 14));
        button.rect = rect;
        button.text = m_caption;
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setWidth(option.fontMetrics.horizontalAdvance(m_caption) + 16);
        return s;
    }

private:
    QString m_caption;
};

}  // namespace brix::ui
