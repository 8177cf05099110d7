#pragma once
// The note sheet "BRIX Water Level Note Sheet": one ground-water level entered, edited or viewed, with up
// to three tape readings. It works through the data module of the entry that opened it.

#include "HARVBASEDMSrc.h"
#include "WLchecksrc.h"
#include "WLsavesrc.h"

#include "platform/ui/editwindow.h"

#include <QAbstractTableModel>
#include <QColor>

#include <functional>
#include <memory>

namespace Ui {
class TWLForm;
}
namespace brix::ui {
class ButtonEdit;
}
class QLineEdit;

class TWLForm;

// The readings of the level in the grid: in use, time, hold, cut and the three computed depths, and a
// column that deletes the reading.
class WLReadingsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Use, Time, Hold, Cut, FromMP, FromLSD, FromMSL, Delete, ColumnCount };
    WLReadingsModel(TWLForm& form, WLReadingsTable& table);

    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    void setLocked(bool locked) { m_locked = locked; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    TWLForm& m_form;
    WLReadingsTable& m_table;
    bool m_locked = false;
};

class TWLForm : public brix::ui::EditWindow {
    Q_OBJECT

public:
    TWLForm(THARVBaseDM& dm, formsavemodetype mode, QWidget* parent = nullptr);
    ~TWLForm() override;

    // Loads level n for editing; false when it does not exist, DbError when it cannot be read (the sheet
    // as it was either way).
    bool editWL(int n);
    // Locks the sheet, then editWL.
    bool viewWL(int n);

    formsavemodetype formsavemode;
    int WLSAMPLEINDEX = 0;
    int site_id = 0;
    bool calculating = false;
    bool calculateOK = false;

    void refreshform();
    void showButtons();
    // The time and depths of the reading in use; `clearWithout`: emptied when none is in use.
    void showReadingInUse(bool clearWithout);
    void form2record();
    void record2form();
    void clearlevelitems();
    void clearsiteitems();
    static QString trimtrailing(const QString& text);

    // The save checks; shows the findings and returns false when there are any.
    bool checkwaterlevel();
    bool savewaterlevel();

    // The typed number items of the sheet with their captions and capacities, and those of each reading.
    QList<WLNumberItem> numberItems() const;
    // Whether a reading's hold or cut (`text`) can be stored: a number that fits, or nothing.
    static bool readingNumberOk(const QString& text);

    // Called by the grid after the user changed a reading.
    void readingTicked(int wl_index);
    void readingEdited(bool heightsOrTape);
    void deleteReading(int wl_index);
    // Refuses what was typed into a cell of the grid with `message`, once the grid has closed the cell:
    // the user is taken back to that cell of that reading, open, with `typed` in it selected (the
    // reading's own value when `typed` is null). Save waits for it.
    void refuseReadingCell(int row, int column, const QString& message, const QString& typed);

    THARVBaseDM& dm() { return m_dm; }

    // A new level is given up as a whole: "Cancel Level?", also when the session ends.
    QString discardQuestion() const override;

protected:
    // Cancel of a new level gives it up after "Cancel Level?"; of a stored one, puts it back as stored and
    // keeps the sheet open.
    void cancelEdit() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void wire();
    void markChanged();
    void recalcOnCodeChange();
    void recalcOnHeights();
    // form2record, calculate_wellinfo, record2form, keeping each number on the sheet as it was typed: the
    // record's copy may be cut to its capacity or trimmed, and what the user typed is never rewritten.
    // False when a reading's hold or cut is no number: the computation ended there.
    bool recompute();
    // After an edit of the heights or the readings that could not be worked out: names the first reading
    // whose hold or cut is no number, once for each such text.
    void showReadingNotANumber();
    void markNumber(QLineEdit* field);
    void codeSearch(brix::ui::ButtonEdit* field, const QString& caption, const QString& item);
    void siteStatusSearch();
    void agencySearch();
    void timeDatumSearch();
    void siteChoice();
    void numberPad(brix::ui::ButtonEdit* field);
    void quickList(brix::ui::ButtonEdit* field);
    void addreading(bool fromGrid);
    void btSaveReadingsClick();
    void lockView();
    void setPanelVisible(QWidget* panel, bool visible);
    void writeDefaults();
    // Level n into the data module's record and readings; false (nothing changed) when it does not
    // exist, DbError (nothing changed) when it cannot be read.
    bool readStoredLevel(int n);

    std::unique_ptr<Ui::TWLForm> ui;
    THARVBaseDM& m_dm;
    WLReadingsModel* m_readings;
    struct NumberField {
        QLineEdit* edit;
        QString column;  // of gw_level
        QString label;
        int capacity;
        bool plain;
        bool digits;
        QColor plainColor;
    };
    QList<NumberField> m_numberFields;
    bool m_locked = false;
    int m_refusalsPending = 0;
    QString m_notANumberShown;  // the reading, column and text last named by showReadingNotANumber
};
