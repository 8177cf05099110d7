#include "platform/text/numtext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace brix::text {

namespace {

// A finite, non-zero value as the runtime saw it: at most 15 significant decimal digits (no trailing
// zeros) and the number of digits before the decimal point, which may be zero or negative
// (0.00123 has digits "123" and intDigits -2).
struct Decimal {
    bool negative = false;
    std::string digits;  // empty means zero
    int intDigits = 0;
};

Decimal toDecimal15(double value)
{
    Decimal d;
    if (value == 0.0)
        return d;
    d.negative = value < 0;
    // Scientific with 14 decimals is exactly 15 significant digits, correctly rounded from the binary value.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const std::string s(buf, res.ptr);
    const auto ePos = s.find('e');
    for (std::size_t i = 0; i < ePos; ++i) {
        if (s[i] != '.')
            d.digits.push_back(s[i]);
    }
    int exponent = 0;
    const char* expBegin = s.data() + ePos + 1;
    if (*expBegin == '+')
        ++expBegin;
    std::from_chars(expBegin, s.data() + s.size(), exponent);
    d.intDigits = exponent + 1;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// Keeps `keep` leading digits, rounding the rest half away from zero on the decimal digit string (not on
// the binary value, which is what makes 0.125 -> 0.13 and 2.675 -> 2.68).
void roundDigits(Decimal& d, int keep)
{
    if (d.digits.empty() || keep >= int(d.digits.size()))
        return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[std::size_t(keep)] >= '5';
    d.digits.resize(std::size_t(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[std::size_t(i)] == '9') {
            d.digits[std::size_t(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[std::size_t(i)];
        } else {
            // All nines (or nothing kept): the carry adds a digit in front.
            d.digits.insert(d.digits.begin(), '1');
            ++d.intDigits;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
}

char digitAt(const Decimal& d, int i)
{
    return i >= 0 && i < int(d.digits.size()) ? d.digits[std::size_t(i)] : '0';
}

QString nonFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString exponentText(int exponent, bool plusSign)
{
    QString s = QString::number(std::abs(exponent));
    if (exponent < 0)
        s.prepend(QLatin1Char('-'));
    else if (plusSign)
        s.prepend(QLatin1Char('+'));
    return s;
}

// Mantissa "d.ddd" of `count` significant digits (trailing zeros as the digit string holds them).
QString mantissaText(const Decimal& d, int count)
{
    QString s;
    s += QLatin1Char(digitAt(d, 0));
    if (count > 1) {
        s += QLatin1Char('.');
        for (int i = 1; i < count; ++i)
            s += QLatin1Char(digitAt(d, i));
    }
    return s;
}

}  // namespace

namespace {

// The integer digits (or "0"), then `decimals` digits after the point.
QString positionalText(const Decimal& d, int decimals)
{
    QString out;
    if (d.intDigits <= 0) {
        out += QLatin1Char('0');
    } else {
        for (int i = 0; i < d.intDigits; ++i)
            out += QLatin1Char(digitAt(d, i));
    }
    if (decimals > 0) {
        out += QLatin1Char('.');
        for (int i = 0; i < decimals; ++i)
            out += QLatin1Char(digitAt(d, d.intDigits + i));
    }
    return out;
}

}  // namespace

QString formatFixed(double value, int precision, int decimals)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    precision = std::clamp(precision, 1, 15);
    decimals = std::clamp(decimals, 0, 18);

    Decimal d = toDecimal15(value);
    // One rounding only, at whichever comes first: the last significant digit or the last decimal.
    // Rounding to `precision` digits and then again to `decimals` would round twice (1.2451 -> 1.25 -> 1.3).
    roundDigits(d, std::min(precision, d.intDigits + decimals));
    if (d.digits.empty())
        return decimals > 0 ? QStringLiteral("0.") + QString(decimals, QLatin1Char('0')) : QStringLiteral("0");

    QString out;
    if (d.negative)
        out += QLatin1Char('-');
    if (d.intDigits > precision) {
        out += mantissaText(d, precision);
        out += QLatin1Char('E');
        out += exponentText(d.intDigits - 1, true);
        return out;
    }
    return out + positionalText(d, decimals);
}

QString formatGeneral(double value)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    const Decimal d = toDecimal15(value);
    if (d.digits.empty())
        return QStringLiteral("0");

    QString out;
    if (d.negative)
        out += QLatin1Char('-');
    const int count = int(d.digits.size());
    if (d.intDigits > 15 || d.intDigits < -3) {
        out += mantissaText(d, count);
        out += QLatin1Char('E');
        out += exponentText(d.intDigits - 1, false);
        return out;
    }
    out += positionalText(d, std::max(0, count - d.intDigits));
    return out;
}

bool parseFloat(const QString& text, double* out)
{
    const QString t = text.trimmed();
    // Only ASCII reaches from_chars: QChar::isDigit would also let Arabic-Indic digits through.
    std::string s;
    s.reserve(std::size_t(t.size()));
    for (const QChar c : t) {
        if (c.unicode() > 0x7f)
            return false;
        s.push_back(char(c.unicode()));
    }

    std::size_t i = 0;
    const auto isDigit = [&](std::size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    const std::size_t numberStart = i;
    std::size_t mantissaDigits = 0;
    while (isDigit(i)) {
        ++i;
        ++mantissaDigits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (isDigit(i)) {
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        if (!isDigit(i))
            return false;
        while (isDigit(i))
            ++i;
    }
    if (i != s.size())
        return false;

    // from_chars takes no leading '+'; the sign is applied here instead.
    double v = 0;
    const char* first = s.data() + numberStart;
    const char* last = s.data() + s.size();
    const auto res = std::from_chars(first, last, v, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != last || !std::isfinite(v))
        return false;
    *out = (numberStart > 0 && s[0] == '-') ? -v : v;
    return true;
}

bool isNumberOrBlank(const QString& text)
{
    double unused = 0;
    return text.trimmed().isEmpty() || parseFloat(text, &unused);
}

QString notANumberMessage(const QString& field, const QString& typed)
{
    return QStringLiteral("%1: \"%2\" is not a number.\nType the number with \".\" as the decimal separator, or leave the "
                          "field empty. Nothing was saved.")
        .arg(field, typed.trimmed());
}

bool parseWhole(const QString& text, int* out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    qint64 v = 0;
    for (const QChar c : t) {
        // '0'-'9' only: QChar::isDigit would take the digits of other scripts.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        v = v * 10 + (c.unicode() - '0');
        if (v > std::numeric_limits<int>::max())
            return false;
    }
    *out = int(v);
    return true;
}

bool isWholeNumberOrBlank(const QString& text)
{
    int unused = 0;
    return text.trimmed().isEmpty() || parseWhole(text, &unused);
}

QString notAWholeNumberMessage(const QString& field, const QString& typed)
{
    return QStringLiteral("%1: \"%2\" is not a whole number.\nType digits only (no decimal point, sign or exponent), or "
                          "leave the field empty. Nothing was saved.")
        .arg(field, typed.trimmed());
}

}  // namespace brix::text
