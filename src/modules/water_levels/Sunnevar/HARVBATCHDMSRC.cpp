#include "HARVBATCHDMSRC.h"

#include "common/TimeUtilitySrc.h"
#include "platform/text/cp1252.h"

HarvBatchCodes::HarvBatchCodes(HarvCodeTable codes, QList<QPair<QString, QString>> timeZones)
    : m_codes(std::move(codes)), m_timeZones(std::move(timeZones))
{
}

QString HarvBatchCodes::timeZoneCode(const QString& name) const
{
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return QString();
    for (const auto& [code, tzName] : m_timeZones)
        if (tzName.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return code.trimmed();
    return QString();
}

namespace harvcards {

namespace {

// What the earlier Windows release's Trim removed: blanks and control characters at both ends.
QString trimControls(const QString& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

QString HARVOUT(const QString& key, const QString& value)
{
    if (key.isEmpty() || value.isEmpty())
        return QString();
    return key + QLatin1Char('=') + value + QStringLiteral("* ");
}

QString HARVTIMEOUT(const QString& key, const QString& time)
{
    double t = 0;
    if (time.trimmed().isEmpty() || !check_time_str(time, &t))
        return QString();
    return key + QLatin1Char('#') + time_to_str(t).remove(QLatin1Char(':')) + QStringLiteral("* ");
}

QString HARVDATEOUT(const QString& key, const QString& date)
{
    if (date.isEmpty())
        return QString();
    double d = 0;
    const QString value = check_date_str(date, &d) ? date_to_str(d).remove(QLatin1Char('/')) : QString();
    return key + QLatin1Char('#') + value + QStringLiteral("* ");
}

QString HARVTZOUT(const HarvBatchRecord& rec, const HarvBatchCodes& codes)
{
    const QString code = codes.timeZoneCode(rec.c402);
    if (code.isEmpty())
        return QString();
    return QStringLiteral("402#") + padright(code, QLatin1Char(' '), 6) + QStringLiteral("* ");
}

QString cleancomment(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t.trimmed();
}

QString padright(const QString& text, QChar fill, int width)
{
    QString t = text.trimmed();
    if (t.size() < width)
        t += QString(width - t.size(), fill);
    return t;
}

QString cardHeader(const HarvBatchRecord& rec)
{
    return rec.Agency.trimmed() + QLatin1Char(' ') + padright(rec.site_no, QLatin1Char(' '), 16);
}

QString wrapcards(const QString& header, const QString& text)
{
    QStringList cards;
    QString rest = text;
    for (;;) {
        const QString card = header + rest;
        if (card.size() <= kCardWidth) {
            cards << card;
            break;
        }
        cards << card.left(kCardWidth);
        rest = card.mid(kCardWidth);
    }
    return cards.join(kCrLf);
}

namespace {

// Items 6 to 20 of a level as (key, value), in the order they are laid out; items 10 to 14 only as the
// water-level type allows. An empty value is left out when the card is built.
QList<QPair<QString, QString>> cardItems(const HarvBatchRecord& rec, const HarvBatchCodes& codes)
{
    const auto coded = [&codes](const char* item, const QString& description) {
        return QPair<QString, QString>(QLatin1String(item), codes.code(QLatin1String(item), description));
    };
    const auto held = [](const char* item, const QString& value) { return QPair<QString, QString>(QLatin1String(item), value); };
    const QString type = codes.code(QStringLiteral("243"), rec.C243);
    QList<QPair<QString, QString>> items{held("269", QStringLiteral("K")), coded("238", rec.C238), coded("239", rec.C239),
                                         coded("243", rec.C243)};
    if (type == QLatin1String("S"))
        items << coded("245", rec.C245) << held("242", rec.C242);
    else if (type == QLatin1String("L"))
        items << held("237", rec.C237);
    else if (type == QLatin1String("M"))
        items << held("241", rec.C241) << held("248", rec.C248);
    items << held("249", rec.C249) << coded("244", rec.C244) << held("246", rec.C246) << held("247", rec.C247)
          << coded("276", rec.C276) << coded("858", rec.C858);
    return items;
}

// An item is key, separator, value and "* ": within a value only "*" ends the item, so a "*" there would
// start a false item of its own. "=" and "#" matter only where they are out of place: in the free texts
// (remarks, person, tape) they are ordinary ("Well #2", "MP = top of casing") and go onto the cards as
// typed, while a code, a number or a piece of the header never holds one. Control characters split or
// shift the lines, and a character Windows-1252 has no byte for would arrive as "?".
enum class ValueKind { Coded, FreeText };

QString unfitValue(const QString& item, const QString& value, ValueKind kind = ValueKind::Coded)
{
    const auto refused = [kind](char16_t u) {
        return u == u'*' || (kind == ValueKind::Coded && (u == u'=' || u == u'#'));
    };
    // Nearly every value is plain printable ASCII without a separator: that needs no more than one look.
    bool plain = true;
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u >= 0x7F || refused(u)) {
            plain = false;
            break;
        }
    }
    if (plain)
        return QString();
    if (const std::optional<char32_t> cp = brix::text::firstUnfitChar(value))
        return item + QStringLiteral(" holds ") + brix::text::describeChar(*cp) + QStringLiteral(", which the cards cannot carry");
    for (const QChar c : value)
        if (refused(c.unicode()))
            return item + QStringLiteral(" holds \"") + c + QStringLiteral("\", which separates the items of the cards");
    return QString();
}

// The items typed as free text: the person who measured and the tape (the remarks are read on their own).
bool freeTextItem(const QString& key)
{
    return key == QLatin1String("246") || key == QLatin1String("249");
}

// The header's pieces have fixed places: a longer one would run into the first item.
QString unfitHeaderPiece(const QString& what, const QString& value, int width)
{
    QString why = unfitValue(what, value);
    if (why.isEmpty() && value.size() > width)
        why = QStringLiteral("%1 \"%2\" is longer than %3 characters").arg(what, value).arg(width);
    return why;
}

QString cardsOfItems(const HarvBatchRecord& rec, const HarvBatchCodes& codes, const QList<QPair<QString, QString>>& items)
{
    const QString header = cardHeader(rec);
    QString result;
    // The fixed start of the first card never reaches 80 characters, so it is laid out without a test.
    QString card = header + HARVOUT(QStringLiteral("R"), QStringLiteral("234")) + HARVOUT(QStringLiteral("T"), QStringLiteral("A"))
                   + HARVTIMEOUT(QStringLiteral("709"), rec.C709) + HARVDATEOUT(QStringLiteral("235"), rec.C235)
                   + HARVTZOUT(rec, codes);

    for (const auto& [key, value] : items) {
        const QString item = HARVOUT(key, value);
        if (item.isEmpty())
            continue;
        if (card.size() + item.size() > kCardWidth) {
            result += card + kCrLf;
            card = header + item;
        } else {
            card += item;
        }
    }

    const QString remarks = cleancomment(rec.C267);
    if (!remarks.isEmpty()) {
        const QString item = QStringLiteral("267=") + remarks + QStringLiteral("* ");
        if (card.size() + item.size() <= kCardWidth) {
            card += item;
        } else {
            result += card + kCrLf;
            card = wrapcards(header, item);
        }
    }
    result += card + kCrLf;
    return result;
}

QString refusalOfItems(const HarvBatchRecord& rec, const HarvBatchCodes& codes, const QList<QPair<QString, QString>>& items)
{
    // Only what reaches a card is read: the time and date items are digits of our own making.
    QString why = unfitHeaderPiece(QStringLiteral("the agency code"), rec.Agency.trimmed(), 5);
    if (why.isEmpty())
        why = unfitHeaderPiece(QStringLiteral("the station number"), rec.site_no.trimmed(), 15);
    if (why.isEmpty())
        why = unfitValue(QStringLiteral("C402"), codes.timeZoneCode(rec.c402));
    for (qsizetype i = 0; why.isEmpty() && i < items.size(); ++i)
        why = unfitValue(QLatin1Char('C') + items.at(i).first, items.at(i).second,
                         freeTextItem(items.at(i).first) ? ValueKind::FreeText : ValueKind::Coded);
    if (why.isEmpty())
        why = unfitValue(QStringLiteral("C267"), cleancomment(rec.C267), ValueKind::FreeText);
    return why;
}

}  // namespace

QString Generatebatchline(const HarvBatchRecord& rec, const HarvBatchCodes& codes)
{
    return cardsOfItems(rec, codes, cardItems(rec, codes));
}

QString cardRefusal(const HarvBatchRecord& rec, const HarvBatchCodes& codes)
{
    return refusalOfItems(rec, codes, cardItems(rec, codes));
}

QString checkedCards(const HarvBatchRecord& rec, const HarvBatchCodes& codes, QString* refusal)
{
    const QList<QPair<QString, QString>> items = cardItems(rec, codes);
    const QString why = refusalOfItems(rec, codes, items);
    if (refusal)
        *refusal = why;
    return why.isEmpty() ? cardsOfItems(rec, codes, items) : QString();
}

HarvBatchRecord heldRecord(HarvBatchRecord rec)
{
    rec.C237 = rec.C237.left(10);
    rec.C241 = rec.C241.left(10);
    rec.C242 = rec.C242.left(10);
    rec.C246 = rec.C246.left(5);
    rec.C247 = rec.C247.left(5);
    rec.C248 = rec.C248.left(15);
    rec.C249 = rec.C249.left(20);
    rec.C267 = rec.C267.left(255);
    return rec;
}

QStringList batchLines(const QString& cards)
{
    QStringList lines;
    for (const QString& line : cards.split(QLatin1Char('\n'))) {
        const QString t = trimControls(line);
        if (!t.isEmpty())
            lines << t;
    }
    return lines;
}

QByteArray batchFileBytes(const QStringList& lines, const std::optional<QByteArray>& existing)
{
    QByteArray bytes;
    if (existing)
        bytes = *existing + "\r\n";
    bytes += brix::text::toCp1252(lines.join(QLatin1Char('\n')));
    return bytes;
}

QString levelKey(const QString& line)
{
    // Only the first card of a level carries the fixed items "R" and "T"; a value never holds a "*".
    static const QString start = QStringLiteral("R=234* T=A*");
    const qsizetype at = line.indexOf(start);
    if (at < 0)
        return QString();
    qsizetype end = at + start.size();
    for (const QLatin1String item : {QLatin1String(" 709#"), QLatin1String(" 235#"), QLatin1String(" 402#")}) {
        if (!QStringView(line).mid(end).startsWith(item))
            continue;
        const qsizetype star = line.indexOf(QLatin1Char('*'), end + item.size());
        if (star < 0)
            break;
        end = star + 1;
    }
    return line.left(end);
}

QHash<QString, QList<QStringList>> levelCards(const QByteArray& bytes)
{
    QHash<QString, QList<QStringList>> cards;
    QString open;  // the key of the level whose cards are being read
    for (const QString& line : batchLines(brix::text::fromCp1252(bytes))) {
        const QString key = levelKey(line);
        if (!key.isEmpty()) {
            cards[key].append(QStringList{line});
            open = key;
        } else if (!open.isNull()) {
            cards[open].last().append(line);
        }
    }
    return cards;
}

}  // namespace harvcards
