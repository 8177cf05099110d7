/*
 * A dialog that lists the valid parameter maps for a kind of sample and hands back the key of the
 * one the user picks. validMaps reads the rows: each map's id, trimmed name, its number of detail
 * rows as "locations", and trimmed description. The constructor loads those rows into a model
 * keyed on the first column, lays out the columns and starts on currentMapId. OK or a double-click
 * stores the current row's key in m_chosen and accepts; with no current row nothing happens, so
 * chosenMapId stays 0.
 */
#include "parmtemplateform.h"

#include "ui_parmtemplateform.h"

#include "platform/ui/checkcolumn.h"
#include "platform/ui/gridkit.h"
#include "platform/ui/windowkit.h"

namespace {
// The list has no tick column; the map key is its first column.
enum { colNoCheck = -1, colMapId = 0 };
}  // namespace

Tparmtemplateform::Tparmtemplateform(const brix::db::RowSet& maps, int currentMapId, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::Tparmtemplateform>()),
      m_maps(new brix::ui::CheckColumnModel(colNoCheck, colMapId, this))
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->parm_map_list->setModel(m_maps);
    // Connected before the rows are loaded below, so any model reset caused by that load lays out
    // the columns with their headings.
    connect(m_maps, &QAbstractItemModel::modelReset, this, [this] {
        brix::ui::arrangeColumns(ui->parm_map_list, m_maps,
                                 {{QStringLiteral("qw_parm_map_nm"), QStringLiteral("Template")},
                                  {QStringLiteral("locations"), QStringLiteral("Locations")},
                                  {QStringLiteral("qw_parm_map_ds"), QStringLiteral("Description")}});
    });
    brix::ui::reloadAtKey(ui->parm_map_list, colMapId, qlonglong(currentMapId), [&] { m_maps->setRows(maps); });
    connect(ui->parm_map_list, &QAbstractItemView::doubleClicked, this, &Tparmtemplateform::btOKClick);
    connect(ui->btOK, &QPushButton::clicked, this, &Tparmtemplateform::btOKClick);
    connect(ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
    // With no current row after loading, for example an empty list, OK starts disabled.
    ui->btOK->setEnabled(brix::ui::currentRow(ui->parm_map_list) >= 0);
    ui->parm_map_list->setFocus();
    brix::ui::centreOver(this, parent);
}

Tparmtemplateform::~Tparmtemplateform() = default;

// A set flag admits maps with the matching flag, so gw=1, sw=0, lake=0 gives the valid maps with
// gw_fg set; the last OR clause makes all three flags clear return every valid map.
brix::db::RowSet Tparmtemplateform::validMaps(const brix::db::Connection& db, bool gw, bool sw, bool lake)
{
    // The description last: it is the long one and takes the room that is left.
    return db.select(
        QStringLiteral("SELECT m.qw_parm_map_id, trim(m.qw_parm_map_nm) AS qw_parm_map_nm, "
                       "(SELECT count(*) FROM qw_parm_map_detail d WHERE d.qw_parm_map_id = m.qw_parm_map_id) AS locations, "
                       "trim(m.qw_parm_map_ds) AS qw_parm_map_ds "
                       "FROM qw_parm_map m WHERE m.qw_parm_map_vld_fg <> 0 AND ("
                       "(:gw <> 0 AND m.gw_fg <> 0) OR (:sw <> 0 AND m.sw_fg <> 0) OR (:lake <> 0 AND m.lk_fg <> 0) "
                       "OR (:gw = 0 AND :sw = 0 AND :lake = 0)) "
                       "ORDER BY m.qw_parm_map_id"),
        {{QStringLiteral("gw"), int(gw)}, {QStringLiteral("sw"), int(sw)}, {QStringLiteral("lake"), int(lake)}});
}

void Tparmtemplateform::btOKClick()
{
    const int row = brix::ui::currentRow(ui->parm_map_list);
    if (row < 0)
        return;
    // The key is read from the map-id column, not from the visible row number.
    m_chosen = m_maps->key(row).toInt();
    accept();
}

#include "moc_parmtemplateform.cpp"
