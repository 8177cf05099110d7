#pragma once
// The probe list: every probe, from which the meter editor takes one for a meter. A meter holds at
// most one probe per parameter code; the choice is checked here before the list closes.

#include "platform/db/database.h"

#include <QDialog>

#include <memory>

namespace Ui {
class Tselectprobeform;
}
namespace brix::ui {
class CheckColumnModel;
}

enum TProbeSelectmode { SelectMeterProbe = 0 };

class Tselectprobeform : public QDialog {
    Q_OBJECT

public:
    explicit Tselectprobeform(QWidget* parent = nullptr);  // opens the local database
    ~Tselectprobeform() override;

    // Opens the list for fitting a probe to `meter_id`, positioned on `probe_id`.
    void select_meter_probe_mode(int meter_id, int probe_id);

    // Places the prepared list centred over `parent`'s window, wide enough for its probes' names,
    // parameters and methods whole, as far as the screen has room.
    void placeOver(QWidget* parent);

    // The probe of the current row (0 when the list is empty).
    int probe_id() const;

    // True when the current probe may be fitted to the meter; otherwise the user is told why.
    bool check_probe_choice();

private:
    void btNEWClick();
    void btEditClick();
    void btCloseClick();
    void openEditor(int probe_id);
    void reload(int probe_id);
    void currentProbeChanged();

    std::unique_ptr<Ui::Tselectprobeform> ui;
    brix::db::Connection m_db;
    brix::ui::CheckColumnModel* m_qprobe;
    int m_meter_id = 0;
    bool m_closeok = false;
    TProbeSelectmode m_ProbeSelectmode = SelectMeterProbe;
};
