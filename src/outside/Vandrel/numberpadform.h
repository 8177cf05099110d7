#pragma once
// The on-screen number pads: big keys for a finger on a tablet, a display that starts from the field's
// text, and OK only while the display holds something the field can take.

#include <QDialog>

#include <memory>

namespace Ui {
class TNumberPadForm;
}

class TNumberPadForm : public QDialog {
    Q_OBJECT

public:
    enum class Kind {
        Number,  // signed decimal numbers: digits, ".", "-"
        Count,   // colony counts: whole numbers or "TNTC"
    };

    TNumberPadForm(Kind kind, const QString& start, QWidget* parent = nullptr);
    ~TNumberPadForm() override;

    // The text handed back on OK ("12." is given as "12").
    QString value() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool event(QEvent* e) override;

private:
    void digit(QChar d);
    void point();
    void comma();
    void minus();
    void tntc();
    void back();
    void clear();
    void ok();
    void setText(const QString& t);
    // The display's text as the next key builds on it: nothing while the whole text is selected.
    QString base() const;
    void keepText();
    bool acceptable(const QString& t) const;
    int maxLength() const { return m_kind == Kind::Count ? 10 : 20; }

    std::unique_ptr<Ui::TNumberPadForm> ui;
    Kind m_kind;
    // The display's whole text is selected, as at opening: the next key typed or pressed replaces it,
    // Backspace and Delete remove it. A touch on the display or an arrow key keeps it for editing.
    bool m_selected = false;
};
