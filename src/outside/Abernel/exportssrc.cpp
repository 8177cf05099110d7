/*
 * Exports update_db, which brings the local database up to the schema built into this library. It
 * reads the configured path and password and passes the steps from schema_steps to
 * upgrade_database. If the password setting gives nothing, it warns without touching the database.
 * It returns -1 on success and 0 otherwise. A message box appears only for an empty password or
 * for a database made by a newer program; other failures reach only the log.
 */
#include "common/conndbsrc.h"
#include "common/entries/Abernel.h"
#include "platform/db/passwordcipher.h"
#include "platform/logging.h"
#include "platform/process.h"
#include "platform/ui/messagebox.h"
#include "updatedbsrc.h"

#include <QApplication>

#include <type_traits>

BRIX_ENTRY int update_db()
{
    return brix::guardEntry(0, [] {
        const QString path = local_db_path().trimmed();
        const QString defaultPath = brix::programFolder() + QStringLiteral("brix7_db.accdb");
        // Only the default database may be made here; any other path must name an existing file.
        const bool mayCreate = path == defaultPath;
        QString password;
        access_db_password(password);
        if (password.isEmpty()) {
            // Only the settings can be mended here; say which one.
            const QString message = QStringLiteral("The database password setting gives no password: [BRIXDATABASE] "
                                                   "CipherText in %1 is empty or not a cipher text. The database %2 "
                                                   "was neither made nor opened.")
                                        .arg(settings_file_name(), path);
            qCWarning(brix::log::outside()).noquote() << "update_db:" << message;
            brix::ui::MessageBox::warning(QApplication::activeWindow(), message);
            return 0;
        }
        const UpgradeResult r = upgrade_database(path, password, mayCreate, schema_steps());
        // The key is wiped right after its one use and before the result is looked at, so it does
        // not stay in memory on either outcome.
        brix::db::burn(password);
        if (r.ok)
            return -1;
        qCWarning(brix::log::outside()).noquote() << "update_db:" << r.message;
        if (r.tooNew)
            brix::ui::MessageBox::warning(QApplication::activeWindow(), r.message);
        return 0;
    });
}

static_assert(std::is_same_v<decltype(&update_db), update_db_t>);
