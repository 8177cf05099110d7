/*
 * Helpers for the water-level date and time editors. Typing is shaped by typeDateTime, and
 * markWhile turns a field red while dateItemProblem or timeItemProblem would refuse its text. In
 * this way the editors judge a text by the same rules as the save checks, with an empty text
 * always accepted.
 */
#include "wldateedit.h"

#include "WLchecksrc.h"

#include "common/TimeUtilitySrc.h"
#include "common/typeddatetimesrc.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/colors.h"
#include "platform/ui/datetimetyping.h"

#include <QDateTime>
#include <QShortcut>

namespace {

// Keeps `field` red while `ok` refuses its text.
void markWhile(brix::ui::ButtonEdit* field, bool (*ok)(const QString&))
{
    // The field's own colour is captured once, so a text that becomes valid again restores it.
    const QColor plain = field->color();
    QObject::connect(field, &brix::ui::ButtonEdit::textChanged, field, [field, plain, ok](const QString& text) {
        field->setColor(ok(text) ? plain : QColor(brix::ui::winColor(brix::ui::colors::Red)));
    });
}

bool isDateOrBlank(const QString& text)
{
    // The label is empty because only whether a problem exists matters here.
    return dateItemProblem(QString(), text).isEmpty();
}

}  // namespace

bool isTimeOrBlank(const QString& text)
{
    return timeItemProblem(QString(), text).isEmpty();
}

void typeTimeOfDay(brix::ui::ButtonEdit* field)
{
    brix::ui::typeDateTime(field->lineEdit(), brix::text::DateTimeShape::Time);
    markWhile(field, &isTimeOrBlank);
}

WLDateEdit::WLDateEdit(QWidget* parent) : ButtonEdit(parent)
{
    // The button indices are kept so the single buttonClicked handler can tell Clear from Today.
    const int clearButton = addButton(QStringLiteral("Clear"));
    const int todayButton = addButton(QStringLiteral("Today"));
    button(clearButton)->setObjectName(QStringLiteral("btClear"));
    button(todayButton)->setObjectName(QStringLiteral("btToday"));
    button(todayButton)->setToolTip(QStringLiteral("Today (Ctrl+T)"));
    brix::ui::typeDateTime(lineEdit(), brix::text::DateTimeShape::Date);
    showTypedDateFixed(lineEdit());
    // WidgetShortcut makes Ctrl+T act only while this editor's line edit has focus.
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), lineEdit(), nullptr, nullptr, Qt::WidgetShortcut);
    connect(shortcut, &QShortcut::activated, this, &WLDateEdit::setToday);
    // Any index other than Clear's is treated as Today.
    connect(this, &ButtonEdit::buttonClicked, this, [this, clearButton](int index) {
        if (index == clearButton)
            setText(QString());
        else
            setToday();
    });
    markWhile(this, &isDateOrBlank);
}

void WLDateEdit::setToday()
{
    // Today's date in the text form date_to_str gives. Setting the text re-runs the red-mark
    // check.
    setText(date_to_str(brix::text::toTDateTime(QDateTime::currentDateTime())));
}

#include "moc_wldateedit.cpp"
