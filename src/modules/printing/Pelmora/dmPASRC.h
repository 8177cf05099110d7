#pragma once
// The print library's queries: one connection for one entry call, each query read into memory for the
// sample it is asked about.
#include "platform/db/database.h"

class TdmPA {
public:
    // Opens the local database named in the settings; throws brix::db::DbError when it cannot be opened.
    TdmPA();

    const brix::db::Connection& dmpaConnection() const { return m_conn; }

    // The sample with its site: site_info ("agency site"), site_no, agency_cd, site_nm and every sample column.
    brix::db::RowSet qw_sample(int qw_sample_id) const;
    // The sample's lab requests that are to be printed (error_status_cd above 0), in request order.
    brix::db::RowSet LU_ZELLASR(int qw_sample_id) const;
    // The versions, newest first.
    brix::db::RowSet updates_log() const;
    // The load-report texts stored for the sample, in the order they were stored.
    brix::db::RowSet q_pomvist(int qw_sample_id) const;

    // The first field value of the request's sample with that parameter code: value and remark, trimmed;
    // false when the sample has none.
    bool fieldValue(int ASRIndex, const QString& parm_cd, QString& value, QString& remark) const;
    // As fieldValue, for the first value of the alkalinity family.
    bool alkalinityValue(int ASRIndex, QString& value, QString& remark) const;

    // "Printed from <newest version> Revised 07/07".
    QString versionLine() const;

private:
    brix::db::Connection m_conn;
};
