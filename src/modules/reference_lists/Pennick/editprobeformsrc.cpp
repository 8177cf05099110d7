/*
 * Edits one row of lu_probe: a probe name plus a parameter code and a method code, each shown with
 * the name looked up for it. addProbe and editProbe set the mode and id, then loadform reads the
 * row inside a Loading scope so the text changes it causes do not mark the form modified. Each
 * typed change goes through fieldChanged to setbuttons, which enables or clears the method,
 * refreshes the names and colours the parameter box. Saving runs checkprobe, then saveform, which
 * updates the stored row or, when no row took the update, inserts one and keeps the new id.
 */
#include "editprobeformsrc.h"

#include "ui_editprobeformsrc.h"

#include "common/conndbsrc.h"
#include "common/entries/Prendal.h"
#include "platform/loader/entry.h"
#include "platform/loader/library.h"
#include "platform/logging.h"
#include "platform/ui/colors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"
#include "windowsrc.h"
#include "platform/ui/refusals.h"

#include <QLabel>
#include <QShortcut>

using brix::db::Params;
using brix::ui::MessageBox;

namespace {

// The background for an entry box: red when its value is refused, white otherwise.
QColor fieldColor(bool error)
{
    return QColor(brix::ui::winColor(error ? brix::ui::colors::Red : brix::ui::colors::White));
}

// A name that wraps stands whole however narrow the editor is made: the label keeps the height its text
// needs at the label's narrowest width, so the window cannot be shrunk over its second line.
void showWhole(QLabel* label, const QString& name)
{
    label->setText(name);
    label->setToolTip(name);
    label->setMinimumHeight(label->heightForWidth(label->minimumWidth()));
}

}  // namespace

TEditProbeForm::TEditProbeForm(QWidget* parent)
    : EditWindow(parent), ui(std::make_unique<Ui::TEditProbeForm>())
{
    ui->setupUi(this);
    m_panels.setPanels(ui->editBtnPanel, ui->btSaveReadings, ui->CloseBtnPanel, ui->btClose);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->parm_cd->addButton(QStringLiteral("..."), QIcon(), QStringLiteral("Search parameters and methods (F4)"));
    // The search button takes no focus: F4 in the parameter box opens the search from the keyboard.
    auto* search = new QShortcut(QKeySequence(Qt::Key_F4), ui->parm_cd, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(search, &QShortcut::activated, this, [this] { brix::guardHandler([this] { parmSearchClick(); }); });
    m_db = open_local_db();

    // Every edit of the three boxes passes through fieldChanged, which ignores changes made while
    // the form is loading.
    connect(ui->probe_nm, &QLineEdit::textChanged, this, &TEditProbeForm::fieldChanged);
    connect(ui->parm_cd, &brix::ui::ButtonEdit::textChanged, this, &TEditProbeForm::fieldChanged);
    connect(ui->meth_cd, &QLineEdit::textChanged, this, &TEditProbeForm::fieldChanged);
    connect(ui->parm_cd, &brix::ui::ButtonEdit::buttonClicked, this, [this] { brix::guardHandler([this] { parmSearchClick(); }); });
    connect(ui->btSaveReadings, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { btSaveReadingsClick(); }); });
    connect(ui->btCancel, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { cancelClicked(); }); });
    setCloseButton(ui->btClose);
    // Escape and the close box with nothing pending leave as Cancel does: the list keeps its place.
    setLeaveResult(QDialog::Rejected);
}

TEditProbeForm::~TEditProbeForm() = default;

void TEditProbeForm::addProbe()
{
    m_mode = AddnewProbe;
    // Id 0 marks a new probe: loadform finds no row for it, and saveform inserts instead of
    // updating when it sees it.
    m_probe_id = 0;
    loadform();
    setbuttons();
    ui->probe_nm->setFocus();
}

void TEditProbeForm::editProbe(int probe_id)
{
    m_probe_id = probe_id;
    m_mode = EditExistProbe;
    loadform();
    setbuttons();
    ui->probe_nm->setFocus();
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
        // While this scope lives isLoading() holds, so the textChanged signals from clearing and
        // filling return early in fieldChanged and setbuttons.
        const Loading loading(*this);
        clearform();
        const auto probe = m_db.select(
            QStringLiteral("SELECT probe_id, probe_nm, parm_cd, meth_cd, probe_start_dt, probe_end_dt, favorite, UpDateTag "
                           "FROM lu_probe WHERE probe_id = :probe_id"),
            {{QStringLiteral("probe_id"), m_probe_id}});
        // No row (a new probe, or an id no longer stored) leaves the boxes cleared.
        if (!probe.isEmpty()) {
            ui->probe_nm->setText(probe.text(0, QStringLiteral("probe_nm")).trimmed());
            ui->parm_cd->setText(probe.text(0, QStringLiteral("parm_cd")).trimmed());
            ui->meth_cd->setText(probe.text(0, QStringLiteral("meth_cd")).trimmed());
        }
    }
    // After the scope closes the entries match what is stored; datachanged() stays true only in
    // add mode, so a new probe still shows its save panel.
    setModified(false);
    setbuttons();
}

void TEditProbeForm::setbuttons()
{
    // Skipped during loading; loadform calls it again once the boxes are filled.
    if (isLoading())
        return;
    ui->parm_cd->setEnabled(true);
    // The panels follow datachanged(): true while entries differ from what is stored or a new
    // probe is unsaved.
    m_panels.show(datachanged());
    if (!ui->parm_cd->text().trimmed().isEmpty()) {
        ui->meth_cd->setEnabled(true);
    } else {
        // No parameter, no method.
        const Loading loading(*this);
        ui->parm_nm->clear();
        ui->meth_cd->clear();
        ui->meth_nm->clear();
        ui->meth_cd->setEnabled(false);
    }
    // A code the parameter list lacks is marked at once, not only when it is saved.
    ui->parm_cd->setColor(fieldColor(!lookUpNames()));
    // The button reads Add Sensor until a successful save switches the mode to EditExistProbe.
    ui->btSaveReadings->setText(m_mode == AddnewProbe ? QStringLiteral("&Add Sensor") : QStringLiteral("&Save"));
}

bool TEditProbeForm::lookUpNames()
{
    const QString parm = ui->parm_cd->text().trimmed();
    const QString meth = ui->meth_cd->text().trimmed();
    try {
        // The query runs even for an empty code; the result then does not decide validity, which
        // the return below grants for an empty code.
        const auto parmRow = m_db.select(QStringLiteral("SELECT parm_nm FROM parm WHERE parm_cd = :parm_cd"),
                                         {{QStringLiteral("parm_cd"), parm}});
        const QString parmName = parmRow.isEmpty() ? QString() : parmRow.text(0, QStringLiteral("parm_nm")).trimmed();
        showWhole(ui->parm_nm, parmName);
        // An empty method code skips its query and shows no name.
        const QString methName =
            meth.isEmpty() ? QString()
                           : m_db.scalar(QStringLiteral("SELECT meth_nm FROM meth WHERE meth_cd = :meth_cd"),
                                         {{QStringLiteral("meth_cd"), meth}})
                                 .toString()
                                 .trimmed();
        showWhole(ui->meth_nm, methName);
        // Valid when no parameter is typed or the code has a row in parm; the method code is never
        // judged here, an unknown one just shows an empty name.
        return parm.isEmpty() || !parmRow.isEmpty();
    } catch (...) {
        // The names only accompany the codes; a failed look-up leaves them empty and the save checks again.
        qCWarning(brix::log::modules()) << "looking up the names of a probe's codes failed:"
                                        << brix::log::currentExceptionText();
        ui->parm_nm->clear();
        ui->meth_nm->clear();
        // True, so a failed look-up does not paint the parameter box red.
        return true;
    }
}

void TEditProbeForm::fieldChanged()
{
    if (isLoading())
        return;
    // Any edit outside loading marks the form modified, which datachanged() then reports.
    setModified();
    setbuttons();
}

void TEditProbeForm::parmSearchClick()
{
    // Kept in members because the chosen codes are read back from them after load_param, only when
    // it returns -1.
    m_sparm_cd = ui->parm_cd->text().trimmed();
    m_smeth_cd = ui->meth_cd->text().trimmed();
    int result = 0;
    {
        // The editor is hidden while the picker runs; both guards end with this scope, before the
        // entries are touched.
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
    // Any result other than -1 leaves the entries as they were.
    if (result != -1)
        return;
    {
        // Both boxes are set under Loading so fieldChanged does not run for each; setModified and
        // setbuttons then run once for the pair.
        const Loading loading(*this);
        ui->parm_cd->setText(m_sparm_cd.trimmed());
        ui->meth_cd->setText(m_smeth_cd.trimmed());
    }
    setModified();
    setbuttons();
}

bool TEditProbeForm::checkprobe()
{
    // Reset first so a red mark from an earlier refusal does not outlive the correction.
    ui->probe_nm->setStyleSheet(QString());
    if (ui->probe_nm->text().trimmed().isEmpty()) {
        ui->probe_nm->setStyleSheet(QStringLiteral("background-color: %1;").arg(fieldColor(true).name()));
        brix::ui::showRefusal(this, QStringLiteral(" ERROR - \"Probe/Sensor ID:\" cannot be blank, please enter a value."),
                              ui->probe_nm);
        return false;
    }
    // A probe measures a parameter of the parameter list, never a free text.
    const QString parm = ui->parm_cd->text().trimmed();
    // An empty code passes: a probe may be saved with no parameter.
    if (!parm.isEmpty()
        && !m_db.scalar(QStringLiteral("SELECT count(*) FROM parm WHERE parm_cd = :parm_cd"), {{QStringLiteral("parm_cd"), parm}})
                .toInt()) {
        ui->parm_cd->setColor(fieldColor(true));
        brix::ui::showRefusal(this,
                              QStringLiteral("\"%1\" is not a parameter code. Choose the parameter with the search "
                                             "button (F4), or type the code of a parameter of the parameter list.")
                                  .arg(parm),
                              ui->parm_cd);
        return false;
    }
    return true;
}

bool TEditProbeForm::saveform()
{
    // Trimmed values are stored, matching the trimming loadform applies to what it reads.
    Params probe{{QStringLiteral("probe_nm"), ui->probe_nm->text().trimmed()},
                 {QStringLiteral("parm_cd"), ui->parm_cd->text().trimmed()},
                 {QStringLiteral("meth_cd"), ui->meth_cd->text().trimmed()}};
    int id = m_probe_id;
    try {
        brix::db::Transaction tx(m_db);
        bool updated = false;
        // A stored probe is updated first; if no row takes the update, for instance because it was
        // deleted meanwhile, the code below inserts a fresh row with a new id.
        if (id != 0) {
            probe.insert(QStringLiteral("probe_id"), id);
            updated = m_db.exec(QStringLiteral("UPDATE lu_probe SET probe_nm = :probe_nm, parm_cd = :parm_cd, "
                                               "meth_cd = :meth_cd WHERE probe_id = :probe_id"),
                                probe)
                      > 0;
            // Taken out again so the INSERT receives only the three fields it binds.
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
    // Reached only after a commit: the form now edits the stored row, so a second Save updates it
    // instead of inserting a duplicate.
    m_probe_id = id;
    m_mode = EditExistProbe;
    setModified(false);
    setbuttons();
    return true;
}

void TEditProbeForm::btSaveReadingsClick()
{
    if (!checkprobe())
        return;
    // The result is not needed: on failure saveform has already shown the reason and kept the
    // entries.
    saveform();
}

void TEditProbeForm::cancelEdit()
{
    // Reloading puts back the stored values and clears the modified flag; without confirmation the
    // typed entries stay.
    if (confirmDiscard()) {
        loadform();
        setbuttons();
    }
}

int TEditProbeForm::widthMissing() const
{
    return reflists::widthMissingForWholeText(ui->probe_nm);
}

#include "moc_editprobeformsrc.cpp"
