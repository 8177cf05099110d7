#pragma once
// The parameter-family dispatcher: a form that shows several field parameters of a sample opens each
// family's own library through here, knowing only the family code and the form location.

#include <QString>

// The library and edit entry of a family code (compared exactly, with case; anything else is the
// generic form). With `family_form` false the generic form whatever the family. Always 1.
int get_parm_dll(const QString& parm_fam_cd, bool family_form, QString& entry_name, QString& library_name);
// The same with the clone entries.
int get_clone_parm_dll(const QString& parm_fam_cd, bool family_form, QString& entry_name, QString& library_name);

// Loads the family's library, calls its edit entry once with (qw_sample_id, parm_fam_cd, parm_form_loc)
// and releases the library after everything it made is gone. True when the entry returned non-zero;
// false, and nothing shown, when the library has no such entry. A library that cannot be loaded throws
// brix::EDLLLoadError "Unable to Load library <library name>".
bool do_qw_parm(int qw_sample_id, const QString& parm_fam_cd, const QString& parm_form_loc, bool family_form);
// The same with the clone entry, called as (qw_sample_id, clone_qw_sample_id, parm_fam_cd, parm_form_loc).
bool do_clone_qw_parm(int qw_sample_id, int clone_qw_sample_id, const QString& parm_fam_cd, bool family_form,
                      const QString& parm_form_loc);

// Tests only: load the library file `to` wherever the family table names `from` (".dll" and case do not
// matter); an empty `to` removes the alias. Messages still name `from`.
void set_dispatch_library_alias_for_testing(const QString& from, const QString& to);
