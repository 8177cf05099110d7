#pragma once
// Reads the load report the transfer left in the batch folder back into the local database: each
// transaction's sample marked uploaded (3, with its national record number) or failed (4), and the
// transaction's text kept with the sample in qw_sample_yarbpomvist.

#include "pomvistrecClassSrc.h"

#include "platform/db/database.h"

#include <QString>

namespace harrodel {

// Applies one record: finds the local sample by site number, begin date and time to the minute and medium
// code (case and seconds must match); nothing changes when there is none. Returns the sample's id, or 0.
int UpdateBrixDB(const brix::db::Connection& db, TPomVistRecClass& rec);

// Reads <folder>/pomvist.txt and applies every record; a record that cannot be applied is logged and the
// next one goes on. Throws std::runtime_error when the report is missing or cannot be read, so that the
// samples stay at 5 and the caller says why.
void parse_load_report(const QString& folder);

}  // namespace harrodel
