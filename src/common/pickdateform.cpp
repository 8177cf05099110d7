/*
 * A modal dialog around one month calendar: activating a day accepts, the Cancel button rejects,
 * and the caller presets or reads the selection through setDate() and date().
 */
#include "common/pickdateform.h"

#include "ui_pickdateform.h"

#include "platform/ui/windowkit.h"

#include <QCalendarWidget>
#include <QPushButton>

TPickdateform::TPickdateform(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TPickdateform>())
{
    ui->setupUi(this);
    // Only the context-help button is taken away; every other window flag stays.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // activated: a double click on a day, or Enter.
    connect(ui->MonthCalendar1, &QCalendarWidget::activated, this, &TPickdateform::MonthCalendar1DblClick);
    connect(ui->cxButton1, &QPushButton::clicked, this, &TPickdateform::cxButton1Click);
    // Focus starts on the calendar, so the arrow keys and Enter act on it at once.
    ui->MonthCalendar1->setFocus();
    brix::ui::centreOver(this, parent);
}

TPickdateform::~TPickdateform() = default;

QCalendarWidget* TPickdateform::MonthCalendar1() const
{
    return ui->MonthCalendar1;
}

QDate TPickdateform::date() const
{
    return ui->MonthCalendar1->selectedDate();
}

void TPickdateform::setDate(const QDate& d)
{
    ui->MonthCalendar1->setSelectedDate(d);
}

void TPickdateform::MonthCalendar1DblClick()
{
    accept();
}

void TPickdateform::cxButton1Click()
{
    reject();
}

#include "moc_pickdateform.cpp"
