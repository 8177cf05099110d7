#pragma once
// The status indicator of the sample forms: a button edit showing buttons only, without border, with
// one glyph button per StatusCodeType (the button's index is the status value). Exactly one glyph shows
// at a time; its edit value holds the status as a number. Pressing the glyph emits buttonClicked(index);
// forms show their findings from there.
//
// The widget's hint is what a status says to the user ("VALID ENTRY", "UNSTARTED", ...); forms usually
// put their own findings there afterwards. Buttons 3 and 4 carry their own hints ("Complete",
// "Check Unstarted"), which show over the widget's hint while the pointer is on them.
//
// Usable in Qt Designer as a promoted QWidget (header "platform/ui/statusbutton.h").

#include "common/qwtypes.h"
#include "platform/ui/buttonedit.h"

#include <QIcon>
#include <QString>

namespace brix::ui {

class StatusButton : public ButtonEdit {
    Q_OBJECT
    Q_PROPERTY(QString hint READ hint WRITE setHint)
    Q_PROPERTY(bool showHint READ showHint WRITE setShowHint)

public:
    static constexpr int GlyphCount = 5;

    explicit StatusButton(QWidget* parent = nullptr);

    // Shows `status`: the edit value becomes the status, only its glyph shows, hints are switched on and
    // the hint becomes the status's text. MSNull keeps the hint as it was. A value outside the five
    // shows no glyph and leaves the hint alone.
    void showStatus(StatusCodeType status);

    // The status the edit value holds; an empty value, or one that is not among the five, reads as
    // MSUnstarted (nothing entered yet).
    StatusCodeType status() const;

    // Index of the glyph that shows, -1 when none does.
    int shownGlyph() const;

    QString hint() const { return toolTip(); }
    void setHint(const QString& hint) { setToolTip(hint); }
    bool showHint() const { return m_showHint; }
    void setShowHint(bool on) { m_showHint = on; }

    // The hint showStatus gives a status; empty for MSNull, which keeps the hint it finds.
    static QString statusHint(StatusCodeType status);
    // The glyph of a status, drawn here (no image files); a null icon outside the five.
    static QIcon glyph(StatusCodeType status);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool m_showHint = true;
};

}  // namespace brix::ui
