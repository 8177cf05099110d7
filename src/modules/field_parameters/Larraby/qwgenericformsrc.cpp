#include "qwgenericformsrc.h"

#include "common/parameter_utils.h"

namespace {

fieldparm::FieldParmFamily genericParameter()
{
    fieldparm::FieldParmFamily f;
    f.caption = QStringLiteral("Field Parameter");
    f.readingCount = 0;
    f.hasMeter = false;
    f.hasFinalValueFrom = false;
    f.closeStoresFinalValue = false;
    return f;
}

}  // namespace

TqwGenform::TqwGenform(QWidget* parent) : FieldParmFrame(genericParameter(), parent)
{
    setObjectName(QStringLiteral("TqwGenform"));
}

void TqwGenform::loadform(int qw_sample_id_in, int clone_qw_sample_id_in, const QString& parm_fam_cd_in,
                          const QString& parm_form_loc_in)
{
    setFamilyArgument(parm_fam_cd_in);
    FieldParmFrame::loadform(qw_sample_id_in, clone_qw_sample_id_in, parm_form_loc_in);
}

void TqwGenform::show_parm_info()
{
    // Valid pairs only; a pair that is not valid leaves the line and the unit as they were.
    QString description;
    QString unit;
    if (get_valid_parm_meth(parm_fam_cd, parm_cd, meth_cd, description, unit)) {
        ctl.parm_info->setText(description.trimmed());
        ctl.lb_ru->setText(unit.trimmed());
    }
}
