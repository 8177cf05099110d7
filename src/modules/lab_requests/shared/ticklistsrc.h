#pragma once
// The tick list of a lab request's list picker (lab codes, lab schedules, bottle and container types):
// the entries of one pick-list table with a tick column, NEW, DELETE and an "Edit" button column over
// the add/edit window of picklistentrysrc.h, and Save, Cancel and CLOSE.
//
// The ticks live in the pick-list table itself and are written as they are made: opening the list for
// a request unticks every entry and ticks what the request's working table holds (one transaction);
// Save replaces the whole working table with the ticked entries under the request's index (one
// transaction, so a refused save leaves the working table as it was), and warns when more are ticked
// than a request holds. Cancel ticks again what the working table holds. Leaving with unsaved ticks
// asks "Cancel Changes?" first.

#include "picklistentrysrc.h"

#include "platform/ui/editwindow.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class PickListGrid;
namespace Ui {
class TTickPickListForm;
}
namespace brix::ui {
class CheckColumnModel;
}

namespace labreq {

struct TickListLayout {
    QString objectName;    // "TSelectLabCodesForm"
    QString caption;       // "ASR Lab Codes"
    QString gridName;      // "LabCodesView"
    QString table;         // "LU_ASR_LabCode"; its rows are told apart by rowid
    QString codeColumn;    // "LabCode"
    QString tickColumn;    // "sel_fg" (yes/no, true stored as -1)
    QString tickCaption;   // "Select"
    QList<QPair<QString, QString>> columns;  // shown after the tick: column and its header, in order
    QString orderBy;       // "LabCode"
    QString editCaption;   // header of the column of "Edit" buttons: "Edit lab Code"

    // Opening: the statements that untick every entry, then the one that ticks what the working table
    // holds; all in one transaction.
    QStringList resetStatements;
    QString markStatement;

    // Save: the working table emptied, then the ticked entries inserted by `insertStatement`, which
    // binds :asrindex and names the entries ticked in `tickColumn`; the message of each step's failure.
    QString workingTable;  // "ZELLASR_LABCODE_tmp"
    QString insertStatement;
    QString deleteFailure;
    QString insertFailure;
    // What one request holds (12 schedules, 15 lab codes, 20 containers) and what its items are called
    // in the warning when more are ticked ("lab codes").
    int capacity = 0;
    QString itemsName;

    // The confirmation before a delete, from the row's values by column name.
    std::function<QString(const QVariantMap& row)> deleteQuestion;
    EntryWindowLayout entry;
};

class TickPickListForm : public brix::ui::EditWindow {
    Q_OBJECT

public:
    TickPickListForm(const TickListLayout& listLayout, QWidget* parent = nullptr);
    ~TickPickListForm() override;

    // Ticks what the working table holds, for the request `asrindex`. A database that refuses the ticks
    // throws (the list then shows what the table holds).
    void loadform(int asrindex);
    // Shows Save and Cancel while ticks are unsaved, CLOSE otherwise.
    void setform();
    // Replaces the working table with the ticked entries; false (with the reason shown) when refused.
    bool saveform();

    // True once a Save stored the ticks: the working table was rewritten, however the list is left.
    bool saved() const { return m_saved; }
    // Sizes the window to show its columns whole (within the screen) and centres it over `parent`.
    void placeOver(QWidget* parent);

protected:
    // Cancel ticks again what the working table holds and keeps the list open.
    void cancelEdit() override;
    // OK tells the caller to read the working table again: after CLOSE, or once a Save rewrote it.
    void done(int result) override;

private slots:
    void newbtnClick();
    void DeleteBtnClick();
    void btSaveReadingsClick();
    void btCloseClick();
    void gridClicked(const QModelIndex& index);

private:
    void openEntry(bool adding);

    std::unique_ptr<Ui::TTickPickListForm> ui;
    TickListLayout m_layout;
    brix::ui::CheckColumnModel* q1;
    PickListGrid* m_grid;
    QString m_select;
    int m_editColumn = -1;
    int m_asrindex = 0;
    bool m_saved = false;
    bool m_closedWithClose = false;
};

// The body of a list picker's entry: the tick list for the request `asrindex` over the caller's active
// window. -1 when it was closed with CLOSE, or left any other way after a Save rewrote the working
// table (the caller reads the working table again); 0 otherwise.
int runTickPicker(const TickListLayout& listLayout, int asrindex);

}  // namespace labreq
