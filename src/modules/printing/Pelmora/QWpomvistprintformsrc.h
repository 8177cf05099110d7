#pragma once
// The upload transaction report: the load-report texts stored with a sample, printed unchanged in a
// fixed-width font on landscape pages, one block after the other.
#include "platform/report/report.h"

class TdmPA;

class TPomvistprtform {
public:
    // A fresh landscape document for the report.
    static brix::report::Document newDocument();
    // Adds the sample's stored texts to doc (starting on a new page when doc already holds pages); the
    // number of stored rows, 0 when the sample has none (doc is then left as it was).
    static int prepare(brix::report::Document& doc, const TdmPA& dm, int qw_sample_id);
};
