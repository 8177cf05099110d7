// What the import of the previous version's configuration costs per lot as the lot table grows: the whole
// import run on a fresh default database, from Paradox tables written with pxlib that hold only lots
// (3,000, then 30,000), and the same for sites. The time per row of the large table must stay under
// twice that of the small one.
//
//   build/benchbin/bench_quelbrand            prints the measurements

#include "benchsupport.h"
#include "brix6importsrc.h"
#include "paradoxtablesrc.h"
#include "programs/Quelbrand/paradoxfixture.h"

#include "common/conndbsrc.h"
#include "common/entries/Abernel.h"
#include "platform/db/database.h"
#include "platform/loader/library.h"
#include "platform/process.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

const char* const kLotTypes[] = {"pH", "SPECIFIC CONDUCTANCE", "DISSOLVED OXYGEN", "TURBIDITY", "PH7", "BUFFER X"};

QList<QVariantList> lots(int n)
{
    QList<QVariantList> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i)
        rows << QVariantList{QStringLiteral("LOT-%1").arg(i, 6, 10, QLatin1Char('0')), 7.0 + (i % 5),
                             QStringLiteral("Y%1").arg(i), QStringLiteral("lot number %1").arg(i),
                             QDate(2030, 1, 1).addDays(i % 700), QDate(2024, 1, 1).addDays(i % 300),
                             QString::fromLatin1(kLotTypes[i % int(std::size(kLotTypes))]), i % 3 == 0};
    return rows;
}

QList<QVariantList> sites(int n)
{
    QList<QVariantList> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i)
        rows << QVariantList{QStringLiteral("%1").arg(400000 + i), QStringLiteral("Site %1").arg(i),
                             QStringLiteral("F%1").arg(i), i % 2 == 0, i % 2 != 0};
    return rows;
}

QList<QVariantList> levels(int n)
{
    QList<QVariantList> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i)
        rows << QVariantList{QStringLiteral("%1").arg(400000 + i), QStringLiteral("MP"), QStringLiteral("Static")};
    return rows;
}

struct Result {
    double seconds = -1;  // the step's time; below zero when the run failed
    int stored = 0;
};

// One import into a fresh default database of a program folder of its own; `step` is the step timed
// (0 for the sites, which run before step 1).
Result importOnce(const QString& table, const QList<QVariantList>& rows, int step, const QString& countSql,
                  QTextStream& out)
{
    Result result;
    QTemporaryDir dir;
    if (!make_bench_database(dir, QStringLiteral("Quelbrand"), out))
        return result;
    QTemporaryDir old;
    pxfixture::Brix6Folder folder;
    folder.rows[table] = rows;
    if (table == QLatin1String("LU_Site")) {
        folder.rows[QStringLiteral("groundwaterfile")] = levels(rows.size());
        folder.rows[QStringLiteral("FLU_HARV_PARAMCODES")] = {{QStringLiteral("243")}, {QStringLiteral("238")}};
        folder.rows[QStringLiteral("FLU_HARV_PARAMCODES_DETAIL")] = {
            {QStringLiteral("243"), QStringLiteral("MP"), QStringLiteral("M")},
            {QStringLiteral("238"), QStringLiteral("Static"), QStringLiteral("1")}};
    }
    if (!folder.write(old.path())) {
        out << "the Paradox tables could not be written\n";
        return result;
    }

    ParadoxTables source(old.path());
    TBrix6Import import(source);
    QElapsedTimer clock;
    qint64 begin = 0, end = -1;
    clock.start();
    import.beforeStep = [&](int n) {
        if (n == step)
            begin = clock.nsecsElapsed();
        if (n == step + 1)
            end = clock.nsecsElapsed();
    };
    try {
        import.run();
    } catch (const std::exception& e) {
        out << "the import failed: " << e.what() << "\n";
        return result;
    }
    result.seconds = (end - begin) / 1e9;
    result.stored = open_local_db().scalar(countSql).toInt();
    brix::db::closeAllConnections();
    brix::setProgramFilePathForTesting(QString());
    return result;
}

bool compare(const QString& what, const QString& table, QList<QVariantList> (*make)(int), int step,
             const QString& countSql, QTextStream& out)
{
    const int small = 3000, large = 30000;
    const Result a = importOnce(table, make(small), step, countSql, out);
    const Result b = importOnce(table, make(large), step, countSql, out);
    if (a.seconds < 0 || b.seconds < 0)
        return false;
    const double perA = a.seconds * 1e3 / small, perB = b.seconds * 1e3 / large;
    out << what << ": " << small << " in " << a.seconds << " s (" << perA << " ms each, " << a.stored << " stored), "
        << large << " in " << b.seconds << " s (" << perB << " ms each, " << b.stored << " stored); ratio "
        << perB / perA << " (goal < 2)\n";
    out.flush();
    return a.stored == small && b.stored == large;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);

    bool ok = compare(QStringLiteral("lots (step 7)"), QStringLiteral("LU_LotNumber"), lots, 7,
                      QStringLiteral("SELECT count(*) FROM LU_LotNumber"), out);
    // The sites run before step 1: their time ends where step 1 begins.
    ok = compare(QStringLiteral("sites with water-level defaults"), QStringLiteral("LU_Site"), sites, 0,
                 QStringLiteral("SELECT count(*) FROM sitefile"), out)
         && ok;
    return ok ? 0 : 1;
}
