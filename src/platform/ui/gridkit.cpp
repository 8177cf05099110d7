#include "gridkit.h"

#include "checkcolumn.h"

#include <QHeaderView>
#include <QTableView>

namespace brix::ui {

int currentRow(const QAbstractItemView* view)
{
    const QModelIndex index = view ? view->currentIndex() : QModelIndex();
    return index.isValid() ? index.row() : -1;
}

bool goToRow(QTableView* view, const std::function<bool(int row)>& match)
{
    const QAbstractItemModel* model = view ? view->model() : nullptr;
    if (!model)
        return false;
    for (int r = 0; r < model->rowCount(); ++r) {
        if (!match(r))
            continue;
        int column = 0;
        while (column < model->columnCount() - 1 && view->isColumnHidden(column))
            ++column;
        const QModelIndex index = model->index(r, column);
        view->setCurrentIndex(index);
        view->scrollTo(index);
        return true;
    }
    return false;
}

void goToFirstRow(QTableView* view)
{
    goToRow(view, [](int) { return true; });
}

void reloadAtKey(QTableView* view, int keyColumn, const QVariant& key, const std::function<void()>& reload)
{
    reload();
    const QAbstractItemModel* model = view->model();
    const bool found = key.isValid() && !key.isNull() && goToRow(view, [&](int r) {
        return model->index(r, keyColumn).data(Qt::EditRole) == key;
    });
    if (!found)
        goToFirstRow(view);
}

void reloadKeepingRow(QTableView* view, int keyColumn, const std::function<void()>& reload)
{
    const int row = currentRow(view);
    const QVariant key = row >= 0 && view->model() ? view->model()->index(row, keyColumn).data(Qt::EditRole) : QVariant();
    reloadAtKey(view, keyColumn, key, reload);
}

void arrangeColumns(QTableView* view, CheckColumnModel* model, const QList<QPair<QString, QString>>& captions)
{
    for (int c = 0; c < model->columnCount(); ++c)
        view->setColumnHidden(c, true);
    for (const auto& [name, caption] : captions) {
        const int c = model->columnIndex(name);
        if (c < 0)
            continue;
        model->setHeaderData(c, Qt::Horizontal, caption);
        view->setColumnHidden(c, false);
    }
    QHeaderView* header = view->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    view->resizeColumnsToContents();
    header->setStretchLastSection(true);
}

QValidator::State UpperCaseValidator::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    input = input.toUpper();
    if (m_digitsOnly)
        for (const QChar c : input)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return Invalid;
    return Acceptable;
}

}  // namespace brix::ui
