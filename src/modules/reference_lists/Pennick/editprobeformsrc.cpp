#include "editprobeformsrc.h"

#include "ui_editprobeformsrc.h"

#include "common/conndbsrc.h"
#include "common/entries/Prendal.h"
#include "platform/loader/entry.h"
#include "platform/loader/library.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"

using brix::db::Params;
using brix::ui::MessageBox;

namespace {

// Holds `flag` set for the life of the object.
class Raise {
public:
    explicit Raise(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~Raise() { m_flag = m_old; }

private:
    bool& m_flag;
    bool m_old;
};

}  // namespace

TEditProbeForm::TEditProbeForm(QWidget* parent) : QDialog(parent), ui(new Ui::TEditProbeForm)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->parm_cd->addButton(QStringLiteral("..."), QIcon(), QStringLiteral("Search parameters and methods"));
    m_db = open_local_db();

    connect(ui->probe_nm, &QLineEdit::textChanged, this, &TEditProbeForm::fieldChanged);
    connect(ui->parm_cd, &brix::ui::ButtonEdit::textChanged, this, &TEditProbeForm::fieldChanged);
    connect(ui->meth_cd, &QLineEdit::textChanged, this, &TEditProbeForm::fieldChanged);
    connect(ui->parm_cd, &brix::ui::ButtonEdit::buttonClicked, this, [this] { brix::guardHandler([this] { parmSearchClick(); }); });
    connect(ui->btSaveReadings, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { btSaveReadingsClick(); }); });
    connect(ui->btCancel, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { btCancelClick(); }); });
    connect(ui->btClose, &QPushButton::clicked, this, &QDialog::accept);
}

TEditProbeForm::~TEditProbeForm()
{
    delete ui;
}

void TEditProbeForm::addProbe()
{
    m_mode = AddnewProbe;
    m_probe_id = 0;
    loadform();
    m_datachanged = true;
    setbuttons();
    ui->probe_nm->setFocus();
}

void TEditProbeForm::editProbe(int probe_id)
{
    m_probe_id = probe_id;
    m_mode = EditExistProbe;
    loadform();
    m_datachanged = false;
    setbuttons();
}

void TEditProbeForm::clearform()
{
    ui->probe_nm->clear();
    ui->parm_cd->setText(QString());
    ui->meth_cd->clear();
    ui->parm_nm->clear();
    ui->meth_nm->clear();
}

void TEditProbeForm::loadform()
{
    {
        const Raise loading(m_formloading);
        clearform();
        const auto probe = m_db.select(
            QStringLiteral("SELECT probe_id, probe_nm, parm_cd, meth_cd, probe_start_dt, probe_end_dt, favorite, UpDateTag "
                           "FROM lu_probe WHERE probe_id = :probe_id"),
            {{QStringLiteral("probe_id"), m_probe_id}});
        if (!probe.isEmpty()) {
            ui->probe_nm->setText(probe.text(0, QStringLiteral("probe_nm")).trimmed());
            ui->parm_cd->setText(probe.text(0, QStringLiteral("parm_cd")).trimmed());
            ui->meth_cd->setText(probe.text(0, QStringLiteral("meth_cd")).trimmed());
        }
    }
    m_datachanged = false;
    setbuttons();
}

void TEditProbeForm::setbuttons()
{
    if (m_formloading)
        return;
    ui->parm_cd->setEnabled(true);
    ui->editBtnPanel->setVisible(m_datachanged);
    ui->CloseBtnPanel->setVisible(!m_datachanged);
    if (!ui->parm_cd->text().trimmed().isEmpty()) {
        ui->meth_cd->setEnabled(true);
    } else {
        // No parameter, no method.
        const Raise loading(m_formloading);
        ui->parm_nm->clear();
        ui->meth_cd->clear();
        ui->meth_nm->clear();
        ui->meth_cd->setEnabled(false);
    }
    lookUpNames();
    ui->btSaveReadings->setText(m_mode == AddnewProbe ? QStringLiteral("Add Sensor") : QStringLiteral("Save"));
}

void TEditProbeForm::lookUpNames()
{
    const QString parm = ui->parm_cd->text().trimmed();
    const QString meth = ui->meth_cd->text().trimmed();
    try {
        ui->parm_nm->setText(parm.isEmpty() ? QString()
                                            : m_db.scalar(QStringLiteral("SELECT parm_nm FROM parm WHERE parm_cd = :parm_cd"),
                                                          {{QStringLiteral("parm_cd"), parm}})
                                                  .toString()
                                                  .trimmed());
        ui->meth_nm->setText(meth.isEmpty() ? QString()
                                            : m_db.scalar(QStringLiteral("SELECT meth_nm FROM meth WHERE meth_cd = :meth_cd"),
                                                          {{QStringLiteral("meth_cd"), meth}})
                                                  .toString()
                                                  .trimmed());
    } catch (const brix::db::DbError&) {
        // The names only accompany the codes; a failed look-up leaves them empty.
        ui->parm_nm->clear();
        ui->meth_nm->clear();
    }
}

void TEditProbeForm::fieldChanged()
{
    if (m_formloading)
        return;
    m_datachanged = true;
    setbuttons();
}

void TEditProbeForm::parmSearchClick()
{
    m_sparm_cd = ui->parm_cd->text().trimmed();
    m_smeth_cd = ui->meth_cd->text().trimmed();
    int result = 0;
    {
        const brix::ui::HideWhileModal hide(this);
        const brix::Library prendal(QStringLiteral("Prendal.dll"), QStringLiteral("Unable to Load  Prendal"));
        const auto load_param = prendal.entry<load_param_t>("load_param");
        if (!load_param) {
            MessageBox::confirm(this, QStringLiteral("@load_param is nill! "));
            return;
        }
        // An empty family: the picker of every family.
        result = load_param(QString(), m_sparm_cd, m_smeth_cd, QString());
    }
    if (result != -1)
        return;
    {
        const Raise loading(m_formloading);
        ui->parm_cd->setText(m_sparm_cd.trimmed());
        ui->meth_cd->setText(m_smeth_cd.trimmed());
    }
    m_datachanged = true;
    setbuttons();
}

bool TEditProbeForm::checkprobe()
{
    ui->probe_nm->setStyleSheet(QStringLiteral("background-color: white;"));
    if (ui->probe_nm->text().trimmed().isEmpty()) {
        ui->probe_nm->setStyleSheet(QStringLiteral("background-color: red;"));
        MessageBox::error(this, QStringLiteral(" ERROR - \"Probe/Sensor ID:\" cannot be blank, please enter a value."));
        ui->probe_nm->setFocus();
        return false;
    }
    return true;
}

bool TEditProbeForm::saveform()
{
    Params probe{{QStringLiteral("probe_nm"), ui->probe_nm->text().trimmed()},
                 {QStringLiteral("parm_cd"), ui->parm_cd->text().trimmed()},
                 {QStringLiteral("meth_cd"), ui->meth_cd->text().trimmed()}};
    int id = m_probe_id;
    try {
        brix::db::Transaction tx(m_db);
        bool updated = false;
        if (id != 0) {
            probe.insert(QStringLiteral("probe_id"), id);
            updated = m_db.exec(QStringLiteral("UPDATE lu_probe SET probe_nm = :probe_nm, parm_cd = :parm_cd, "
                                               "meth_cd = :meth_cd WHERE probe_id = :probe_id"),
                                probe)
                      > 0;
            probe.remove(QStringLiteral("probe_id"));
        }
        if (!updated) {
            m_db.exec(QStringLiteral("INSERT INTO lu_probe (probe_nm, parm_cd, meth_cd) VALUES (:probe_nm, :parm_cd, :meth_cd)"),
                      probe);
            id = int(m_db.lastInsertId());
        }
        tx.commit();
    } catch (const brix::db::DbError& e) {
        // Rolled back: the probe is as it was and the entries stay, still changed, for another try.
        MessageBox::error(this, e.message(), QStringLiteral("Sensor not saved"));
        return false;
    }
    m_probe_id = id;
    m_mode = EditExistProbe;
    m_datachanged = false;
    setbuttons();
    return true;
}

void TEditProbeForm::btSaveReadingsClick()
{
    if (!checkprobe())
        return;
    saveform();
}

void TEditProbeForm::btCancelClick()
{
    if (m_mode == AddnewProbe) {
        m_datachanged = false;
        QDialog::reject();
        return;
    }
    if (MessageBox::question(this, QStringLiteral("Cancel Changes?"))) {
        m_datachanged = false;
        loadform();
        setbuttons();
    }
}

void TEditProbeForm::reject()
{
    if (m_datachanged && m_mode == EditExistProbe && !MessageBox::question(this, QStringLiteral("Cancel Changes?")))
        return;
    QDialog::reject();
}
