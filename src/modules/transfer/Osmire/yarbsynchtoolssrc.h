#pragma once
// The quarterly update: the eleven national reference tables are read through the file DSN into scratch
// tables of the local database ("<table>_tmp1"), then merged into the local tables (blocksynchsrc.h).
//
// Nothing local changes before the national database has accepted the login: a wrong password or a server
// that does not answer ends the run with a message and leaves every table as it was.

#include "platform/db/database.h"

#include <QString>
#include <QVector>

#include <functional>

namespace brix::net {
class OdbcConnection;
}

struct YarbImport {
    QString national;  // MEDIUM_CD
    QString scratch;   // medium_cd_tmp1
};
// The imports in their order (steps 2 to 12).
const QVector<YarbImport>& yarb_imports();

// What the run reports while it works: the step ("Step 5 of 24"), step / 24 on the bar.
// It may throw (the user cancelled) where stopping leaves nothing half done.
struct SynchProgress {
    std::function<void(int step, const QString& text)> step;
    std::function<void()> tick;
};

struct YarbLogin {
    QString dsnPath;
    QString user;
    QString password;
    int loginTimeoutSeconds = 30;
};

// The connection string for the file DSN with the user's name and password.
QString yarb_connection_string(const YarbLogin& login);

// Why an update cannot start with this database name and file DSN (a text for the user), empty when it
// can: said before the user is asked to log in.
QString yarb_update_refusal(const QString& dbNode, const QString& dsnPath);

// Runs steps 1 to 22. Throws std::runtime_error (or DbError) with a message for the user when a step
// fails; the steps after it do not run. True when every step ran.
bool run_quarterly_update(const brix::db::Connection& db, const QString& dbNode, const YarbLogin& login,
                          const SynchProgress& progress = {});

// Drops a scratch table when it exists.
void drop_tmp_table(const brix::db::Connection& db, const QString& scratch);

// Reads `owner`.`national` into a new scratch table (one transaction: a failure leaves no scratch table).
// Returns the number of rows.
int import_yarb_table(brix::net::OdbcConnection& odbc, const brix::db::Connection& db, const QString& owner,
                      const QString& national, const QString& scratch, const std::function<void()>& tick = {});
