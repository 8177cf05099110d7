#include "picktimeform.h"

#include "ui_picktimeform.h"

#include "common/TimeUtilitySrc.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/colors.h"
#include "platform/ui/datetimetyping.h"
#include "platform/ui/refusals.h"

#include <QDateTime>
#include <QPushButton>

namespace {

QTime toMinute(const QTime& t)
{
    return QTime(t.hour(), t.minute());
}

}  // namespace

TPickTimeForm::TPickTimeForm(const QTime& start, QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TPickTimeForm>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("pickTime"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowModality(Qt::ApplicationModal);
    // The one reading of a typed time of free text: "152" or "15:2" is no time here either.
    brix::ui::typeDateTime(ui->display, brix::text::DateTimeShape::TimeOfDay);
    ui->display->setMinimumWidth(ui->display->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00 PM")) * 3 / 2);
    connect(ui->display, &QLineEdit::textChanged, this, &TPickTimeForm::displayEdited);
    connect(ui->btnHourUp, &QPushButton::clicked, this, [this] { step(3600); });
    connect(ui->btnHourDown, &QPushButton::clicked, this, [this] { step(-3600); });
    connect(ui->btnMinuteUp, &QPushButton::clicked, this, [this] { step(60); });
    connect(ui->btnMinuteDown, &QPushButton::clicked, this, [this] { step(-60); });
    connect(ui->btnNow, &QPushButton::clicked, this, [this] { showTime(QTime::currentTime()); });
    connect(ui->btnOK, &QPushButton::clicked, this, &TPickTimeForm::ok);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    showTime(start.isValid() ? start : QTime::currentTime());
    // Typing a time replaces the one shown, as in a field that Tab entered.
    ui->display->selectAll();
    ui->display->setFocus();
    // The caller places the picker where the user touched.
}

TPickTimeForm::~TPickTimeForm() = default;

void TPickTimeForm::showTime(const QTime& t)
{
    ui->display->setText(toMinute(t).toString(QStringLiteral("HH:mm")));
}

void TPickTimeForm::displayEdited()
{
    double value = 0;
    const bool ok = check_typed_time(ui->display->text(), &value);
    if (ok)
        m_time = toMinute(brix::text::fromTDateTime(value).time());
    QPalette p = ui->display->palette();
    p.setColor(QPalette::Base, ok ? palette().color(QPalette::Base) : QColor(brix::ui::winColor(brix::ui::colors::Red)));
    ui->display->setPalette(p);
}

void TPickTimeForm::ok()
{
    double value = 0;
    if (check_typed_time(ui->display->text(), &value)) {
        accept();
        return;
    }
    // Said where it is typed, and the refused text selected afterwards: a digit typed next replaces it
    // ("15:2" and "5" would make "15:25", a time never meant).
    brix::ui::showRefusal(this,
                          QStringLiteral("\"%1\" is not a time of day. Type it as hh:nn (24 hours).")
                              .arg(ui->display->text().trimmed()),
                          ui->display);
}

void TPickTimeForm::step(int seconds)
{
    // QTime wraps around midnight, so 23:59 + 1 minute is 00:00.
    showTime(m_time.addSecs(seconds));
}

QTime TPickTimeForm::time() const
{
    return m_time;
}

#include "moc_picktimeform.cpp"
