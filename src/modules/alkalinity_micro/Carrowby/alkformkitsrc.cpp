/*
 * Helpers shared by the alkalinity windows. One reads a meter only when it has a pH probe, and one
 * adds a number-pad button to a field. One calls an entry of a library loaded at run time for the
 * calibration comments. One saves by running a caller's write and the sample's update mark in one
 * transaction and turning a database error into a message. The last shows a window modally over
 * its parent.
 */
#include "alkformkitsrc.h"

#include "common/conndbsrc.h"
#include "common/entries/Wendmoor.h"
#include "common/loadnumpadutilssrc.h"
#include "common/qwcommonutilitiessrc.h"
#include "platform/loader/entry.h"
#include "platform/loader/library.h"
#include "platform/logging.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/windowkit.h"

#include <QDialog>

// Three left joins lead from the meter through its probes to their parameter family. The WHERE on
// parm_fam_cd then keeps only rows with a probe in family 'ph', so a meter with no such probe
// gives no row.
std::optional<ph_meter_type> read_ph_meter(const brix::db::Connection& db, const QString& meter_id)
{
    const brix::db::RowSet m = db.select(
        QStringLiteral("SELECT lu_meter.meter_id, lu_meter.meter_nm, lu_meter.meter_model_no, lu_meter.meter_ser_no "
                       "FROM ((lu_meter LEFT JOIN lu_meterprobe ON lu_meter.meter_id = lu_meterprobe.meter_id) "
                       "LEFT JOIN lu_probe ON lu_meterprobe.probe_id = lu_probe.probe_id) "
                       "LEFT JOIN FLU_PARM_FAM ON lu_probe.parm_cd = FLU_PARM_FAM.parm_cd "
                       "WHERE lu_meter.meter_id = :m AND FLU_PARM_FAM.parm_fam_cd = 'ph'"),
        {{QStringLiteral("m"), meter_id}});
    // Only the first row is read, however many pH probes the meter has. Each text is trimmed.
    if (m.isEmpty())
        return std::nullopt;
    return ph_meter_type{m.text(0, QStringLiteral("meter_id")).trimmed(), m.text(0, QStringLiteral("meter_nm")).trimmed(),
                         m.text(0, QStringLiteral("meter_model_no")).trimmed(),
                         m.text(0, QStringLiteral("meter_ser_no")).trimmed()};
}

void add_number_pad(brix::ui::ButtonEdit* edit)
{
    edit->addButton(QStringLiteral("#"), QIcon(), QStringLiteral("Number pad"));
    // The slot uses edit as its context object, so the connection goes away with the field. The
    // number pad works on a copy of the text, and the field changes only when call_numberpad
    // returns true.
    QObject::connect(edit, &brix::ui::ButtonEdit::buttonClicked, edit, [edit] {
        brix::guardHandler([edit] {
            QString value = edit->text();
            if (call_numberpad(value))
                edit->setText(value.trimmed());
        });
    });
}

void show_calibration_comments(int qw_sample_id)
{
    // The library is loaded at each call and its entry looked up by name. When no entry is found,
    // the call is skipped and nothing is shown.
    const brix::Library lib(QStringLiteral("Wendmoor.dll"), QStringLiteral("Unable to Load Wendmoor DLL"));
    if (const auto entry = lib.entry<get_qwcal_cm_t>("get_qwcal_cm"))
        entry(qw_sample_id);
}

bool store_sample_rows(QWidget* form, const QString& what, int qw_sample_id,
                       const std::function<void(const brix::db::Connection&)>& write)
{
    try {
        const brix::db::Connection db = open_local_db();
        brix::db::Transaction tx(db);
        write(db);
        // The update mark is written in the same transaction as write, so the commit stores both
        // or neither.
        mark_sample_updated(qw_sample_id);
        tx.commit();
        return true;
    } catch (const brix::db::DbError& e) {
        qCWarning(brix::log::modules) << qUtf8Printable(what + QStringLiteral(" not saved:")) << e.message();
        brix::ui::MessageBox::error(form, QStringLiteral("The %1 could not be saved:\n%2\n\nYour entries are kept; "
                                                         "save again or cancel them.")
                                              .arg(what, e.message()));
        return false;
    }
}

void show_alk_window(QDialog& form, QWidget* parent)
{
    brix::ui::centreOver(&form, parent);
    // expandedTo keeps the larger value in each dimension. Example: a hint of 400x300 on a 500x200
    // window gives 500x300.
    form.resize(form.sizeHint().expandedTo(form.size()));
    brix::ui::runModal(form);
}
