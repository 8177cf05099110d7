#pragma once
// Chooses the parameter map (`qw_parm_map`) that lays out a new sample's parameters.

#include "platform/db/database.h"

#include <QDialog>

#include <memory>

namespace Ui {
class Tparmtemplateform;
}
namespace brix::ui {
class CheckColumnModel;
}

class Tparmtemplateform : public QDialog {
    Q_OBJECT

public:
    // `maps` as validMaps reads them; the list starts on `currentMapId` when listed, else on the first.
    Tparmtemplateform(const brix::db::RowSet& maps, int currentMapId, QWidget* parent = nullptr);
    ~Tparmtemplateform() override;

    int chosenMapId() const { return m_chosen; }

    // The valid maps for a kind of sample, each with its number of locations. With no flag set, every
    // valid map.
    static brix::db::RowSet validMaps(const brix::db::Connection& db, bool gw, bool sw, bool lake);

private slots:
    void btOKClick();

private:
    std::unique_ptr<Ui::Tparmtemplateform> ui;
    brix::ui::CheckColumnModel* m_maps;
    int m_chosen = 0;
};
