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
constexpr std::array kDateTime{Group{2, u'/'}, Group{2, u'/'}, Group{4, u' '}, Group{2, u':'}, Group{2, QChar()}};

std::span<const Group> groupsOf(DateTimeShape shape)
{
    switch (shape) {
    case DateTimeShape::Date:
        return kDate;
    case DateTimeShape::Time:
        return kTime;
    case DateTimeShape::TimeSeconds:
        return kTimeSeconds;
    case DateTimeShape::DateTime:
        return kDateTime;
    }
    return kDate;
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
    case DateTimeShape::DateTime:
        return QStringLiteral("mm/dd/yyyy hh:nn");
    }
    return QString();
}

}  // namespace brix::text
