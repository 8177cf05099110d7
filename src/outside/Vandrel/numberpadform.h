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
    bool acceptable(const QString& t) const;
    int maxLength() const { return m_kind == Kind::Count ? 10 : 20; }

    std::unique_ptr<Ui::TNumberPadForm> ui;
    Kind m_kind;
    // The start text is not a number: the first key replaces it rather than extending it.
    bool m_replaceOnKey = false;
};
