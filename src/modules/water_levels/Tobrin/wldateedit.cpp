#include "wldateedit.h"

#include "common/TimeUtilitySrc.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/colors.h"

#include <QDateTime>
#include <QShortcut>
#include <QValidator>

namespace {

class DateTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        if (input.size() > 10)
            return Invalid;
        for (const QChar c : input)
            if ((c < QLatin1Char('0') || c > QLatin1Char('9')) && c != QLatin1Char('/'))
                return Invalid;
        double day = 0;
        return input.isEmpty() || check_date_str(input, &day) ? Acceptable : Intermediate;
    }
};

}  // namespace

WLDateEdit::WLDateEdit(QWidget* parent) : ButtonEdit(parent)
{
    const int clearButton = addButton(QStringLiteral("Clear"));
    const int todayButton = addButton(QStringLiteral("Today"));
    button(clearButton)->setObjectName(QStringLiteral("btClear"));
    button(todayButton)->setObjectName(QStringLiteral("btToday"));
    button(todayButton)->setToolTip(QStringLiteral("Today (Ctrl+T)"));
    lineEdit()->setValidator(new DateTextValidator(lineEdit()));
    lineEdit()->setPlaceholderText(QStringLiteral("mm/dd/yyyy"));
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
