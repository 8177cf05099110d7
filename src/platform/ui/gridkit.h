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
class QHeaderView;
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

// Shows only the named columns of `model`, each under its caption, in the model's order. The column
// named `stretch` takes the spare width; without one, the column captioned "Description", else the
// last visible column that holds text (not a tick or a button column). The others size to their usual
// content (usualColumnWidth); a longer text elides, its whole text shown as the cell's tooltip.
void arrangeColumns(QTableView* view, CheckColumnModel* model, const QList<QPair<QString, QString>>& captions,
                    const QString& stretch = QString());

// The columns of a list view (a table's horizontal header, a tree's header); null for other views.
QHeaderView* columnHeader(const QAbstractItemView* view);

// The width of text every column may take whatever its rows hold: a code, a name, a date, a short
// address all show whole within it.
constexpr int kUsualCharacters = 30;

// The width `column` of `view` needs for its usual content: its caption, and its texts up to 30
// characters (whatever their letters; a longer one as far as its first 30), or as far as nine rows in ten
// need where they are longer. Beyond that the longest text never counts: one long text (an e-mail
// address, a note) never widens its column or its window further; it elides, with the whole text as the
// cell's tooltip (tipElidedCells). Never more than the longest text,
// whose width goes to `longest` when given. A list whose texts are what the user chooses by may read
// more `characters` as usual.
int usualColumnWidth(const QAbstractItemView* view, int column, int* longest = nullptr, int characters = kUsualCharacters);
// The width `view` needs to show each visible column at its usual width (at least its caption), with its
// frame, its row header and a vertical scroll bar.
int usualListWidth(const QAbstractItemView* view);
// Sizes the visible columns of `view` that do not stretch to their usual content.
void sizeColumnsToUsualContent(QTableView* view);

// A cell whose text is elided shows its whole text as its tooltip, one that shows whole shows none (a
// tooltip the model gives stays). Installed once per view; fitToScreen installs it on every list.
void tipElidedCells(QAbstractItemView* view);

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
