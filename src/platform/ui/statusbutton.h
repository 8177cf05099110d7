#pragma once
// An indicator that shows one drawn glyph out of several: a button edit showing buttons only, each
// glyph button without border. Exactly one glyph shows at a time; the edit value holds the index of the
// glyph button shown, as a number. Pressing the glyph emits buttonClicked(index).
//
// The widget's hint says what the shown glyph means to the user; it can be switched off as a whole.
// A glyph button may carry a hint of its own, which shows over the widget's hint while the pointer is
// on it.
//
// What each glyph button stands for is the caller's business: a subclass adds the glyphs in the order
// of its own values, so that an index is one of its values.

#include "platform/ui/buttonedit.h"

#include <QIcon>
#include <QString>

#include <cstdint>

namespace brix::ui {

// The glyphs this widget draws (no image files).
enum class StatusGlyph : std::uint8_t {
    Cross,    // red disc with a white cross
    Dash,     // grey disc with a dash
    Warning,  // amber triangle with an exclamation mark
    Tick,     // green disc with a white tick
    Ring,     // blue ring, empty inside
};
inline constexpr int StatusGlyphCount = 5;

class StatusButton : public ButtonEdit {
    Q_OBJECT
    Q_PROPERTY(QString hint READ hint WRITE setHint)
    Q_PROPERTY(bool showHint READ showHint WRITE setShowHint)

public:
    explicit StatusButton(QWidget* parent = nullptr);

    // Adds a glyph button, hidden, with its own hint; returns its index (0 for the first).
    int addGlyph(StatusGlyph glyph, const QString& buttonHint = QString());

    // The edit value becomes `index` and only that glyph shows; hints are switched on. An index that is
    // no glyph button hides every glyph and leaves the hints alone. True when a glyph shows.
    bool showGlyph(int index);

    // The edit value as a glyph button's index; -1 when it is empty or no such index.
    int value() const;

    // Index of the glyph that shows, -1 when none does.
    int shownGlyph() const;

    QString hint() const { return toolTip(); }
    void setHint(const QString& hint) { setToolTip(hint); }
    bool showHint() const { return m_showHint; }
    void setShowHint(bool on) { m_showHint = on; }

    // The glyph drawn as an icon (16 and 32 pixels).
    static QIcon glyph(StatusGlyph glyph);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool m_showHint = true;
};

}  // namespace brix::ui
