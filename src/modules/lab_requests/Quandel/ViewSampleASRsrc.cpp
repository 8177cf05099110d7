/*
 * Lists the lab requests (LU_ZELLASR rows) of one sample, with their status and shipping details,
 * and runs the actions on them: edit, delete, add, import from a template, and set the shipping
 * contact or the ship date of every request at once. loadform is the one way the form is filled.
 * It stores the sample id that every action uses, recomputes the stored statuses, sets the status
 * button and reloads the grid, keeping the current request when it is still listed. Each action
 * hides the form while a library routine runs its own windows, then calls loadform again so the
 * statuses and rows reflect the change. findings gathers the checks' messages under headings for
 * the status button's hint.
 */
#include "ViewSampleASRsrc.h"
#include "ui_ViewSampleASRsrc.h"

#include "asrchecksrc.h"
#include "asrrowsmodel.h"
#include "quandellibsrc.h"

#include "common/DeleteUtilitySrc.h"
#include "common/TimeUtilitySrc.h"
#include "common/conndbsrc.h"
#include "common/entries/Tarvish.h"
#include "common/pickdateform.h"
#include "common/statusInfoSrc.h"
#include "platform/db/database.h"
#include "platform/loader/entry.h"
#include "platform/loader/library.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/gridkit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/windowkit.h"

#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

using brix::db::Connection;
using brix::ui::MessageBox;

TViewSampleASRForm::TViewSampleASRForm(QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::TViewSampleASRForm>()),
      m_rows(new AsrRowsModel({{QStringLiteral("error_status_cd"), QStringLiteral("status")},
                               {QStringLiteral("Description"), QStringLiteral("ASR Description")},
                               {QStringLiteral("SHIPPING_INFO"), QStringLiteral("Shipping Info")}},
                              this))
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TViewSampleASRForm"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    m_rows->setStatusField(QStringLiteral("error_status_cd"));
    ui->ASRNameView->setModel(m_rows);
    // The description takes the spare width; the shipping details keep their usual width.
    ui->ASRNameView->horizontalHeader()->setStretchLastSection(false);
    // Column 1 is the description, the second of the three columns given to the model.
    ui->ASRNameView->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    ui->btEditASR->setToolTip(QStringLiteral("EDIT SAMPLE ASR"));
    ui->btDeleteASR->setToolTip(QStringLiteral("Delete the Selected ASR from the sample"));

    auto* other = new QMenu(ui->btOther);
    other->addAction(QStringLiteral("ADD ASR (&manually)"), this, [this] { brix::guardHandler([this] { addClick(); }); });
    ui->btOther->setMenu(other);

    auto guarded = [this](void (TViewSampleASRForm::*handler)()) {
        return [this, handler] { brix::guardHandler([this, handler] { (this->*handler)(); }); };
    };
    connect(ui->btEditASR, &QPushButton::clicked, this, guarded(&TViewSampleASRForm::editClick));
    connect(ui->ASRNameView, &QAbstractItemView::doubleClicked, this, guarded(&TViewSampleASRForm::editClick));
    // With the filter, Enter in the grid edits the current request instead of pressing the default
    // CLOSE button.
    ui->ASRNameView->installEventFilter(this);
    connect(ui->btDeleteASR, &QPushButton::clicked, this, guarded(&TViewSampleASRForm::deleteClick));
    connect(ui->btAddASR, &QPushButton::clicked, this, guarded(&TViewSampleASRForm::addClick));
    connect(ui->BtImportASRTemplate, &QPushButton::clicked, this, guarded(&TViewSampleASRForm::importClick));
    connect(ui->btSetSHippedBy, &QPushButton::clicked, this, guarded(&TViewSampleASRForm::setShippedByClick));
    connect(ui->dxSetShipDate, &QPushButton::clicked, this, guarded(&TViewSampleASRForm::setShipDateClick));
    connect(ui->btasr_status, &brix::ui::ButtonEdit::buttonClicked, this, guarded(&TViewSampleASRForm::statusClick));
    connect(ui->btClose, &QPushButton::clicked, this, &QDialog::accept);
    ui->btasr_status->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    ui->btClose->setDefault(true);
    resize(820, 420);
}

TViewSampleASRForm::~TViewSampleASRForm() = default;

void TViewSampleASRForm::loadform(int qw_sample_id_in)
{
    qw_sample_id = qw_sample_id_in;
    // The ASRIndex of the current row, taken before the rows are replaced, so the same request can
    // be made current again afterwards.
    const int keep = currentAsr();
    QStringList messages;
    // update_asr_status stores fresh statuses first; its messages are dropped, so get_asr_status
    // reads the stored status into an empty list.
    update_asr_status(qw_sample_id, messages);
    messages.clear();
    const StatusCodeType status = get_asr_status(qw_sample_id, messages);
    show_status_button(ui->btasr_status, status);
    ui->btasr_status->setShowHint(true);
    // Always the current check: the button keeps its hint where its glyph does not change (and says
    // nothing of its own when no request is left), so the findings of an earlier check must be replaced.
    const QString found = findings();
    ui->btasr_status->setHint(found.isEmpty() ? status_hint(status) : found);
    // SHIPPING_INFO joins contact, phone and date; for example, contact "A", no phone and no ship
    // date give "A () Date:".
    m_rows->setRows(open_local_db().select(
        QStringLiteral("SELECT ASRIndex, error_status_cd, Description, "
                       "ifnull(trim(ShipContact), '') || ' (' || ifnull(trim(ShipContactPhone), '') || ')' || ' Date:' || "
                       "ifnull(strftime('%m/%d/%Y', shipdate), '') AS SHIPPING_INFO "
                       "FROM LU_ZELLASR WHERE qw_sample_id = :qw_sample_id ORDER BY ASRIndex, Description"),
        {{QStringLiteral("qw_sample_id"), qw_sample_id}}));
    brix::ui::sizeColumnsToUsualContent(ui->ASRNameView);
    // row stays 0 when the kept request is gone, so the first row becomes current.
    int row = 0;
    for (int r = 0; r < m_rows->rowCount(); ++r)
        if (m_rows->field(r, QStringLiteral("ASRIndex")).toInt() == keep)
            row = r;
    if (m_rows->rowCount() > 0)
        ui->ASRNameView->setCurrentIndex(m_rows->index(row, 1));
}

bool TViewSampleASRForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->ASRNameView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Only Return and Enter are taken here; every other key goes on to QDialog's handling.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            brix::guardHandler([this] { editClick(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int TViewSampleASRForm::currentAsr() const
{
    return m_rows->field(ui->ASRNameView->currentIndex().row(), QStringLiteral("ASRIndex")).toInt();
}

void TViewSampleASRForm::editClick()
{
    const int index = currentAsr();
    // 0 or less means no request row is current.
    if (index <= 0)
        return;
    int r = 0;
    {
        const brix::ui::HideWhileModal hidden(this);
        r = edit_asr(this, index);
    }
    // A zero result from edit_asr leaves the list as it was, without a reload.
    if (r != 0)
        loadform(qw_sample_id);
}

void TViewSampleASRForm::deleteClick()
{
    const int index = currentAsr();
    if (index <= 0
        || !MessageBox::question(this, QStringLiteral("Would you like to permanantly remove the selected ASR from the Sample?")))
        return;
    // The list is reloaded after the attempt either way.
    if (!delete_asr(index))
        MessageBox::error(this, QStringLiteral("The ASR could not be deleted; it is still in the sample."));
    loadform(qw_sample_id);
}

void TViewSampleASRForm::addClick()
{
    int r = 0;
    {
        const brix::ui::HideWhileModal hidden(this);
        r = add_sample_asr(this, qw_sample_id);
    }
    if (r != 0)
        loadform(qw_sample_id);
}

void TViewSampleASRForm::importClick()
{
    {
        const brix::ui::HideWhileModal hidden(this);
        // The import's result is not looked at; the list is reloaded in every case.
        import_asr_from_template(this, qw_sample_id);
    }
    loadform(qw_sample_id);
}

namespace {

// Sets one column of every request of the sample in one transaction.
void setForAll(int qw_sample_id, const QString& assignments, brix::db::Params p)
{
    const Connection db = open_local_db();
    // The commit is reached only when the UPDATE returns without throwing.
    brix::db::Transaction tr(db);
    // The sample id is added to the caller's parameters as :s; assignments is spliced into the
    // statement text, while every value goes as a bound parameter.
    p.insert(QStringLiteral("s"), qw_sample_id);
    db.exec(QStringLiteral("UPDATE LU_ZELLASR SET %1 WHERE qw_sample_id = :s").arg(assignments), p);
    tr.commit();
}

}  // namespace

void TViewSampleASRForm::setShippedByClick()
{
    QString name, phone, misc;
    int r = 0;
    {
        const brix::ui::HideWhileModal hidden(this);
        // The library is loaded for this scope only; a missing entry leaves r at 0, the same as a
        // cancelled pick.
        const brix::Library lib(QStringLiteral("Tarvish.dll"), QStringLiteral("Unable to Tarvish.dll"));
        if (const auto fn = lib.entry<Get_CollectedBy_t>("Get_CollectedBy"))
            r = fn(name, phone, misc);
    }
    // Nothing was picked: the requests are left as they were.
    if (r == 0)
        return;
    if (MessageBox::question(this, QStringLiteral("Are you sure you want to set all the entries?"))) {
        try {
            // Only the name and phone from the pick are stored, on every request of the sample.
            setForAll(qw_sample_id, QStringLiteral("ShipContactPhone = :p, ShipContact = :n"),
                      {{QStringLiteral("p"), phone}, {QStringLiteral("n"), name}});
        } catch (const brix::db::DbError& e) {
            MessageBox::error(this, QStringLiteral("The collector could not be set:\n") + e.message());
        }
    }
    // Reloaded even when the user declined, so the form shows the stored values.
    loadform(qw_sample_id);
}

void TViewSampleASRForm::setShipDateClick()
{
    TPickdateform pick(this);
    pick.setDate(QDate::currentDate());
    brix::ui::centreOver(&pick, this);
    if (pick.exec() != QDialog::Accepted)
        return;
    const QDate d = pick.date();
    if (MessageBox::question(this, QStringLiteral("Are you sure you want to set all the entries?"))) {
        try {
            // Stored as "yyyy-MM-dd 00:00:00", which loadform's strftime reads back and shows as
            // mm/dd/yyyy.
            setForAll(qw_sample_id, QStringLiteral("shipdate = :d"),
                      {{QStringLiteral("d"), d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00")}});
        } catch (const brix::db::DbError& e) {
            MessageBox::error(this, QStringLiteral("The ship date could not be set:\n") + e.message());
        }
    }
    loadform(qw_sample_id);
}

void TViewSampleASRForm::statusClick()
{
    // The click does anything only when some request of the sample has error_status_cd below 3.
    if (!open_local_db()
             .scalar(QStringLiteral("SELECT ASRIndex FROM LU_ZELLASR WHERE qw_sample_id = :s AND error_status_cd < 3"),
                     {{QStringLiteral("s"), qw_sample_id}})
             .isValid())
        return;
    QStringList messages;
    update_asr_status(qw_sample_id, messages);
    const QString found = findings();
    // update_asr_status's own messages are shown only when findings has nothing to say.
    ui->btasr_status->setHint(found.isEmpty() ? messages.join(QLatin1Char('\n')) : found);
    MessageBox::warning(this, ui->btasr_status->hint());
}

QString TViewSampleASRForm::findings() const
{
    // A request the editor shows as complete can still be listed with an error, as the sample's own
    // header and coding count too: each finding stands under what was checked, the requests' in the
    // editor's words.
    QStringList lines;
    // Adds a heading and indented lines only when found is non-empty; for example, two header
    // messages give "Sample header:" followed by two lines each indented four spaces.
    auto group = [&lines](const QString& what, const QStringList& found) {
        if (found.isEmpty())
            return;
        lines << what + QLatin1Char(':');
        for (const QString& f : found)
            lines << QStringLiteral("    ") + f;
    };
    QStringList header, coding;
    check_sample_header(qw_sample_id, header);
    group(QStringLiteral("Sample header"), header);
    check_asr_coding(qw_sample_id, coding);
    group(QStringLiteral("Sample coding"), coding);
    const brix::db::RowSet rs = open_local_db().select(
        QStringLiteral("SELECT Description, UserCode, DistContactEmail, DistContactPhone, ProjectAccount, ShipContact, "
                       "ShipContactPhone, ifnull(strftime('%m/%d/%Y', shipdate), '') AS ShipDate "
                       "FROM LU_ZELLASR WHERE qw_sample_id = :s ORDER BY ASRIndex"),
        {{QStringLiteral("s"), qw_sample_id}});
    for (int r = 0; r < rs.count(); ++r) {
        auto text = [&rs, r](const char* column) { return rs.text(r, QLatin1String(column)); };
        // The columns go in the order check_asr_request takes them; ShipDate is already
        // mm/dd/yyyy, or empty when unset.
        const AsrCheckResult check = check_asr_request({text("UserCode"), text("DistContactEmail"), text("DistContactPhone"),
                                                        text("ProjectAccount"), text("ShipContact"), text("ShipContactPhone"),
                                                        text("ShipDate")});
        group(QStringLiteral("ASR \"%1\"").arg(text("Description").trimmed()), check.messages());
    }
    // Empty when no check found anything, which is when both callers fall back to their other
    // hint.
    return lines.join(QLatin1Char('\n'));
}

#include "moc_ViewSampleASRsrc.cpp"
