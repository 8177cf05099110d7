#pragma once
// The two entry shapes every field-parameter library exports: an edit entry and a clone entry. Each
// shows its family's form modally for the sample and returns -1 (or 0) whatever the user did; the caller
// learns what was saved by reading the sample's rows again.
#include "platform/loader/entry.h"

#include <QString>

// Edits the field parameter of `qw_sample_id` at the form location `parm_form_loc`.
using qw_parm_entry_type = int (*)(int qw_sample_id, const QString& parm_fam_cd, const QString& parm_form_loc);
// As the edit entry, with the values of `clone_qw_sample_id` offered for `qw_sample_id`.
using qw_clone_parm_entry_type = int (*)(int qw_sample_id, int clone_qw_sample_id, const QString& parm_fam_cd,
                                         const QString& parm_form_loc);
