#include "datetyping.h"

#include <array>
#include <span>

namespace brix::text {

namespace {

struct Group {
    int width;       // digits the group holds
    QChar separator; // what stands before the next group; null for the last group
};

constexpr std::array kDate{Group{2, u'/'}, Group{2, u'/'}, Group{4, QChar()}};
constexpr std::array kTime{Group{2, u':'}, Group{2, QChar()}};
constexpr std::array kTimeSeconds{Group{2, u':'}, Group{2, u':'}, Group{2, QChar()}};
constexpr std::array kDateTime{Group{2, u'/'}, Group{2, u'/'}, Group{4, u' '}, Group{2, u':'}, Group{2, u':'}, Group{2, QChar()}};

std::span<const Group> groupsOf(DateTimeShape shape)
{
    switch (shape) {
    case DateTimeShape::Date:
        return kDate;
    case DateTimeShape::Time:
        return kTime;
    case DateTimeShape::TimeSeconds:
    case DateTimeShape::TimeOfDay:
        return kTimeSeconds;
    case DateTimeShape::DateTime:
        return kDateTime;
    }
    return kDate;
}

// The group of the minutes where the shape takes "AM"/"PM" after them (or after the seconds); -1 where
// it takes none.
int meridiemFrom(DateTimeShape shape)
{
    switch (shape) {
    case DateTimeShape::TimeOfDay:
        return 1;
    case DateTimeShape::DateTime:
        return 4;
    default:
        return -1;
    }
}

// Whether `tail` (what follows the digits) is "AM" or "PM", or the start of one, after one blank or none.
bool isMeridiemStart(QStringView tail)
{
    if (tail.startsWith(u' '))
        tail = tail.mid(1);
    if (tail.size() > 2)
        return false;
    if (!tail.isEmpty() && tail.at(0).toUpper() != u'A' && tail.at(0).toUpper() != u'P')
        return false;
    return tail.size() < 2 || tail.at(1).toUpper() == u'M';
}

}  // namespace

bool fillDateTimeTyping(DateTimeShape shape, QString& text, int* cursor)
{
    const std::span<const Group> groups = groupsOf(shape);
    QString out;
    out.reserve(text.size() + 4);
    std::size_t group = 0;
    int inGroup = 0;
    int movedCursor = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (cursor && i == *cursor)
            movedCursor = int(out.size());
        const QChar c = text.at(i);
        // '0'-'9' only: QChar::isDigit would take the digits of other scripts, which no date reads.
        if (c >= u'0' && c <= u'9') {
            if (inGroup == groups[group].width) {
                if (group + 1 == groups.size())
                    return false;
                out += groups[group].separator;
                ++group;
                inGroup = 0;
            }
            out += c;
            ++inGroup;
        } else if (group + 1 < groups.size() && c == groups[group].separator && inGroup > 0) {
            out += c;
            ++group;
            inGroup = 0;
        } else if (const int from = meridiemFrom(shape); from >= 0 && int(group) >= from && inGroup > 0
                                                          && isMeridiemStart(QStringView(text).mid(i))) {
            // The rest is the "AM"/"PM" (or its start): kept as typed, in capitals.
            if (cursor && *cursor >= i && movedCursor < 0)
                movedCursor = int(out.size() + (*cursor - i));
            out += text.mid(i).toUpper();
            break;
        } else {
            return false;
        }
    }
    if (cursor)
        *cursor = movedCursor < 0 ? int(out.size()) : movedCursor;
    text = out;
    return true;
}

QString dateTimePattern(DateTimeShape shape)
{
    switch (shape) {
    case DateTimeShape::Date:
        return QStringLiteral("mm/dd/yyyy");
    case DateTimeShape::Time:
        return QStringLiteral("hh:nn");
    case DateTimeShape::TimeSeconds:
        return QStringLiteral("hh:nn:ss");
    case DateTimeShape::TimeOfDay:
        return QStringLiteral("hh:nn");
    case DateTimeShape::DateTime:
        return QStringLiteral("mm/dd/yyyy hh:nn");
    }
    return QString();
}

}  // namespace brix::text
