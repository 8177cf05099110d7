#pragma once
// A plain month calendar: double-clicking a day (or Enter on it) picks it, Cancel picks nothing. The
// caller shows the form modally and reads date() after OK.

#include <QDate>
#include <QDialog>

#include <memory>

namespace Ui {
class TPickdateform;
}

class QCalendarWidget;

class TPickdateform : public QDialog {
    Q_OBJECT

public:
    explicit TPickdateform(QWidget* parent = nullptr);
    ~TPickdateform() override;

    QCalendarWidget* MonthCalendar1() const;
    QDate date() const;
    void setDate(const QDate& d);

public slots:
    void MonthCalendar1DblClick();
    void cxButton1Click();

private:
    std::unique_ptr<Ui::TPickdateform> ui;
};
