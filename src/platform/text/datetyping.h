#pragma once
// Dates and times typed as a masked field takes them: digits alone, the separators filling in as the
// digits come ("0930" shows "09:30", "12142026" shows "12/14/2026"), or typed with the separators
// ("9:30", "1/5/2026"). Every date and time field and grid cell goes through fillDateTimeTyping, so
// they all take the same keys.
//
// What a text means (whether it is a date at all) is not decided here: the field marks a text that is
// no date or time, and its Save refuses it. This only shapes what is typed into the fixed form.

#include <QString>

namespace brix::text {

enum class DateTimeShape {
    Date,         // "mm/dd/yyyy"
    Time,         // "hh:nn", as a field with the mask "!90:00" takes it
    TimeSeconds,  // "hh:nn:ss"
    TimeOfDay,    // a time of free text: "hh:nn", seconds ":ss" and "AM"/"PM" may follow ("2:05 PM")
    DateTime,     // "mm/dd/yyyy hh:nn", the time as TimeOfDay takes it
};

// The text after a keystroke (or a paste), shaped: a digit typed after a full group (two digits of a
// month, day, hour, minute or second, four of a year) starts the next group behind its separator; a
// separator typed ends a group early ("1/5/2026"). False, and `text` untouched, for what the shape
// cannot hold: any other character, a separator with no digit before it, a digit past the last
// group's width. Where the shape takes "AM"/"PM", it may follow a digit of the minutes or seconds, after
// one blank or none, and ends the text. `cursor` (may be null) is moved along with the characters it stands behind.
// An empty text is fine.
bool fillDateTimeTyping(DateTimeShape shape, QString& text, int* cursor = nullptr);

// The placeholder of a field of that shape: "mm/dd/yyyy", "hh:nn", "hh:nn:ss", "mm/dd/yyyy hh:nn".
QString dateTimePattern(DateTimeShape shape);

}  // namespace brix::text
