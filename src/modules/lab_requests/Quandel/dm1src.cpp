/*
 * Keeps one local database connection and two row sets: the distinct template names with their
 * ids, and the template requests found through an inner join on template_id, both ordered by
 * template name. The constructor fills both sets, and refreshtables rereads them after a change.
 */
#include "dm1src.h"

#include "common/conndbsrc.h"

Tdm1::Tdm1() : m_db(open_local_db())
{
    refreshtables();
}

void Tdm1::refreshtables()
{
    m_templates = m_db.select(QStringLiteral("SELECT DISTINCT TEMPLATEID, template_id FROM LU_ZELLASR_TEMPLATEID ORDER BY TEMPLATEID, template_id"));
    m_detail = m_db.select(QStringLiteral(
        "SELECT t.TEMPLATEID, t.template_id, a.ASRIndex, a.Description, a.UserCode, a.ProjectName "
        "FROM LU_ZELLASR_TEMPLATEID t INNER JOIN LU_ZELLASR a ON t.template_id = a.template_id "
        "ORDER BY t.TEMPLATEID, a.ASRIndex"));
}
