// A field-parameter library for the dispatcher tests. Each entry writes its name and arguments into the
// table dispatch_calls of the local database, shows a form and leaves it for deferred deletion, as the
// real forms do when they close; the form writes "form gone" when it is destroyed.

#include "common/conndbsrc.h"
#include "common/entries/fieldparm.h"
#include "platform/db/database.h"

#include <QDialog>
#include <QVariant>

#include <type_traits>

namespace {

// Inserts one row into dispatch_calls through named parameters; the module column always gets
// TESTFAM_NAME, so a test can tell which built library answered, and cloneId is a QVariant so edit
// entries can pass an empty one.
void record(const char* entry, int id, const QVariant& cloneId, const QString& fam, const QString& loc)
{
    open_local_db().exec(
        QStringLiteral("INSERT INTO dispatch_calls (module, entry, qw_sample_id, clone_qw_sample_id, parm_fam_cd, "
                       "parm_form_loc) VALUES (:m, :e, :id, :clone, :fam, :loc)"),
        {{QStringLiteral("m"), QStringLiteral(TESTFAM_NAME)},
         {QStringLiteral("e"), QLatin1String(entry)},
         {QStringLiteral("id"), id},
         {QStringLiteral("clone"), cloneId},
         {QStringLiteral("fam"), fam},
         {QStringLiteral("loc"), loc}});
}

// The destructor is its only addition to QDialog, and it writes a "form gone" row with id 0 and
// empty arguments, so a test can see when the deferred deletion has actually happened.
class TestFamForm : public QDialog {
public:
    ~TestFamForm() override { record("form gone", 0, QVariant(), QString(), QString()); }
};

// Shared body of every exported entry: it records the call, shows a form that deletes itself
// later, and returns the entry's result.
[[maybe_unused]] int run(const char* entry, int id, const QVariant& cloneId, const QString& fam, const QString& loc)
{
    return brix::guardEntry(0, [&] {
        record(entry, id, cloneId, fam, loc);
        auto* form = new TestFamForm;
        form->show();
        // deleteLater only queues the deletion, so the form outlives this call and is destroyed
        // once the caller's event loop runs; the "form gone" row therefore comes after the entry's
        // own row.
        form->deleteLater();
        // The location argument picks the result: "answer0" gives 0, and any other text, empty
        // included, gives -1.
        return loc == QLatin1String("answer0") ? 0 : -1;
    });
}

}  // namespace

#ifndef TESTFAM_NO_ENTRIES
// Defines one edit entry and one clone entry per family; #edit and #clone stringize the function
// names, so the entry column holds the exported name, and the static_asserts stop the build if a
// signature drifts from the dispatcher's pointer types.
#define TESTFAM_FAMILY(edit, clone)                                                                         \
    BRIX_ENTRY int edit(int id, const QString& fam, const QString& loc)                                   \
    {                                                                                                       \
        return run(#edit, id, QVariant(), fam, loc);                                                        \
    }                                                                                                       \
    BRIX_ENTRY int clone(int id, int cloneId, const QString& fam, const QString& loc)                      \
    {                                                                                                       \
        return run(#clone, id, cloneId, fam, loc);                                                          \
    }                                                                                                       \
    static_assert(std::is_same_v<decltype(&edit), qw_parm_entry_type>);                                    \
    static_assert(std::is_same_v<decltype(&clone), qw_clone_parm_entry_type>);

// Eleven families, so 22 exported entries in all.
TESTFAM_FAMILY(do_qw_wt_parm, do_clone_qw_wt_parm)
TESTFAM_FAMILY(do_qw_sc_parm, do_clone_qw_sc_parm)
TESTFAM_FAMILY(do_qw_ph_parm, do_clone_qw_ph_parm)
TESTFAM_FAMILY(do_qw_do_parm, do_clone_qw_do_parm)
TESTFAM_FAMILY(do_qw_bp_parm, do_clone_qw_bp_parm)
TESTFAM_FAMILY(do_qw_alk_parm, do_clone_qw_alk_parm)
TESTFAM_FAMILY(do_qw_tur_parm, do_clone_qw_tur_parm)
TESTFAM_FAMILY(do_qw_mb_parm, do_clone_qw_mb_parm)
TESTFAM_FAMILY(do_qw_slsnf_parm, do_clone_qw_slsnf_parm)
TESTFAM_FAMILY(do_gwqwwl_fldparm, do_clone_gwqwwl_fldparm)
TESTFAM_FAMILY(do_qwgenericparm, do_clone_qwgenericparm)
#else
BRIX_ENTRY int testfam_other_entry()
{
    // With TESTFAM_NO_ENTRIES defined, this is the only export: it records nothing and returns -1,
    // and none of the family entries exist.
    return -1;
}
#endif
