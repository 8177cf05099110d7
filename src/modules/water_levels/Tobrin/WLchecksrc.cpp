#include "WLchecksrc.h"

#include "common/TimeUtilitySrc.h"
#include "platform/text/cp1252.h"
#include "platform/text/numtext.h"

namespace {

// Site statuses under which no level is recorded (frozen, dry, flowing, discontinued, obstructed,
// destroyed).
bool noLevelStatus(const QString& status)
{
    return !status.isEmpty() && QStringLiteral("CDFNOW").contains(status.at(0));
}

// The items typed as free text: the person who measured, the tape and the remarks. Behind their key and
// "=" only "*" ends them, so "Well #2" or "MP = top of casing" are written as typed.
bool freeText(const QString& item)
{
    return item == QLatin1String("C246") || item == QLatin1String("C249") || item == QLatin1String("C267");
}

}  // namespace

QString numberItemProblem(const WLNumberItem& item)
{
    const QString typed = item.text.trimmed();
    if (item.digits) {
        for (const QChar c : typed)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return QStringLiteral("%1: \"%2\" is not a sequence number: type digits only, or leave it empty.")
                    .arg(item.label, typed);
    } else if (!brix::text::isNumberOrBlank(typed))
        return QStringLiteral("%1: \"%2\" is not a number. Type it with \".\" as the decimal separator, or leave it empty.")
            .arg(item.label, typed);
    QString stored = typed;
    double v = 0;
    if (item.plain && brix::text::parseFloat(typed, &v))
        stored = brix::text::formatGeneral(v);
    if (typed.size() > item.capacity || stored.size() > item.capacity)
        return QStringLiteral("%1: \"%2\" is longer than the %3 characters the item holds.")
            .arg(item.label, typed)
            .arg(item.capacity);
    return QString();
}

QString dateItemProblem(const QString& label, const QString& text)
{
    double day = 0;
    if (text.trimmed().isEmpty() || check_date_str(text, &day))
        return QString();
    return QStringLiteral("%1: \"%2\" is not a date. Type it as mm/dd/yyyy.").arg(label, text.trimmed());
}

QString timeItemProblem(const QString& label, const QString& text)
{
    double time = 0;
    if (text.trimmed().isEmpty() || check_masked_time(text, &time))
        return QString();
    return QStringLiteral("%1: \"%2\" is not a time of day. Type it as hh:nn (24 hours), or clear it.")
        .arg(label, text.trimmed());
}

QStringList checkwaterlevel_findings(const WLSheetValues& v, const HarvCodeTable& codes, const TzCodeOfName& tzCode,
                                     bool* c402Invalid)
{
    QStringList f;
    if (c402Invalid)
        *c402Invalid = false;
    if (v.C1.isEmpty())
        f << QStringLiteral("ERROR: STATION NUMBER (C1) cannot be blank!");

    const QString status = codes.code(QStringLiteral("238"), v.C238);
    const QString method = codes.code(QStringLiteral("239"), v.C239);
    if (!noLevelStatus(status) && !method.isEmpty()) {
        if (QStringLiteral("ERZ").contains(method.at(0))) {
            if (v.readings < 1)
                f << QStringLiteral("ERROR: At least one Water Level is Required. ");
        } else if (v.readings < 2) {
            f << QStringLiteral("ERROR: At least two Water Levels are Required. ");
        }
    }

    const QString type = codes.code(QStringLiteral("243"), v.C243);
    if (type == QLatin1String("L")) {
        if (v.alt_va.isEmpty())
            f << QStringLiteral("ERROR:Altitude of land surface(C16) is a required field when C243 = ") + v.C243;
    } else if (type == QLatin1String("M")) {
        if (v.C248.isEmpty())
            f << QStringLiteral("ERROR:Measuring Point(C248)  is a required field when C243 = ") + v.C243;
    } else if (type == QLatin1String("S")) {
        if (v.C245.isEmpty())
            f << QStringLiteral("ERROR: Altitude Datum(C245) is a required field when C243 = ") + v.C243;
    } else if (type.isEmpty()) {
        f << QStringLiteral("ERROR: Water Level Type (C243) Cannot be blank.");
    }

    if (v.C276.isEmpty())
        f << QStringLiteral("ERROR: Water Level Accuracy (C276) cannot be blank!");

    const QString source = codes.code(QStringLiteral("244"), v.C244).toUpper().trimmed();
    if (source.isEmpty())
        f << QStringLiteral("ERROR: Source for Water Level Data (C244) cannot be blank!");
    else if ((source == QLatin1String("S") || source == QLatin1String("A")) && v.C247.trimmed().isEmpty())
        f << QStringLiteral("ERROR: Measuring Agency (C247) cannot be blank!");

    if (v.C858.isEmpty())
        f << QStringLiteral("ERROR: Record ready for web (C858) cannot be blank!");

    // A date that was typed but is none is named as such: "cannot be blank" would send the user looking
    // for an empty field.
    if (v.C235.trimmed().isEmpty())
        f << QStringLiteral("ERROR: Date of Water Level Measurment (C235) cannot be blank!");
    else if (const QString problem = dateItemProblem(QStringLiteral("Date of Water Level Measurement (C235)"), v.C235);
             !problem.isEmpty())
        f << QStringLiteral("ERROR: ") + problem;

    QString tz;
    if (!tzCode(v.c402.trimmed(), tz)) {
        f << QStringLiteral("ERROR: Time Datum  (C402) cannot be blank!");
    } else if (tz.isEmpty()) {
        f << QStringLiteral("ERROR: Time Datum  (C402) is invalid!");
        if (c402Invalid)
            *c402Invalid = true;
    }
    for (const auto& [item, text] : v.cardTexts) {
        if (freeText(item)) {
            if (text.contains(QLatin1Char('*')))
                f << QStringLiteral("ERROR: %1 cannot hold \"*\": it ends the items of the batch cards.").arg(item);
        } else if (text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('=')) || text.contains(QLatin1Char('#'))) {
            f << QStringLiteral("ERROR: %1 cannot hold \"*\", \"=\" or \"#\": they separate the items of the batch cards.")
                     .arg(item);
        }
        // The remarks' line breaks become blanks on the cards; any other control character would split or
        // shift a card, and a character without a Windows-1252 byte would arrive as "?".
        QString carried = text;
        if (item == QLatin1String("C267"))
            carried.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (const std::optional<char32_t> cp = brix::text::firstUnfitChar(carried))
            f << QStringLiteral("ERROR: %1 cannot hold %2, which the batch cards cannot carry.")
                     .arg(item, brix::text::describeChar(*cp));
    }
    for (const WLNumberItem& n : v.numbers)
        if (const QString problem = numberItemProblem(n); !problem.isEmpty())
            f << QStringLiteral("ERROR: ") + problem;
    return f;
}

QString checkwaterlevel_message(const QStringList& findings)
{
    return QStringLiteral("INFORMATION NOT SAVED DUE TO ERRORS!\n\n") + findings.join(QLatin1Char('\n'));
}
