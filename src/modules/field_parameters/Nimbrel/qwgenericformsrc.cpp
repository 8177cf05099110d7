#include "qwgenericformsrc.h"

namespace {

fieldparm::FieldParmFamily barometricPressure()
{
    fieldparm::FieldParmFamily f;
    f.code = QStringLiteral("bp");
    f.caption = QStringLiteral("Barometric Pressure");
    f.detailTable = QStringLiteral("qw_sample_fldparm_bp");
    f.readingCount = 0;
    f.checkDateColumn = QStringLiteral("last_chk_dt");
    f.checkDateCaption = QStringLiteral("Date Last c&hecked");
    f.hasFinalValueFrom = false;
    f.closeStoresFinalValue = false;
    return f;
}

}  // namespace

Tqw_bpform::Tqw_bpform(QWidget* parent) : FieldParmFrame(barometricPressure(), parent)
{
    setObjectName(QStringLiteral("Tqw_bpform"));
    ctl.bt_ca_cml->setText(QStringLiteral("Calibration Co&mments"));
}

void Tqw_bpform::loadDetail(const brix::db::RowSet& row, bool cloning)
{
    // The origin code is not chosen here: whatever the row carries goes back unchanged, also into a
    // row saved from a clone.
    if (cloning && !row.isEmpty() && row.columnIndex(QStringLiteral("qw_samp_loc_cd")) >= 0)
        qw_samp_loc_cd = row.text(0, QStringLiteral("qw_samp_loc_cd")).trimmed();
}

#include "moc_qwgenericformsrc.cpp"
