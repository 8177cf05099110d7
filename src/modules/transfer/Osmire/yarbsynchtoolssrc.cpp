/*
 * Runs the quarterly update. It checks the database name and the DSN file, logs in over ODBC,
 * drops earlier scratch tables, and copies each national table into its own local scratch table.
 * It then disconnects and merges ten of those scratch tables into the local tables, dropping each
 * one after its merge. A progress callback gets a step number before each phase and may also be
 * ticked during long copies and merges. Each copy runs in one local transaction and throws with a
 * user-facing message on failure, which stops the steps after it.
 */
#include "yarbsynchtoolssrc.h"

#include "blocksynchsrc.h"
#include "sqlitestatementsrc.h"

#include "platform/logging.h"
#include "platform/net/odbc.h"

#include <QFileInfo>

#include <stdexcept>

using brix::db::Connection;
using brix::net::OdbcColumn;
using brix::net::OdbcValueKind;

namespace {

constexpr int kStepsShown = 24;  // the earlier Windows release counted 24 steps and ran 22

[[noreturn]] void failWith(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

// Text and date columns become TEXT COLLATE NOCASE, so comparisons on them in the scratch tables
// ignore case; dates are kept as their text.
QString columnType(OdbcValueKind kind)
{
    switch (kind) {
    case OdbcValueKind::Integer:
        return QStringLiteral("INTEGER");
    case OdbcValueKind::Real:
        return QStringLiteral("REAL");
    case OdbcValueKind::Binary:
        return QStringLiteral("BLOB");
    case OdbcValueKind::Text:
    case OdbcValueKind::DateTime:
        break;
    }
    return QStringLiteral("TEXT COLLATE NOCASE");
}

}  // namespace

const QVector<YarbImport>& yarb_imports()
{
    // Built once on first use; this order fixes which import gets which step number.
    static const QVector<YarbImport> imports{
        {QStringLiteral("PROTO_ORG"), QStringLiteral("proto_org_tmp1")},
        {QStringLiteral("AGENCY"), QStringLiteral("agency_tmp1")},
        {QStringLiteral("ANL_STAT_CD"), QStringLiteral("anl_stat_cd_tmp1")},
        {QStringLiteral("FXD"), QStringLiteral("fxd_tmp1")},
        {QStringLiteral("HYD_COND_CD"), QStringLiteral("hyd_cond_cd_tmp1")},
        {QStringLiteral("HYD_EVENT_CD"), QStringLiteral("hyd_event_cd_tmp1")},
        {QStringLiteral("MEDIUM_CD"), QStringLiteral("medium_cd_tmp1")},
        {QStringLiteral("METH"), QStringLiteral("meth_tmp1")},
        {QStringLiteral("PARM_METH"), QStringLiteral("parm_meth_tmp1")},
        {QStringLiteral("PARM"), QStringLiteral("parm_tmp1")},
        {QStringLiteral("SAMP_TYPE_CD"), QStringLiteral("samp_type_cd_tmp1")},
    };
    return imports;
}

QString yarb_connection_string(const YarbLogin& login)
{
    using brix::net::odbcConnectionValue;
    // UID and PWD are named to odbcFileDsnAttributes and then appended from the login, each value
    // passed through odbcConnectionValue.
    return brix::net::odbcFileDsnAttributes(login.dsnPath, {QStringLiteral("UID"), QStringLiteral("PWD")})
           + QStringLiteral("UID=%1;PWD=%2;").arg(odbcConnectionValue(login.user), odbcConnectionValue(login.password));
}

void drop_tmp_table(const Connection& db, const QString& scratch)
{
    const QString name = scratch.trimmed();
    // The name is placed inside brackets in the SQL text, so only plain identifiers such as
    // fxd_tmp1 pass; anything else throws.
    if (!brix::db::isPlainIdentifier(name))
        failWith(QStringLiteral("%1 is no table name.").arg(name));
    db.exec(QStringLiteral("DROP TABLE IF EXISTS [%1]").arg(name));
}

int import_yarb_table(brix::net::OdbcConnection& odbc, const Connection& db, const QString& owner,
                      const QString& national, const QString& scratch, const std::function<void()>& tick)
{
    // For example, owner " yarb" and table "medium_cd" give YARB.MEDIUM_CD.
    const QString source = owner.trimmed().toUpper() + QLatin1Char('.') + national.trimmed().toUpper();
    brix::net::OdbcQuery query(odbc);
    query.exec(QStringLiteral("SELECT * FROM %1").arg(source));
    const QVector<OdbcColumn>& cols = query.columns();
    QStringList defs, names, marks;
    // The columns are checked before the transaction opens, so a bad column name leaves the local
    // database untouched.
    for (const OdbcColumn& c : cols) {
        if (!brix::db::isPlainIdentifier(c.name))
            failWith(QStringLiteral("The national table %1 has a column named \"%2\", which cannot be taken over.").arg(source, c.name));
        // SQLite column names ignore case, so Code and CODE would clash in the new table; the
        // duplicate is refused here.
        for (const QString& n : std::as_const(names))
            if (n.compare(c.name, Qt::CaseInsensitive) == 0)
                failWith(QStringLiteral("The national table %1 names the column %2 twice.").arg(source, c.name));
        // Each scratch column keeps the national column's name, with its SQL type taken from
        // columnType.
        defs << QStringLiteral("[%1] %2").arg(c.name, columnType(c.kind));
        names << c.name;
        marks << QStringLiteral("?");
    }
    if (cols.isEmpty())
        failWith(QStringLiteral("The national table %1 has no columns.").arg(source));

    brix::db::Transaction tx(db);
    drop_tmp_table(db, scratch);
    db.exec(QStringLiteral("CREATE TABLE [%1] (%2)").arg(scratch, defs.join(QLatin1String(", "))));
    QStringList quoted;
    for (const QString& n : std::as_const(names))
        quoted << QStringLiteral("[%1]").arg(n);
    const QString insert = QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                               .arg(scratch, quoted.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
    osmire::StatementCache statements(db);
    QVector<QVariant> row;
    int count = 0;
    while (query.next(row)) {
        if (!statements.run(insert, row))
            failWith(QStringLiteral("A row of the national table %1 could not be kept.").arg(source));
        ++count;
        // Ticks once per 1000 rows; 2500 rows tick at 1000 and 2000.
        if (tick && count % 1000 == 0)
            tick();
    }
    statements.clear();
    tx.commit();
    return count;
}

QString yarb_update_refusal(const QString& dbNode, const QString& dsnPath)
{
    // The name is upper-cased and must be a plain identifier because it becomes the table owner in
    // OWNER.TABLE; "yarb" passes as YARB, "my db" does not.
    if (!brix::db::isPlainIdentifier(dbNode.trimmed().toUpper()))
        return QStringLiteral("\"%1\" is no national database name: choose the YARB server and database in the settings.").arg(dbNode.trimmed());
    if (!QFileInfo(dsnPath).isFile())
        return QStringLiteral("The file DSN of the national server, %1, was not found. Put the YARB.dsn file of the ODBC "
                              "driver there and save the YARB settings again.").arg(dsnPath);
    return QString();
}

bool run_quarterly_update(const Connection& db, const QString& dbNode, const YarbLogin& login, const SynchProgress& progress)
{
    const QString owner = dbNode.trimmed().toUpper();
    if (const QString refusal = yarb_update_refusal(dbNode, login.dsnPath); !refusal.isEmpty())
        failWith(refusal);

    // The steps are shown as the earlier Windows release numbered them: the number alone, out of 24.
    auto step = [&](int n) {
        if (progress.step)
            progress.step(n, QStringLiteral("Step %1 of %2").arg(n).arg(kStepsShown));
    };

    // Step 1 logs in before it removes an earlier run's tables: nothing local is touched before the
    // national database has accepted the login.
    step(1);
    brix::net::OdbcConnection odbc;
    try {
        odbc.connect(yarb_connection_string(login), login.loginTimeoutSeconds);
    } catch (const brix::net::OdbcError& e) {
        failWith(QStringLiteral("The national database could not be reached; nothing was changed.\n%1").arg(e.message()));
    }
    // Earlier scratch tables are dropped only after the login succeeded.
    for (const YarbImport& i : yarb_imports())
        drop_tmp_table(db, i.scratch);

    // Step 1 is the login, the eleven imports take steps 2 to 12, and the ten merges take 13 to
    // 22.
    int n = 2;
    for (const YarbImport& i : yarb_imports()) {
        step(n++);
        try {
            import_yarb_table(odbc, db, owner, i.national, i.scratch, progress.tick);
        } catch (const brix::net::OdbcError& e) {
            // Only ODBC errors are reworded with the table's name; DbError from the local side
            // passes through unchanged.
            failWith(QStringLiteral("The national table %1.%2 could not be read.\n%3").arg(owner, i.national, e.message()));
        }
    }
    // The merges use only the local database, so the national connection is closed before they
    // start.
    odbc.disconnect();

    struct Merge {
        QString table;
        std::function<MergeResult(const Connection&, const MergeTick&)> run;
    };
    const QVector<Merge> merges{
        {QStringLiteral("anl_stat_cd"), [](const Connection& c, const MergeTick& t) { return merge_code_table(c, QStringLiteral("anl_stat_cd"), t); }},
        {QStringLiteral("fxd"), merge_fxd},
        {QStringLiteral("hyd_cond_cd"), [](const Connection& c, const MergeTick& t) { return merge_code_table(c, QStringLiteral("hyd_cond_cd"), t); }},
        {QStringLiteral("hyd_event_cd"), [](const Connection& c, const MergeTick& t) { return merge_code_table(c, QStringLiteral("hyd_event_cd"), t); }},
        {QStringLiteral("medium_cd"), [](const Connection& c, const MergeTick& t) { return merge_code_table(c, QStringLiteral("medium_cd"), t); }},
        {QStringLiteral("samp_type_cd"), [](const Connection& c, const MergeTick& t) { return merge_code_table(c, QStringLiteral("samp_type_cd"), t); }},
        {QStringLiteral("meth"), merge_meth},
        {QStringLiteral("parm"), merge_parm},
        {QStringLiteral("parm_meth"), merge_parm_meth},
        {QStringLiteral("proto_org_cd"), merge_proto_org},
    };
    for (const Merge& m : merges) {
        step(n++);
        const MergeResult r = m.run(db, progress.tick);
        qCInfo(brix::log::modules()) << m.table << ": updated" << r.updated << "appended" << r.appended << "refused" << r.skipped;
        // The scratch name follows the table name plus _tmp1, for example fxd becomes fxd_tmp1.
        // The one exception is proto_org_cd, whose import went to proto_org_tmp1.
        drop_tmp_table(db, m.table == QLatin1String("proto_org_cd") ? QStringLiteral("proto_org_tmp1") : m.table + QStringLiteral("_tmp1"));
    }
    // agency_tmp1 stays until the next run, as the agency list is not merged.
    return true;
}
