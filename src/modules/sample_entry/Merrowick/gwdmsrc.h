#pragma once
// The header form's reads of the local database: one sample row and one site with its display text.
// Every read opens the local database for the call and returns the rows in memory.

#include "platform/db/database.h"

class TGWdm {
public:
    TGWdm() = default;

    brix::db::Connection asrformsession() const;

    // site_id, agency_cd, site_no, site_info ("(agency) number :station name"), FieldID.
    brix::db::RowSet site_info_by_site_id(int site_id) const;
    // Every column of the sample.
    brix::db::RowSet qw_sample_by_sample_id(int qw_sample_id) const;
    // The sample when it is of the type named `qw_samp_ty_nm` ("SWQW", "GWQW"); empty otherwise.
    brix::db::RowSet sample_of_type(int qw_sample_id, const QString& qw_samp_ty_nm) const;
    // The national database and record number of the sample's first load-report row: "DB 12345";
    // empty without a row.
    QString yarb_record_text(int qw_sample_id) const;
};
