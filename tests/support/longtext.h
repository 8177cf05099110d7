#pragma once
// A list window holding one very long text (a station name, a comment, an e-mail address): it opens no
// wider than its columns' usual content, the long cell elides with its whole text as tooltip, and the
// column that takes the spare width is the description-like one.

#include "brixtest.h"
#include "windowfit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QStringList>
#include <QTableView>
#include <QTreeView>
#include <QWidget>

namespace brixtest {

// A text far longer than any column's usual content, for test rows.
inline QString veryLongText(const QString& start = QStringLiteral("Harlow Fen drain"))
{
    return start + QStringLiteral(" below the old mill weir at the north footbridge, left bank, "
                                  "upstream of the gravel pit outfall near Wendle Cross");
}

inline QHeaderView* listHeader(QAbstractItemView* view)
{
    if (auto* table = qobject_cast<QTableView*>(view))
        return table->horizontalHeader();
    if (auto* tree = qobject_cast<QTreeView*>(view))
        return tree->header();
    return nullptr;
}

// The list `view` shows `text` in one of its cells, elided (its column narrower than the text, unless it
// is the stretching column with room to spare) and with the whole text as tooltip; the column stretching is the one captioned `stretch`. The cell may hold more
// than `text` (a name with its phone number).
inline QStringList longCellProblems(QAbstractItemView* view, const QString& text, const QString& stretch)
{
    QStringList found;
    QHeaderView* header = view ? listHeader(view) : nullptr;
    if (!header || !view->model())
        return {QStringLiteral("no list")};
    QApplication::processEvents();
    const QAbstractItemModel* model = view->model();
    QModelIndex cell;
    // The rows of a tree's branches too.
    QList<QModelIndex> parents{view->rootIndex()};
    while (!parents.isEmpty() && !cell.isValid()) {
        const QModelIndex parent = parents.takeFirst();
        for (int r = 0; r < model->rowCount(parent) && !cell.isValid(); ++r)
            for (int c = 0; c < model->columnCount(parent) && !cell.isValid(); ++c) {
                const QModelIndex index = model->index(r, c, parent);
                if (index.data().toString().contains(text))
                    cell = index;
                else if (c == 0 && model->hasChildren(index))
                    parents << index;
            }
    }
    if (!cell.isValid())
        return {QStringLiteral("%1 does not show the long text").arg(view->objectName())};
    int last = -1;
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c))
            last = c;
    const auto stretches = [&](int c) {
        return header->sectionResizeMode(c) == QHeaderView::Stretch || (c == last && header->stretchLastSection());
    };
    // The stretching column may show the whole text where the window has room to spare; others never
    // grow to it.
    if (!stretches(cell.column()) && header->sectionSize(cell.column()) >= view->sizeHintForIndex(cell).width())
        found << QStringLiteral("%1 column \"%2\" is %3 px, as wide as its one long text")
                     .arg(view->objectName(), model->headerData(cell.column(), Qt::Horizontal).toString())
                     .arg(header->sectionSize(cell.column()));
    if (!view->findChild<QObject*>(QStringLiteral("brixElidedCellTips"), Qt::FindDirectChildrenOnly)
        && cell.data(Qt::ToolTipRole).toString() != text)
        found << QStringLiteral("%1 shows no tooltip for an elided cell").arg(view->objectName());
    QStringList stretching;
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c) && stretches(c))
            stretching << model->headerData(c, Qt::Horizontal).toString();
    if (stretching != QStringList{stretch})
        found << QStringLiteral("%1 stretches \"%2\", not \"%3\"").arg(view->objectName(), stretching.join(u','), stretch);
    return found;
}

}  // namespace brixtest
