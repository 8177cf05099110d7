#pragma once
// The lab-request report: one "ANALYTICAL SERVICES REQUEST FORM" page per lab request of a sample whose
// status is above 0. Prepare reads the requests into AsrPage values; layout puts each on a page of its own,
// and on a second where its texts need more room than one page has.
#include "common/zellasrsrc.h"
#include "platform/db/database.h"
#include "platform/report/report.h"

#include <QList>
#include <QMap>

class TdmPA;

struct AsrPage {
    int ASRIndex = 0;
    QMap<QString, QString> f;  // the request's and the sample's texts by column name, as printed
    QString ppZELLComments, ppLabSchedule, ppLabCode, ppBottles;
    QString SC_val, SC_rmk_cd, ph_val, ph_rmk_cd, alk_val, alk_rmk_cd;
    QString lbBRIXversion;
};

class TQUIBSRFORM {
public:
    TQUIBSRFORM() = default;

    // While set, moving to another request does not reload its lists (the entry clears it before printing).
    bool formloading = true;
    bool asr_loaded = false;
    int loaded_asr_index = -999999999;

    static brix::report::Document newDocument();

    // The pages of the sample's requests with status above 0; none when it has no such request.
    QList<AsrPage> prepare(const TdmPA& dm, int qw_sample_id);
    // Adds each request's form to doc from a new page (a request whose texts need more room goes on over a
    // further page); the number of requests laid out.
    static int layout(brix::report::Document& doc, const QList<AsrPage>& pages);

private:
    // Fills the lists and field values of the request in `row` of `requests` into page, unless that request
    // is the one already loaded.
    void loadform(const TdmPA& dm, const brix::db::RowSet& requests, int row, AsrPage& page);

    Tzellasr zellasr;
    AsrPage m_loaded;  // the lists of loaded_asr_index
};
