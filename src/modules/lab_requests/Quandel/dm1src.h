#pragma once
// The templates and their requests, read for the template manager and chooser.

#include "platform/db/database.h"

class Tdm1 {
public:
    Tdm1();  // reads both lists; throws DbError
    // Reads the templates (by name) and the template requests again.
    void refreshtables();
    const brix::db::RowSet& ASRtemplate() const { return m_templates; }
    const brix::db::RowSet& ASRTEMPLATE_DETAIL() const { return m_detail; }

private:
    brix::db::Connection m_db;
    brix::db::RowSet m_templates;
    brix::db::RowSet m_detail;
};
