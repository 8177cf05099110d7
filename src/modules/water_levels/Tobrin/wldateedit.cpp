#include "wldateedit.h"

#include "common/TimeUtilitySrc.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/colors.h"
#include "platform/ui/datetimetyping.h"

#include <QDateTime>
#include <QShortcut>

WLDateEdit::WLDateEdit(QWidget* parent) : ButtonEdit(parent)
{
    const int clearButton = addButton(QStringLiteral("Clear"));
    const int todayButton = addButton(QStringLiteral("Today"));
    button(clearButton)->setObjectName(QStringLiteral("btClear"));
    button(todayButton)->setObjectName(QStringLiteral("btToday"));
    button(todayButton)->setToolTip(QStringLiteral("Today (Ctrl+T)"));
    brix::ui::typeDateTime(lineEdit(), brix::text::DateTimeShape::Date);
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), lineEdit(), nullptr, nullptr, Qt::WidgetShortcut);
    connect(shortcut, &QShortcut::activated, this, &WLDateEdit::setToday);
    connect(this, &ButtonEdit::buttonClicked, this, [this, clearButton](int index) {
        if (index == clearButton)
            setText(QString());
        else
            setToday();
    });
    connect(this, &ButtonEdit::textChanged, this, &WLDateEdit::markValidity);
}

void WLDateEdit::setToday()
{
    setText(date_to_str(brix::text::toTDateTime(QDateTime::currentDateTime())));
}

void WLDateEdit::markValidity()
{
    double day = 0;
    const bool ok = text().isEmpty() || check_date_str(text(), &day);
    lineEdit()->setStyleSheet(ok ? QString()
                                 : QStringLiteral("QLineEdit { background: %1; }")
                                       .arg(QColor(brix::ui::winColor(brix::ui::colors::Red)).lighter(170).name()));
}

#include "moc_wldateedit.cpp"
