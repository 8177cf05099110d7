#pragma once
// The count rules of a microbiology record: dilution factors, which plate rows enter a colony count, the
// count and recount per 100 mL with their remark and value qualifier, the most probable number of a
// tray count with its confidence limits, the interval ratio of each tray row and the percent difference
// between count and recount. Everything works on the record in memory; the tray table is reached only
// through a TrayLookup, so the rules are tested without a database.

#include "common/bugtablerecsrc.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// One row of a tray table, each column as stored (a NULL column as an invalid QVariant).
struct TrayTableRow {
    QVariant mpn, ucl, lcl;
    QString rmk;
};
// The row of the tray table for the positive large and small wells; nothing when there is none.
using TrayLookup = std::function<std::optional<TrayTableRow>(TquantitrayType, int large, int small)>;
// The tray tables FLU_QTRAY200 (large wells only) and FLU_QTRAY2000 of the local database.
std::optional<TrayTableRow> tray_lookup_db(TquantitrayType type, int large, int small);

// The results of one count: the result, a one-character remark and qualifier (" " for none) and, for
// tray counts, the confidence limits.
struct BugResult {
    QString result, rmk, vc, lcl, ucl;
};

// The trimmed text against the six dilution texts; any other text becomes "1:1". True always.
bool get_dilution_factor(QString& dilution, double& factor);            // fraction of sample (1:10 -> 0.1)
bool get_colilert_dilution_factor(QString& dilution, double& factor);   // multiplier (1:10 -> 10)

bool empty_counttable(TbugtableRecClass& rec);
bool empty_recounttable(TbugtableRecClass& rec);

// The count (recount) of the record's kind into `out` and into the record's IC (RC) result fields.
// `out.vc` is not touched by a tray count.
void calculate_bugs(TbugtableRecClass& rec, BugResult& out, const TrayLookup& lookup);
void calculate_recount_bugs(TbugtableRecClass& rec, BugResult& out, const TrayLookup& lookup);
void calculate_pctDifference(TbugtableRecClass& rec);
void calculate_MPNRatio(TbugtableRecClass& rec, const TrayLookup& lookup);

// Two significant figures of a result, worked on its decimal digits: "1250" -> "1300", "125" -> "120"
// (a half at the third digit goes to the even ten), "12.34" -> "12", "0.456" -> "0.45", "3.999" -> "4",
// written in the shortest decimal form: "1.96" -> "2", "0.05" -> "0.05".
// An empty or blank value, or one that is no number, leaves `out` unchanged.
void round_two_significant(const QString& value, QString& out);
