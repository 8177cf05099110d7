#pragma once
// The form every field-parameter family shares: one result of one sample at one form location (the
// sample's qw_sample_fldparm row, the family's detail row at the same key), with its meter, parameter,
// "Final Value From" origin, up to five readings and their median, or the sample's subsample median or
// average. A family form derives from FieldParmFrame, describes itself in a FieldParmFamily, adds its
// own panels and overrides the hooks below; everything else (entries, load, save, CLOSE, Cancel, the
// pickers and the number pad) is done here once.

#include "fielddateedit.h"

#include "common/qwtypes.h"
#include "platform/db/database.h"
#include "platform/loader/entry.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/editwindow.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/refusals.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace Ui {
class FieldParmFrame;
}

namespace fieldparm {

// What sets one family's form apart from the frame's, as data.
struct FieldParmFamily {
    QString code;                  // "wt": passed to the meter and parameter pickers, names the readings
    QString caption;               // window title ("Water Temperature")
    QString detailTable;           // "qw_sample_fldparm_wt"; empty: the family stores only the result row
    bool detailKeyedBySample = false;  // one detail row per sample, found by qw_sample_id alone
    int readingCount = 5;          // 5: readings <code>_fld_va1..5 decide the final value; 0: none
    QString checkDateColumn;       // "last_nist_chk_dt", "last_chk_dt", ...; empty: no check date
    QString checkDateCaption;      // its label; empty: "Date Last check with NIST Thermometer/Thermister:"
    QString lotFamily;             // "SC_STD", "PH_BUF", "TUR_STD"; empty: no standards
    bool hasMeter = true;          // meter box, meter picker for a new location, meter columns
    bool hasFinalValueFrom = true; // "Final Value From" choice, its description and the save check
    bool frameFinalValue = true;   // the final value shows in the frame's fld_va; false: a family control
    bool hasValq = true;           // value qualifier box
    bool hasUnits = true;          // lb_ru
    bool closeStoresFinalValue = true;  // CLOSE writes a changed final value into qw_sample_fldparm
    // An average location code (met only in rows stored by other means) shows the subsample's average;
    // false: it takes the meter and codes of the subsample and leaves the result and its caption alone.
    bool keepsAverage = true;
    // Names the readings and a typed value in messages ("Turbidity reading 2"); empty: the caption.
    QString parameterName;
};

// The widest final value a result keeps: the earlier Windows release's records hold 20 characters of it
// (the dissolved-oxygen form's companions, the microbiology record), so a longer one typed by hand would
// be cut where it is read.
constexpr int kFinalValueWidth = 20;

enum class SampleMode { swqw, gwqw, lkqw };
enum class FormMode { editform, addform };

// Where a family's panel goes in the stack of group boxes.
enum class PanelPlace {
    AfterMeter,     // below meter, check date and parameter (calibration standards)
    AfterReadings,  // below the readings / subsample values, above the final value
    AfterResult,    // below the final value, remark and qualifier
    End,            // below the comments
};

// The frame's controls, named as the system names them (objectName is the same text).
struct FrameControls {
    QGroupBox* gbMeter = nullptr;
    QLabel* cxLabel6 = nullptr;           // "Field Meter :"
    brix::ui::ButtonEdit* meter_info = nullptr;
    QLabel* cxLabel8 = nullptr;           // check-date caption
    FieldDateEdit* last_nist_chk_dt = nullptr;  // the check date (object name: the family's column)
    QLabel* lbParameter = nullptr;        // "Parameter"
    brix::ui::ButtonEdit* parm_info = nullptr;
    QLabel* lb_ru = nullptr;
    QGroupBox* gbOrigin = nullptr;
    QLabel* Label2 = nullptr;             // "Final Value From"
    QComboBox* qw_samp_loc_info = nullptr;
    brix::ui::ButtonEdit* qw_samp_loc_ds = nullptr;
    QGroupBox* p_medianrdngs = nullptr;
    QList<brix::ui::ButtonEdit*> readings;  // <code>_fld_va1..5 (empty when readingCount is 0)
    QGroupBox* P_subsample = nullptr;
    brix::ui::ButtonEdit* subsample_va = nullptr;
    QGroupBox* gbResult = nullptr;
    QLabel* lbrdng = nullptr;
    brix::ui::ButtonEdit* fld_va = nullptr;  // object name "fld_va_frame" when !frameFinalValue
    QLabel* Label44 = nullptr;            // "RMK"
    QComboBox* rmk_cd = nullptr;
    QLabel* Label45 = nullptr;            // "ValQ"
    QComboBox* valq_cd = nullptr;
    QGroupBox* gbComments = nullptr;
    QLabel* Label68 = nullptr;
    brix::ui::ButtonEdit* result_cm = nullptr;
    QPushButton* bt_ca_cml = nullptr;     // "Comments/Remarks"
    QGroupBox* editBtnPanel = nullptr;
    QPushButton* btSaveReadings = nullptr;
    QPushButton* btCancelx = nullptr;
    QGroupBox* CloseBtnPanel = nullptr;
    QPushButton* btClose = nullptr;
};

class FieldParmFrame : public brix::ui::EditWindow {
    Q_OBJECT

public:
    explicit FieldParmFrame(const FieldParmFamily& family, QWidget* parent = nullptr);
    ~FieldParmFrame() override;

    // Fills the form for (qw_sample_id_in, parm_form_loc_in) from the rows of clone_qw_sample_id_in
    // (equal to qw_sample_id_in when not cloning). A new location opens the pickers; a picker library
    // that cannot be loaded throws brix::EDLLLoadError.
    virtual void loadform(int qw_sample_id_in, int clone_qw_sample_id_in, const QString& parm_form_loc_in);
    // The family argument of the entries, before loadform; only the generic form reads it.
    virtual void setFamilyArgument(const QString& parm_fam_cd) { Q_UNUSED(parm_fam_cd); }

    const FieldParmFamily& family() const { return m_family; }
    bool isChanged() const { return datachanged; }
    QSize sizeHint() const override;
    // Centred over the caller at the size of the whole form (within the screen).
    void placeWholly();
    FormMode formMode() const { return formmode; }

protected:
    // ---- hooks: the family's differences (all optional) --------------------------------------------
    // clearform: empty the family's controls and private fields.
    virtual void clearFamily() {}
    // Origins the "Final Value From" list offers (by trimmed code); all by default.
    virtual bool offersOrigin(const QString& code) const { Q_UNUSED(code); return true; }
    // True while the chosen origin takes the final value from the subsample log (the four codes by
    // default); decides the panels of setform.
    virtual bool isSubsampleMode() const;
    // The detail row of use_qw_sample_id was read (`row` may be empty): take the family's columns.
    // The frame has already taken its own ones.
    virtual void loadDetail(const brix::db::RowSet& row, bool cloning) { Q_UNUSED(row); Q_UNUSED(cloning); }
    // A new location (no stored result row): the frame runs the meter picker, then the parameter picker
    // when no meter was chosen (only the parameter picker without a meter).
    virtual void newLocationPickers();
    // The stored result row was read (not when there is none): the frame took parm_cd, meth_cd and, not
    // cloning, fld_va, rmk_cd, valq_cd and result_cm.
    virtual void loadResult(const brix::db::RowSet& row, bool cloning) { Q_UNUSED(row); Q_UNUSED(cloning); }
    // Further rows of the family (standards' readings), read from use_qw_sample_id; runs after the
    // result row and before the final value is set.
    virtual void loadFamilyRows(const brix::db::Connection& db, bool cloning) { Q_UNUSED(db); Q_UNUSED(cloning); }
    // Last step of loadform, after formloading is cleared and before setform.
    virtual void afterLoad(bool cloning) { Q_UNUSED(cloning); }

    // setform: runs first (check_standards and the like) and last (a corrected value into its box).
    virtual void beforeSetform() {}
    virtual void afterSetform() {}

    // The final value: where set_final_value writes and reads it. By default the frame's fld_va box.
    virtual void setFinalValue(const QString& text);
    virtual QString finalValue() const;
    // What is stored as qw_sample_fldparm.fld_va and compared by CLOSE (the corrected value, ...).
    virtual QString resultValue() const { return finalValue(); }
    // The stored fld_va of a loaded row (not cloning); by default setFinalValue.
    virtual void showStoredResult(const QString& text) { setFinalValue(text); }

    // Save check: false with the message refuses the save. The frame's check ("Final Value From", the
    // dates, the number fields) starts refusals() afresh; a family calls it first, then adds its own,
    // to refusals() with the field where it can (Save then takes the user to the first field refused),
    // or as lines of the message.
    virtual bool checkform(QString& message);
    // Columns of the detail row besides the frame's; may also remove a frame column the family's table
    // lacks. Keys are column names (plain identifiers), values are bound.
    virtual void detailColumns(brix::db::Params& columns) { Q_UNUSED(columns); }
    // Inside the save's transaction, after the detail row and before the result row (readings rows).
    // A brix::db::DbError (or any std::exception) fails the whole save: it is rolled back, the frame
    // shows the error and the form stays changed. False also rolls back, without a message of the
    // frame's: return it only after telling the user why.
    virtual bool saveFamilyRows(const brix::db::Connection& db) { Q_UNUSED(db); return true; }
    // Inside the save's transaction, after the result row (lot result rows); failures as saveFamilyRows.
    virtual bool savePostRows(const brix::db::Connection& db) { Q_UNUSED(db); return true; }
    // After a committed save, before setform.
    virtual void afterSave() {}
    // CLOSE goes ahead (false with a message: it is shown and the form stays open, nothing written).
    virtual bool closeCheck(QString& message) { Q_UNUSED(message); return true; }
    // Cancel asks "Cancel Changes?" (else it closes at once, saving nothing).
    virtual bool cancelAsks() const { return formmode == FormMode::editform; }
    // The family code given to the meter and parameter pickers and to the meter look-up.
    virtual QString pickerFamily() const { return m_family.code; }

    // ---- the frame's steps (families may override and call them) ----------------------------------
    virtual void clearform();
    virtual void set_final_value();
    void setform();
    virtual void show_parm_info();
    void load_meter_info();
    // The parameter picker; true when a pair was chosen.
    virtual bool select_parameter();
    bool select_meter(int& meter_id);
    // Lirrow's get_lot for `lot_family`; `index` in: the current lot (-999999999 none), out: the
    // chosen one. True only for a confirmed choice.
    bool select_lot(const QString& lot_family, int& index);
    // Saves; true when stored. A failure has been shown and the form stays changed.
    virtual bool saveform();

    // ---- building blocks for families ---------------------------------------------------------------
    // Inserts a family panel into the form's stack.
    void addPanel(QWidget* panel, PanelPlace place);
    // Puts the family's final-value control where the frame's fld_va stands (frameFinalValue false).
    void placeFinalValueControl(QWidget* control);
    // A change of `w` (button edit, combo, check box, date) runs fld_vaPropertiesChange.
    void watchChange(QWidget* w);
    // A change of `w` runs the readings' handler (set_final_value, then fld_vaPropertiesChange).
    void watchReading(QWidget* w);
    // Gives `edit` the number-pad button.
    void addNumberPad(brix::ui::ButtonEdit* edit);
    // `edit` takes a number: blank, or a number with "." (never a comma), at most `width` characters when
    // `width` is above 0. It turns red as soon as it holds anything else, also a text loaded as an earlier
    // release stored it (shown as stored, never emptied), and the save check refuses it naming `caption`
    // and the text.
    void numberField(brix::ui::ButtonEdit* edit, const QString& caption, int width = 0);
    // The number-pad button and the number rule together.
    void addNumberField(brix::ui::ButtonEdit* edit, const QString& caption, int width = 0);
    // A number field that shows a value another form keeps: while it shows that value (`held` gives it),
    // one that is no number is not refused (the user cannot correct it here) but told in a warning when
    // Save goes ahead, `where` saying where it is corrected. A text typed over it here is refused as in
    // any number field.
    void heldNumberField(brix::ui::ButtonEdit* edit, const QString& caption, std::function<QString()> held,
                         const QString& where);
    // A date of the family's own besides the check date: a text that is no date refuses Save, naming
    // `caption` (it would be stored empty).
    void dateField(FieldDateEdit* edit, const QString& caption);
    // What the save check refused and warned of; the frame's check starts it afresh.
    brix::ui::Refusals& refusals() { return m_refusals; }
    // The name of the result in messages: parameterName, else the caption.
    QString parameterName() const;
    // Hides a control together with the label of its form row, leaving no gap.
    void hideRow(QWidget* control);
    // Runs `call` with the form hidden (shown again afterwards, also on failure, when it was shown).
    void whileHidden(const std::function<void()>& call);
    // A standard's lot choice: `call` runs with the form hidden and formloading held; afterwards, also
    // when it fails, formloading is what it was and setform shows the panels again.
    void whileChoosingLot(const std::function<void()>& call);

    // Holds formloading while the form writes its own boxes, so that no change handler takes those
    // writes for the user's; what it was comes back at the end of the scope, also on failure.
    class LoadingScope {
    public:
        explicit LoadingScope(FieldParmFrame& form) : m_flag(form.formloading), m_was(form.formloading)
        {
            m_flag = true;
        }
        ~LoadingScope() { m_flag = m_was; }
        LoadingScope(const LoadingScope&) = delete;
        LoadingScope& operator=(const LoadingScope&) = delete;

    private:
        bool& m_flag;
        bool m_was;
    };

    // The location codes whose final value is the subsample log's median or its average.
    static bool isMedianCode(const QString& code);
    static bool isAverageCode(const QString& code);

    // The median (>= 2 values), single value or nothing of the readings that are numbers, in order;
    // writes lbrdng and subsample_points, returns the final value text.
    QString finalFromReadings(const QList<brix::ui::ButtonEdit*>& boxes);
    void showFinalCaption(const QString& caption);
    // Reads the qw_subsample row of qw_sample_id (codes, meter, median, average) and lists its point
    // values into subsample_va, ascending by value; subsample_points := their count.
    void readSubsample();
    // The reporting text of a number list ("Sorted Purge Log Values: 1 , 2").
    static QString subsampleListText(const QStringList& values);

    // Event handlers, as the system names them.
    void fld_vaPropertiesChange();
    void readingPropertiesChange();
    void fld_vaPropertiesButtonClick(brix::ui::ButtonEdit* edit);
    void medium_nmPropertiesButtonClick();
    void meter_infoPropertiesButtonClick();
    void qw_samp_loc_infoPropertiesChange();
    void subsample_vaPropertiesButtonClick();
    void btSaveReadingsClick();
    void btCloseClick();
    void bt_ca_cmlClick();

    void setDataChanged(bool changed) { datachanged = changed; }
    bool cloning() const { return qw_sample_id != clone_qw_sample_id; }

    // Cancel: a new location or a clone closes at once; a stored result asks, then shows what is stored.
    void cancelEdit() override;
    void showEvent(QShowEvent* e) override;

    // The form's state, named as the system names it.
    SampleMode sample_mode_type = SampleMode::swqw;
    QString qw_samp_loc_cd;
    QString median_va;        // <code>_median_va of the sample's subsample
    QString avg_va;           // <code>_avg_va
    QString subsample_points;
    QString parm_form_loc;
    FormMode formmode = FormMode::addform;
    bool formloading = false;
    bool datachanged = false;
    int qw_sample_id = 0;
    int clone_qw_sample_id = 0;
    int use_qw_sample_id = 0;
    QString parm_cd;
    QString meth_cd;
    QString fld_mtr_id;
    QString meter_ser_no;
    QString meter_model_no;
    QString meter_nm;

    FrameControls ctl;

private:
    // A change of `w` (as watchChange lists them) runs `step`.
    void watchEdits(QWidget* w, void (FieldParmFrame::*step)());
    struct NumberField {
        QPointer<brix::ui::ButtonEdit> edit;
        QString caption;
        int width = 0;
        QColor plain;
        std::function<QString()> held;  // the value another form keeps, for a field that shows one
        QString where;                  // where that value is corrected
    };
    struct DateField {
        QPointer<FieldDateEdit> edit;
        QString caption;
    };
    // Why the text of `f` is refused; empty when it is taken.
    static QString numberProblem(const NumberField& f);
    void markNumberField(const NumberField& f) const;
    // Every number field the save would store wrongly: refused where the user can correct it on the form
    // as it shows now; a hidden one, or one showing a value another form keeps, is a warning.
    void checkNumbers(brix::ui::Refusals& refusals) const;
    // Why a number field is out of sight, and that its text is saved as it stands.
    QString hiddenNote(const brix::ui::ButtonEdit* edit) const;
    void buildReadings();
    // The Tab chain in reading order over the controls that show (the panels shown decide it), closed
    // round from the last to the first.
    void orderTabsByPosition();
    // The width the scroll box's content needs in the widest arrangement the form can take.
    int widestContent() const;
    void queueTabOrder();
    void fillOrigins();
    QString originName(const QString& code) const;
    bool writeDetailRow(const brix::db::Connection& db);
    void writeResultRow(const brix::db::Connection& db);

    FieldParmFamily m_family;
    std::unique_ptr<Ui::FieldParmFrame> ui;
    QList<NumberField> m_numberFields;
    QList<DateField> m_dateFields;
    brix::ui::Refusals m_refusals;
    bool m_tabsOrdered = false;
    bool m_tabOrderQueued = false;
    // The user changed something since the form was loaded or saved; what the load itself leaves
    // unsaved (a new location, a clone) is no edit of the user's, and leaving it asks nothing. The
    // window's changed state is this and datachanged together.
    bool m_edited = false;
    bool m_inLoadform = false;
};

// Opens `form` for one entry call: family argument, loadform, shown modally over the active window.
// Returns -1 whatever the user did (the caller reads the database); a failure is shown.
int runFieldParmForm(FieldParmFrame& form, int qw_sample_id, int clone_qw_sample_id, const QString& parm_fam_cd,
                     const QString& parm_form_loc);

// The body of both entries of a family library:
//   BRIX_ENTRY int do_qw_wt_parm(int id, const QString& fam, const QString& loc)
//   { return fieldparm::fieldParmEntry<Tqw_wtform>(id, id, fam, loc); }
template <typename Form>
int fieldParmEntry(int qw_sample_id, int clone_qw_sample_id, const QString& parm_fam_cd, const QString& parm_form_loc)
{
    return brix::guardEntry(-1, [&] {
        Form form(QApplication::activeWindow());
        return runFieldParmForm(form, qw_sample_id, clone_qw_sample_id, parm_fam_cd, parm_form_loc);
    });
}

}  // namespace fieldparm
