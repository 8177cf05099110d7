#pragma once
// The subsample logs of a sample: the well-purge log of a ground-water sample (TTobrinPurgeForm) and
// the cross-section log of a surface-water sample (TswxsectForm). Both keep one header row in
// qw_subsample (coding, meter, parameter and method of each column, averages and medians) and one
// reading row per grid row, each reading with a water-quality sample of its own on the parent's site
// and day. The grid is a working copy until Save, which writes header and readings in one transaction.

#include "subsamplegridsrc.h"

#include "common/qwtypes.h"
#include "platform/db/database.h"
#include "platform/ui/editwindow.h"

#include <QHash>
#include <QString>

#include <memory>

namespace Ui {
class TSubsampleLogForm;
}
class QLineEdit;

// What differs between the two logs.
struct LogKind {
    QString formName;        // the form's object name
    QString caption;
    QString kind;            // "gw" / "sw": the readings table and the delete cascade
    int readingType;         // qw_samp_ty_cd of a reading sample
    QString uploadCaption;   // with its key: one free beside CLOSE and the coding fields in both logs
    QString defaultMedium;   // medium of the default coding
    QList<LogColumn> columns;
    QStringList valueColumns;   // the readings columns the grid writes, in order
    QString remarkColumn;       // where the remark is stored; empty when the log has none
    bool listsReadingsWithoutSample;
    bool crossSection;

    QString readingsTable() const { return QStringLiteral("qw_subsample_") + kind; }
    QString readingsKey() const { return readingsTable() + QStringLiteral("_id"); }

    static const LogKind& wellPurge();
    static const LogKind& crossSectionLog();
};

class TSubsampleLogForm : public brix::ui::EditWindow {
    Q_OBJECT

public:
    TSubsampleLogForm(const LogKind& kind, QWidget* parent = nullptr);
    ~TSubsampleLogForm() override;

    // Opens the log of the parent sample: the averages and medians are brought up to date first (unless
    // a save has just stored them), then the header and the readings are read. A sample without a log
    // opens changed, with the grid empty.
    void loadform(int qw_sample_id_in, clonemodetype mode_in, bool updateStatistics = true);
    // The column buttons: the parameter and method of a family (ph, wt, sc, do, tur) or of another
    // column (othr_2, othr_3) from the parameter picker. True when a pair was chosen.
    bool get_mtr_parm(const QString& parm_fam_cd);
    bool get_othr_parm(const QString& othr_loc);
    // The number pad on one value cell; true when the pad confirmed.
    bool button_edit_value(int row, const QString& fld_name);

    TSubsampleReadings* readings() const { return dxt1; }
    // Wide enough for every column of the grid, within the screen.
    QSize sizeHint() const override;

protected:
    // A log opened in clone mode is let go at once; otherwise Cancel reads the stored log again and
    // leaves the window open.
    bool cancelClosesAtOnce() const override { return clonemode == cclone; }
    void cancelEdit() override;
    // However the window goes, the statistics follow the stored readings and the coding choice is kept.
    void done(int r) override;
    // Tab walks the grid's cells and leaves it after the last one (Shift+Tab before the first).
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The parameter picker for the codes <prefix>_parm_cd and <prefix>_meth_cd, within family `fam`;
    // a confirmed pair is stored in those codes and the log is changed. True when a pair was chosen.
    bool pick_parm(const QString& prefix, const QString& fam);
    void clearform();
    void clear_table();
    brix::db::RowSet read_table(const brix::db::Connection& db) const;
    void load_table(const brix::db::RowSet& rows);
    // The grid's readings as stored, with their keys.
    QList<SubsampleReading> save_table(const brix::db::Connection& db, qlonglong qw_subsample_id);
    // The key of the reading's sample (0 when it has none).
    qlonglong update_qw_sample_record(const brix::db::Connection& db, const SubsampleReading& row, qlonglong readingId,
                                      qlonglong readingSampleId);
    // Every value cell holds a number or nothing; else the first other one is named, made current, and
    // false is returned.
    bool checkNumbers();
    // Every time cell holds a time of day or nothing; else the first other one is named, made current,
    // and false is returned.
    bool checkTimes();
    bool saveform(clonemodetype mode);
    void setform();
    void applyDefaultCoding();
    void changed();
    void formClose();

    void btSaveReadingsClick();
    void btnewitemClick();
    void deleteRow(int row);
    void headerClicked(int column);
    void fld_mtr_infoClick();
    void clearMtrInfoClick();
    void medium_nmClick();
    void samp_type_nmClick();
    void p82398Click();
    void bankChanged();
    void padCell(int row, int column);

    QLineEdit* edit(const QString& name) const;
    QString code(const QString& name) const;
    void setCode(const QString& name, const QString& value);

    std::unique_ptr<Ui::TSubsampleLogForm> ui;
    const LogKind& m_kind;
    TSubsampleReadings* dxt1;
    QHash<QString, QLineEdit*> m_hidden;

    bool m_closed = false;
    // An import of a sample without a log waits for Save without being an edit of the user's.
    bool m_importWaiting = false;
    int qw_sample_id = 0;
    QString medium_cd;
    clonemodetype clonemode = cedit;
    qlonglong m_subsampleId = 0;  // the header row's key; 0 while the sample has no log
    QList<SubsampleReading> m_stored;  // the readings the last save stored, with their keys
};

class TTobrinPurgeForm : public TSubsampleLogForm {
public:
    explicit TTobrinPurgeForm(QWidget* parent = nullptr) : TSubsampleLogForm(LogKind::wellPurge(), parent) {}
};

class TswxsectForm : public TSubsampleLogForm {
public:
    explicit TswxsectForm(QWidget* parent = nullptr) : TSubsampleLogForm(LogKind::crossSectionLog(), parent) {}
};
