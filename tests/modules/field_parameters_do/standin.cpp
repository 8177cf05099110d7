// Stands in for the companion families' libraries (water temperature, barometric pressure, specific
// conductance) that the dissolved-oxygen form opens: each "form" stores a result of its own at the
// location it was opened on, as the user would by saving there, and returns -1 as the real entries do.

#include "common/conndbsrc.h"
#include "common/entries/fieldparm.h"
#include "platform/db/database.h"

#include <type_traits>

namespace {

int store(int qw_sample_id, const QString& parm_form_loc, const QString& value)
{
    return brix::guardEntry(-1, [&] {
        const brix::db::Connection db = open_local_db();
        const brix::db::Params p{{QStringLiteral("id"), qw_sample_id},
                                 {QStringLiteral("loc"), parm_form_loc},
                                 {QStringLiteral("va"), value}};
        if (db.exec(QStringLiteral("UPDATE qw_sample_fldparm SET fld_va = :va WHERE qw_sample_id = :id AND parm_form_loc = :loc"),
                    p)
            == 0)
            db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, fld_va) VALUES (:id, :loc, :va)"),
                    p);
        return -1;
    });
}

}  // namespace

BRIX_ENTRY int do_qw_wt_parm(int qw_sample_id, const QString&, const QString& parm_form_loc)
{
    return store(qw_sample_id, parm_form_loc, QStringLiteral("20"));
}

BRIX_ENTRY int do_qw_bp_parm(int qw_sample_id, const QString&, const QString& parm_form_loc)
{
    return store(qw_sample_id, parm_form_loc, QStringLiteral("760"));
}

BRIX_ENTRY int do_qw_sc_parm(int qw_sample_id, const QString&, const QString& parm_form_loc)
{
    return store(qw_sample_id, parm_form_loc, QStringLiteral("50000"));
}

static_assert(std::is_same_v<decltype(&do_qw_wt_parm), qw_parm_entry_type>);
