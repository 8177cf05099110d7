// Site search and site configuration: the one dialog through which a site is chosen for a sample or
// a water level, and through which sites are added, corrected and removed.

#include "sitesearchform.h"

#include "common/conndbsrc.h"
#include "common/entries/Zandrick.h"
#include "platform/loader/entry.h"

#include <QApplication>

#include <type_traits>

// -1 when a site was chosen (its key then in *site_id); 0 on Cancel, *site_id untouched. The texts are
// read, never changed: the first starts the search, the second is the caller's current station.
BRIX_ENTRY int sitesearch_full(QString& search1, QString& search2, int* site_id)
{
    return brix::guardEntry(0, [&] {
        const brix::db::Connection db = open_local_db();
        Tsitesearchform form(db, search1, search2, site_id ? *site_id : 0, QApplication::activeWindow());
        if (form.exec() != QDialog::Accepted || form.chosenSiteId() == 0)
            return 0;
        if (site_id)
            *site_id = form.chosenSiteId();
        return -1;
    });
}

// The entry types above must stay the ones callers are built against.
static_assert(std::is_same_v<decltype(&sitesearch_full), sitesearch_full_t>);
