#pragma once
// The frame of both titration windows: the table of readings on the window's grid, its menus, the
// import of a reading file, emptying the table, and the ways out. DONE and CLOSE hand the table back;
// CANCEL AND CLOSE (where the window offers it) asks before the table is given up. Those are the only
// ways out: Escape takes back the edit of an open cell and otherwise does nothing, and a close request of
// the window system (a close box drawn anyway, Alt+F4) changes nothing. The table counts as changed
// once the user types into it, deletes a row or empties it (not while the window loads, imports or
// refreshes it), so that a desktop log-out asks before typed readings go. A window
// says how its table is refreshed, what emptying it means and what it takes from the table before it
// closes.

#include "PackedTitrationSrc.h"
#include "TitrationGridSrc.h"

#include "platform/ui/editwindow.h"

class QAbstractButton;
class QTableView;

namespace titration {

class TitrationWindow : public brix::ui::EditWindow {
    Q_OBJECT

public:
    struct Frame {
        bool withDifferences = false;     // the three difference columns follow pH and titrant
        TitrationGrid::Options grid;
        bool cancelMenu = false;          // a CLOSE menu with DONE and CANCEL AND CLOSE
        QString clearQuestion;            // asked before CLEAR empties the table
        QString importKey;                // the file chooser's purpose
        bool importFocusFollowsColumn = false;  // an import focuses the column edited last, else the pH
    };

    titration::TitrationGrid* grid() const { return m_grid; }
    const WorkingTable& workingTable() const { return m_sgalk; }

    // Empties the table to its one first row (titrant 0).
    virtual void clearform() = 0;

protected:
    TitrationWindow(QWidget* parent, Qt::WindowFlags flags);

    // Builds the table on `view`, the menu bar and the CLOSE button's work.
    void buildFrame(const Frame& frame, QTableView* view, QAbstractButton* closeButton);

    // The window's refresh of its working table (and whatever it draws from it).
    virtual void refreshTable() = 0;
    // What DONE or CLOSE takes from the table before the window closes.
    virtual void finishTable() = 0;
    // After a file was read into the table.
    virtual void tableImported() {}

    // The table's common emptying: the first row, titrant 0, and a working table of `columns` texts.
    void clearTable(int columns);

    // CANCEL AND CLOSE: asks, changed or not, then gives the table up.
    void cancelEdit() override;
    // The question before the table is given up, here at a log-out.
    QString discardQuestion() const override { return QStringLiteral("Close Table without saving changes?"); }
    void showEvent(QShowEvent* event) override;

    titration::TitrationModel* m_dxt1 = nullptr;
    titration::TitrationGrid* m_grid = nullptr;
    WorkingTable m_sgalk;

private:
    void doneClick();
    void clearClick();
    void importClick();

    Frame m_frame;
};

}  // namespace titration
