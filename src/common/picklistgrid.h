#pragma once
// The grid of a pick-list window: the rows of one lookup table with a tick column, added, edited and
// deleted from the list (the lab-request header lists and tick lists, the microbiology lots). It gives
// the values of a row by column name and the current row's key, reloads onto a chosen row and says a
// failure once, deletes a row after its question and lands on a neighbour or the first row, answers F2
// and Delete on the grid (and Enter or Space on a row's button), and opens its window wide enough for
// every column.

#include <QList>
#include <QObject>
#include <QPair>
#include <QVariantMap>

#include <exception>
#include <functional>

class QTableView;
class QWidget;
namespace brix::ui {
class CheckColumnModel;
}

class PickListGrid : public QObject {
public:
    // `keyColumn` is the model's column that tells the rows apart (read, never shown); `window` is the
    // pick-list window the grid stands in.
    PickListGrid(QTableView* view, brix::ui::CheckColumnModel* model, int keyColumn, QWidget* window);

    QVariantMap rowValues(int row) const;
    int currentRow() const;
    QVariant currentKey() const;  // invalid when no row is current

    // A list that cannot be read again shows no rows, or with `keep` the rows it showed.
    void setKeepRowsOnFailure(bool keep) { m_keepRowsOnFailure = keep; }
    // Reads the rows again and makes the row of `key` current (the first row when it is not listed); a
    // shown window then fits the rows read (fitRows).
    void reload(const QVariant& key);
    // Sizes the columns to the rows' usual content and widens the shown window where they need more room
    // than it has (within its screen; one long text elides and never widens it). Never narrows it: the
    // user may have widened it.
    void fitRows();
    // Shows a failure, unless it is the one shown last (a list reloaded after each step would repeat it).
    void report(const std::exception_ptr& failure);

    // Where the list stands once a row is deleted.
    enum class AfterDelete { Neighbour, FirstRow };
    // Asks the question made from the row's values; Yes deletes the row from `table` by its `keyColumn`
    // and the list comes back on the row after it (before it, for the last), or on its first row. A
    // refused delete is shown and the row stays current.
    void deleteRow(int row, const std::function<QString(const QVariantMap& row)>& question, const QString& table,
                   const QString& keyColumn, AfterDelete after = AfterDelete::Neighbour);

    // What F2 and Delete on a current row do (the grid's own keys where none is given).
    void onEditKey(std::function<void()> handler) { m_editKey = std::move(handler); }
    void onDeleteKey(std::function<void()> handler) { m_deleteKey = std::move(handler); }
    // The columns of the rows' Edit and Delete buttons: Enter, Space or Ctrl+Enter on such a cell presses
    // its button, as F2 and Delete do anywhere in the row (-1: no such column).
    void setButtonColumns(int editColumn, int deleteColumn)
    {
        m_editColumn = editColumn;
        m_deleteColumn = deleteColumn;
    }

    // Shows the columns of `captions` under their captions; the spare width goes to `stretch` rather than
    // to a tick or a button column at the end.
    void arrange(const QList<QPair<QString, QString>>& captions, const QString& stretch);
    // Sizes the window to show every column whole (within the screen) and centres it over `parent`; the
    // user may narrow it afterwards.
    void placeOver(QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* m_view;
    brix::ui::CheckColumnModel* m_model;
    int m_keyColumn;
    QWidget* m_window;
    bool m_keepRowsOnFailure = false;
    QString m_lastFailure;
    std::function<void()> m_editKey;
    std::function<void()> m_deleteKey;
    int m_editColumn = -1;
    int m_deleteColumn = -1;
};
