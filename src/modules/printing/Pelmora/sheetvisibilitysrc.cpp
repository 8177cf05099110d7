#include "sheetvisibilitysrc.h"

SheetBlocks sheetBlocks(SheetKind kind, const SheetContent& c)
{
    SheetBlocks b;
    b.qaqc = c.qc;
    b.lotNumbers = c.lots;
    b.calibrations = c.anyCalibration();
    b.microbugs = c.micro;
    b.alkalinity = c.alk;
    b.fldparm_break = true;

    if (kind == SheetKind::GroundWater) {
        b.wellData = c.purgeData;
        b.wellPurge = c.purgeLog;
        b.waterLevel = c.purgeData && c.waterLevel;
        // A water-temperature calibration alone does not break after the comments: the ground-water
        // sheet has always kept it on the comments page.
        b.comments_break = c.lots || c.phCal || c.scCal || c.doCal || c.turCal || c.alk;
        b.lotnum_break = b.wellPurge;
        b.xsection_break = b.calibrations;
        b.break_calibrations = b.calibrations || b.microbugs;
        b.break_microbugs = b.microbugs || b.alkalinity;
        b.break_alk = b.waterLevel;
        return b;
    }

    // Surface water: a break shows only with something printed both before and after it. The sampling,
    // weather, comment and observation blocks and the cross section always print.
    b.crossSection = true;
    const bool A = true, L = b.lotNumbers, X = b.crossSection, C = b.calibrations, M = b.microbugs,
               K = b.alkalinity;
    b.fldparm_break = A || L || X || C || M || K;
    b.comments_break = A && (L || X || C || M || K);
    b.lotnum_break = (A || L) && (X || C || M || K);
    b.xsection_break = (A || L || X) && (C || M || K);
    b.break_calibrations = (A || L || X || C) && (M || K);
    b.break_microbugs = (A || L || X || C || M) && K;
    return b;
}
