#pragma once
// One-line descriptions of a parameter and method pair, for the labels of the field forms. Database
// errors reach the caller as brix::db::DbError.

#include <QString>

// "(<parm_cd>/<meth_cd>) <parameter name>-<method name>  (<unit>)" of the pair (valid or not): true; the
// brackets stand also around an empty unit. Without the pair: false, and `info` is the family's short
// description + "()" ("()" alone for a family that is not known).
bool get_parm_meth_info(const QString& parm_fam_cd, const QString& parm_cd, const QString& meth_cd, QString& info);

// A valid pair (parm_meth_vld_fg "Y"): true, `description` "<parameter name><method name>(<parm_cd>/<meth_cd>)"
// (the "/<meth_cd>" only with a method code) and the parameter's unit text. Otherwise false and both
// outputs as they were. The family is not used.
bool get_valid_parm_meth(const QString& parm_fam_cd, const QString& parm_cd, const QString& meth_cd,
                         QString& description, QString& parm_unt_tx);
