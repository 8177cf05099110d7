// Stands in for the generic field-parameter library that the cross-section rows of families without a
// form of their own open: each "form" stores a result at the location it was opened on, as the user
// would by saving there, and returns -1 as the real entries do. The edit entry stores 5 under the map's
// parameter of the location; the clone entry takes the source's parameter and method and stores 7.

#include "common/conndbsrc.h"
#include "common/entries/Larraby.h"
#include "platform/db/database.h"
#include "platform/loader/entry.h"

#include <type_traits>

BRIX_ENTRY int do_qwgenericparm(int qw_sample_id, const QString&, const QString& parm_form_loc)
{
    return brix::guardEntry(-1, [&] {
        const brix::db::Connection db = open_local_db();
        const brix::db::Params p{{QStringLiteral("id"), qw_sample_id}, {QStringLiteral("loc"), parm_form_loc}};
        if (db.exec(QStringLiteral("UPDATE qw_sample_fldparm SET fld_va = '5' WHERE qw_sample_id = :id AND parm_form_loc = :loc"),
                    p)
            == 0)
            db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) "
                                   "SELECT s.qw_sample_id, d.parm_form_loc, d.default_parm_cd, '5' FROM qw_sample s "
                                   "INNER JOIN qw_parm_map_detail d ON d.qw_parm_map_id = s.qw_parm_map_id "
                                   "WHERE s.qw_sample_id = :id AND d.parm_form_loc = :loc"),
                    p);
        return -1;
    });
}

BRIX_ENTRY int do_clone_qwgenericparm(int qw_sample_id, int clone_qw_sample_id, const QString&,
                                      const QString& parm_form_loc)
{
    return brix::guardEntry(-1, [&] {
        const brix::db::Connection db = open_local_db();
        const brix::db::Params p{{QStringLiteral("id"), qw_sample_id},
                                 {QStringLiteral("clone"), clone_qw_sample_id},
                                 {QStringLiteral("loc"), parm_form_loc}};
        db.exec(QStringLiteral("DELETE FROM qw_sample_fldparm WHERE qw_sample_id = :id AND parm_form_loc = :loc"),
                {{QStringLiteral("id"), qw_sample_id}, {QStringLiteral("loc"), parm_form_loc}});
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va) "
                               "SELECT :id, parm_form_loc, parm_cd, meth_cd, '7' FROM qw_sample_fldparm "
                               "WHERE qw_sample_id = :clone AND parm_form_loc = :loc"),
                p);
        return -1;
    });
}

static_assert(std::is_same_v<decltype(&do_qwgenericparm), do_qwgenericparm_t>);
static_assert(std::is_same_v<decltype(&do_clone_qwgenericparm), do_clone_qwgenericparm_t>);
