/*
 * Stores a note sheet's level and its transfer status inside one transaction. The caller's key and
 * mode change only after the commit succeeds.
 */
#include "WLsavesrc.h"

#include "platform/logging.h"

bool store_waterlevel(THARVBaseDM& dm, formsavemodetype& mode, int& WLSAMPLEINDEX, QString* why)
{
    if (mode == wlReadOnly)
        return true;
    const brix::db::Connection& db = dm.connection();
    try {
        brix::db::Transaction tx(db);
        // A new level goes in with key -1, and SaveHARV returns the stored key through `key`.
        int key = mode == wlAdd ? -1 : WLSAMPLEINDEX;
        if (!dm.SaveHARV(mode == wlAdd ? WLNewRecord : WLEditRecord, key)) {
            if (why)
                *why = QStringLiteral("The water level is no longer in the database.");
            return false;
        }
        // ProcessStatus is set inside the same transaction, so a status never exists without its
        // level.
        if (mode == wlAdd)
            db.exec(QStringLiteral("UPDATE gw_level SET ProcessStatus = 1 WHERE WLSAMPLEINDEX = :k"),
                    {{QStringLiteral("k"), key}});
        else  // a level not yet sent on stays new
            db.exec(QStringLiteral("UPDATE gw_level SET ProcessStatus = 2 WHERE WLSAMPLEINDEX = :k "
                                   "AND (ProcessStatus IS NULL OR ProcessStatus <> 1)"),
                    {{QStringLiteral("k"), key}});
        // If commit or any step before it throws, the transaction object is left uncommitted, and
        // mode and WLSAMPLEINDEX keep their old values.
        tx.commit();
        WLSAMPLEINDEX = key;
        mode = wlEdit;
        return true;
    } catch (const brix::db::DbError& e) {
        qCWarning(brix::log::modules) << "water level not stored:" << e.message();
        if (why)
            *why = e.message();
        return false;
    }
}
