#pragma once
// Carrowby: alkalinity titration and meter calibration.
#include "common/entries/fieldparm.h"

// Alkalinity form of the sample (families alk, carb, bcarb, anc); the family and location texts are
// not read.
using do_qw_alk_parm_t = qw_parm_entry_type;
using do_clone_qw_alk_parm_t = qw_clone_parm_entry_type;
