#pragma once
// Carries a user's configuration from the previous version's tables into the local database: sites with
// their water-level defaults, proposals, lab codes and schedules, collectors, projects, user codes, lots,
// lab-request templates, meters with their probes, and favourite marks. No samples or measurements.
//
// Each step runs in one transaction; each old row in a savepoint of its own, so a row that cannot be
// read or written is left out (and counted) while the step goes on. Anything else that fails (a table
// or column missing) ends the run at that step; the steps before it stay. A step is stored whole or not
// at all: when the database ends the step's transaction by itself (a full disk, an I/O error) the run
// stops there with brix::db::TransactionLost, whose message says why and that nothing of the step was
// stored. Running it again adds nothing twice: rows are matched first and written again.
//
// Each step reads its old table once and finds the new rows it matches through keys read once per
// step, so its time grows with its rows and not with their square.

#include "oldtablesrc.h"

#include "platform/db/database.h"

#include <QHash>
#include <QMap>
#include <QString>

#include <functional>

// What an old lot type becomes.
struct TLotTypeMapping {
    QString lot_num_ty_cd;   // the import's type code (unknown types unchanged)
    QString cond_std_ty_cd;  // "KCL" for conductance standards, else empty (not written)
};

class TBrix6Import {
public:
    static constexpr int kSteps = 11;

    // Works on the local database (open_local_db), where the lab-request lists are stored too.
    explicit TBrix6Import(OldTableSource& old);

    // Called before each of steps 1 to 10 with its number. An exception it throws ends the run before
    // that step begins: the steps before it are stored whole, nothing of it or after it.
    std::function<void(int step)> beforeStep;

    // Sites, then steps 1 to 10. Throws on an error outside one row.
    void run();

    // Rows left out, per old table.
    const QMap<QString, int>& skipped() const { return m_skipped; }
    int skippedCount() const;

    static TLotTypeMapping mapLotType(const QString& lotType);

    void importSites();
    void importProposals();      // step 1
    void importLabCodes();       // step 2
    void importLabSchedules();   // step 3
    void importCollectors();     // step 4
    void importProjects();       // step 5
    void importUserCodes();      // step 6
    void importLotNumbers();     // step 7
    void importTemplates();      // step 8
    void importMeters();         // step 9
    void importFavorites();      // step 10

private:
    struct Column {
        QString name;
        std::function<QVariant(const brix::db::RowSet&, int)> value;
    };
    struct ListStep {
        QString oldTable;
        QString newTable;
        QStringList matchNew;  // new columns compared ...
        QStringList matchOld;  // ... with these trimmed old values
        QStringList oldColumns;
        QList<Column> columns;
        // Runs after the row is written, with its rowid, in the same savepoint.
        std::function<void(const brix::db::RowSet&, int row, qint64 rowid)> after;
    };
    void listStep(const ListStep& s);
    OldTable readOld(const QString& table, const QStringList& columns);
    void countSkipped(const QString& table, int n = 1);
    // Runs `work` in a savepoint; a failure rolls it back and counts the row. False when it failed.
    // A failure that took the step's transaction with it is no bad row: it ends the step (stepLost).
    bool inRow(const QString& table, const std::function<void()>& work);
    // Commits the step's transaction; a commit that fails leaves nothing of the step (stepLost).
    void commitStep(brix::db::Transaction& tr);
    // The failure that ends the current step, for a database failure that left nothing of it.
    brix::db::TransactionLost stepLost(const brix::db::DbError& cause) const;

    void siteDefaults(qint64 siteId, const QString& siteNo);
    void templateRequests(const OldTable& old, const QList<int>& rows, qint64 templateId);
    void attachProbe(qint64 meterId, const QString& parm, const QString& meth, const QString& probeNo);
    void codeFavorites(const OldTable& favs, const QString& table, const QString& listId);
    void fixedValueFavorites(const OldTable& favs, const QString& parmCd);

    OldTableSource& m_old;
    brix::db::Connection m_db;
    QMap<QString, int> m_skipped;
    int m_step = 0;  // the step running (0: the sites), for the failure text

    // Read once, when a new site first needs them.
    bool m_gwLoaded = false;
    OldTable m_gwOld;
    QHash<QString, int> m_gwRowOfSite;  // the first old row of each site number
    OldTable m_harvCodes;
};
