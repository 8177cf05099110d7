#pragma once
// The list window of a lab-request header pick-list (projects, user codes, collectors, proposals): the
// rows of one table in a grid, an optional favourite tick stored as it is made with its "Favorites
// Only" filter, NEW, an optional EDIT, DELETE, an optional "Edit" button column, and a select button
// that hands three texts of the chosen row back. Enter and a double click select, F2 edits the current
// row, Escape cancels.

#include "picklistentrysrc.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class PickListGrid;
namespace Ui {
class THeaderPickListForm;
}
namespace brix::ui {
class CheckColumnModel;
}

namespace labreq {

struct PickListLayout {
    QString objectName;   // "TProjectSrchForm"
    QString caption;      // "Projects"
    QString gridName;     // "ProjectsView"
    QString table;        // "LU_Project"
    QString keyColumn;    // "projectid"; "rowid" for a table without a key of its own
    QList<QPair<QString, QString>> columns;  // shown: column and its header, in order
    QString orderBy;      // "Account, Chief"
    QString stretch;      // the column that takes the grid's spare width; empty: the last of `columns`
    bool favorites = false;   // a `favorite` tick column (true stored as -1) and "Favorites Only"
    bool editButton = false;  // an EDIT button beside NEW and DELETE
    bool editColumn = false;  // a grid column of "Edit" buttons
    // After a delete the list is read again and stands on its first row; else (the list not read again)
    // the row after the deleted one is current.
    bool deleteRereadsList = true;
    QString selectCaption;    // "SELECT PROJECT"
    QString cancelCaption = QStringLiteral("CANCEL");
    QStringList returned;     // the three columns handed back, trimmed
    // The confirmation before a delete, from the row's values (column names as in `columns` and
    // `returned`).
    std::function<QString(const QVariantMap& row)> deleteQuestion;
    EntryWindowLayout entry;
};

class HeaderPickListForm : public QDialog {
    Q_OBJECT

public:
    // Reads the rows; throws what the database layer throws when they cannot be read.
    HeaderPickListForm(const PickListLayout& listLayout, QWidget* parent = nullptr);
    ~HeaderPickListForm() override;

    // Makes the first row for which `match` holds (given the row's values) current.
    void positionOn(const std::function<bool(const QVariantMap& row)>& match);
    // Sizes the window to show its columns whole (within the screen) and centres it over `parent`.
    void placeOver(QWidget* parent);

    // Shows the list modally; true when a row was selected, its `returned` values (trimmed) in *values.
    bool runModal(QStringList* values);

private slots:
    void CBShowFavoriteClick();
    void newbtnClick();
    void EditbtnClick();
    void DeleteBtnClick();
    void btSelectClick();
    void gridClicked(const QModelIndex& index);
    void gridDoubleClicked(const QModelIndex& index);

private:
    void openEntry(bool adding);

    std::unique_ptr<Ui::THeaderPickListForm> ui;
    PickListLayout m_layout;
    brix::ui::CheckColumnModel* q1;
    PickListGrid* m_grid;
    QString m_select;
    int m_favoriteColumn = -1;
    int m_editColumn = -1;
    bool m_favoritesOnly = false;
    bool m_chosen = false;
    QStringList m_values;
};

// The body of a header picker's entry: the list over the caller's active window, positioned by
// `match` when given. -1 and the three returned texts on select; 0 otherwise, the texts untouched.
int runHeaderPicker(const PickListLayout& listLayout, QString& first, QString& second, QString& third,
                    const std::function<bool(const QVariantMap& row)>& match = {});

}  // namespace labreq
