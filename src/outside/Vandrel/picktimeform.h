#pragma once
// The on-screen time picker: hours and minutes with big up and down keys, and a display the time can be
// typed into as into every time field of free text ("14:05", "2:05 PM"). OK only while the display
// holds a time.

#include <QDialog>
#include <QTime>

#include <memory>

namespace Ui {
class TPickTimeForm;
}

class TPickTimeForm : public QDialog {
    Q_OBJECT

public:
    TPickTimeForm(const QTime& start, QWidget* parent = nullptr);
    ~TPickTimeForm() override;

    // To the minute; the time last shown when the display holds none.
    QTime time() const;

private:
    // Takes a time of day; any other text is refused where it is typed.
    void ok();
    void step(int seconds);
    void showTime(const QTime& t);
    void displayEdited();

    std::unique_ptr<Ui::TPickTimeForm> ui;
    // The display's time while it holds one, else the one it held last: the keys step from it.
    QTime m_time;
};
