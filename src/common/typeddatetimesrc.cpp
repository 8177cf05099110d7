#include "typeddatetimesrc.h"

#include "common/TimeUtilitySrc.h"

#include <QLineEdit>

namespace {

// The fixed form of a date, or of a date and a time after one blank; empty when the text is neither.
QString fixedDate(const QString& text)
{
    const QString t = text.simplified();
    const int blank = t.indexOf(QLatin1Char(' '));
    double day = 0;
    if (!check_date_str(blank < 0 ? t : t.left(blank), &day))
        return QString();
    if (blank < 0)
        return date_to_str(day);
    double time = 0;
    if (!check_typed_time(t.mid(blank + 1), &time))
        return QString();
    return date_to_str(day) + QLatin1Char(' ') + time_to_str(time);
}

QString fixedTime(const QString& text)
{
    double time = 0;
    return check_typed_time(text, &time) ? time_to_str(time) : QString();
}

// Only a text the user typed is rewritten: leaving a field that was not typed in leaves it as it was
// shown, also a stored text that is shown as it stands.
void showFixedOnLeaving(QLineEdit* edit, QString (*fixed)(const QString&))
{
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit, fixed] {
        if (!edit->isModified())
            return;
        const QString f = fixed(edit->text());
        if (!f.isEmpty() && f != edit->text())
            edit->setText(f);
    });
}

}  // namespace

void showTypedDateFixed(QLineEdit* edit)
{
    showFixedOnLeaving(edit, &fixedDate);
}

void showTypedTimeFixed(QLineEdit* edit)
{
    showFixedOnLeaving(edit, &fixedTime);
}
