#include "parmtemplateform.h"

#include "ui_parmtemplateform.h"

#include <QHeaderView>

Tparmtemplateform::Tparmtemplateform(const brix::db::RowSet& maps, int currentMapId, QWidget* parent)
    : QDialog(parent), ui(new Ui::Tparmtemplateform)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->parm_map_list->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    ui->parm_map_list->header()->setStretchLastSection(false);
    QTreeWidgetItem* current = nullptr;
    for (int r = 0; r < maps.count(); ++r) {
        auto* item = new QTreeWidgetItem(ui->parm_map_list,
                                         {maps.text(r, QStringLiteral("qw_parm_map_nm")).trimmed(),
                                          maps.text(r, QStringLiteral("qw_parm_map_ds")).trimmed(),
                                          maps.text(r, QStringLiteral("locations"))});
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        const int id = maps.value(r, QStringLiteral("qw_parm_map_id")).toInt();
        item->setData(0, Qt::UserRole, id);
        if (id == currentMapId)
            current = item;
    }
    ui->parm_map_list->setCurrentItem(current ? current : ui->parm_map_list->topLevelItem(0));
    connect(ui->parm_map_list, &QTreeWidget::itemDoubleClicked, this, &Tparmtemplateform::btOKClick);
    connect(ui->parm_map_list, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { ui->btOK->setEnabled(item != nullptr); });
    connect(ui->btOK, &QPushButton::clicked, this, &Tparmtemplateform::btOKClick);
    connect(ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
    ui->btOK->setEnabled(ui->parm_map_list->currentItem() != nullptr);
    ui->parm_map_list->setFocus();
}

Tparmtemplateform::~Tparmtemplateform()
{
    delete ui;
}

brix::db::RowSet Tparmtemplateform::validMaps(const brix::db::Connection& db, bool gw, bool sw, bool lake)
{
    return db.select(
        QStringLiteral("SELECT m.qw_parm_map_id, m.qw_parm_map_nm, m.qw_parm_map_ds, "
                       "(SELECT count(*) FROM qw_parm_map_detail d WHERE d.qw_parm_map_id = m.qw_parm_map_id) AS locations "
                       "FROM qw_parm_map m WHERE m.qw_parm_map_vld_fg <> 0 AND ("
                       "(:gw <> 0 AND m.gw_fg <> 0) OR (:sw <> 0 AND m.sw_fg <> 0) OR (:lake <> 0 AND m.lk_fg <> 0) "
                       "OR (:gw = 0 AND :sw = 0 AND :lake = 0)) "
                       "ORDER BY m.qw_parm_map_id"),
        {{QStringLiteral("gw"), int(gw)}, {QStringLiteral("sw"), int(sw)}, {QStringLiteral("lake"), int(lake)}});
}

void Tparmtemplateform::btOKClick()
{
    const auto* item = ui->parm_map_list->currentItem();
    if (!item)
        return;
    m_chosen = item->data(0, Qt::UserRole).toInt();
    accept();
}
