#pragma once
// Zandrick: site search and site configuration.
#include <QString>
// Non-zero when a site was chosen; *site_id then holds its sitefile key.
using sitesearch_full_t = int (*)(QString& search1, QString& search2, int* site_id);
