#include "qwWellPurgeClassSrc.h"

#include "common/MathFunctionsSrc.h"
#include "common/TimeUtilitySrc.h"
#include "common/conndbsrc.h"
#include "common/parameter_utils.h"
#include "platform/db/database.h"
#include "platform/text/numtext.h"
#include "platform/text/tdatetime.h"

#include <cmath>
#include <optional>

namespace {

// The water-level record's fields have fixed widths; a longer stored text shows cut to them.
QString cut(const QString& text, int width)
{
    return text.left(width);
}

std::optional<double> number(const QString& text)
{
    double v = 0;
    if (!brix::text::parseFloat(text, &v))
        return std::nullopt;
    return v;
}

// Two decimals, or empty where the arithmetic gave no number (a division by zero).
QString twoDecimals(double value)
{
    return std::isfinite(value) ? format_fixed(value, 2) : QString();
}

bool blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// The diameter factor a text stands for and the text passed on to the next depth: "x7" to "x10"
// exactly, blanks around ignored; any other text is taken as "x7".
struct DiameterFactor {
    double factor;
    QString text;
};

DiameterFactor diameterFactor(const QString& given)
{
    const QString t = given.trimmed();
    if (t == QLatin1String("x8"))
        return {8, t};
    if (t == QLatin1String("x9"))
        return {9, t};
    if (t == QLatin1String("x10"))
        return {10, t};
    return {7, QStringLiteral("x7")};
}

}  // namespace

TWellPurgeClass::TWellPurgeClass()
{
    clear();
}

void TWellPurgeClass::clear()
{
    Level = TGWWellLevelMeasType();
    for (QString* f : {&WLIndex, &WLParam, &WLMethod, &WLValue, &WLRU, &FlowRateParam, &FlowRateMethod,
                       &FlowRateValue, &FlowRateRU, &FlowRateInfo, &SamplingDepthParam, &SamplingDepthMethod,
                       &SamplingDepthValue, &SamplingDepthRU, &SamplingDepthInfo, &PumpPeriodParam,
                       &PumpPeriodMethod, &PumpPeriodValue, &PumpPeriodRU, &PumpPeriodInfo, &C16, &C28, &C79,
                       &C83, &C235, &C238, &C239, &C243, &C245, &C323, &C709})
        f->clear();
    wlInfo = QStringLiteral("Water level ()");
}

bool TWellPurgeClass::LoadHARVClass(const QString& index)
{
    // Read before clearing: the text may be this object's own WLIndex.
    const QString t = index.trimmed();
    clear();
    if (t.isEmpty())
        return false;
    bool ok = false;
    const int key = t.toInt(&ok);
    return ok && load(key);
}

bool TWellPurgeClass::LoadHARVClass(int index)
{
    clear();
    return load(index);
}

bool TWellPurgeClass::load(int index)
{
    const brix::db::RowSet rows = open_local_db().select(
        QStringLiteral("SELECT gw_level.* FROM gw_level WHERE gw_level.WLSAMPLEINDEX = :idx"),
        {{QStringLiteral("idx"), index}});
    if (rows.isEmpty())
        return false;
    const auto col = [&](const char* name) { return rows.text(0, QLatin1String(name)); };

    // The key is kept whole: a level key of more than six digits is still the same level.
    WLIndex = col("WLSAMPLEINDEX");
    WLParam = cut(col("QWWLParamCode").trimmed(), 5);
    WLMethod = cut(col("QwWLMethodCode").trimmed(), 5);
    WLValue = cut(col("qw_wl_va"), 10);

    QString info;
    wlInfo = get_parm_meth_info(QStringLiteral("tobrin"), WLParam, WLMethod, info) ? info
                                                                                  : QStringLiteral(" Water Level ()");

    C16 = cut(col("C16"), 10);
    C323 = cut(col("C323"), 10);
    // A level without a date shows none, rather than the first day of the calendar.
    bool ok = false;
    const double when = brix::text::isoToTDateTime(col("well_lvl_dt").trimmed(), &ok);
    C709 = ok ? cut(time_to_str(when), 5) : QString();
    C235 = ok ? cut(date_to_str(when), 10) : QString();
    C238 = cut(col("C238"), 60);
    C239 = cut(col("C239"), 60);
    C245 = cut(col("C245"), 60);
    C243 = cut(col("C243"), 60);
    C28 = cut(col("C28"), 10);
    C83 = cut(col("C83"), 10);
    C79 = cut(col("C79"), 10);
    Level.C241 = cut(col("C241"), 10);
    Level.C237 = cut(col("C237"), 10);
    Level.C242 = cut(col("C242"), 10);
    gw_casing_mat = cut(col("gw_casing_mat"), 30);
    gw_well_type = cut(col("gw_well_type"), 30);
    gw_pri_use = cut(col("gw_pri_use"), 30);
    return true;
}

QString TWellPurgeClass::Calculate_CasingVol() const
{
    if (blank(C28) || blank(Level.C241))
        return QString();
    const auto depth = number(C28);
    const auto water = number(Level.C241);
    const double d = depth && water ? *depth - *water : 0.0;
    const double D = number(C79).value_or(0.0);
    return twoDecimals(0.0408 * D * D * d);
}

QString TWellPurgeClass::calculate_purgeVol(int numberofpurges) const
{
    const QString c = Calculate_CasingVol();
    if (blank(c))
        return c;
    // The casing volume enters as shown, already rounded to two decimals.
    const auto casing = number(c);
    return casing ? twoDecimals(*casing * numberofpurges) : QString();
}

QString TWellPurgeClass::calculate_pump_Period(const QString& flowrate, const QString& purgevol) const
{
    if (blank(flowrate) || blank(purgevol))
        return QString();
    const auto rate = number(flowrate);
    const auto volume = number(purgevol);
    if (!rate || !volume || *rate == 0)
        return QString();
    return twoDecimals(*volume / *rate);
}

QString TWellPurgeClass::calculate_pump_depth_frm_MP(const QString& diameterfactor) const
{
    if (blank(diameterfactor) || blank(C83) || blank(C79) || blank(C323))
        return QString();
    const DiameterFactor f = diameterFactor(diameterfactor);
    const auto top = number(C83);
    const auto casing = number(C79);
    const auto mp = number(C323);
    if (!top || !casing || !mp)
        return QString();
    const double p = *top - *casing * f.factor / 12.0;
    return twoDecimals(p + *mp);
}

QString TWellPurgeClass::calculate_pump_depth_frm_LSD(const QString& diameterfactor) const
{
    if (blank(diameterfactor) || blank(C323))
        return QString();
    const DiameterFactor f = diameterFactor(diameterfactor);
    // From the depth below the measuring point as shown, rounded to two decimals.
    const auto m = number(calculate_pump_depth_frm_MP(f.text));
    const auto mp = number(C323);
    if (!m || !mp)
        return QString();
    return twoDecimals(*m - *mp);
}

QString TWellPurgeClass::calculate_pump_depth_frm_MSL(const QString& diameterfactor) const
{
    if (blank(diameterfactor) || blank(C16))
        return QString();
    const DiameterFactor f = diameterFactor(diameterfactor);
    const auto l = number(calculate_pump_depth_frm_LSD(f.text));
    const auto land = number(C16);
    if (!l || !land)
        return QString();
    const double altitude = *land - *l;
    return std::isfinite(altitude) ? brix::text::formatGeneral(altitude) : QString();
}
