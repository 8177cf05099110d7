#pragma once
// What the ground-water level note sheet prints: the stored level with its station, the descriptions of
// its site-inventory codes and its tape readings 1 to 3.

#include "platform/db/database.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace notesheet {

// One row of gw_level_levels as the sheet reads it.
struct ReadingRow {
    int wl_sequ_num = 0;
    std::optional<double> DTW_TIME;  // TDateTime
    bool use = false;
    QString hold, cut, frmMp, frmLsd, frmMsl;
};

// One printed line of the depth-to-water table.
struct ReadingLine {
    QString time;  // "hh:nn"
    bool use = false;
    QString hold, cut, frmMp, frmLsd, frmMsl;  // trimmed
};

struct ReadingLabels {
    std::array<ReadingLine, 3> dtw;  // readings 1 to 3; a line with no reading stays empty
    QString WLHARVPARAM;             // "C237", "C241" or "C242" by the level type
    QString WLvalue;                 // the depth of the reading in use under that item
};

// The reading labels from the rows in sequence order and the level type (C243 code). Readings numbered
// outside 1 to 3 get no line. The reported item follows the level type ("L" below land surface, "M" below
// the measuring point, "S" above sea level) with the value of the last reading in use; with no rows, or
// another type, both stay empty.
ReadingLabels fillreadings(const QList<ReadingRow>& rows, const QString& levelType);

struct NoteSheet {
    QString c1;           // agency code, blank, site number
    QString stationname;
    QString FieldID, C323, C16;
    QString date, time;   // of well_lvl_dt: "mm/dd/yyyy", "hh:nn"
    // Stored values, the coded items as codes.
    QString C243, C245, C239, C276, C244, C247, C858, C248, C238, C249, C402, C246, C267;
    // Descriptions of the stored codes (empty when the code is not listed).
    QString lbC243, lbC245, lbC238, lbC239, lbC276, lbc244, lbC247, lbC858;
    ReadingLabels readings;
};

// Reads one level from the local database, or from the connection given.
class Tdmprint {
public:
    Tdmprint();
    explicit Tdmprint(brix::db::Connection db);

    // The sheet of the level with that key; none when there is no such level (or its site is missing).
    std::optional<NoteSheet> load(int wlsampleindex) const;
    // The description of a site-inventory code; empty when there is none or the look-up fails.
    QString getharvlabel(const QString& paramcode, const QString& code) const;
    // The rows of the level's readings in sequence order; empty when the look-up fails.
    QList<ReadingRow> readingRows(int wlsampleindex) const;

private:
    brix::db::Connection m_db;
};

}  // namespace notesheet
