// How the database finds the rows of a sample: every statement the delete cascades and the shared
// look-ups run, captured as they run, must reach the child rows of a sample, a subsample, a lab request,
// a site, a meter or a probe through an index, never by reading the whole child table.

#include "common/DeleteUtilitySrc.h"
#include "common/conndbsrc.h"
#include "common/looklistfunctionsrc.h"
#include "common/parameter_utils.h"
#include "common/qw_sample_IOtools_src.h"
#include "common/qwcommonutilitiessrc.h"
#include "common/statusInfoSrc.h"
#include "platform/db/database.h"
#include "support/brixtest.h"

#include <sqlcipher/sqlite3.h>

#include <QRegularExpression>
#include <QtTest>

using brix::db::Connection;

namespace {

// Columns that hold the key of another table's row: what cascades and look-ups select children by.
const QStringList kForeignIds = {
    QStringLiteral("qw_sample_id"),  QStringLiteral("qw_subsample_id"), QStringLiteral("ASRIndex"),
    QStringLiteral("site_id"),       QStringLiteral("WLSAMPLEINDEX"),   QStringLiteral("WLIndex"),
    QStringLiteral("qw_parm_map_id"), QStringLiteral("template_id"),    QStringLiteral("meter_id"),
    QStringLiteral("probe_id"),
};

// The text of every statement run on the connection while it is recorded, each once.
class StatementRecorder {
public:
    // The callback is handed this object's address as its context, so every traced statement lands
    // in this instance and in no other.
    explicit StatementRecorder(const Connection& db) : m_db(db.raw())
    {
        // SQLITE_TRACE_STMT fires as each prepared statement starts running and passes that
        // statement as the callback's third argument; setting it replaces any trace callback
        // already on the connection.
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementRecorder::trace, this);
    }
    // A zero mask with a null callback switches tracing off, so the connection stops calling into
    // this object once it is destroyed.
    ~StatementRecorder() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    // Simplified SQL texts in the order each was first run; a text run many times appears once.
    QStringList statements;

private:
    // Called by SQLite for each traced event; only SQLITE_TRACE_STMT is requested, so the first
    // argument is not checked and the third is always a prepared statement.
    static int trace(unsigned, void* self, void* stmt, void*)
    {
        auto* r = static_cast<StatementRecorder*>(self);
        // sqlite3_sql gives the text as prepared, with ? placeholders unexpanded, so one statement
        // run for many ids collapses to one entry; simplified() trims the ends and folds line
        // breaks and runs of blanks into single spaces, so the anchored keyword match in
        // fullScansByForeignId sees the statement's first word.
        const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))).simplified();
        // Keeping each text once means each statement is explained only once later, however often
        // it ran.
        if (!r->statements.contains(sql))
            r->statements << sql;
        return 0;
    }
    sqlite3* m_db;
};

// Returns the detail text of each plan step, such as a SEARCH step that names an index or a "SCAN
// TABLE qw_sample" step; if the statement cannot be prepared, it returns one line starting "cannot
// explain" with SQLite's error message, which the caller reports as a finding.
QStringList queryPlan(sqlite3* db, const QString& sql)
{
    QStringList lines;
    sqlite3_stmt* st = nullptr;
    // Unbound ? parameters are allowed: the EXPLAIN statement is only prepared and stepped, never
    // given values, so the plan is chosen without them.
    const QByteArray text = QStringLiteral("EXPLAIN QUERY PLAN %1").arg(sql).toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), -1, &st, nullptr) != SQLITE_OK) {
        lines << QStringLiteral("cannot explain: %1").arg(QString::fromUtf8(sqlite3_errmsg(db)));
        return lines;
    }
    // Each row is one plan step; column 3 holds its detail text, and the earlier columns number
    // the steps.
    while (sqlite3_step(st) == SQLITE_ROW)
        lines << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    // Only reached after a successful prepare; a failed prepare returned early with st still null.
    sqlite3_finalize(st);
    return lines;
}

// The foreign-id columns of each table, by table name in lower case.
QHash<QString, QStringList> foreignIdColumns(const Connection& db)
{
    // Keys are lower-cased because fullScansByForeignId looks tables up by the plan's table name
    // lowered; values keep the column names as the schema spells them.
    QHash<QString, QStringList> result;
    const auto tables = db.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    for (int t = 0; t < tables.count(); ++t) {
        const QString table = tables.text(t, QStringLiteral("name"));
        const auto columns = db.select(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
        for (int c = 0; c < columns.count(); ++c) {
            const QString name = columns.text(c, QStringLiteral("name"));
            // pk is the column's position in the primary key and 0 when the column is not part of
            // it; a key column is the table's own id, so qw_sample_id counts as a foreign id in
            // qw_sample_fldparm but not in a table where it is the primary key.
            const bool ownKey = columns.value(c, QStringLiteral("pk")).toInt() != 0;
            // Matching ignores case, so the schema may spell a column WLIndex or wlindex; a table
            // with none of the listed columns gets no entry at all.
            for (const QString& id : kForeignIds)
                if (!ownKey && name.compare(id, Qt::CaseInsensitive) == 0)
                    result[table.toLower()] << name;
        }
    }
    return result;
}

// Statements that read a child table whole although they compare one of its foreign ids.
QStringList fullScansByForeignId(const Connection& db, const QStringList& statements)
{
    const QHash<QString, QStringList> ids = foreignIdColumns(db);
    // Only steps that read a table whole match; SEARCH steps, which go through an index or key, do
    // not. Captures the table and, for an aliased table, its alias.
    static const QRegularExpression scan(QStringLiteral("^SCAN TABLE (\\w+)(?: AS (\\w+))?"));
    static const QRegularExpression dml(QStringLiteral("^(SELECT|INSERT|UPDATE|DELETE)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (const QString& sql : statements) {
        if (!dml.match(sql).hasMatch())
            continue;
        for (const QString& line : queryPlan(db.raw(), sql)) {
            // A statement that cannot be explained is reported rather than skipped, so the test
            // cannot pass without having checked it.
            if (line.startsWith(QLatin1String("cannot explain"))) {
                found << line + QStringLiteral(": ") + sql;
                continue;
            }
            const auto m = scan.match(line);
            if (!m.hasMatch())
                continue;
            const QString table = m.captured(1);
            // The escaped names become alternatives for the qualifier in the pattern below, e.g.
            // "qw_sample_fldparm|f" for "SCAN TABLE qw_sample_fldparm AS f".
            QStringList names{QRegularExpression::escape(table)};
            if (!m.captured(2).isEmpty())
                names << QRegularExpression::escape(m.captured(2));
            // A scanned table without foreign ids yields an empty list, so reading it whole is
            // accepted.
            for (const QString& column : ids.value(table.toLower())) {
                // "t.col = ", "alias.col IN" or a bare "col = " where the column is not another table's.
                const QRegularExpression compared(
                    QStringLiteral("(?:\\b(?:%1)\\.|(?<![\\w.]))\\[?%2\\]?\\)*\\s*(?:=|\\bIN\\b)")
                        .arg(names.join(QLatin1Char('|')), QRegularExpression::escape(column)),
                    QRegularExpression::CaseInsensitiveOption);
                // For table qw_sample_fldparm and column qw_sample_id the pattern matches
                // "qw_sample_fldparm.qw_sample_id = ?", "WHERE qw_sample_id IN (" and
                // "trim([qw_sample_id]) =", but not "s.qw_sample_id = ?" with s another table's
                // alias. Only = and IN count. The whole statement is searched, not just the part
                // about this table, and the first matching column reports the step once.
                if (compared.match(sql).hasMatch()) {
                    found << QStringLiteral("%1   [%2]").arg(sql, line);
                    break;
                }
            }
        }
    }
    return found;
}

}  // namespace

// Each slot builds its own temporary program with a fresh database, so nothing carries over
// between them.
class TestQueryPlans : public QObject {
    Q_OBJECT

private slots:
    // Every foreign id is the first column of a whole-table index (or the table's key), so any statement
    // that compares it can search.
    void everyForeignIdLeadsAnIndex()
    {
        // The check reads only the schema, so the new database needs no rows.
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        QStringList missing;
        const QHash<QString, QStringList> ids = foreignIdColumns(db);
        for (auto it = ids.constBegin(); it != ids.constEnd(); ++it) {
            // Lower-cased leading columns of the table's indexes. A column that comes second, as
            // in an index on (parm_form_loc, qw_sample_id), cannot be searched alone, so only
            // position 0 counts.
            QSet<QString> leading;
            // index_list also lists the automatic indexes SQLite builds for UNIQUE and PRIMARY KEY
            // constraints, so a foreign id under such a constraint passes without an index of its
            // own.
            const auto indexes = db.select(QStringLiteral("PRAGMA index_list(\"%1\")").arg(it.key()));
            for (int i = 0; i < indexes.count(); ++i) {
                // A partial index serves only queries whose WHERE implies its condition, so it
                // cannot be counted on for every comparison of the column.
                if (indexes.value(i, QStringLiteral("partial")).toInt() != 0)
                    continue;
                // index_info lists the index's columns in key order; row 0 is the leading one.
                const auto columns = db.select(
                    QStringLiteral("PRAGMA index_info(\"%1\")").arg(indexes.text(i, QStringLiteral("name"))));
                if (!columns.isEmpty())
                    leading.insert(columns.text(0, QStringLiteral("name")).toLower());
            }
            for (const QString& column : it.value())
                if (!leading.contains(column.toLower()))
                    missing << it.key() + QLatin1Char('.') + column;
        }
        // QHash order varies between runs, so sorting keeps the failure message the same from run
        // to run.
        missing.sort();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String(", "))));
    }

    // Runs the shared look-ups, updates and delete cascades against one seeded sample tree while
    // recording every statement, then checks the plan of each recorded statement.
    void cascadesAndLookupsSearchByIndex()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        // A ground-water sample with a lab request, field results of several families, and a log of two
        // readings whose reading samples have results of their own; a surface-water sample beside it.
        db.execScript(QStringLiteral(
            "INSERT INTO sitefile (site_id, site_no) VALUES (7, '01');"
            "INSERT INTO qw_sample (qw_sample_id, site_id, qw_samp_ty_cd, qw_parm_map_id, medium_cd, sample_start_dt,"
            " upload_yarb_fg, ProcessStatus) VALUES (1, 7, 2, 2, 'WG', '2024-05-01 10:00:00', -1, 3),"
            " (2, 7, 4, NULL, 'WG', '2024-05-01 10:05:00', 0, 1), (3, 7, 4, NULL, 'WG', '2024-05-01 10:10:00', 0, 1),"
            " (4, 7, 1, 1, 'WS', '2024-05-02 09:00:00', -1, 1), (5, 7, 3, NULL, 'WS', '2024-05-02 09:00:00', 0, 1);"
            "INSERT INTO LU_ZELLASR (ASRIndex, qw_sample_id, site_id) VALUES (1, 1, 7);"
            "INSERT INTO ZELLASR_SCHED (ASRIndex, lab_sched) VALUES (1, '2020');"
            "INSERT INTO ZELLASR_LABCODE (ASRIndex, labcode) VALUES (1, '10');"
            "INSERT INTO ZELLASR_CONTAINER (ASRIndex, container) VALUES (1, 'FU');"
            "INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) VALUES"
            " (1, 'phfldparm1', '00400', '7.50'), (1, 'scfldparm1', '00095', '410'), (1, 'turfldparm1', '63675', '2'),"
            " (1, 'alkfldparm1', '00419', '120'), (1, 'wtfldparm1', '00010', '12.5'), (2, 'phfldparm1', '00400', '7.4'),"
            " (3, 'phfldparm1', '00400', '7.3');"
            "INSERT INTO qw_sample_fldparm_ph (qw_sample_id, parm_form_loc) VALUES (1, 'phfldparm1');"
            "INSERT INTO qw_sample_fldparm_ph_rdngs (qw_sample_id, parm_form_loc, TableLoc) VALUES (1, 'phfldparm1', 1);"
            "INSERT INTO qw_sample_fldparm_sc (qw_sample_id, parm_form_loc) VALUES (1, 'scfldparm1');"
            "INSERT INTO qw_sample_fldparm_sc_rdngs (qw_sample_id, parm_form_loc, TableLoc) VALUES (1, 'scfldparm1', 1);"
            "INSERT INTO qw_sample_fldparm_tur (qw_sample_id, parm_form_loc) VALUES (1, 'turfldparm1');"
            "INSERT INTO qw_sample_fldparm_tur_rdngs (qw_sample_id, parm_form_loc, TableLoc) VALUES (1, 'turfldparm1', 1);"
            "INSERT INTO qw_sample_fldparm_alk (qw_sample_id, parm_form_loc) VALUES (1, 'alkfldparm1');"
            "INSERT INTO qw_sample_fldparm_alk_t (qw_sample_id, alk_index) VALUES (1, 1);"
            "INSERT INTO qw_sample_fldparm_wt (qw_sample_id, parm_form_loc) VALUES (1, 'wtfldparm1');"
            "INSERT INTO qw_subsample (qw_subsample_id, qw_sample_id, upload_yarb_fg, medium_cd) VALUES (1, 1, -1, 'WG'),"
            " (2, 4, 0, 'WS');"
            "INSERT INTO qw_subsample_gw (qw_subsample_id, qw_sample_id, use_calc_fg, ph_va) VALUES (1, 2, -1, '7.4'),"
            " (1, 3, -1, '7.3');"
            "INSERT INTO qw_subsample_sw (qw_subsample_id, qw_sample_id, use_calc_fg, ph_va) VALUES (2, 5, -1, '6.9');"
            "INSERT INTO qw_sample_gw (qw_sample_id) VALUES (1);"
            "INSERT INTO qw_sample_sw (qw_sample_id) VALUES (4);"));

        // Recording starts after the fixture script, so the seeding inserts are neither recorded
        // nor checked; every statement from here until the recorder goes out of scope is.
        StatementRecorder recorder(db);
        QStringList messages;
        // Output buffers for the look-ups; their values are not checked, only the statements the
        // calls run.
        QString text, meth, parm;
        check_sample_header(1, messages);
        check_sample_field(1, QStringLiteral("Medium"), QStringLiteral("medium_cd"), messages);
        sample_has_asr(1);
        check_asr_coding(1, messages);
        update_asr_status(1, messages);
        get_asr_status(1, messages);
        get_name_from_code(QStringLiteral("medium_cd"), QStringLiteral("WG"), text);
        get_fxd_name(QStringLiteral("00041"), QStringLiteral("6"), text);
        get_parm_meth_info(QStringLiteral("ph"), QStringLiteral("00400"), QStringLiteral("X"), text);
        get_valid_parm_meth(QStringLiteral("ph"), QStringLiteral("00400"), QStringLiteral("X"), text, meth);
        get_parm_form_loc(1, QStringLiteral("ph"), text);
        get_family_fldparm(1, QStringLiteral("ph"), text, meth, parm);
        write_fldparm_at_loc(1, QStringLiteral("phfldparm1"), QStringLiteral("00400"), QString(), QString(), QString(),
                             QStringLiteral("7.6"), QString());
        mark_sample_updated(1);
        update_subsample_averages(1);
        update_subsample_medians(4);
        subsample_point_values(1, QStringLiteral("ph"));
        sync_subsample_samples(1);
        sync_subsample_upload_flag(1);
        // The deletes run from the pieces of sample 1 up to whole samples, so each narrower
        // cascade is recorded in its own right before the sample deletes.
        delete_form_loc_data(1, QStringLiteral("phfldparm1"));
        delete_form_loc_data(1, QStringLiteral("scfldparm1"));
        delete_form_loc_data(1, QStringLiteral("turfldparm1"));
        delete_form_loc_data(1, QStringLiteral("alkfldparm1"));
        delete_fldparm_at_loc(1, QStringLiteral("wtfldparm1"));
        delete_sample_rows(QStringLiteral("qw_sample_fldparm_wt"), 1);
        delete_asr(1);
        delete_subsample_reading(QStringLiteral("gw"), 1);
        delete_subsample_readings(QStringLiteral("sw"), 2);
        // For the count below to reach zero, samples 2, 3 and 5, which exist only as readings of
        // subsamples 1 and 2, must be gone as well, through the reading deletes or the sample
        // cascades.
        delete_qw_sample(1);
        delete_qw_sample(4);
        // More than 40 distinct statements shows that the trace was attached and the calls reached
        // the database; an empty recording would otherwise pass the plan check without checking
        // anything.
        QVERIFY(recorder.statements.size() > 40);
        // Confirms that the field-parameter cascade itself was recorded, not only the look-ups.
        QVERIFY(recorder.statements.join(QLatin1Char('\n')).contains(QStringLiteral("DELETE FROM qw_sample_fldparm WHERE")));
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM qw_sample")).toInt(), 0);

        // Plans are taken after all calls, on the same connection and schema the calls used.
        const QStringList scans = fullScansByForeignId(db, recorder.statements);
        QVERIFY2(scans.isEmpty(), qPrintable(scans.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestQueryPlans)
#include "test_query_plans.moc"
