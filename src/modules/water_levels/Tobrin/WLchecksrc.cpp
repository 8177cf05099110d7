/*
 * Checks a water-level note sheet before it is stored. Each of the three item checks tests one
 * typed number, date or time and returns either an empty string or a message naming the item and
 * its text. checkwaterlevel_findings runs the sheet's required items, its card texts and its
 * numbers through these checks, and records each finding together with the place on the sheet
 * where it is put right. checkwaterlevel_message joins the findings into the refusal the user
 * sees. Nothing here reads the database or the screen: the code tables and the time-zone lookup
 * come in as parameters.
 */
#include "WLchecksrc.h"

#include "common/TimeUtilitySrc.h"
#include "platform/text/cp1252.h"
#include "platform/text/numtext.h"

namespace {

// Site statuses under which no level is recorded (frozen, dry, flowing, discontinued, obstructed,
// destroyed).
bool noLevelStatus(const QString& status)
{
    // Only the code's first letter is tested, so any code starting with one of these letters
    // counts. An empty status never counts, so a sheet without a status still falls under the
    // readings rule.
    return !status.isEmpty() && QStringLiteral("CDFNOW").contains(status.at(0));
}

// The items typed as free text: the person who measured, the tape and the remarks. Behind their key and
// "=" only "*" ends them, so "Well #2" or "MP = top of casing" are written as typed.
bool freeText(const QString& item)
{
    // The match is exact and case-sensitive. Any other item name gets the stricter separator rule.
    return item == QLatin1String("C246") || item == QLatin1String("C249") || item == QLatin1String("C267");
}

}  // namespace

QString numberItemProblem(const WLNumberItem& item)
{
    // The text is trimmed before every test, so surrounding blanks never fail a check and never
    // count toward the capacity.
    const QString typed = item.text.trimmed();
    // A sequence number must be digits only. Empty text passes because the loop never runs.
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
    // A plain item is measured a second time in its formatGeneral form. Both the typed form and
    // the stored form must fit, so a number whose general form is longer than what was typed is
    // refused even though the typed text fits.
    if (item.plain && brix::text::parseFloat(typed, &v))
        stored = brix::text::formatGeneral(v);
    // For example, with capacity 10 the typed "12345678901" (11 characters) is refused and nothing
    // is cut.
    if (typed.size() > item.capacity || stored.size() > item.capacity)
        return QStringLiteral("%1: \"%2\" is longer than the %3 characters the item holds.")
            .arg(item.label, typed)
            .arg(item.capacity);
    return QString();
}

QString dateItemProblem(const QString& label, const QString& text)
{
    double day = 0;
    // A blank text is accepted. Otherwise check_date_str alone decides, and the day it parses is
    // not used here.
    if (text.trimmed().isEmpty() || check_date_str(text, &day))
        return QString();
    return QStringLiteral("%1: \"%2\" is not a date. Type it as mm/dd/yyyy.").arg(label, text.trimmed());
}

QString timeItemProblem(const QString& label, const QString& text)
{
    double time = 0;
    // A blank text is accepted. Otherwise check_masked_time alone decides, and the parsed time is
    // discarded.
    if (text.trimmed().isEmpty() || check_masked_time(text, &time))
        return QString();
    return QStringLiteral("%1: \"%2\" is not a time of day. Type it as hh:nn (24 hours), or clear it.")
        .arg(label, text.trimmed());
}

QStringList checkwaterlevel_findings(const WLSheetValues& v, const HarvCodeTable& codes, const TzCodeOfName& tzCode,
                                     bool* c402Invalid, QList<WLPlace>* places)
{
    // f and at grow in step through find, so the place at index i belongs to the finding at index
    // i.
    QStringList f;
    QList<WLPlace> at;
    // Each finding with the place it is put right.
    const auto find = [&](const QString& finding, const WLPlace& place) {
        f << finding;
        at << place;
    };
    const auto field = [](const char* name) { return WLPlace{QLatin1String(name)}; };
    // The flag is cleared first, so a true left over from an earlier call never survives a sheet
    // whose time datum is fine.
    if (c402Invalid)
        *c402Invalid = false;
    if (v.C1.isEmpty())
        find(QStringLiteral("ERROR: STATION NUMBER (C1) cannot be blank!"), field("C1"));

    // The shown texts of the status and the method are turned into their codes through tables 238
    // and 239. The rules below test those codes, not the texts.
    const QString status = codes.code(QStringLiteral("238"), v.C238);
    const QString method = codes.code(QStringLiteral("239"), v.C239);
    // Readings are demanded only when the status allows a level and a method is set. For example,
    // a method code starting with "E" and 0 readings gives the one-reading finding; a code
    // starting with any other letter and 1 reading gives the two-readings finding.
    if (!noLevelStatus(status) && !method.isEmpty()) {
        if (QStringLiteral("ERZ").contains(method.at(0))) {
            if (v.readings < 1)
                find(QStringLiteral("ERROR: At least one Water Level is Required. "), field("btnewWLRec"));
        } else if (v.readings < 2) {
            find(QStringLiteral("ERROR: At least two Water Levels are Required. "), field("btnewWLRec"));
        }
    }

    // The type code picks the single item it requires. A non-empty type other than L, M or S
    // requires none of them.
    const QString type = codes.code(QStringLiteral("243"), v.C243);
    if (type == QLatin1String("L")) {
        if (v.alt_va.isEmpty())
            find(QStringLiteral("ERROR:Altitude of land surface(C16) is a required field when C243 = ") + v.C243, field("alt_va"));
    } else if (type == QLatin1String("M")) {
        if (v.C248.isEmpty())
            find(QStringLiteral("ERROR:Measuring Point(C248)  is a required field when C243 = ") + v.C243, field("C248"));
    } else if (type == QLatin1String("S")) {
        if (v.C245.isEmpty())
            find(QStringLiteral("ERROR: Altitude Datum(C245) is a required field when C243 = ") + v.C243, field("C245"));
    } else if (type.isEmpty()) {
        find(QStringLiteral("ERROR: Water Level Type (C243) Cannot be blank."), field("C243"));
    }

    if (v.C276.isEmpty())
        find(QStringLiteral("ERROR: Water Level Accuracy (C276) cannot be blank!"), field("C276"));

    // The source code is compared upper-cased and trimmed, so " s" also demands the measuring
    // agency.
    const QString source = codes.code(QStringLiteral("244"), v.C244).toUpper().trimmed();
    if (source.isEmpty())
        find(QStringLiteral("ERROR: Source for Water Level Data (C244) cannot be blank!"), field("C244"));
    else if ((source == QLatin1String("S") || source == QLatin1String("A")) && v.C247.trimmed().isEmpty())
        find(QStringLiteral("ERROR: Measuring Agency (C247) cannot be blank!"), field("C247"));

    if (v.C858.isEmpty())
        find(QStringLiteral("ERROR: Record ready for web (C858) cannot be blank!"), field("C858"));

    // A date that was typed but is none is named as such: "cannot be blank" would send the user looking
    // for an empty field.
    if (v.C235.trimmed().isEmpty())
        find(QStringLiteral("ERROR: Date of Water Level Measurment (C235) cannot be blank!"), field("C235"));
    else if (const QString problem = dateItemProblem(QStringLiteral("Date of Water Level Measurement (C235)"), v.C235);
             !problem.isEmpty())
        find(QStringLiteral("ERROR: ") + problem, field("C235"));

    QString tz;
    // A false from the lookup, which includes a name that matches no row, is reported as blank. A
    // row found with an empty code is reported as invalid and raises the flag.
    if (!tzCode(v.c402.trimmed(), tz)) {
        find(QStringLiteral("ERROR: Time Datum  (C402) cannot be blank!"), field("c402"));
    } else if (tz.isEmpty()) {
        find(QStringLiteral("ERROR: Time Datum  (C402) is invalid!"), field("c402"));
        if (c402Invalid)
            *c402Invalid = true;
    }
    // One card text can collect several findings, one for a separator and one for a character the
    // cards cannot carry, and each points at the same item.
    for (const auto& [item, text] : v.cardTexts) {
        if (freeText(item)) {
            if (text.contains(QLatin1Char('*')))
                find(QStringLiteral("ERROR: %1 cannot hold \"*\": it ends the items of the batch cards.").arg(item), {item});
        } else if (text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('=')) || text.contains(QLatin1Char('#'))) {
            find(QStringLiteral("ERROR: %1 cannot hold \"*\", \"=\" or \"#\": they separate the items of the batch cards.")
                     .arg(item),
                 {item});
        }
        // The remarks' line breaks become blanks on the cards; any other control character would split or
        // shift a card, and a character without a Windows-1252 byte would arrive as "?".
        QString carried = text;
        // The line breaks are replaced only in this copy used for the test, so the remarks' line
        // breaks do not count against them; v is never changed.
        if (item == QLatin1String("C267"))
            carried.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (const std::optional<char32_t> cp = brix::text::firstUnfitChar(carried))
            find(QStringLiteral("ERROR: %1 cannot hold %2, which the batch cards cannot carry.")
                     .arg(item, brix::text::describeChar(*cp)),
                 {item});
    }
    // Each number item's finding is placed where the item itself says, which can be a field of the
    // sheet or a cell of the readings grid.
    for (const WLNumberItem& n : v.numbers)
        if (const QString problem = numberItemProblem(n); !problem.isEmpty())
            find(QStringLiteral("ERROR: ") + problem, n.place);
    // places is written once, after every check, and always holds exactly as many entries as the
    // returned list.
    if (places)
        *places = at;
    return f;
}

QString checkwaterlevel_message(const QStringList& findings)
{
    // An empty list yields the heading and the empty line alone.
    return QStringLiteral("INFORMATION NOT SAVED DUE TO ERRORS!\n\n") + findings.join(QLatin1Char('\n'));
}
