/*
 * Maps a parameter-family code to a library file and two entry names, one for editing and one for
 * cloning, then loads that library for one call of the chosen entry. Families outside the table,
 * and any call with family_form false, use the generic library. A test-only alias table can
 * redirect a library name to another file before it is loaded.
 */
#include "common/qw_parm_interface_src.h"

#include "common/entries/Ambrith.h"
#include "common/entries/Carrowby.h"
#include "common/entries/Cobblin.h"
#include "common/entries/Ellisand.h"
#include "common/entries/Fenwarra.h"
#include "common/entries/Gildarn.h"
#include "common/entries/Holvane.h"
#include "common/entries/Ketterel.h"
#include "common/entries/Larraby.h"
#include "common/entries/Nimbrel.h"
#include "common/entries/Saffel.h"
#include "common/entries/fieldparm.h"
#include "platform/loader/library.h"

#include <QHash>

namespace {

// One row per family code: the library's file name and the names of its edit and clone entries.
struct FamilyLibrary {
    const char* family;
    const char* library;
    const char* editEntry;
    const char* cloneEntry;
};

// First match wins; the families compare exactly as passed ("Alk" and "alk " are not "alk").
constexpr FamilyLibrary kFamilies[] = {
    {"wt", "Cobblin", "do_qw_wt_parm", "do_clone_qw_wt_parm"},
    {"sc", "Holvane", "do_qw_sc_parm", "do_clone_qw_sc_parm"},
    {"ph", "Ambrith", "do_qw_ph_parm", "do_clone_qw_ph_parm"},
    {"do", "Ketterel", "do_qw_do_parm", "do_clone_qw_do_parm"},
    {"bp", "Nimbrel", "do_qw_bp_parm", "do_clone_qw_bp_parm"},
    {"alk", "Carrowby", "do_qw_alk_parm", "do_clone_qw_alk_parm"},
    {"carb", "Carrowby", "do_qw_alk_parm", "do_clone_qw_alk_parm"},
    {"bcarb", "Carrowby", "do_qw_alk_parm", "do_clone_qw_alk_parm"},
    {"anc", "Carrowby", "do_qw_alk_parm", "do_clone_qw_alk_parm"},
    {"tur", "Gildarn", "do_qw_tur_parm", "do_clone_qw_tur_parm"},
    {"mb", "Fenwarra", "do_qw_mb_parm", "do_clone_qw_mb_parm"},
    {"slsnf", "Saffel", "do_qw_slsnf_parm", "do_clone_qw_slsnf_parm"},
    {"tobrin", "Ellisand", "do_gwqwwl_fldparm", "do_clone_gwqwwl_fldparm"},
};
// The generic row's empty family is never compared; familyLibrary returns this row only when no
// table row is taken.
constexpr FamilyLibrary kGeneric{"", "Larraby.dll", "do_qwgenericparm", "do_clone_qwgenericparm"};

const FamilyLibrary& familyLibrary(const QString& parm_fam_cd, bool family_form)
{
    // With family_form false the table is not consulted at all.
    if (family_form)
        for (const FamilyLibrary& f : kFamilies)
            if (parm_fam_cd == QLatin1String(f.family))
                return f;
    return kGeneric;
}

QString aliasKey(const QString& name)
{
    // "Larraby.dll", "larraby" and " LARRABY " all give the key "larraby", so an alias set under
    // one spelling serves the others.
    QString k = name.trimmed().toLower();
    if (k.endsWith(QLatin1String(".dll")))
        k.chop(4);
    return k;
}

// Test aliases only; empty in every real program.
QHash<QString, QString>& aliases()
{
    static QHash<QString, QString> map;
    return map;
}

QString fileToLoad(const QString& library)
{
    // A name with no alias is loaded as written.
    return aliases().value(aliasKey(library), library);
}

// One of a family's two entries: the edit entry or the clone entry.
using EntryOf = const char* FamilyLibrary::*;

// Always answers 1. The lookup cannot fail, since an unknown family falls back to the generic row.
int libraryAndEntry(const QString& parm_fam_cd, bool family_form, EntryOf which, QString& entry_name,
                    QString& library_name)
{
    const FamilyLibrary& f = familyLibrary(parm_fam_cd, family_form);
    // `which` points at editEntry or cloneEntry, so one lookup serves both kinds of call.
    entry_name = QLatin1String(f.*which);
    library_name = QLatin1String(f.library);
    return 1;
}

template <typename Entry, typename... Args>
bool callFamilyEntry(const QString& parm_fam_cd, bool family_form, EntryOf which, const Args&... args)
{
    QString entry, library;
    libraryAndEntry(parm_fam_cd, family_form, which, entry, library);
    // The library is released when `lib` goes, after the objects its form left for deferred deletion.
    const brix::Library lib(fileToLoad(library), QStringLiteral("Unable to Load library ") + library);
    const auto fn = lib.entry<Entry>(entry.toLatin1().constData());
    // A library without the entry gives false with nothing called. Otherwise any non-zero result
    // of the entry counts as success.
    return fn && fn(args...) != 0;
}

}  // namespace

int get_parm_dll(const QString& parm_fam_cd, bool family_form, QString& entry_name, QString& library_name)
{
    return libraryAndEntry(parm_fam_cd, family_form, &FamilyLibrary::editEntry, entry_name, library_name);
}

int get_clone_parm_dll(const QString& parm_fam_cd, bool family_form, QString& entry_name, QString& library_name)
{
    return libraryAndEntry(parm_fam_cd, family_form, &FamilyLibrary::cloneEntry, entry_name, library_name);
}

bool do_qw_parm(int qw_sample_id, const QString& parm_fam_cd, const QString& parm_form_loc, bool family_form)
{
    return callFamilyEntry<qw_parm_entry_type>(parm_fam_cd, family_form, &FamilyLibrary::editEntry, qw_sample_id,
                                               parm_fam_cd, parm_form_loc);
}

bool do_clone_qw_parm(int qw_sample_id, int clone_qw_sample_id, const QString& parm_fam_cd, bool family_form,
                      const QString& parm_form_loc)
{
    return callFamilyEntry<qw_clone_parm_entry_type>(parm_fam_cd, family_form, &FamilyLibrary::cloneEntry,
                                                     qw_sample_id, clone_qw_sample_id, parm_fam_cd, parm_form_loc);
}

void set_dispatch_library_alias_for_testing(const QString& from, const QString& to)
{
    // The target is trimmed before it is stored; a blank one removes the alias instead.
    if (to.trimmed().isEmpty())
        aliases().remove(aliasKey(from));
    else
        aliases().insert(aliasKey(from), to.trimmed());
}
