/*
 * Edits the header of a lake sample (qw_samp_ty_cd 5) in qw_sample: its site, a start date-time
 * built from separate date and time fields, and comments. loadform fills the fields under a
 * Loading guard and then clears the modified state. Later edits mark the form modified and paint
 * unreadable date or time text red. The site button runs the site search found in Zandrick.dll.
 * btSaveClick checks the fields, then inserts or updates in one transaction and records
 * m_sampleId, m_status and m_saved. saved() reports m_saved to the caller, so loadform must run
 * before the form is shown.
 */
#include "lakesampform.h"

#include "ui_lakesampform.h"

#include "common/TimeUtilitySrc.h"
#include "common/conndbsrc.h"
#include "common/entries/Zandrick.h"
#include "platform/loader/entry.h"
#include "platform/db/database.h"
#include "platform/loader/library.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/datetimetyping.h"
#include "platform/ui/messagebox.h"


using brix::db::Connection;
using brix::db::DbError;
using brix::db::Params;
using brix::db::RowSet;
using brix::db::Transaction;
using brix::ui::MessageBox;

namespace {

// The start is typed as in the other sample headers: the date month first ("7/4/24", "7/4" of this
// year), the time as free text ("2:05 PM"), neither completed by a guess ("09:3").
bool readDate(const QString& text, double* out)
{
    return check_date_str(text, out);
}

bool readTime(const QString& text, double* out)
{
    return check_typed_time(text, out);
}

QString siteText(const Connection& db, int siteId)
{
    // Each part goes through ifnull because a NULL joined with || makes the whole text NULL;
    // agency "AB", site "123", name "Pond" gives "(AB) 123 :Pond".
    const RowSet site = db.select(
        QStringLiteral("SELECT '(' || trim(ifnull(agency_cd, '')) || ') ' || trim(ifnull(site_no, '')) || ' :' || "
                       "trim(ifnull(station_nm, '')) AS site_info FROM sitefile WHERE site_id = :id"),
        {{QStringLiteral("id"), siteId}});
    // A site id with no sitefile row shows as empty text.
    return site.isEmpty() ? QString() : site.text(0, QStringLiteral("site_info"));
}

}  // namespace

Tlakesampform::Tlakesampform(QWidget* parent) : EditWindow(parent), ui(std::make_unique<Ui::Tlakesampform>())
{
    ui->setupUi(this);
    brix::ui::typeDateTime(ui->sample_start_dt, brix::text::DateTimeShape::Date);
    brix::ui::typeDateTime(ui->sample_start_dt_time, brix::text::DateTimeShape::TimeOfDay);
    // Wide enough for about 26 wide characters of site text.
    ui->site_info->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 26);
    // Edits to the date, time or comments all mark the form modified and repaint the date and time
    // fields.
    const auto changed = [this] {
        setModified();
        markTexts();
    };
    connect(ui->sample_start_dt, &QLineEdit::textChanged, this, changed);
    connect(ui->sample_start_dt_time, &QLineEdit::textChanged, this, changed);
    connect(ui->yarb_samp_cm_tx, &QPlainTextEdit::textChanged, this, changed);
    connect(ui->btSiteSearch, &QPushButton::clicked, this, [this] { brix::guardHandler([&] { btSiteSearchClick(); }); });
    connect(ui->btSave, &QPushButton::clicked, this, [this] { brix::guardHandler([&] { btSaveClick(); }); });
    setCancelButton(ui->btCancel);
}

Tlakesampform::~Tlakesampform() = default;

bool Tlakesampform::loadform(int qw_sample_id)
{
    {
        // The inner block ends the Loading guard before the modified state is cleared and the
        // focus is set.
        const Loading loading(*this);
        m_sampleId = qw_sample_id;
        if (qw_sample_id != 0) {
            const Connection db = open_local_db();
            // Only lake samples match, so the id of a sample of any other type gives no row and
            // loadform returns false.
            const RowSet sample = db.select(
                QStringLiteral("SELECT site_id, sample_start_dt, yarb_samp_cm_tx, ProcessStatus FROM qw_sample "
                               "WHERE qw_sample_id = :id AND qw_samp_ty_cd = 5"),
                {{QStringLiteral("id"), qw_sample_id}});
            if (sample.isEmpty())
                return false;
            m_siteId = sample.value(0, QStringLiteral("site_id")).toInt();
            m_status = sample.value(0, QStringLiteral("ProcessStatus")).toInt();
            ui->site_info->setText(siteText(db, m_siteId));
            bool ok = false;
            // A start that cannot be read leaves both the date and time fields empty.
            const double start = brix::text::isoToTDateTime(sample.text(0, QStringLiteral("sample_start_dt")), &ok);
            if (ok) {
                ui->sample_start_dt->setText(date_to_str(start));
                ui->sample_start_dt_time->setText(time_to_str(start));
            }
            ui->yarb_samp_cm_tx->setPlainText(sample.text(0, QStringLiteral("yarb_samp_cm_tx")));
        }
    }
    setModified(false);
    ui->btSiteSearch->setFocus();
    return true;
}

void Tlakesampform::markTexts()
{
    double v = 0;
    const auto mark = [](QLineEdit* e, bool valid) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, valid ? QColor(Qt::white) : QColor(255, 0, 0));
        e->setPalette(p);
    };
    // An empty field counts as valid and stays white; v only receives the parsed value, which is
    // not used.
    mark(ui->sample_start_dt, ui->sample_start_dt->text().trimmed().isEmpty() || readDate(ui->sample_start_dt->text(), &v));
    mark(ui->sample_start_dt_time,
         ui->sample_start_dt_time->text().trimmed().isEmpty() || readTime(ui->sample_start_dt_time->text(), &v));
}

void Tlakesampform::btSiteSearchClick()
{
    // The search starts from the current site; a return of 0, or a missing entry, leaves the site
    // unchanged.
    int chosen = m_siteId;
    QString search1, search2;
    const brix::Library lib(QStringLiteral("Zandrick.dll"), QStringLiteral("Unable to Load Zandrick DLL"));
    const auto search = lib.entry<sitesearch_full_t>("sitesearch_full");
    if (!search || search(search1, search2, &chosen) == 0)
        return;
    m_siteId = chosen;
    ui->site_info->setText(siteText(open_local_db(), chosen));
    setModified();
}

void Tlakesampform::btSaveClick()
{
    // A site is the one required field; the date, time and comments may all be empty.
    if (m_siteId == 0) {
        MessageBox::error(this, QStringLiteral("ERROR: SAMPLE - NO SITE SELECTED!"));
        return;
    }
    QVariant start;
    double day = 0, time = 0;
    const QString dateText = ui->sample_start_dt->text().trimmed();
    const QString timeText = ui->sample_start_dt_time->text().trimmed();
    // An empty date is allowed and saves a NULL start; a time is used only when a date is given,
    // and a date with no time means midnight.
    if (!dateText.isEmpty() && !readDate(dateText, &day)) {
        MessageBox::error(this, QStringLiteral("Sample Date \"%1\" is not a date (mm/dd/yyyy).").arg(dateText));
        return;
    }
    if (!timeText.isEmpty() && !readTime(timeText, &time)) {
        MessageBox::error(this, QStringLiteral("Sample time \"%1\" is not a time (hh:nn).").arg(timeText));
        return;
    }
    if (!dateText.isEmpty())
        start = brix::text::tdatetimeToIso(combine_date_time(day, timeText.isEmpty() ? 0 : time));
    const QString comments = ui->yarb_samp_cm_tx->toPlainText().trimmed();
    Params values{{QStringLiteral("site_id"), m_siteId},
                  {QStringLiteral("start"), start},
                  {QStringLiteral("cm"), comments.isEmpty() ? QVariant() : QVariant(comments)}};
    try {
        const Connection db = open_local_db();
        Transaction t(db);
        // FieldID is taken from the chosen site's sitefile row within the same transaction as the
        // write.
        values.insert(QStringLiteral("fieldid"),
                      db.scalar(QStringLiteral("SELECT FieldID FROM sitefile WHERE site_id = :site_id"), values));
        if (m_sampleId == 0) {
            // A new sample is saved as type 5 with ProcessStatus 1 and the upload flag set to -1.
            db.exec(QStringLiteral("INSERT INTO qw_sample (qw_samp_ty_cd, ProcessStatus, upload_yarb_fg, site_id, FieldID, "
                                   "sample_start_dt, yarb_samp_cm_tx) VALUES (5, 1, -1, :site_id, :fieldid, :start, :cm)"),
                    values);
            m_sampleId = int(db.lastInsertId());
            m_status = 1;
        } else {
            values.insert(QStringLiteral("id"), m_sampleId);
            // A status from 3 to 6 falls back to 2 on edit, and any other status is kept: 4
            // becomes 2, while 1 and 7 stay as they are.
            values.insert(QStringLiteral("status"), m_status >= 3 && m_status <= 6 ? 2 : m_status);
            // An update that changes other than one row throws, so commit is skipped and the
            // message below is shown.
            if (db.exec(QStringLiteral("UPDATE qw_sample SET site_id = :site_id, FieldID = :fieldid, sample_start_dt = :start, "
                                       "yarb_samp_cm_tx = :cm, ProcessStatus = :status WHERE qw_sample_id = :id"),
                        values) != 1)
                throw DbError(QStringLiteral("The sample is no longer in the database."));
        }
        t.commit();
    } catch (const DbError& e) {
        MessageBox::error(this, QStringLiteral("The sample was not saved.\n") + e.message());
        return;
    }
    // m_saved is set only after the commit has gone through.
    m_saved = true;
    closeWindow(QDialog::Accepted);
}

#include "moc_lakesampform.cpp"
