#include "displayprobeformsrc.h"

#include "ui_displayprobeformsrc.h"

#include "editprobeformsrc.h"

#include "common/conndbsrc.h"
#include "platform/loader/entry.h"
#include "platform/ui/checkcolumn.h"
#include "platform/ui/gridkit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"
#include "platform/ui/modalrun.h"
#include "windowsrc.h"

#include <QDateTime>

using brix::db::Params;
using brix::ui::CheckColumnModel;
using brix::ui::MessageBox;

namespace {

// Columns of the probe rows as read.
enum {
    colProbeId = 0,
    colProbeNm,
    colParmCd,
    colParmNm,
    colMethCd,
    colMethNm,
    colStartDt,
    colEndDt,
    colComment,
    colFavorite
};

// Every probe, not only those of the meter; the first comment row of each, so a probe is listed once.
const QString kProbes = QStringLiteral(
    "SELECT lu_probe.probe_id, lu_probe.probe_nm, lu_probe.parm_cd, parm.parm_nm, lu_probe.meth_cd, meth.meth_nm, "
    "lu_probe.probe_start_dt, lu_probe.probe_end_dt, "
    "(SELECT lu_probe_cm.probe_cm_tx FROM lu_probe_cm WHERE lu_probe_cm.probe_id = lu_probe.probe_id "
    "ORDER BY lu_probe_cm.rowid LIMIT 1) AS probe_cm_tx, lu_probe.favorite "
    "FROM lu_probe LEFT JOIN meth ON lu_probe.meth_cd = meth.meth_cd LEFT JOIN parm ON lu_probe.parm_cd = parm.parm_cd "
    "ORDER BY lu_probe.probe_id");

QString dateText(const QVariant& v)
{
    const QString iso = v.toString().trimmed();
    if (iso.isEmpty())
        return QString();
    QDateTime dt = QDateTime::fromString(iso.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(iso.left(10), QStringLiteral("yyyy-MM-dd"));
    return dt.isValid() ? dt.toString(QStringLiteral("MM/dd/yyyy")) : iso;
}

}  // namespace

Tselectprobeform::Tselectprobeform(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::Tselectprobeform>()), m_qprobe(new CheckColumnModel(colFavorite, colProbeId, this))
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_db = open_local_db();

    const brix::db::Connection db = m_db;
    m_qprobe->setMessageParent(this);
    m_qprobe->setReader([db] { return db.select(kProbes); });
    m_qprobe->setWriter(CheckColumnModel::updateWriter([db] { return db; }, QStringLiteral("lu_probe"),
                                                       QStringLiteral("favorite"), QStringLiteral("probe_id")));
    brix::ui::attachCheckColumn(ui->probeGrid, m_qprobe);
    connect(m_qprobe, &QAbstractItemModel::modelReset, this, [this] {
        brix::ui::arrangeColumns(ui->probeGrid, m_qprobe,
                                 {{QStringLiteral("probe_nm"), QStringLiteral("Sensor ID")},
                                  {QStringLiteral("parm_nm"), QStringLiteral("Parameter Group")},
                                  {QStringLiteral("meth_nm"), QStringLiteral("Method")},
                                  {QStringLiteral("favorite"), QStringLiteral("Favorite")}});
    });
    connect(m_qprobe, &QAbstractItemModel::modelReset, this, &Tselectprobeform::currentProbeChanged);
    connect(m_qprobe, &QAbstractItemModel::dataChanged, this, &Tselectprobeform::currentProbeChanged);
    connect(ui->probeGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &Tselectprobeform::currentProbeChanged);

    connect(ui->btNEW, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { btNEWClick(); }); });
    connect(ui->btEdit, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { btEditClick(); }); });
    connect(ui->btClose, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { btCloseClick(); }); });
    connect(ui->probeGrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() != colFavorite)
            brix::guardHandler([this] { btCloseClick(); });
    });
    connect(ui->cxButton3, &QPushButton::clicked, this, [this] {
        m_closeok = true;
        reject();
    });
}

Tselectprobeform::~Tselectprobeform() = default;

void Tselectprobeform::select_meter_probe_mode(int meter_id, int probe_id)
{
    m_meter_id = meter_id;
    m_ProbeSelectmode = SelectMeterProbe;
    reload(probe_id);
    // The list when there is a probe to choose; else the way to add one.
    if (brix::ui::currentRow(ui->probeGrid) >= 0)
        ui->probeGrid->setFocus();
    else
        ui->btNEW->setFocus();
}

void Tselectprobeform::placeOver(QWidget* parent)
{
    reflists::placeWindow(this, parent);
    // A probe is chosen by its name, its parameter and its method: they show whole where the screen
    // has room. A hidden window lays its children out at its present size only when asked.
    layout()->invalidate();
    layout()->activate();
    reflists::widenForWholeTexts(this, reflists::showColumnsWhole(ui->probeGrid), parent);
}

void Tselectprobeform::reload(int probe_id)
{
    brix::ui::reloadAtKey(ui->probeGrid, colProbeId, probe_id, [this] { m_qprobe->reload(); });
    currentProbeChanged();
    // A probe added or edited shows whole, as the list would have opened with it.
    if (isVisible())
        reflists::widenForWholeTexts(this, reflists::showColumnsWhole(ui->probeGrid), parentWidget());
}

int Tselectprobeform::probe_id() const
{
    const int row = brix::ui::currentRow(ui->probeGrid);
    return row < 0 ? 0 : m_qprobe->key(row).toInt();
}

// The card of the current probe; nothing to choose or edit in an empty list.
void Tselectprobeform::currentProbeChanged()
{
    const int row = brix::ui::currentRow(ui->probeGrid);
    auto text = [&](int column) { return row < 0 ? QString() : m_qprobe->value(row, column).toString().trimmed(); };
    ui->card_parm_cd->setText(text(colParmCd));
    ui->card_parm_nm->setText(text(colParmNm));
    ui->card_meth_cd->setText(text(colMethCd));
    ui->card_meth_nm->setText(text(colMethNm));
    ui->card_probe_start_dt->setText(row < 0 ? QString() : dateText(m_qprobe->value(row, colStartDt)));
    ui->card_probe_end_dt->setText(row < 0 ? QString() : dateText(m_qprobe->value(row, colEndDt)));
    ui->card_probe_cm_tx->setText(text(colComment));
    ui->btClose->setEnabled(row >= 0);
    ui->btEdit->setEnabled(row >= 0);
}

bool Tselectprobeform::check_probe_choice()
{
    const int row = brix::ui::currentRow(ui->probeGrid);
    if (row < 0)
        return false;
    const QString parm_cd = m_qprobe->value(row, colParmCd).toString().trimmed();
    const int probe = probe_id();
    // The other probes already fitted to the meter; the chosen one itself may be chosen again.
    const auto fitted = m_db.select(
        QStringLiteral("SELECT DISTINCT lu_meter.meter_id, lu_meter.meter_ser_no, lu_meter.meter_nm, lu_probe.probe_id, "
                       "lu_probe.parm_cd FROM lu_meter INNER JOIN lu_meterprobe ON lu_meter.meter_id = lu_meterprobe.meter_id "
                       "INNER JOIN lu_probe ON lu_meterprobe.probe_id = lu_probe.probe_id "
                       "WHERE lu_meter.meter_id = :meter_id AND lu_probe.probe_id <> :probe_id"),
        {{QStringLiteral("meter_id"), m_meter_id}, {QStringLiteral("probe_id"), probe}});
    for (int r = 0; r < fitted.count(); ++r) {
        if (fitted.text(r, QStringLiteral("parm_cd")).trimmed() != parm_cd)
            continue;
        const QChar q = QLatin1Char('"');
        MessageBox::error(this, QStringLiteral(" ERROR: The Meter ") + q + fitted.text(r, QStringLiteral("meter_ser_no"))
                                    + QLatin1Char(':') + fitted.text(r, QStringLiteral("meter_nm")) + q
                                    + QStringLiteral(" already has a probe with parameter code ") + q + QLatin1Char(' ')
                                    + parm_cd + q
                                    + QStringLiteral(" assigned.    A Parameter Code can only be assigned once! "));
        m_closeok = false;
        return false;
    }
    m_closeok = true;
    return true;
}

void Tselectprobeform::btCloseClick()
{
    if (check_probe_choice())
        accept();
}

void Tselectprobeform::openEditor(int probe)
{
    int position = probe_id();
    {
        TEditProbeForm editor(this);
        if (probe)
            editor.editProbe(probe);
        else
            editor.addProbe();
        // Placed over the list before the list steps aside, wide enough for the probe's name.
        reflists::placeWindow(&editor, this);
        editor.layout()->activate();
        reflists::widenForWholeTexts(&editor, editor.widthMissing(), this);
        const brix::ui::HideWhileModal hide(this);
        // Closed with CLOSE: the list shows the probe just added or edited. Either way the list is read
        // again, so a probe saved before the editor was left another way is not missing from it.
        if (brix::ui::runModal(editor) == QDialog::Accepted && editor.probe_id() != 0)
            position = editor.probe_id();
    }
    reload(position);
}

void Tselectprobeform::btNEWClick()
{
    openEditor(0);
}

void Tselectprobeform::btEditClick()
{
    if (const int probe = probe_id())
        openEditor(probe);
}

#include "moc_displayprobeformsrc.cpp"
