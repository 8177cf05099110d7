#pragma once
// A grid column of push buttons, one a row ("Edit", "Delete"), each as wide as its caption whatever the
// column's width. The grid's click on the cell is the press; the caller connects QAbstractItemView::clicked.

#include <QStyledItemDelegate>

namespace labreq {

class ButtonColumnDelegate : public QStyledItemDelegate {
public:
    ButtonColumnDelegate(const QString& caption, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QString m_caption;
};

}  // namespace labreq
