/*
 * Computes a buffer's error as reading minus theoretical pH, formats it to significant figures,
 * and flags a magnitude above 0.2.
 */
#include "phbuffersrc.h"

#include "common/MathFunctionsSrc.h"
#include "platform/text/numtext.h"

#include <cmath>

ph_buffer_check check_ph_buffer(const QString& table_va, const QString& mtr_rdng_va)
{
    ph_buffer_check result;
    double t = 0;
    double r = 0;
    // If either text is not a number, the default result is returned: incomplete, unflagged, with
    // empty texts.
    if (!brix::text::parseFloat(table_va.trimmed(), &t) || !brix::text::parseFloat(mtr_rdng_va.trimmed(), &r))
        return result;
    const double e = r - t;
    const QString text = format_sig_figs(e);
    result.complete = true;
    result.flagged = std::fabs(e) > 0.2;
    result.stored = text.left(10);
    result.shown = result.flagged ? text + QLatin1Char('*') : text;
    return result;
}
