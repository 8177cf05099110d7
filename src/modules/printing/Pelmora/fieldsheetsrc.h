#pragma once
// The ground-water and surface-water field sheets: gather a sample (sheetdatasrc), decide its blocks
// (sheetvisibilitysrc) and lay them out as pages. One FieldSheet prints many samples of a run; only the
// form's headings carry over from one sample to the next.
#include "sheetdatasrc.h"

#include "platform/report/report.h"

class FieldSheet {
public:
    explicit FieldSheet(SheetKind kind) : m_kind(kind) {}

    static brix::report::Document newDocument();

    // Appends the sample's pages to `doc`, starting on a new page. False when the sample has no row (the
    // document is then left as it was).
    bool prepare_print(const brix::db::Connection& db, int qw_sample_id, brix::report::Document& doc);

    const SheetData& data() const { return m_data; }
    const SheetBlocks& blocks() const { return m_blocks; }

private:
    SheetKind m_kind;
    SheetHeadings m_headings;
    SheetData m_data;
    SheetBlocks m_blocks;
};
