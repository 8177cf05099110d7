#pragma once
// Which optional blocks of a field sheet print and where the page breaks between them fall. Pure: the
// sheets gather what the sample holds, this decides the layout's blocks.

enum class SheetKind { GroundWater, SurfaceWater };

// What the sample holds that the optional blocks depend on.
struct SheetContent {
    bool qc = false;          // a quality-control sample
    bool purgeData = false;   // the water level carries purge data (well-data block)
    bool lots = false;        // lot numbers
    bool purgeLog = false;    // subsample rows (well-purge log)
    bool waterLevel = false;  // the sample names a water level
    bool wtCal = false, phCal = false, scCal = false, doCal = false, turCal = false;  // calibration rows
    bool micro = false;       // microbiology rows
    bool alk = false;         // alkalinity rows

    bool anyCalibration() const { return wtCal || phCal || scCal || doCal || turCal; }
};

struct SheetBlocks {
    // blocks
    bool qaqc = false;
    bool wellData = false;     // ground water only
    bool lotNumbers = false;
    bool wellPurge = false;    // ground water only
    bool crossSection = false; // surface water only
    bool calibrations = false;
    bool microbugs = false;
    bool alkalinity = false;
    bool waterLevel = false;   // ground water only
    // page breaks, in page order
    bool fldparm_break = false;
    bool comments_break = false;
    bool lotnum_break = false;
    bool xsection_break = false;
    bool break_calibrations = false;
    bool break_microbugs = false;
    bool break_alk = false;    // ground water only
};

SheetBlocks sheetBlocks(SheetKind kind, const SheetContent& c);
