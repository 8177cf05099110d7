#pragma once
// The meter list: every field meter, or those that carry a probe of one parameter family, with the
// sensors fitted to the current one. Opened for upkeep (CLOSE) or as a picker (SELECT METER / CANCEL);
// meters are added, edited and deleted from here in either way.

#include "platform/db/database.h"

#include <QDialog>

#include <memory>

class QTableView;

namespace Ui {
class TMeterSrchform;
}
namespace brix::ui {
class CheckColumnModel;
}

enum tmetersrchformmode { seleditmode = 0, showonlymode = 1 };

class TMeterSrchform : public QDialog {
    Q_OBJECT

public:
    explicit TMeterSrchform(QWidget* parent = nullptr);  // opens the local database
    ~TMeterSrchform() override;

    // Prepares the list for `family` (empty or "_ANY_": all families) and positions it on `meter_id`.
    void loadform(int meter_id, const QString& family, tmetersrchformmode mode);

    // Places the prepared list centred over `parent`'s window, wide enough for its meters' names and
    // sensor lines whole, as far as the screen has room.
    void placeOver(QWidget* parent);

    // The meter to position on; after SELECT METER, the chosen one.
    int meter_id() const { return m_meter_id; }

    // Removes the meter, its probe links and its comment in one transaction; its probes stay. False
    // (the reason shown) when nothing was removed.
    bool delete_meter(int meter_id);

private slots:
    void viewSelChange(int index);
    void btNEWClick();
    void bteditMeterClick();
    void btDeleteMeterClick();
    void btSelectMeterClick();
    void currentMeterChanged();

private:
    // Reads the meters again and positions on `meter_id` (the first row when it is not listed or when
    // no meter is given).
    void refreshlist(const QVariant& meter_id);
    // How much wider the window must be for every meter's name and the current meter's sensor lines.
    int widthMissing();
    void loadSensors();
    void updateButtons();
    int currentMeterId() const;
    void openEditor(int meter_id);
    // Enter and a double click: the chosen meter in the picker, the meter's editor in the upkeep list.
    void rowAction();

    std::unique_ptr<Ui::TMeterSrchform> ui;
    brix::db::Connection m_db;
    brix::ui::CheckColumnModel* m_qmeter;
    QString m_meterSql;
    brix::db::Params m_meterParams;
    tmetersrchformmode m_formmode = showonlymode;
    int m_meter_id = -99;
};
