#pragma once
// The on-screen time picker: hours and minutes with big up and down keys, shown where the user touched.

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

    // Places the form with its top left corner at `pos`, kept inside the screen's work area.
    void placeAt(const QPoint& pos);
    // To the minute.
    QTime time() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void step(int seconds);
    void place();

    std::unique_ptr<Ui::TPickTimeForm> ui;
    QPoint m_anchor;
    bool m_placed = false;
};
