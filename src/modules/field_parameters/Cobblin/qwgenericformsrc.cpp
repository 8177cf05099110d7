/*
 * Builds the water-temperature form: the constructor hands the frame a family given only as data
 * (code "wt", five readings, a check-date column) and adds no behaviour of its own.
 */
#include "qwgenericformsrc.h"

namespace {

fieldparm::FieldParmFamily waterTemperature()
{
    fieldparm::FieldParmFamily f;
    f.code = QStringLiteral("wt");
    f.caption = QStringLiteral("Water Temperature");
    f.detailTable = QStringLiteral("qw_sample_fldparm_wt");
    f.readingCount = 5;
    f.checkDateColumn = QStringLiteral("last_nist_chk_dt");
    return f;
}

}  // namespace

Tqw_wtform::Tqw_wtform(QWidget* parent) : FieldParmFrame(waterTemperature(), parent)
{
    setObjectName(QStringLiteral("Tqw_wtform"));
}

#include "moc_qwgenericformsrc.cpp"
