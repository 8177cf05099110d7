/*
 * Connects to a local database file the user names and, on request, deletes every row of a fixed
 * list of tables in one transaction. DbPathPanel loads, saves and chooses the path through hooks,
 * and it connects through connectTo. connectTo opens ADOConnection2, shows the configure table's
 * last synchronisation time, and records m_connectedPath only when every step succeeds.
 * cxButton1Click reconnects when there is no connection or when the connection was opened for a
 * path other than the one shown. It then asks the user, empties the tables and closes the form.
 * Closing saves the path box and releases the connection.
 */
#include "vastmereformsrc.h"

#include "ui_vastmereformsrc.h"

#include "common/TimeUtilitySrc.h"
#include "common/conndbsrc.h"
#include "common/dbpathchoosersrc.h"
#include "platform/loader/entry.h"
#include "platform/loader/library.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/dbpathpanel.h"
#include "platform/ui/messagebox.h"

#include <QCloseEvent>
#include <QShowEvent>

using brix::db::Connection;
using brix::db::Transaction;
using brix::ui::MessageBox;

namespace {

// The stored ISO text as the forms show dates; a text that is no date is shown as it stands.
QString synchText(const QString& iso)
{
    // isoToTDateTime sets ok to false for text it cannot read, and that text is returned
    // unchanged.
    bool ok = false;
    const double v = brix::text::isoToTDateTime(iso.trimmed(), &ok);
    if (!ok)
        return iso;
    // A value whose time part is zero (midnight) is shown as a date only; any other value is shown
    // with its date and time.
    return time_only(v) == 0 ? date_to_str(v) : date_time_to_str(v, v);
}

}  // namespace

const QStringList& TForm3::emptiedTables()
{
    // Children before parents where it matters to a reader; the database declares no cascades.
    // The alkalinity detail rows go with their titrations: left behind they would hang on samples
    // that no longer exist.
    static const QStringList tables{
        QStringLiteral("configure"),
        QStringLiteral("gw_csng_01"),
        QStringLiteral("gw_hole_01"),
        QStringLiteral("gw_level"),
        QStringLiteral("gw_level_levels"),
        QStringLiteral("gw_lvl_default"),
        QStringLiteral("gw_mpnt"),
        QStringLiteral("gw_open"),
        QStringLiteral("lookup_initials"),
        QStringLiteral("LU_ASR_LabCode"),
        QStringLiteral("LU_ASR_LabSchedule"),
        QStringLiteral("LU_BIOAGARINFO"),
        QStringLiteral("LU_BIOSUPPLIESINFO"),
        QStringLiteral("lu_collectedby"),
        QStringLiteral("LU_LabCode"),
        QStringLiteral("LU_LabSchedule"),
        QStringLiteral("LU_LotNumber"),
        QStringLiteral("lu_meter"),
        QStringLiteral("lu_meter_cm"),
        QStringLiteral("lu_meterprobe"),
        QStringLiteral("LU_ZELLASR"),
        QStringLiteral("LU_ZELLASR_TEMPLATEID"),
        QStringLiteral("LU_ZELLProposal"),
        QStringLiteral("LU_Project"),
        QStringLiteral("LU_UserCode"),
        QStringLiteral("ZELLASR_CONTAINER"),
        QStringLiteral("ZELLASR_CONTAINER_tmp"),
        QStringLiteral("ZELLASR_LABCODE"),
        QStringLiteral("ZELLASR_LABCODE_tmp"),
        QStringLiteral("ZELLASR_SCHED"),
        QStringLiteral("ZELLASR_SCHED_tmp"),
        QStringLiteral("PRINTTEMP"),
        QStringLiteral("qw_sample"),
        QStringLiteral("qw_sample_cal_cm"),
        QStringLiteral("qw_sample_fldparm"),
        QStringLiteral("qw_sample_fldparm_alk"),
        QStringLiteral("qw_sample_fldparm_alk_t"),
        QStringLiteral("qw_sample_fldparm_bp"),
        QStringLiteral("qw_sample_fldparm_do"),
        QStringLiteral("qw_sample_fldparm_mb"),
        QStringLiteral("qw_sample_fldparm_ph"),
        QStringLiteral("qw_sample_fldparm_ph_rdngs"),
        QStringLiteral("qw_sample_fldparm_sc"),
        QStringLiteral("qw_sample_fldparm_sc_rdngs"),
        QStringLiteral("qw_sample_fldparm_tur"),
        QStringLiteral("qw_sample_fldparm_tur_rdngs"),
        QStringLiteral("qw_sample_fldparm_wt"),
        QStringLiteral("qw_sample_fxd_parm"),
        QStringLiteral("qw_sample_gw"),
        QStringLiteral("qw_sample_lots"),
        QStringLiteral("qw_sample_lotum"),
        QStringLiteral("qw_sample_yarbpomvist"),
        QStringLiteral("qw_sample_sw"),
        QStringLiteral("qw_subsample"),
        QStringLiteral("qw_subsample_sw"),
        QStringLiteral("qw_subsample_gw"),
        QStringLiteral("sitefile"),
    };
    // The list is a function-local static, built on the first call; the reference stays valid for
    // the rest of the program.
    return tables;
}

TForm3::TForm3(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TForm3>())
{
    ui->setupUi(this);
    // Keeps the label's designed text in a dynamic property so that connectTo can put it back
    // before each new connection.
    ui->configuredate->setProperty("designText", ui->configuredate->text());
    brix::ui::DbPathPanel* panel = ui->dbPanel;
    // The four hooks read the saved path, write a typed path, open the chooser, and connect.
    // connectTo returns empty text on success and the error text otherwise.
    panel->setHooks({
        [] { return local_db_path(); },
        [](const QString& typed) { set_local_db_path(typed); },
        [](QWidget* owner, QString& path) { return choose_db_path(owner, path); },
        [this](const QString& typed) { return connectTo(typed); },
    });
    QWidget* order[] = {panel->pathEdit()->lineEdit(), panel->pathEdit()->button(0), panel->saveButton(),
                        panel->cancelButton(), ui->cxButton1, ui->cxButton2};
    // Starting at 1 links each widget to the one before it, giving a single tab chain from the
    // path box to cxButton2.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    panel->closeOnEscape(this);
    connect(ui->cxButton1, &QPushButton::clicked, this, &TForm3::cxButton1Click);
    connect(ui->cxButton2, &QPushButton::clicked, this, &QWidget::close);

    // Read back through iniFileName.
    FIniFileName = settings_file_name();
}

TForm3::~TForm3() = default;

brix::ui::DbPathPanel* TForm3::dbPanel() const
{
    return ui->dbPanel;
}

bool TForm3::localDBconnected() const
{
    return ui->dbPanel->isConnected();
}

bool TForm3::formchanged() const
{
    return ui->dbPanel->isChanged();
}

QString TForm3::connectionError() const
{
    return ui->dbPanel->connectionError();
}

void TForm3::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Only a show the program itself causes reloads the saved path and connects; a spontaneous
    // show from the window system leaves the connection as it is.
    if (!e->spontaneous())
        ui->dbPanel->load();
}

void TForm3::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // Whenever the window becomes active it is moved back to (11, 11); the position check skips
    // the move when it is already there.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && pos() != QPoint(11, 11))
        move(11, 11);
}

void TForm3::closeEvent(QCloseEvent* e)
{
    // The path box is written on the way out, edited or not.
    if (!ui->dbPanel->saveOnClose()) {
        // When the panel refuses to save, the close is ignored and the window stays open.
        e->ignore();
        return;
    }
    ADOConnection2.close();
    m_connectedPath.clear();
    QWidget::closeEvent(e);
}

QString TForm3::connectTo(const QString& typed)
{
    // The tool empties the database it shows, so a new path is connected at once.
    ADOConnection2.close();
    // Cleared before the new open so that a failed open leaves no path that cxButton1Click would
    // accept as connected.
    m_connectedPath.clear();
    // Puts back the designed text, so a failed connect does not keep showing the previous file's
    // date.
    ui->configuredate->setText(ui->configuredate->property("designText").toString());
    // cxButton1Click resolves the shown text the same way, so the two paths compare equal when
    // they name the same file.
    const QString path = resolve_db_path(typed);
    try {
        ADOConnection2 = open_db_at(path);
        // A file without a configure table is no database of ours, and not one to empty.
        const brix::db::RowSet configure = ADOConnection2.select(
            QStringLiteral("SELECT last_synch_dt FROM configure ORDER BY configure_id LIMIT 1"));
        // An empty configure table yields empty text, which is shown as NO SITE INFO AVAILABLE. A
        // file with no configure table throws in select and ends in the catch block.
        const QString synch = configure.isEmpty() ? QString() : configure.text(0, QStringLiteral("last_synch_dt"));
        ui->configuredate->setText(synch.isEmpty() ? QStringLiteral("NO SITE INFO AVAILABLE") : synchText(synch));
        // Set only after the open and the read have both succeeded.
        m_connectedPath = path;
    } catch (...) {
        ADOConnection2.close();
        // Closes the half-made connection and hands the error text to the panel, which shows it as
        // the reason for the failure.
        return brix::exceptionText(std::current_exception());
    }
    return QString();
}

void TForm3::cxButton1Click()
{
    const QString shown = resolve_db_path(ui->dbPanel->text());
    // Also reconnects when the path box was edited after the last connect, so the file that is
    // emptied is always the one the question names.
    if (!localDBconnected() || m_connectedPath != shown)
        ui->dbPanel->reconnect();
    // The reconnect can fail as well; the panel's error text is then shown and nothing is deleted.
    if (!localDBconnected()) {
        MessageBox::error(this, connectionError());
        return;
    }
    // If the user declines, the method returns before any table is touched.
    if (!MessageBox::question(this, QStringLiteral("Empty the database\n%1\n?\n\nEvery sample, site, meter and "
                                                   "configuration list in it will be deleted.")
                                        .arg(shown)))
        return;

    try {
        // All or nothing: a file left half emptied would be neither the user's data nor a clean start.
        Transaction tx(ADOConnection2);
        for (const QString& table : emptiedTables())
            ADOConnection2.exec(QStringLiteral("DELETE FROM %1").arg(ADOConnection2.checkedTable(table)));
        tx.commit();
    } catch (...) {
        // The error is reported and the form stays open with its connection.
        brix::reportException(std::current_exception());
        return;
    }
    MessageBox::information(this, QStringLiteral("database empty!"));
    // Closing runs closeEvent, which saves the path box and releases the connection.
    close();
}

#include "moc_vastmereformsrc.cpp"
