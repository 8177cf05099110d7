#pragma once
// What a field sheet prints for one sample, read from the local database in one pass. Each sample gets a
// fresh SheetData, so no label of one sample shows on the next; only the headings in SheetHeadings carry
// over from sample to sample in a run, as the paper form's layout texts do.
#include "sheetvisibilitysrc.h"

#include "platform/db/database.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

// Headings that keep the last sample's text when the next sample has none.
struct SheetHeadings {
    QString lbfrwl = QStringLiteral("Flow rate:");
    QString lbSamplingDepth = QStringLiteral("Sampling depth:");
    QString XsectPHLabel = QStringLiteral("pH"), XsectWTLabel = QStringLiteral("T\u00B0C"),
            XsectSCLabel = QStringLiteral("SC"), XsectDOLabel = QStringLiteral("DO"),
            XsectTurLabel = QStringLiteral("TUR");
    QString othr_1_label = QStringLiteral("DISTANCE");
    QString othr_2_label = QStringLiteral("DEPTH");
    QString othr_3_label = QStringLiteral("SAMPLE DEPTH");
};

struct YarbLot {
    QString lot_num, parm_cd, parm_desc, lotnum_ty_nm, lotnum_ser_no;
};

struct WaterLevelReading {
    int n = 0;
    QString time, hold, cut, frmMp, frmLsd, frmMsl;
    bool use = false;
};

struct Titration {
    int number = 0;
    QStringList table;              // one tab-separated line per titration-table row
    QMap<QString, QString> values;  // column -> text (dates "mm/dd/yyyy", times "hh:mm")
    bool used = false;
};

// One microbiology parameter's counting block.
struct MicroCount {
    bool regular = false;              // plate counts; otherwise tray counts
    QStringList process;               // tab-joined lines of the processing steps
    QList<QStringList> counts;         // plate rows of five cells or tray rows of seven, in packed order
    QString idealCount;                // "<min>-<max> Col." (plate counts)
    QString trayVersion;               // colilertuse (tray counts)
};

struct SheetData {
    SheetKind kind = SheetKind::GroundWater;
    brix::db::RowSet sample;   // qw_sample with its site (one row)
    QString site_info, startText;  // page header: "agency site", "MM/DD/YYYY HH:MM"
    QString version = QStringLiteral("BRIX 7.0");
    QString recNum;            // "(db)  record"
    bool qaqc = false;
    QMap<QString, QString> labels;  // info_<code or field>, WL_info_72006, fxdparm<n>_ds/_va, samplecondparm1...
    brix::db::RowSet fldparms;
    brix::db::RowSet gw, sw;   // qw_sample_gw / qw_sample_sw row

    // lots
    bool lots = false;
    QVector<YarbLot> yarbLots;
    QString otherSer[5], otherLb[5];
    brix::db::RowSet sampleLots;

    // ground water: well data and water level
    bool purgeData = false;
    QString frwl, pmppr, wlparm2;
    brix::db::RowSet gwLevel;
    bool waterLevel = false;
    QVector<WaterLevelReading> readings;
    QString WLHARVPARAM, WLvalue;
    QMap<QString, QString> wlItemLabels;  // lbC243 ... -> description

    // well-purge log / cross section
    bool subsample = false;
    QString meter_info;
    QStringList xsectrpt;  // tab-joined station or purge readings
    brix::db::RowSet xsectParms;

    // calibrations, microbiology, alkalinity
    brix::db::RowSet wtCal, phCal, phRdngs, scCal, scRdngs, doCal, turCal, turRdngs, calComments;
    brix::db::RowSet alkPhCal, alkPhRdngs;  // the alkalinity pH meter's calibration
    brix::db::RowSet mbCal, alkCal;
    QStringList media, supplies;  // each lot once, in order of first appearance; tab-joined cells
    QVector<MicroCount> counts;   // one per mbCal row
    QVector<Titration> titrations;
    QString use_alk_va, use_bcarb_va, use_carb_va, use_alk_num;

    SheetContent content() const;
};

// The text of an observation severity (0 None .. 4 Extreme); empty for anything else.
QString severityWord(const QString& value);

// Reads everything the sheet of `kind` prints for the sample. False (data left partial) when the sample
// has no row; any other failed look-up leaves its item empty and the gathering goes on.
bool gatherSheet(const brix::db::Connection& db, SheetKind kind, int qw_sample_id, SheetHeadings& headings,
                 SheetData& out);

// A TDateTime bound as the list SQL's :start_date / :end_date: ISO text cut to the minute.
QString printListDate(double tdatetime);

// The non-blank parts, trimmed, joined by `sep`: a missing value takes its separator and unit with it.
QString joined(const QStringList& parts, const QString& sep = QStringLiteral(" "));
