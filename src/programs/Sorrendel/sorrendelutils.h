#pragma once
// What the editor's lists share: one line per row, long texts elided and shown whole as the cell's tip,
// and the pick forms' way of listing rows and handing back the code of the row picked.

#include "platform/db/database.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QLineEdit;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTableView;

namespace sorrendel {

// One line per row at the font's height; a text too long for its cell is elided and shown whole as the
// cell's tip; the last column stays inside the view (fitLastColumn) whenever the view changes size.
void setUpGrid(QTableView* view);
// Narrows the last visible column of a shown view so that the columns fit the view's width, never below
// its caption; the columns then need no sideways scrolling.
void fitLastColumn(QTableView* view);

// Shows a list's failed reading once: the same cause again (the message's first line), before a
// reading succeeds, goes to the log only, so that typing into a search box over a broken database
// does not stack up the same box.
class ReadFailures {
public:
    // Call inside the catch block of the failed reading.
    void failed(QWidget* parent);
    void succeeded() { m_last.clear(); }

private:
    QString m_last;
};

// A cell of a pick grid: the trimmed text, not editable.
QStandardItem* textItem(const QString& text);
// A yes/no cell of a pick grid, shown as a box the user cannot tick.
QStandardItem* flagItem(const QVariant& value);

// A pick form: rows read into memory under a search box. Select (Enter, a double-click) hands back
// the current row's code; Cancel and Escape leave without a pick.
class PickForm : public QDialog {
    Q_OBJECT

public:
    // The trimmed code of the row that was current when Select was pressed.
    QString selectedCode() const { return m_selected; }
    QTableView* grid() const { return m_grid; }
    QStandardItemModel* rows() const { return m_rows; }

protected:
    PickForm(const brix::db::Connection& db, QWidget* parent);

    // Wires the form's own widgets; call once after setupUi. `codeColumn` holds the code handed back,
    // `search` gets the focus when the form opens.
    void attach(QTableView* grid, QPushButton* select, QPushButton* cancel, QLineEdit* search, int codeColumn,
                const QStringList& captions);
    // Lists `rows` with the first row current; the first listing also sizes the columns to their texts.
    void showRows(const QList<QList<QStandardItem*>>& rows);
    // Reads the rows again for the current filters; a failure is shown and the rows listed stay.
    void refresh();
    // Reads the rows for the current filters and shows them; throws what the database layer throws.
    virtual void openQuery() = 0;

    brix::db::Connection m_db;

private:
    void select();

    QTableView* m_grid = nullptr;
    QStandardItemModel* m_rows;
    int m_codeColumn = 0;
    bool m_sized = false;
    QString m_selected;
    ReadFailures m_readFailures;
};

// Runs `form` centred over `parent`, which hides while the form is up. -1 with the picked code in
// `code` when a row was selected, 0 (and `code` untouched) otherwise.
int runPick(PickForm& form, QWidget* parent, QString& code);

}  // namespace sorrendel
