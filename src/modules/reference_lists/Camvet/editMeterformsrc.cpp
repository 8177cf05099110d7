/*
 * Implements the meter editor. loadform reads a meter's row, its first comment and its fitted
 * probes from the local database into the widgets. Edits mark the window modified, and setbuttons
 * keeps the button panels, the Save/Add text and the sensor buttons in step with the mode and the
 * current sensor. saveform writes the meter and its comment in one transaction and turns an added
 * meter into a stored one. Sensor links are added through the probe library's picker or deleted
 * directly, and each change rereads the sensor list. addMeter or editMeter sets the mode and id
 * before loading.
 */
#include "editMeterformsrc.h"

#include "ui_editMeterformsrc.h"

#include "edit_sensor_interface.h"

#include "common/conndbsrc.h"
#include "platform/loader/entry.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"
#include "platform/ui/refusals.h"
#include "windowsrc.h"

#include <algorithm>

using brix::db::Params;
using brix::ui::MessageBox;

namespace {

// Only probes actually fitted: a meter without probes has no sensor row to remove.
const QString kSensorRows = QStringLiteral(
    "SELECT DISTINCT lu_meter.meter_id, lu_meterprobe.probe_id, '(' || ifnull(lu_probe.parm_cd, '') || '/' "
    "|| ifnull(lu_probe.meth_cd, '') || ') ' || ifnull(parm.parm_ds, '') || '(' || ifnull(parm.parm_unt_tx, '') || ') ' "
    "AS parm_info "
    "FROM lu_meter INNER JOIN lu_meterprobe ON lu_meter.meter_id = lu_meterprobe.meter_id "
    "LEFT JOIN lu_probe ON lu_meterprobe.probe_id = lu_probe.probe_id "
    "LEFT JOIN parm ON lu_probe.parm_cd = parm.parm_cd "
    "WHERE lu_meter.meter_id = :meter_id ORDER BY lu_meterprobe.probe_id");

}  // namespace

TEditMeterProbeForm::TEditMeterProbeForm(QWidget* parent)
    : EditWindow(parent), ui(std::make_unique<Ui::TEditMeterProbeForm>())
{
    ui->setupUi(this);
    // setbuttons later shows one of these panels or the other by datachanged().
    m_panels.setPanels(ui->editBtnPanel, ui->btSaveReadings, ui->CloseBtnPanel, ui->btClose);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_db = open_local_db();

    for (QLineEdit* e : {ui->meter_ser_no, ui->meter_nm, ui->meter_mfg_nm, ui->meter_model_no}) {
        connect(e, &QLineEdit::textChanged, this, &TEditMeterProbeForm::fieldChanged);
        // A serial number, a name or a model of some thirty characters stands whole, also in a blank
        // editor for a new meter (a line edit alone would open at half that).
        e->setMinimumWidth(e->fontMetrics().averageCharWidth() * 30 + 12);
    }
    connect(ui->meter_cm_tx, &QPlainTextEdit::textChanged, this, &TEditMeterProbeForm::fieldChanged);
    connect(ui->sensorGrid, &QTreeWidget::currentItemChanged, this, &TEditMeterProbeForm::setbuttons);
    connect(ui->btSaveReadings, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { btSaveReadingsClick(); }); });
    connect(ui->btCancel, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { cancelClicked(); }); });
    connect(ui->btNEWsensor, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { btNEWsensorClick(); }); });
    connect(ui->btdeletesensor, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { btdeletesensorClick(); }); });
    setCloseButton(ui->btClose);
}

TEditMeterProbeForm::~TEditMeterProbeForm() = default;

void TEditMeterProbeForm::addMeter()
{
    // Id 0 matches no lu_meter row, so loadform leaves the entries and the sensor list empty.
    m_mode = AddnewMeter;
    m_meter_id = 0;
    loadform();
    setbuttons();
    ui->meter_ser_no->setFocus();
}

void TEditMeterProbeForm::editMeter(int meter_id)
{
    m_meter_id = meter_id;
    m_mode = EditExistMeter;
    loadform();
    setbuttons();
    ui->meter_ser_no->setFocus();
}

void TEditMeterProbeForm::clearform()
{
    for (QLineEdit* e : {ui->meter_ser_no, ui->meter_nm, ui->meter_mfg_nm, ui->meter_model_no})
        e->clear();
    ui->meter_cm_tx->clear();
    ui->sensorGrid->clear();
}

void TEditMeterProbeForm::loadform()
{
    {
        // setModified(false) and setbuttons run after this block closes, outside the Loading
        // scope. setbuttons and fieldChanged return at once while isLoading() holds.
        const Loading loading(*this);
        clearform();
        const Params key{{QStringLiteral("meter_id"), m_meter_id}};
        const auto meter = m_db.select(QStringLiteral("SELECT meter_id, meter_ser_no, meter_nm, meter_mfg_nm, "
                                                      "meter_model_no FROM lu_meter WHERE meter_id = :meter_id"),
                                       key);
        // An unknown id leaves the entries as cleared above, with no sensors read.
        if (!meter.isEmpty()) {
            ui->meter_ser_no->setText(meter.text(0, QStringLiteral("meter_ser_no")).trimmed());
            ui->meter_nm->setText(meter.text(0, QStringLiteral("meter_nm")).trimmed());
            ui->meter_mfg_nm->setText(meter.text(0, QStringLiteral("meter_mfg_nm")).trimmed());
            ui->meter_model_no->setText(meter.text(0, QStringLiteral("meter_model_no")).trimmed());
            loadSensors();
        }
        // Only the first comment row by rowid is shown. No row gives an empty comment.
        const auto comment = m_db.select(
            QStringLiteral("SELECT meter_cm_tx FROM lu_meter_cm WHERE meter_id = :meter_id ORDER BY rowid LIMIT 1"), key);
        ui->meter_cm_tx->setPlainText(comment.isEmpty() ? QString() : comment.text(0, QStringLiteral("meter_cm_tx")).trimmed());
    }
    setModified(false);
    setbuttons();
}

void TEditMeterProbeForm::loadSensors()
{
    ui->sensorGrid->clear();
    // Each line reads "(parm/meth) description(unit) ". Its probe_id is kept as text in UserRole,
    // where btdeletesensorClick finds it.
    const auto rows = m_db.select(kSensorRows, {{QStringLiteral("meter_id"), m_meter_id}});
    for (int r = 0; r < rows.count(); ++r) {
        auto* item = new QTreeWidgetItem(ui->sensorGrid, {rows.text(r, QStringLiteral("parm_info")).trimmed()});
        item->setData(0, Qt::UserRole, rows.text(r, QStringLiteral("probe_id")).trimmed());
    }
    // Read again, the sensors stand on their first line, whichever was current before.
    if (ui->sensorGrid->topLevelItemCount() > 0)
        ui->sensorGrid->setCurrentItem(ui->sensorGrid->topLevelItem(0));
    // Called again after a sensor is added or removed, so the delete button follows the new
    // current line.
    setbuttons();
    // A sensor fitted while the editor is open shows its line whole, as the editor would have opened
    // with it; what is typed never widens the window.
    if (isVisible())
        reflists::widenForWholeTexts(this, reflists::widthMissingForWholeColumn(ui->sensorGrid, 0), parentWidget());
}

void TEditMeterProbeForm::placeOver(QWidget* parent)
{
    reflists::placeWindow(this, parent);
    // Laying the window out before measuring gives widthMissing the widths of the placed window,
    // not the stale ones of a hidden window.
    layout()->invalidate();
    layout()->activate();
    reflists::widenForWholeTexts(this, widthMissing(), parent);
}

int TEditMeterProbeForm::widthMissing() const
{
    // One widening must cover every text, so the largest shortfall of the sensor column and the
    // four entries is returned.
    int missing = reflists::widthMissingForWholeColumn(ui->sensorGrid, 0);
    for (const QLineEdit* e : {ui->meter_ser_no, ui->meter_nm, ui->meter_mfg_nm, ui->meter_model_no})
        missing = std::max(missing, reflists::widthMissingForWholeText(e));
    return missing;
}

void TEditMeterProbeForm::setbuttons()
{
    if (isLoading())
        return;
    // datachanged() is true for a new meter even before anything is typed, so Add Meter is offered
    // at once.
    m_panels.show(datachanged());
    const bool existing = m_mode == EditExistMeter;
    ui->btSaveReadings->setText(existing ? QStringLiteral("&Save") : QStringLiteral("&Add Meter"));
    // Sensors link by meter_id, so only a stored meter can have them added or removed.
    ui->btNEWsensor->setEnabled(existing);
    ui->btdeletesensor->setEnabled(existing && ui->sensorGrid->currentItem() != nullptr);
}

void TEditMeterProbeForm::fieldChanged()
{
    if (isLoading())
        return;
    setModified();
    setbuttons();
}

bool TEditMeterProbeForm::checkform()
{
    // Only the serial number is required, and text of spaces alone counts as blank.
    if (ui->meter_ser_no->text().trimmed().isEmpty()) {
        brix::ui::showRefusal(this, QStringLiteral(" ERROR: Meter  ID/ SN cannot be blank"), ui->meter_ser_no);
        return false;
    }
    return true;
}

bool TEditMeterProbeForm::saveform()
{
    Params meter{{QStringLiteral("meter_ser_no"), ui->meter_ser_no->text().trimmed()},
                 {QStringLiteral("meter_nm"), ui->meter_nm->text().trimmed()},
                 {QStringLiteral("meter_mfg_nm"), ui->meter_mfg_nm->text().trimmed()},
                 {QStringLiteral("meter_model_no"), ui->meter_model_no->text().trimmed()}};
    const QString comment = ui->meter_cm_tx->toPlainText().trimmed();
    // id stays the edited meter's id when its UPDATE touches a row, and becomes the new row's id
    // otherwise.
    int id = m_meter_id;
    try {
        brix::db::Transaction tx(m_db);
        bool updated = false;
        if (m_mode == EditExistMeter) {
            // meter_id is added only for the UPDATE and removed again, so the INSERT gets just the
            // four values it names.
            meter.insert(QStringLiteral("meter_id"), id);
            updated = m_db.exec(QStringLiteral("UPDATE lu_meter SET meter_ser_no = :meter_ser_no, meter_nm = :meter_nm, "
                                               "meter_mfg_nm = :meter_mfg_nm, meter_model_no = :meter_model_no "
                                               "WHERE meter_id = :meter_id"),
                                meter)
                      > 0;
            meter.remove(QStringLiteral("meter_id"));
        }
        // A stored meter whose row no longer exists updates 0 rows and is inserted afresh, as is
        // any new meter.
        if (!updated) {
            // A new meter is a favourite from the start.
            m_db.exec(QStringLiteral("INSERT INTO lu_meter (meter_ser_no, meter_nm, meter_mfg_nm, meter_model_no, favorite) "
                                     "VALUES (:meter_ser_no, :meter_nm, :meter_mfg_nm, :meter_model_no, -1)"),
                      meter);
            // Read right after the INSERT, before the comment statements run on the same
            // connection.
            id = int(m_db.lastInsertId());
        }
        const Params cm{{QStringLiteral("meter_id"), id}, {QStringLiteral("meter_cm_tx"), comment}};
        // Updates the meter's comment rows, and inserts one only when it has none.
        if (m_db.exec(QStringLiteral("UPDATE lu_meter_cm SET meter_cm_tx = :meter_cm_tx WHERE meter_id = :meter_id"), cm) == 0)
            m_db.exec(QStringLiteral("INSERT INTO lu_meter_cm (meter_id, meter_cm_tx) VALUES (:meter_id, :meter_cm_tx)"), cm);
        tx.commit();
    } catch (const brix::db::DbError& e) {
        // Rolled back: the meter is as it was and the entries stay, still changed, for another try.
        MessageBox::error(this, e.message(), QStringLiteral("Meter not saved"));
        return false;
    }
    // Only an insert changes the id. For example, adding moves m_meter_id from 0 to the new id,
    // and the form is reread from the database.
    const bool wasNew = m_meter_id != id;
    m_meter_id = id;
    if (wasNew)
        reloadform();
    // From here on the meter is stored, so Save, the sensor buttons and Cancel behave as for an
    // existing meter.
    m_mode = EditExistMeter;
    setModified(false);
    setbuttons();
    return true;
}

void TEditMeterProbeForm::reloadform()
{
    loadform();
}

void TEditMeterProbeForm::btSaveReadingsClick()
{
    if (!checkform())
        return;
    saveform();
}

void TEditMeterProbeForm::cancelEdit()
{
    // Only when the user agrees to lose the entries are the stored values read back in.
    if (confirmDiscard()) {
        reloadform();
        setbuttons();
    }
}

// The probe list writes nothing; the link is made here. Entries being typed stay as they are.
void TEditMeterProbeForm::btNEWsensorClick()
{
    // No meter id yet means nothing to link a probe to.
    if (m_mode != EditExistMeter || m_meter_id == 0)
        return;
    int chosen = 0;
    {
        // The editor stays hidden only while the picker runs. The scope ends before the link is
        // written.
        const brix::ui::HideWhileModal hide(this);
        // The picker starts on m_probe_id and, on a non-zero result, leaves the chosen probe
        // there.
        chosen = call_get_meter_probe(m_meter_id, &m_probe_id);
    }
    if (chosen != 0) {
        // The NOT EXISTS test keeps a probe already fitted from being linked twice.
        m_db.exec(QStringLiteral("INSERT INTO lu_meterprobe (meter_id, probe_id) SELECT :meter_id, :probe_id "
                                 "WHERE NOT EXISTS (SELECT 1 FROM lu_meterprobe WHERE meter_id = :meter_id "
                                 "AND probe_id = :probe_id)"),
                  {{QStringLiteral("meter_id"), m_meter_id}, {QStringLiteral("probe_id"), m_probe_id}});
    }
    // The list is reread whether or not a probe was chosen.
    loadSensors();
}

void TEditMeterProbeForm::btdeletesensorClick()
{
    const QTreeWidgetItem* item = ui->sensorGrid->currentItem();
    if (!item)
        return;
    // probe_id was stored as text, and toInt() gives 0 for text that is not a number.
    const QString probe = item->data(0, Qt::UserRole).toString();
    if (MessageBox::question(this, QStringLiteral(" Remove sensor :") + item->text(0).trimmed()
                                       + QStringLiteral(" from Meter?"))) {
        m_db.exec(QStringLiteral("DELETE FROM lu_meterprobe WHERE probe_id = :probe_id AND meter_id = :meter_id"),
                  {{QStringLiteral("probe_id"), probe.toInt()}, {QStringLiteral("meter_id"), m_meter_id}});
    }
    // The list is reread whether or not removal was confirmed.
    loadSensors();
}

#include "moc_editMeterformsrc.cpp"
