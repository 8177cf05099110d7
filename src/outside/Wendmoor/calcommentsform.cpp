/*
 * Edits the calibration comments of one sample. loadform reads the sample's rows in rowid order
 * into m_rows, and the list widget shows each row's first line at the same index, so every edit,
 * add and delete must keep the two aligned. The editor below the list writes through textChanged
 * into the current row. The Loading guard lets programmatic loads skip that path. Save applies
 * updates, inserts and the queued deletes in one transaction, then closes the window as Accepted.
 */
#include "calcommentsform.h"

#include "ui_calcommentsform.h"

#include "platform/ui/messagebox.h"
#include "platform/ui/windowkit.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using brix::db::Params;
using brix::ui::MessageBox;

TCalCommentsForm::TCalCommentsForm(const brix::db::Connection& db, int qw_sample_id, QWidget* parent)
    : EditWindow(parent), ui(std::make_unique<Ui::TCalCommentsForm>()), m_db(db), m_sampleId(qw_sample_id)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->lbSample->setText(QStringLiteral("Calibration comments of sample %1").arg(qw_sample_id));
    connect(ui->btAdd, &QPushButton::clicked, this, &TCalCommentsForm::btAddClick);
    connect(ui->btDelete, &QPushButton::clicked, this, &TCalCommentsForm::btDeleteClick);
    connect(ui->btSave, &QPushButton::clicked, this, &TCalCommentsForm::btSaveClick);
    setCancelButton(ui->btCancel);
    // There is no CLOSE: leaving by Escape or the close box is Cancel, and the caller hears nothing was saved.
    setLeaveResult(QDialog::Rejected);
    connect(ui->cm_list, &QListWidget::currentRowChanged, this, &TCalCommentsForm::showRow);
    connect(ui->cm_tx, &QPlainTextEdit::textChanged, this, &TCalCommentsForm::textChanged);
    loadform();
    brix::ui::centreOver(this, parent);
}

TCalCommentsForm::~TCalCommentsForm() = default;

// Uses the first non-blank line. For example, "  \n Pump ok\nrecheck" trims to "Pump ok\nrecheck",
// and section 0 gives "Pump ok". A blank text shows as "(empty)".
QString TCalCommentsForm::listText(const QString& text)
{
    const QString first = text.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
    return first.isEmpty() ? QStringLiteral("(empty)") : first;
}

void TCalCommentsForm::loadform()
{
    {
        // Clearing and refilling the list fires row and text signals; while this guard lives,
        // textChanged ignores them.
        const Loading loading(*this);
        m_rows.clear();
        m_deleted.clear();
        ui->cm_list->clear();
        const auto rs = m_db.select(QStringLiteral("SELECT rowid AS rid, qw_sample_cal_cm_tx FROM qw_sample_cal_cm "
                                                   "WHERE qw_sample_id = :id ORDER BY rowid"),
                                    Params{{QStringLiteral("id"), m_sampleId}});
        for (int r = 0; r < rs.count(); ++r) {
            Row row;
            row.rowid = rs.value(r, QStringLiteral("rid")).toLongLong();
            row.text = rs.text(r, QStringLiteral("qw_sample_cal_cm_tx"));
            // The text as loaded, so saveform updates only rows whose text differs from it.
            row.stored = row.text;
            m_rows << row;
            ui->cm_list->addItem(listText(row.text));
        }
    }
    // Runs after the guard's scope, so loading itself never leaves the form modified.
    setModified(false);
    // With an empty list the current row is already -1, so no signal fires; the explicit showRow
    // still clears the editor and sets the buttons.
    ui->cm_list->setCurrentRow(m_rows.isEmpty() ? -1 : 0);
    showRow(ui->cm_list->currentRow());
}

void TCalCommentsForm::showRow(int index)
{
    {
        const Loading loading(*this);
        // An index outside m_rows, such as -1 when there is no row, shows an empty editor.
        ui->cm_tx->setPlainText(index >= 0 && index < m_rows.size() ? m_rows[index].text : QString());
    }
    setbuttons();
}

void TCalCommentsForm::textChanged()
{
    // Without this, showRow's setPlainText would mark the form modified and copy text into the
    // wrong row.
    if (isLoading())
        return;
    const int index = ui->cm_list->currentRow();
    if (index < 0 || index >= m_rows.size())
        return;
    m_rows[index].text = ui->cm_tx->toPlainText();
    ui->cm_list->item(index)->setText(listText(m_rows[index].text));
    setModified();
    setbuttons();
}

void TCalCommentsForm::setbuttons()
{
    const bool current = ui->cm_list->currentRow() >= 0;
    ui->cm_tx->setEnabled(current);
    ui->btDelete->setEnabled(current);
    // Save is usable only while something is unsaved.
    ui->btSave->setEnabled(isModified());
}

void TCalCommentsForm::btAddClick()
{
    // rowid 0 marks the row as new; saveform inserts it only if its text is not blank.
    m_rows << Row{};
    ui->cm_list->addItem(listText(QString()));
    setModified();
    ui->cm_list->setCurrentRow(m_rows.size() - 1);
    ui->cm_tx->setFocus();
    setbuttons();
}

void TCalCommentsForm::btDeleteClick()
{
    const int index = ui->cm_list->currentRow();
    if (index < 0 || index >= m_rows.size())
        return;
    // A row never stored needs no DELETE and is just dropped.
    if (m_rows[index].rowid > 0)
        m_deleted << m_rows[index].rowid;
    m_rows.removeAt(index);
    // takeItem hands the item over to the caller, so it is deleted here.
    delete ui->cm_list->takeItem(index);
    setModified();
    showRow(ui->cm_list->currentRow());
}

bool TCalCommentsForm::saveform()
{
    // A comment left blank is not kept: a new one is not written, a stored one is deleted.
    try {
        brix::db::Transaction tx(m_db);
        // Read once and written into each inserted comment.
        const QVariant site = m_db.scalar(QStringLiteral("SELECT site_id FROM qw_sample WHERE qw_sample_id = :id"),
                                          Params{{QStringLiteral("id"), m_sampleId}});
        // A local copy, so a failed save leaves m_deleted and m_rows as they were and Save can be
        // tried again.
        QList<qint64> gone = m_deleted;
        for (const Row& row : std::as_const(m_rows)) {
            const QString text = row.text.trimmed();
            if (row.rowid > 0 && text.isEmpty()) {
                gone << row.rowid;
            } else if (row.rowid > 0) {
                if (text != row.stored)
                    m_db.exec(QStringLiteral("UPDATE qw_sample_cal_cm SET qw_sample_cal_cm_tx = :tx "
                                             "WHERE rowid = :rid AND qw_sample_id = :id"),
                              Params{{QStringLiteral("tx"), text}, {QStringLiteral("rid"), row.rowid},
                                     {QStringLiteral("id"), m_sampleId}});
            } else if (!text.isEmpty()) {
                m_db.exec(QStringLiteral("INSERT INTO qw_sample_cal_cm (qw_sample_id, site_id, qw_sample_cal_cm_tx) "
                                         "VALUES (:id, :site, :tx)"),
                          Params{{QStringLiteral("id"), m_sampleId}, {QStringLiteral("site"), site},
                                 {QStringLiteral("tx"), text}});
            }
        }
        // Each DELETE also matches the sample id, so only this sample's comments can be removed.
        for (qint64 rid : std::as_const(gone))
            m_db.exec(QStringLiteral("DELETE FROM qw_sample_cal_cm WHERE rowid = :rid AND qw_sample_id = :id"),
                      Params{{QStringLiteral("rid"), rid}, {QStringLiteral("id"), m_sampleId}});
        tx.commit();
    } catch (const brix::db::DbError& e) {
        // The form stays open with every edit kept.
        MessageBox::error(this, QStringLiteral("The calibration comments could not be saved:\n%1").arg(e.message()));
        return false;
    }
    setModified(false);
    return true;
}

void TCalCommentsForm::btSaveClick()
{
    // Closes only after a successful save; get_qwcal_cm returns -1 for Accepted and 0 otherwise.
    if (saveform())
        closeWindow(QDialog::Accepted);
}

#include "moc_calcommentsform.cpp"
