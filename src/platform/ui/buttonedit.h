#pragma once
// A line edit with glyph buttons beside it, the field the forms use for codes, pick-lists and
// indicators. Buttons carry a caption and/or a glyph; each can be shown or hidden. The tag holds the
// form's colour and import flags (see colors.h); forms paint by it.
//
// The field is used from the keyboard alone: Tab goes from the edit to its buttons, F4 or Alt+Down in
// the edit presses the first button that shows (the picker), and a label whose buddy is the field puts
// the focus into the edit. A field whose edit is hidden takes the focus on its first shown button.

#include <QColor>
#include <QLineEdit>
#include <QList>
#include <QToolButton>
#include <QWidget>

namespace brix::ui {

class ButtonEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged USER true)
    Q_PROPERTY(int tag READ tag WRITE setTag)
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)

public:
    explicit ButtonEdit(QWidget* parent = nullptr);
    // Reports nothing once its destruction has begun: see buttonedit.cpp.
    ~ButtonEdit() override;

    QString text() const;
    void setText(const QString& text);

    // Adds a button and returns its index (0 for the first).
    int addButton(const QString& caption, const QIcon& glyph = QIcon(), const QString& hint = QString());
    int buttonCount() const { return m_buttons.size(); }
    QToolButton* button(int index) const { return m_buttons.value(index); }
    void setButtonVisible(int index, bool visible);
    // A button is a Tab stop after the edit unless taken out here: a number pad beside a reading
    // would double the keys from one reading to the next, and F4 opens it anyway.
    void setButtonTabStop(int index, bool tabStop);
    bool isButtonVisible(int index) const;

    bool isReadOnly() const;
    void setReadOnly(bool ro);
    // Only the buttons show: the edit part is hidden (indicators).
    void setEditVisible(bool visible);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    void setColor(const QColor& c);
    QColor color() const;

    QLineEdit* lineEdit() const { return m_edit; }

    // Presses the first shown, enabled button as a click does; false when there is none.
    bool openPicker();

signals:
    void textChanged(const QString& text);
    void buttonClicked(int index);
    void editingFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateFocusProxy();

    QLineEdit* m_edit;
    QList<QToolButton*> m_buttons;
    int m_tag = 0;
};

// Keeps `field` red while its text is no number by the system's one rule (blank allowed), and in the
// colour it has now otherwise: the mark every number field shows as it is typed.
void markWhileNotNumber(ButtonEdit* field);
// The same for a field whose value is read as a whole number (blank allowed).
void markWhileNotWholeNumber(ButtonEdit* field);
// Shows a text the program puts into `field` from its start (a long name would show only its end), the
// whole text as the hint. A text being typed keeps its caret where the keys leave it, focus or not.
void showSetTextFromStart(ButtonEdit* field);

}  // namespace brix::ui
