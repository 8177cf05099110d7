#pragma once
// The on-screen time picker: hours and minutes with big up and down keys, centred over the window the
// user is working in, as every dialog of the system is.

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

    // To the minute.
    QTime time() const;

private:
    void step(int seconds);

    std::unique_ptr<Ui::TPickTimeForm> ui;
};
