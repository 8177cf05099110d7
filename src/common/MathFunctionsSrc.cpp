#include "common/MathFunctionsSrc.h"

#include "common/conndbsrc.h"
#include "platform/db/database.h"
#include "platform/text/numtext.h"

#include <cmath>
#include <stdexcept>

using brix::text::formatFixed;
using brix::text::formatGeneral;

QString format_fixed(double value, uint8_t decimals)
{
    return formatFixed(value, 6, decimals);
}

QString format_sig_figs(double value)
{
    const double a = std::fabs(value);
    if (!std::isfinite(a) || a >= 1000000)
        return {};
    if (a == 0)
        return QStringLiteral("0.0");
    if (a < 1)
        return formatFixed(value, 3, 2);
    // Two digits from 1 to 10, not three: 5.678 shows as 5.70.
    if (a < 10)
        return formatFixed(value, 2, 2);
    if (a < 100)
        return formatFixed(value, 3, 2);
    if (a < 1000)
        return formatFixed(value, 3, 1);
    if (a < 10000)
        return formatFixed(value, 4, 0);
    return formatFixed(value, 5, 0);
}

QString format_three_digits(double value)
{
    const double a = std::fabs(value);
    if (a >= 100)
        return formatFixed(value, 6, 0);
    if (a > 10)
        return formatFixed(value, 6, 1);
    return formatFixed(value, 6, 2);
}

QString format_whole(double value)
{
    return formatFixed(value, 7, 0);
}

int get_median(const double* first, int high_index, QString& result)
{
    if (high_index < 0 || first == nullptr)
        return 0;
    if (high_index == 0) {
        result = formatGeneral(first[0]);
        return 0;
    }
    // The database would store NaN as NULL and order it first: a median over a hole, reported as a result.
    for (int i = 0; i <= high_index; ++i) {
        if (!std::isfinite(first[i]))
            throw std::invalid_argument("get_median: a value is not a number");
    }

    const brix::db::Connection db = open_local_db();
    brix::db::RowSet rows;
    {
        // Every row must arrive, or there is no median: a failed insert rolls the whole set back. The
        // ordered read happens inside the same transaction, so no other program's use of the scratch
        // table can slip in between.
        brix::db::Transaction tx(db);
        db.exec(QStringLiteral("DELETE FROM scratch"));
        for (int i = 0; i <= high_index; ++i)
            db.exec(QStringLiteral("INSERT INTO scratch (va) VALUES (:va)"), {{QStringLiteral("va"), first[i]}});
        rows = db.select(QStringLiteral("SELECT va FROM scratch ORDER BY va"));
        tx.commit();
    }

    const int n = rows.count();
    if (n == 0)
        return 0;
    const int middle = n % 2 == 1 ? n / 2 : n / 2 - 1;
    double median = rows.value(middle, 0).toDouble();
    if (n % 2 == 0)
        median = (median + rows.value(middle + 1, 0).toDouble()) / 2;
    result = formatGeneral(median);
    return 1;
}
