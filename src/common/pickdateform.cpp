#include "common/pickdateform.h"

#include "ui_pickdateform.h"

#include <QCalendarWidget>
#include <QPushButton>

TPickdateform::TPickdateform(QWidget* parent) : QDialog(parent), ui(new Ui::TPickdateform)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // activated: a double click on a day, or Enter.
    connect(ui->MonthCalendar1, &QCalendarWidget::activated, this, &TPickdateform::MonthCalendar1DblClick);
    connect(ui->cxButton1, &QPushButton::clicked, this, &TPickdateform::cxButton1Click);
}

TPickdateform::~TPickdateform()
{
    delete ui;
}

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
