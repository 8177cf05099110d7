#pragma once
// What every list window does with its grid: find the current row, go to a row, keep the user's row
// through a reload, show the columns it wants under human captions, and take a search text in upper case.

#include <QList>
#include <QPair>
#include <QString>
#include <QValidator>
#include <QVariant>

#include <functional>

class QAbstractItemModel;
class QAbstractItemView;
class QTableView;

namespace brix::ui {

class CheckColumnModel;

// The current row of `view`, -1 when there is none.
int currentRow(const QAbstractItemView* view);

// Makes the first row for which `match` holds current (in its first visible column) and scrolls to it;
// false when no row matches.
bool goToRow(QTableView* view, const std::function<bool(int row)>& match);
void goToFirstRow(QTableView* view);

// Reloads through `reload` and puts the user back on the row whose `keyColumn` value was current, else on
// the first row. The reload's exception passes through, the rows and current row then kept.
void reloadKeepingRow(QTableView* view, int keyColumn, const std::function<void()>& reload);
// The same with a key chosen by the caller (a row just added or edited).
void reloadAtKey(QTableView* view, int keyColumn, const QVariant& key, const std::function<void()>& reload);

// Shows only the named columns of `model`, each under its caption, in the model's order; the last
// visible column stretches and the others size to their content.
void arrangeColumns(QTableView* view, CheckColumnModel* model, const QList<QPair<QString, QString>>& captions);

// Makes `view` a grid typed cell by cell (marked with the property "brixTypingGrid" for the window tests):
// a key typed on the current cell starts editing it (F2 too),
// and Tab / Shift+Tab walk the cells the user may edit in reading order, closing an open edit with what
// was typed and opening the next cell for typing; past the last cell (before the first) the focus goes
// on to the next (previous) control of the window.
void makeTypingGrid(QTableView* view);

// Upper-cases what is typed (search boxes of codes and names); with digitsOnly, refuses anything but 0-9.
class UpperCaseValidator : public QValidator {
public:
    explicit UpperCaseValidator(QObject* parent = nullptr, bool digitsOnly = false)
        : QValidator(parent), m_digitsOnly(digitsOnly)
    {
    }
    State validate(QString& input, int& pos) const override;

private:
    bool m_digitsOnly;
};

}  // namespace brix::ui
