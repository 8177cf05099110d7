#include "qwgenericformsrc.h"

#include "common/conndbsrc.h"
#include "common/parameter_utils.h"
#include "platform/db/database.h"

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
        // The description runs the parameter's and the method's names together ("Temperature,
        // waterThermistor"); the line shows them apart, as the sample forms' hints do.
        const QString parmName = open_local_db()
                                     .scalar(QStringLiteral("SELECT parm_nm FROM parm WHERE parm_cd = :parm_cd"),
                                             {{QStringLiteral("parm_cd"), parm_cd.trimmed()}})
                                     .toString()
                                     .trimmed();
        description = description.trimmed();
        if (!parmName.isEmpty() && description.startsWith(parmName) && description.size() > parmName.size()
            && description.at(parmName.size()) != QLatin1Char('('))
            description.insert(parmName.size(), QStringLiteral(" - "));
        ctl.parm_info->setText(description);
        ctl.lb_ru->setText(unit.trimmed());
    }
}

#include "moc_qwgenericformsrc.cpp"
