/*
 * Keeps the readings of an open level in time order and derives each reading's depths from its
 * hold and cut. append and update both insert through place, so the order holds only while rows
 * are changed through those two methods. New keys come from a counter that nothing here resets.
 */
#include "HARVreadingssrc.h"

#include "HARVBASECLASSSrc.h"

#include "platform/text/numtext.h"

#include <cmath>

using brix::text::formatGeneral;
using brix::text::parseFloat;

namespace {

// A timeless reading counts as earlier than any timed one. Equal times are never earlier than each
// other, so place puts a new reading after existing readings with the same time.
bool earlier(const WLReading& a, const WLReading& b)
{
    if (!a.DTW_TIME)
        return b.DTW_TIME.has_value();
    return b.DTW_TIME && *a.DTW_TIME < *b.DTW_TIME;
}

double numberOrThrow(const QString& text)
{
    double v = 0;
    if (!parseFloat(text, &v))
        throw WLConvertError(text);
    return v;
}

// a - b in the general number form; empty when either is no number.
QString difference(const QString& a, const QString& b)
{
    double x = 0, y = 0;
    if (!parseFloat(a, &x) || !parseFloat(b, &y))
        return QString();
    // A difference that overflows gives an empty text.
    const double d = x - y;
    return std::isfinite(d) ? formatGeneral(d) : QString();
}

}  // namespace

WLConvertError::WLConvertError(const QString& text)
    : std::runtime_error(QStringLiteral("'%1' is not a valid floating point value").arg(text).toStdString()),
      m_message(QStringLiteral("'%1' is not a valid floating point value").arg(text))
{
}

void WLReadingsTable::place(WLReading r)
{
    int at = m_rows.size();
    for (int i = 0; i < m_rows.size(); ++i)
        if (earlier(r, m_rows.at(i))) {
            at = i;
            break;
        }
    m_rows.insert(at, std::move(r));
}

int WLReadingsTable::append(WLReading r)
{
    r.wl_index = m_nextIndex++;
    const int key = r.wl_index;
    place(std::move(r));
    return key;
}

bool WLReadingsTable::update(const WLReading& r)
{
    const int i = indexOf(r.wl_index);
    if (i < 0)
        return false;
    // The row is removed and placed again, so a reading whose time changed moves to its new place.
    m_rows.removeAt(i);
    place(r);
    return true;
}

bool WLReadingsTable::remove(int wl_index)
{
    const int i = indexOf(wl_index);
    if (i < 0)
        return false;
    m_rows.removeAt(i);
    return true;
}

int WLReadingsTable::indexOf(int wl_index) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).wl_index == wl_index)
            return i;
    return -1;
}

int WLReadingsTable::inUse() const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).use)
            return i;
    return -1;
}

void WLReadingsTable::setOnlyInUse(int wl_index)
{
    // With a key that is absent, every reading ends up not in use.
    for (WLReading& r : m_rows)
        r.use = r.wl_index == wl_index;
}

void calculate_wellinfo(WLReadingsTable& readings, const THARVBASECLASS& rec)
{
    // Worked example: hold "10", cut "1.5", C323 "2" and C16 "100" give MP 8.5, LSD 6.5 and MSL
    // 93.5. LSD is taken from the already formatted MP text, and MSL from the LSD text.
    for (int k = 0; k < readings.count(); ++k) {
        WLReading& r = readings[k];
        const QString hold = r.DTW_HOLD.trimmed();
        if (hold.isEmpty())
            continue;  // untouched, number k passes it by
        const QString cut = r.DTW_CUT.trimmed();
        const double h = numberOrThrow(hold);
        // Only a non-empty cut is parsed, so a blank cut never throws.
        const double c = cut.isEmpty() ? 0 : numberOrThrow(cut);
        const double mp = h - c;
        r.DTW_FRM_MP = std::isfinite(mp) ? formatGeneral(mp) : QString();
        r.DTW_FRM_LSD = difference(r.DTW_FRM_MP, rec.C323);
        r.DTW_FRM_MSL = difference(rec.C16, r.DTW_FRM_LSD);
        r.wl_sequ_num = k + 1;
    }
}

void FirstLevel2rec(const WLReadingsTable& readings, THARVBASECLASS& rec)
{
    if (readings.isEmpty())
        return;
    // Row 0 in time order is the earliest reading, or a timeless one if there is any.
    const WLReading& r = readings.at(0);
    rec.C237 = r.DTW_FRM_LSD;
    rec.C241 = r.DTW_FRM_MP;
    rec.C242 = r.DTW_FRM_MSL;
}
