/*
 * Checks a sample and its lab requests against the local database and turns the results into
 * statuses, words and button glyphs. check_sample_header and check_asr_coding read the sample row;
 * update_asr_status runs both, then checks each lab request row, writes each request's status back
 * to error_status_cd and returns the smallest. get_asr_status later combines those stored values
 * with a fresh coding check and writes nothing. Each check adds its finding lines to the caller's
 * list and decides its result from the lines it added or the blanks it found. QwStatusButton,
 * status_hint and status_glyph show a status, with a button's index equal to its StatusCodeType
 * value.
 */
#include "common/statusInfoSrc.h"

#include "common/conndbsrc.h"
#include "platform/db/database.h"
#include "platform/logging.h"

#include <QLoggingCategory>

#include <algorithm>

using brix::db::Connection;
using brix::db::DbError;
using brix::db::Params;
using brix::db::RowSet;

namespace {

// Warnings about failed status writes and failed button updates go to this category.
Q_LOGGING_CATEGORY(lcStatus, "brix.common.status")

Params idParam(int qw_sample_id)
{
    return {{QStringLiteral("qw_sample_id"), qw_sample_id}};
}

// A request's stored status. An empty or unreadable value counts as 0, an error: a request whose
// status was never worked out must not pass as good.
int storedStatus(const QVariant& v)
{
    bool ok = false;
    // A null value is not converted at all; a value that does not read as a number fails ok and
    // also gives 0.
    const int s = v.isNull() ? 0 : v.toInt(&ok);
    return ok ? s : 0;
}

}  // namespace

StatusCodeType check_sample_header(int qw_sample_id, QStringList& messages)
{
    const RowSet rs = open_local_db().select(
        QStringLiteral("SELECT qw_sample_id, site_id, sample_start_dt FROM qw_sample "
                       "WHERE qw_sample_id = :qw_sample_id"),
        idParam(qw_sample_id));
    // Counting from the list's size before the checks means only lines added by this call decide
    // the result, so lines the caller already holds never turn a good header into MSError.
    const qsizetype before = messages.size();
    // A missing sample adds one line and skips the field checks; the two field checks are
    // independent, so a sample with neither start date nor site adds two lines.
    if (rs.isEmpty()) {
        messages << QStringLiteral("QW SAMPLE NOT FOUND!");
    } else {
        if (rs.text(0, QStringLiteral("sample_start_dt")).trimmed().isEmpty())
            messages << QStringLiteral("ERROR: SAMPLE START DATE IS BLANK!");
        if (rs.text(0, QStringLiteral("site_id")).trimmed().isEmpty())
            messages << QStringLiteral("ERROR: SAMPLE - NO SITE SELECTED!");
    }
    return messages.size() > before ? MSError : MSComplete;
}

StatusCodeType check_sample_field(int qw_sample_id, const QString& label, const QString& field_name,
                                  QStringList& messages)
{
    // One fixed statement; the caller's field name only picks a column of its result, never SQL text.
    const RowSet rs = open_local_db().select(
        QStringLiteral("SELECT qw_sample_id, yarb_er_stat_cd, zell_er_stat_cd, medium_cd, anl_stat_cd, "
                       "hyd_cond_cd, hyd_event_cd, samp_type_cd, SampProjAct, sample_start_dt, "
                       "sample_end_dt, SIDNO, site_id FROM qw_sample WHERE qw_sample_id = :qw_sample_id"),
        idParam(qw_sample_id));
    // The column is looked up among the result's columns before the row count is tested, so an
    // unknown field_name throws even when the sample is missing.
    if (rs.columnIndex(field_name) < 0)
        throw DbError(QStringLiteral("Field '%1' not found").arg(field_name));
    if (rs.isEmpty())
        return MSUnstarted;
    // A value of only blanks counts as blank once trimmed.
    if (!rs.text(0, field_name).trimmed().isEmpty())
        return MSComplete;
    messages << QStringLiteral("ERROR: ") + label + QStringLiteral(" is blank!");
    return MSError;
}

bool sample_has_asr(int qw_sample_id)
{
    return open_local_db()
        .scalar(QStringLiteral("SELECT 1 FROM LU_ZELLASR WHERE qw_sample_id = :qw_sample_id LIMIT 1"),
                idParam(qw_sample_id))
        .isValid();
}

StatusCodeType check_asr_coding(int qw_sample_id, QStringList& messages)
{
    if (!sample_has_asr(qw_sample_id))
        return MSUnstarted;
    // Label and column pairs; each pair runs check_sample_field with its own query, and the loop
    // does not stop at the first blank, so every blank coding gets its own line.
    static const char* const checks[][2] = {
        {"Medium Code", "medium_cd"},
        {"Analysis Status", "anl_stat_cd"},
        {"Sample Type", "samp_type_cd"},
        {"Hydrologic Event", "hyd_event_cd"},
        {"Hydrologic Condition", "hyd_cond_cd"},
    };
    bool error = false;
    for (const auto& c : checks) {
        if (check_sample_field(qw_sample_id, QString::fromLatin1(c[0]), QString::fromLatin1(c[1]), messages)
            == MSError)
            error = true;
    }
    return error ? MSError : MSComplete;
}

StatusCodeType update_asr_status(int qw_sample_id, QStringList& messages)
{
    // Both checks run first and add their lines even when the sample has no lab request; their
    // results then weigh on every request's status below.
    const StatusCodeType h = check_sample_header(qw_sample_id, messages);
    const StatusCodeType c = check_asr_coding(qw_sample_id, messages);

    const Connection db = open_local_db();
    const RowSet rs = db.select(
        QStringLiteral("SELECT ASRIndex, UserCode, DistContactEmail, DistContactPhone, ProjectAccount, "
                       "ShipContact, shipdate, ShipContactPhone FROM LU_ZELLASR "
                       "WHERE qw_sample_id = :qw_sample_id ORDER BY ASRIndex"),
        idParam(qw_sample_id));

    struct Written {
        QVariant asrIndex;
        StatusCodeType status;
    };
    QList<Written> statuses;
    StatusCodeType result = MSUnstarted;
    for (int r = 0; r < rs.count(); ++r) {
        // blank tests the column as the row holds it, without trimming, while UserCode is trimmed
        // before its test.
        auto blank = [&](const char* column) { return rs.text(r, QString::fromLatin1(column)).isEmpty(); };
        bool error = false;
        bool warning = false;
        if (rs.text(r, QStringLiteral("UserCode")).trimmed().isEmpty()) {
            messages << QStringLiteral("ERROR: Missing User Code");
            error = true;
        }
        if (blank("DistContactEmail")) {
            messages << QStringLiteral("ERROR: Missing District Contact Email");
            error = true;
        }
        if (blank("DistContactPhone")) {
            messages << QStringLiteral("ERROR: Missing District Contact Phone Number");
            error = true;
        }
        // An account is tested first for presence, then for length after trimming: "  12345" is
        // not blank but has 5 characters, under 15, so it gives the invalid line.
        if (blank("ProjectAccount")) {
            messages << QStringLiteral("ERROR: Missing Project Account Number");
            error = true;
        } else if (rs.text(r, QStringLiteral("ProjectAccount")).trimmed().size() < 15) {
            messages << QStringLiteral("ERROR: Project Account appears to be invalid");
            error = true;
        }
        if (blank("ShipContact")) {
            messages << QStringLiteral("WARNING: Missing Shipping Contact Information");
            warning = true;
        }
        if (blank("shipdate")) {
            messages << QStringLiteral("WARNING: Missing Shipping Date");
            warning = true;
        }
        if (blank("ShipContactPhone")) {
            messages << QStringLiteral("WARNING: Missing Shipping Contact Phone Number");
            warning = true;
        }

        // Errors outrank warnings: a request with a blank UserCode is MSError whatever its
        // shipping fields say; with only a blank shipdate it is MSIncomplete; a header or coding
        // error makes every request MSError.
        StatusCodeType s = MSComplete;
        if (error || c == MSError || h == MSError)
            s = MSError;
        else if (warning || c == MSIncomplete || h == MSIncomplete)
            s = MSIncomplete;
        statuses.append({rs.value(r, QStringLiteral("ASRIndex")), s});
        // result starts at MSUnstarted (4), so with no rows it stays 4; two requests with statuses
        // 2 and 3 give min(4, 2, 3) = 2, MSIncomplete.
        result = std::min(result, s);
    }

    // The stored statuses are a by-product of the check: one that cannot be written is skipped and the
    // others are kept, as the caller gets the status it asked for either way.
    if (!statuses.isEmpty()) {
        // All updates share one transaction; a failing row is logged by the inner handler and the
        // loop goes on, while a failure of the transaction itself or of its commit reaches the
        // outer handler and is only logged.
        try {
            brix::db::Transaction tx(db);
            for (const Written& w : statuses) {
                try {
                    db.exec(QStringLiteral("UPDATE LU_ZELLASR SET error_status_cd = :s WHERE ASRIndex = :a"),
                            {{QStringLiteral("s"), int(w.status)}, {QStringLiteral("a"), w.asrIndex}});
                } catch (const DbError& e) {
                    qCWarning(lcStatus) << "status of lab request" << w.asrIndex << "not stored:" << e.message();
                }
            }
            tx.commit();
        } catch (const DbError& e) {
            qCWarning(lcStatus) << "lab request statuses of sample" << qw_sample_id << "not stored:" << e.message();
        }
    }
    return result;
}

StatusCodeType get_asr_status(int qw_sample_id, QStringList& messages)
{
    if (!sample_has_asr(qw_sample_id))
        return MSUnstarted;
    // The coding is checked anew, but the header and each request's own fields are not: their part
    // comes only from the stored error_status_cd values.
    const StatusCodeType c = check_asr_coding(qw_sample_id, messages);
    const RowSet rs = open_local_db().select(
        QStringLiteral("SELECT error_status_cd FROM LU_ZELLASR WHERE qw_sample_id = :qw_sample_id"),
        idParam(qw_sample_id));
    bool error = c == MSError;
    bool incomplete = c == MSIncomplete;
    for (int r = 0; r < rs.count(); ++r) {
        // storedStatus turns a null or non-numeric stored value into 0, so a request whose status
        // was never written counts as an error here.
        const int s = storedStatus(rs.value(r, 0));
        error = error || s == MSError;
        incomplete = incomplete || s == MSIncomplete;
    }
    // Any error wins over any incomplete: a coding error with every stored status 3 still gives
    // MSError; stored 3 and 2 give MSIncomplete; stored 4 counts as complete.
    if (error)
        return MSError;
    return incomplete ? MSIncomplete : MSComplete;
}

QwStatusButton::QwStatusButton(QWidget* parent) : brix::ui::StatusButton(parent)
{
    // The error, null and incomplete buttons get no hint of their own here; showStatus sets the
    // hint from status_hint.
    static const char* const buttonHints[GlyphCount] = {"", "", "", "Complete", "Check Unstarted"};
    // Adding the glyphs in value order makes button i stand for StatusCodeType(i), which
    // showStatus and status rely on when they convert between int and status.
    for (int i = 0; i < GlyphCount; ++i)
        addGlyph(status_glyph(StatusCodeType(i)), QString::fromLatin1(buttonHints[i]));
    // Button 4 is switched visible so a new button shows the unstarted ring before any status is
    // shown.
    setButtonVisible(MSUnstarted, true);
}

void QwStatusButton::showStatus(StatusCodeType status)
{
    // The hint is set only when showGlyph returns true, and never for MSNull, whose status_hint is
    // empty and would clear the hint shown before.
    if (showGlyph(int(status)) && status != MSNull)
        setHint(status_hint(status));
}

StatusCodeType QwStatusButton::status() const
{
    const int v = value();
    // A negative value() reads as MSUnstarted; any other value is cast as it stands.
    return v >= 0 ? StatusCodeType(v) : MSUnstarted;
}

QString status_hint(StatusCodeType status)
{
    // MSNull and any value outside the enumerators leave the switch and give the empty string.
    switch (status) {
    case MSError:
        return QStringLiteral("ERROR! - press button for more info");
    case MSIncomplete:
        return QStringLiteral("INCOMPLETE ENTRY- press button for more info");
    case MSComplete:
        return QStringLiteral("VALID ENTRY");
    case MSUnstarted:
        return QStringLiteral("UNSTARTED");
    case MSNull:
        break;
    }
    return QString();
}

brix::ui::StatusGlyph status_glyph(StatusCodeType status)
{
    using brix::ui::StatusGlyph;
    // MSUnstarted and any value outside the enumerators end with the ring glyph.
    switch (status) {
    case MSError:
        return StatusGlyph::Cross;
    case MSNull:
        return StatusGlyph::Dash;  // nothing to say
    case MSIncomplete:
        return StatusGlyph::Warning;
    case MSComplete:
        return StatusGlyph::Tick;
    case MSUnstarted:
        break;
    }
    return StatusGlyph::Ring;
}

void show_status_button(QwStatusButton* edit, StatusCodeType status)
{
    if (!edit)
        return;
    // Any exception from showing is caught and logged, not just DbError, so a failing button does
    // not stop the check that called this.
    try {
        edit->showStatus(status);
    } catch (...) {
        qCWarning(lcStatus) << "status" << int(status) << "not shown:" << brix::log::currentExceptionText();
    }
}

QString process_status_word(const QVariant& status)
{
    // A null status reads as 0, which, like any value outside 1 to 6, gives the empty word.
    switch (status.isNull() ? 0 : status.toInt()) {
    case 1:
        return QStringLiteral("New");
    case 2:
        return QStringLiteral("Updated");
    case 3:
        return QStringLiteral("Uploaded");
    case 4:
        return QStringLiteral("Upload errors");
    case 5:
        return QStringLiteral("Batch files");
    case 6:
        return QStringLiteral("E-mailed");
    default:
        return QString();
    }
}

QString entry_status_word(const QVariant& status)
{
    // Both an invalid and a null QVariant give the empty word before toInt is tried; MSNull (1)
    // has no case and gives the empty word too.
    if (!status.isValid() || status.isNull())
        return QString();
    switch (status.toInt()) {
    case MSError:
        return QStringLiteral("ERROR");
    case MSIncomplete:
        return QStringLiteral("Incomplete");
    case MSComplete:
        return QStringLiteral("Complete");
    case MSUnstarted:
        return QStringLiteral("unstarted");
    default:
        return QString();
    }
}
