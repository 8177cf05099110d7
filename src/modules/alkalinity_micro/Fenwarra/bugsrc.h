#pragma once
// The microbiology counting form: one microbiology parameter of a sample, as a plate count (volumes,
// dilutions, counts and recounts) or a tray count (tray size, large and small wells), with its processing
// steps and the media and supply lots used. Every change recomputes the results; Save writes the record
// in one step; CLOSE (or Cancel of a new parameter) is the only way out, and closing stores the final
// value shown when it differs from the stored one.

#include "common/bugtablerecsrc.h"
#include "platform/ui/editwindow.h"

#include <QList>
#include <QModelIndex>
#include <QPoint>
#include <QStringList>

#include <memory>
#include <optional>

class QStandardItemModel;
class QTableView;
class QLineEdit;
struct BugCell;
struct BugField;

namespace Ui {
class Tbugsform;
}

class Tbugsform : public brix::ui::EditWindow {
    Q_OBJECT

public:
    enum class FormMode { editform, addform };

    explicit Tbugsform(QWidget* parent = nullptr);
    ~Tbugsform() override;

    // Loads the parameter at the trimmed location from clone_qw_sample_id_in for qw_sample_id_in (the
    // same id unless cloning). A location without a parameter row asks for the parameter first.
    void loadform(int qw_sample_id_in, int clone_qw_sample_id_in, const QString& parm_form_loc_in);

    // Every close, by CLOSE or by Cancel, stores the final value shown first; not when the user gave up
    // the entries.
    void done(int r) override;

protected:
    // Cancel of a stored parameter puts back what is stored; a new one, or a clone, closes at once.
    // The form closes only through CLOSE and Cancel: Escape does nothing, and the close box is refused
    // with a word on the close button.
    void cancelEdit() override;
    bool discardChanges() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildGrids();
    void fitGrids();
    void setform();
    void read_controls();
    void show_record();
    // Every number, date and time cell of the grids shown, in reading order, each with the name a message
    // gives it; and the filter size and the count dates and times (of the count type shown, or of both).
    QList<BugCell> typedCells() const;
    QList<BugField> typedFields(bool shownOnly) const;
    void markTypedFields();
    // The first entry a save must refuse: its message and where it stands (a cell of a grid, or a field).
    struct Refusal {
        QString message;
        QWidget* field;
        QModelIndex cell;
    };
    std::optional<Refusal> firstRefusal() const;
    void saveform();
    void choose_parameter();
    void changed();            // the common change handler
    void recountChanged();     // a count, volume, dilution or tray setting: results recomputed
    // The index of the lot picked in Wystrel's list `entryName` (the form hidden meanwhile); nothing when
    // the library or its entry is missing or the list was left without a pick.
    std::optional<int> pickWystrelLot(const char* entryName);
    void pickSupply();
    void pickMedia();
    void eraseRow(QTableView* view, QStandardItemModel* model);
    void writeFinalValue();
    void numberPadCell(QTableView* view, QStandardItemModel* model, const QModelIndex& index, bool bugPad);
    void pickProcessTime(const QModelIndex& index);
    void pickFieldTime(QLineEdit* edit);
    bool plateGridKey(QKeyEvent* key);
    bool processGridKey(QKeyEvent* key);

    std::unique_ptr<Ui::Tbugsform> ui;
    bool m_givenUp = false;
    TbugtableRecClass bugclass;
    QStandardItemModel* dxt1 = nullptr;        // plate counts
    QStandardItemModel* dxTQT = nullptr;       // tray counts
    QStandardItemModel* dxt2 = nullptr;        // processing steps
    QStandardItemModel* dxSupplies = nullptr;
    QStandardItemModel* dxTestMedia = nullptr;

    int qw_sample_id = 0;
    int clone_qw_sample_id = 0;
    int use_qw_sample_id = 0;
    QString parm_form_loc;
    FormMode formmode = FormMode::addform;
    bool calculate_bugs = false;
    bool m_finalWritten = false;
};
