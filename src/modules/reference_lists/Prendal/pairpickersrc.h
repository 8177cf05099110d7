#pragma once
// What the family picker and the microbiology picker share: a grid of parameter and method pairs that
// opens on the caller's pair, and Select (also Enter and a double click) for the current row.

#include "prendalutilsrc.h"

#include <QDialog>

class QPushButton;
class QTableView;

namespace brix::ui {
class CheckColumnModel;
}

namespace prendal {

class PairPickerDialog : public QDialog {
    Q_OBJECT

public:
    // Makes the pair current, else the parameter's first row, else the first row.
    void goToPair(const QString& parm_cd, const QString& meth_cd);
    // The pair of the current row; false when the list is empty.
    bool currentPair(QString& parm_cd, QString& meth_cd) const;

    brix::ui::CheckColumnModel* q2() const { return m_q2; }

protected:
    // The rows hold the parameter code in column 1 and the method code in column 2.
    PairPickerDialog(const brix::db::Connection& db, int checkColumn, int keyColumn, QWidget* parent);

    // Connects the grid and the buttons; `captions`: the columns shown (column name -> caption).
    void wire(QTableView* grid, QPushButton* select, QPushButton* cancel, const QList<QPair<QString, QString>>& captions);
    // Reads the list again: the user's row when it is still listed, else the first row; an empty list
    // when it cannot be read.
    void reopen();
    // Makes the first row whose column `column` reads `text` (trimmed, any case) current.
    bool goToText(int column, const QString& text);

    brix::db::Connection m_db;
    brix::ui::CheckColumnModel* m_q2;

private:
    void selectClick();

    QTableView* m_grid = nullptr;
};

}  // namespace prendal
