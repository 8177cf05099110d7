#pragma once
// The agency's paper forms drawn on report pages: ruled boxes, each with its small caption in the top-left
// corner and the value set in it, grouped under shaded bands. The field sheets' front page is built from
// these boxes; the ground-water level form is drawn here whole, since the note sheet and the ground-water
// field sheet print the same paper form.

#include "platform/report/report.h"

#include <QString>

#include <array>

namespace paperform {

extern const brix::report::Font kCaption;  // a box's caption
extern const brix::report::Font kValue;    // the value set in a box
extern const brix::report::Font kStrong;   // a value that identifies the form (station, reported level)

// The text cut (with "...") to fit the width, so that a long value never runs into the next box.
QString fitted(const QString& text, const brix::report::Font& font, double widthMm);

// A box with its caption and the value set in it; an empty value leaves the box blank for handwriting.
void field(brix::report::Document& doc, const QRectF& box, const QString& caption, const QString& value,
           const brix::report::Font& font = kValue, int hAlign = Qt::AlignLeft);
// A box with its caption and a check box followed by what ticking it means.
void checkField(brix::report::Document& doc, const QRectF& box, const QString& caption, bool checked,
                const QString& meaning);
// A group's band: a shaded strip across the form with the group's name.
void band(brix::report::Document& doc, const QRectF& strip, const QString& name);
// A line to sign on with its caption below; a value (a name, initials) is set on the line.
void signLine(brix::report::Document& doc, double x, double y, double w, const QString& caption,
              const QString& value = QString());

// The coded item as the form prints it: the stored code and its description.
QString coded(const QString& code, const QString& description);

// One line of the depth-to-water table.
struct LevelReading {
    QString time;  // "hh:nn"
    bool use = false;
    QString hold, cut, frmMp, frmLsd, frmMsl;
};

// What the ground-water level form prints: the stored values (coded items as codes, with the
// descriptions of those codes beside them).
struct LevelForm {
    QString station, stationname, FieldID;
    QString date, time;  // of the level: "mm/dd/yyyy", "hh:nn"
    QString C402;        // time datum as stored
    QString C243, lbC243, C245, lbC245, C238, lbC238, C239, lbC239, C276, lbC276, C244, lbC244, C247, lbC247,
        C858, lbC858;
    QString C246, C248, C249, C323, C16, C267;
    std::array<LevelReading, 3> readings;
    QString reportedItem, reportedValue;  // "C237", "C241" or "C242" by the level type, and its value

    // The well's construction and the sampling condition: the ground-water field sheet prints them below
    // the level; the note sheet has no such row.
    bool wellRow = false;
    QString C79, C83, gw_well_type, gw_pri_use, gw_casing_mat, samplingCondition;

    // The most the whole form may take, in mm (0: what it needs), so that it stays on its page: the
    // remarks are then set in columns, and in smaller type, until they fit. Remarks of the column's 255
    // characters always do; what a longer text still finds no room for is handed back to the caller.
    double maxHeightMm = 0;
};

// Draws the ground-water level form from (x, y) across `width`, all in mm, and returns its height. The
// remarks that found no room in it (only ever past the column's 255 characters) go to *remarksLeft.
double drawLevelForm(brix::report::Document& doc, double x, double y, double width, const LevelForm& v,
                     QString* remarksLeft = nullptr);
// The height drawLevelForm takes for these values across `width`.
double levelFormHeight(const LevelForm& v, double width);

// A text of several lines set in a box: in the largest type from 10 pt down to 6 pt, in the fewest columns
// of that type (up to 8), such that no column is taller than maxHeightMm; each line stands whole in its
// column, read down the first column, then the next. A text that does not fit even so is set in 10 pt in
// one column as far as there is room; `rest` then holds the remainder.
struct ColumnText {
    brix::report::Font font;
    double columnWidthMm = 0;
    QList<QList<brix::report::WrappedLine>> columns;
    double heightMm = 0;  // of the tallest column
    QString rest;
};
ColumnText fitColumns(const QString& text, double widthMm, double maxHeightMm);
// Sets what fitColumns laid out with its top left at (x, y).
void drawColumns(brix::report::Document& doc, double x, double y, const ColumnText& t);

// A table cell's value set whole in its cell: in the font's size where it fits, else smaller, else broken
// into lines (see brix::report::fitText); centred on the cell's height, aligned as `hAlign` says.
void cellText(brix::report::Document& doc, const QRectF& cell, const QString& value, const brix::report::Font& font,
              int hAlign);

}  // namespace paperform
