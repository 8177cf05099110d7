#include "metersrchformsrcpas.h"

#include "ui_metersrchformsrcpas.h"

#include "editMeterformsrc.h"

#include "common/conndbsrc.h"
#include "platform/loader/entry.h"
#include "platform/ui/checkcolumn.h"
#include "platform/ui/gridkit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/windowkit.h"
#include "windowsrc.h"

#include <QHeaderView>
#include <QScreen>
#include <QTabBar>

#include <algorithm>

using brix::db::Params;
using brix::ui::CheckColumnModel;
using brix::ui::MessageBox;

namespace {

// Columns of the meter rows as read.
enum { colMeterId = 0, colSerNo, colName, colMfgName, colModelNo, colFavorite, colTabFamily };

const QString kMeterColumns = QStringLiteral(
    "SELECT DISTINCT lu_meter.meter_id, lu_meter.meter_ser_no, lu_meter.meter_nm, lu_meter.meter_mfg_nm, "
    "lu_meter.meter_model_no, lu_meter.favorite");

// "All": every meter, with or without probes.
const QString kAllMeters = kMeterColumns + QStringLiteral(" FROM lu_meter ORDER BY lu_meter.meter_id");

// The caller's family: meters with a probe whose parameter the dictionary puts in the family.
const QString kFamilyMeters = kMeterColumns + QStringLiteral(
    " FROM lu_meter INNER JOIN lu_meterprobe ON lu_meter.meter_id = lu_meterprobe.meter_id "
    "INNER JOIN lu_probe ON lu_meterprobe.probe_id = lu_probe.probe_id "
    "INNER JOIN FLU_ParamCodeDictionary ON lu_probe.parm_cd = FLU_ParamCodeDictionary.parm_cd "
    "WHERE FLU_ParamCodeDictionary.parm_fam_cd = :parm_fam_cd ORDER BY lu_meter.meter_id");

// A family tab: meters with a probe of the family's parameters, by serial number.
const QString kTabMeters = kMeterColumns + QStringLiteral(
    ", FLU_PARM_FAM.parm_fam_cd FROM lu_meter INNER JOIN lu_meterprobe ON lu_meter.meter_id = lu_meterprobe.meter_id "
    "INNER JOIN lu_probe ON lu_meterprobe.probe_id = lu_probe.probe_id "
    "INNER JOIN FLU_PARM_FAM ON lu_probe.parm_cd = FLU_PARM_FAM.parm_cd "
    "WHERE FLU_PARM_FAM.parm_fam_cd = :parm_fam_cd ORDER BY lu_meter.meter_ser_no, lu_meter.meter_id");

// A meter's sensors, each told by its method and unit, then its codes: "Electrode, field meter(std
// units)|(00400/PH001)". A value the database leaves empty is empty text; the brackets and separators stay.
const QString kSensorRows = QStringLiteral(
    "SELECT FAM_CD.parm_fam_img_id, FAM_CD.parm_fam_cd, lu_meterprobe.meter_id, lu_probe.probe_id, lu_probe.probe_nm, "
    "lu_probe.parm_cd, lu_probe.meth_cd, FAM_CD.parm_fam_cd_desc_short, FAM_CD.parm_fam_cd_desc, "
    "ifnull(meth.meth_nm, '') || '(' || ifnull(parm.parm_unt_tx, '') || ')' || '|' || '(' || ifnull(lu_probe.parm_cd, '') "
    "|| '/' || ifnull(lu_probe.meth_cd, '') || ')' AS parm_info "
    "FROM lu_meterprobe LEFT JOIN lu_probe ON lu_meterprobe.probe_id = lu_probe.probe_id "
    "LEFT JOIN meth ON lu_probe.meth_cd = meth.meth_cd "
    "LEFT JOIN parm ON lu_probe.parm_cd = parm.parm_cd "
    "LEFT JOIN FLU_PARM_FAM ON parm.parm_cd = FLU_PARM_FAM.parm_cd "
    "LEFT JOIN FAM_CD ON FLU_PARM_FAM.parm_fam_cd = FAM_CD.parm_fam_cd "
    "WHERE lu_meterprobe.meter_id = :meter_id "
    "ORDER BY lu_meterprobe.meter_id, FAM_CD.parm_fam_cd_sort, lu_probe.probe_id");

}  // namespace

TMeterSrchform::TMeterSrchform(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TMeterSrchform>()), m_qmeter(new CheckColumnModel(colFavorite, colMeterId, this))
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_db = open_local_db();

    const brix::db::Connection db = m_db;
    m_qmeter->setMessageParent(this);
    m_qmeter->setReader([this] { return m_db.select(m_meterSql, m_meterParams); });
    m_qmeter->setWriter(CheckColumnModel::updateWriter([db] { return db; }, QStringLiteral("lu_meter"),
                                                       QStringLiteral("favorite"), QStringLiteral("meter_id")));
    brix::ui::attachCheckColumn(ui->fieldmeterGrid, m_qmeter);
    connect(m_qmeter, &QAbstractItemModel::modelReset, this, [this] {
        brix::ui::arrangeColumns(ui->fieldmeterGrid, m_qmeter,
                                 {{QStringLiteral("meter_ser_no"), QStringLiteral("Meter  ID/ SN")},
                                  {QStringLiteral("meter_nm"), QStringLiteral("Name")},
                                  {QStringLiteral("favorite"), QStringLiteral("Favorite")}});
    });
    connect(ui->fieldmeterGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TMeterSrchform::currentMeterChanged);
    connect(m_qmeter, &QAbstractItemModel::modelReset, this, &TMeterSrchform::currentMeterChanged);

    connect(ui->viewSel, &QTabBar::currentChanged, this, [this](int i) { brix::guardHandler([&] { viewSelChange(i); }); });
    connect(ui->btNEW, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { btNEWClick(); }); });
    connect(ui->bteditMeter, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { bteditMeterClick(); }); });
    connect(ui->fieldmeterGrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() != colFavorite)
            brix::guardHandler([this] { rowAction(); });
    });
    connect(ui->btDeleteMeter, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { btDeleteMeterClick(); }); });
    connect(ui->btSelectMeter, &QPushButton::clicked, this, &TMeterSrchform::btSelectMeterClick);
    connect(ui->btcancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btClose, &QPushButton::clicked, this, &QDialog::accept);

    m_meterSql = kAllMeters;
    refreshlist(m_meter_id);
}

TMeterSrchform::~TMeterSrchform() = default;

void TMeterSrchform::loadform(int meter_id, const QString& family, tmetersrchformmode mode)
{
    const QSignalBlocker block(ui->viewSel);
    while (ui->viewSel->count() > 0)
        ui->viewSel->removeTab(0);

    const QString fam = family.trimmed();
    m_meterSql = kAllMeters;
    m_meterParams.clear();
    if (fam.isEmpty() || fam == QLatin1String("_ANY_")) {
        setWindowTitle(QStringLiteral("FIELD METERS"));
        // Only families that have at least one probe get a tab.
        const auto families = m_db.select(QStringLiteral(
            "SELECT DISTINCT FAM_CD.parm_fam_cd, FAM_CD.parm_fam_cd_desc_short, FAM_CD.parm_fam_cd_sort, "
            "FAM_CD.parm_fam_cd_desc FROM FAM_CD INNER JOIN FLU_PARM_FAM ON FAM_CD.parm_fam_cd = FLU_PARM_FAM.parm_fam_cd "
            "INNER JOIN lu_probe ON FLU_PARM_FAM.parm_cd = lu_probe.parm_cd ORDER BY FAM_CD.parm_fam_cd_sort"));
        ui->viewSel->addTab(QStringLiteral("All"));
        for (int r = 0; r < families.count(); ++r) {
            const int tab = ui->viewSel->addTab(families.text(r, QStringLiteral("parm_fam_cd_desc")).trimmed());
            ui->viewSel->setTabData(tab, families.text(r, QStringLiteral("parm_fam_cd")).trimmed());
        }
    } else {
        const auto found = m_db.select(QStringLiteral("SELECT parm_fam_cd, parm_fam_img_id, parm_fam_cd_desc, "
                                                      "parm_fam_cd_desc_short, parm_fam_cd_sort FROM FAM_CD "
                                                      "WHERE parm_fam_cd = :parm_fam_cd ORDER BY parm_fam_cd_sort"),
                                       {{QStringLiteral("parm_fam_cd"), fam}});
        QString famCode = fam;
        if (!found.isEmpty()) {
            const QString desc = found.text(0, QStringLiteral("parm_fam_cd_desc")).trimmed();
            famCode = found.text(0, QStringLiteral("parm_fam_cd")).trimmed();
            const int tab = ui->viewSel->addTab(desc);
            ui->viewSel->setTabData(tab, famCode);
            setWindowTitle(desc + QStringLiteral(" FIELD METERS"));
        }
        // A family that is not known finds no probe, hence an empty list.
        m_meterSql = kFamilyMeters;
        m_meterParams = {{QStringLiteral("parm_fam_cd"), famCode}};
    }
    ui->viewSel->setCurrentIndex(0);
    // The list narrows only as far as its family tabs stay whole, or as far as the screen allows.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    const int room = screen ? screen->availableGeometry().width() * 9 / 10 : 1200;
    ui->viewSel->setMinimumWidth(qMin(ui->viewSel->sizeHint().width(), room));

    m_meter_id = meter_id;
    m_formmode = mode;
    ui->selectPanel->setVisible(mode == seleditmode);
    ui->closePanel->setVisible(mode == showonlymode);
    ui->btSelectMeter->setDefault(mode == seleditmode);
    ui->bteditMeter->setDefault(mode == showonlymode);
    refreshlist(m_meter_id);
    // The list when there is a meter to choose; else the way to add one.
    if (brix::ui::currentRow(ui->fieldmeterGrid) >= 0)
        ui->fieldmeterGrid->setFocus();
    else
        ui->btNEW->setFocus();
}

void TMeterSrchform::placeOver(QWidget* parent)
{
    reflists::placeWindow(this, parent);
    // The shared placing reads some thirty characters of a column; a meter's name and its sensor lines
    // are what the user chooses by, so they show whole as far as the screen has room. A hidden window
    // lays its children out at its present size only when asked.
    layout()->invalidate();
    layout()->activate();
    reflists::widenForWholeTexts(this, widthMissing(), parent);
}

int TMeterSrchform::widthMissing()
{
    // A meter is told by its serial number and its name: the serial numbers show whole, the name takes
    // the rest of the width.
    return std::max(reflists::showColumnsWhole(ui->fieldmeterGrid), reflists::widthMissingForWholeColumn(ui->sensorGrid, 1));
}

void TMeterSrchform::viewSelChange(int index)
{
    const QString family = ui->viewSel->tabData(index).toString();
    if (ui->viewSel->tabText(index).trimmed() == QLatin1String("All") && family.isEmpty()) {
        m_meterSql = kAllMeters;
        m_meterParams.clear();
    } else {
        m_meterSql = kTabMeters;
        m_meterParams = {{QStringLiteral("parm_fam_cd"), family}};
    }
    // Another tab's meters are read from the top: its first meter, with its sensors, is the current one,
    // whichever meter was current before.
    refreshlist(QVariant());
}

void TMeterSrchform::refreshlist(const QVariant& meter_id)
{
    brix::ui::reloadAtKey(ui->fieldmeterGrid, colMeterId, meter_id, [this] { m_qmeter->reload(); });
    currentMeterChanged();
    // A meter added or renamed shows its name whole, as the list would have opened with it.
    if (isVisible())
        reflists::widenForWholeTexts(this, widthMissing(), parentWidget());
}

int TMeterSrchform::currentMeterId() const
{
    const int row = brix::ui::currentRow(ui->fieldmeterGrid);
    return row < 0 ? 0 : m_qmeter->key(row).toInt();
}

void TMeterSrchform::currentMeterChanged()
{
    brix::guardHandler([this] { loadSensors(); });
    updateButtons();
}

void TMeterSrchform::loadSensors()
{
    ui->sensorGrid->clear();
    const int id = currentMeterId();
    if (id == 0)
        return;
    const auto rows = m_db.select(kSensorRows, {{QStringLiteral("meter_id"), id}});
    for (int r = 0; r < rows.count(); ++r) {
        auto* item = new QTreeWidgetItem(ui->sensorGrid, {rows.text(r, QStringLiteral("parm_fam_cd_desc_short")).trimmed(),
                                                          rows.text(r, QStringLiteral("parm_info"))});
        item->setToolTip(1, item->text(1));
    }
    ui->sensorGrid->resizeColumnToContents(0);
    // Another meter's sensor lines show whole too.
    if (isVisible()) {
        ui->sensorGrid->updateGeometry();
        reflists::widenForWholeTexts(this, widthMissing(), parentWidget());
    }
}

// Nothing to choose, edit or delete in an empty list.
void TMeterSrchform::updateButtons()
{
    const bool any = brix::ui::currentRow(ui->fieldmeterGrid) >= 0;
    ui->btSelectMeter->setEnabled(any);
    ui->bteditMeter->setEnabled(any);
    ui->btDeleteMeter->setEnabled(any);
}

void TMeterSrchform::openEditor(int meter_id)
{
    {
        TEditMeterProbeForm editor(this);
        if (meter_id)
            editor.editMeter(meter_id);
        else
            editor.addMeter();
        // Placed over the list before the list steps aside.
        editor.placeOver(this);
        const brix::ui::HideWhileModal hide(this);
        brix::ui::runModal(editor);
    }
    // Back on the meter the list opened on (its first row when that one is not listed), not on the
    // meter just added or edited.
    refreshlist(m_meter_id);
}

void TMeterSrchform::btNEWClick()
{
    openEditor(0);
}

void TMeterSrchform::bteditMeterClick()
{
    if (const int id = currentMeterId())
        openEditor(id);
}

void TMeterSrchform::btDeleteMeterClick()
{
    const int row = brix::ui::currentRow(ui->fieldmeterGrid);
    if (row < 0)
        return;
    const int id = currentMeterId();
    const QString text = QStringLiteral("Delete  Meter ") + QLatin1Char('\n')
                         + m_qmeter->value(row, colName).toString().trimmed() + QLatin1Char(' ')
                         + m_qmeter->value(row, colSerNo).toString().trimmed();
    if (MessageBox::question(this, text))
        delete_meter(id);
    refreshlist(m_meter_id);
}

bool TMeterSrchform::delete_meter(int meter_id)
{
    const Params key{{QStringLiteral("meter_id"), meter_id}};
    try {
        brix::db::Transaction tx(m_db);
        m_db.exec(QStringLiteral("DELETE FROM lu_meterprobe WHERE meter_id = :meter_id"), key);
        m_db.exec(QStringLiteral("DELETE FROM lu_meter_cm WHERE meter_id = :meter_id"), key);
        m_db.exec(QStringLiteral("DELETE FROM lu_meter WHERE meter_id = :meter_id"), key);
        tx.commit();
    } catch (const brix::db::DbError& e) {
        MessageBox::error(this, e.message(), QStringLiteral("Meter not deleted"));
        return false;
    }
    return true;
}

void TMeterSrchform::btSelectMeterClick()
{
    const int id = currentMeterId();
    if (id == 0)
        return;
    m_meter_id = id;
    accept();
}

void TMeterSrchform::rowAction()
{
    if (m_formmode == seleditmode)
        btSelectMeterClick();
    else
        bteditMeterClick();
}


#include "moc_metersrchformsrcpas.cpp"
