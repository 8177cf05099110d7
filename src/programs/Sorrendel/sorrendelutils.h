#pragma once
// Small pieces the editor's forms share: search patterns and the way search boxes take their input.

#include <QString>

class QLineEdit;
class QStandardItemModel;
class QTableView;

namespace brix::db {
class RowSet;
}

namespace sorrendel {


// Whatever is typed or set shows in upper case.
void keepUpperCase(QLineEdit* edit);
// Only digits can be typed.
void digitsOnly(QLineEdit* edit);

// Text of a cell of a pick grid; the grids keep their rows' trimmed texts.
QString cellText(const QStandardItemModel* model, int row, int column);
// The grid's current row, or -1.
int currentRow(const QTableView* view);

}  // namespace sorrendel
