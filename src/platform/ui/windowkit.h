#pragma once
// Small helpers every window uses, so that no form places, searches or re-selects by hand.

class QWidget;

namespace brix::ui {

// Places `window` centred over `parent` (its top-level window), or over the screen's work area when it
// has none, and keeps it inside that screen. Call before showing.
void centreOver(QWidget* window, QWidget* parent = nullptr);

}  // namespace brix::ui
