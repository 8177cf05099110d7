#pragma once
// Small helpers every window uses, so that no form places, searches or re-selects by hand.

class QAbstractItemView;
class QLabel;
class QPlainTextEdit;
class QPoint;
class QRect;
class QString;
class QWidget;

namespace brix::ui {

// The window the user is working in, as seen from `widget`: its top-level window while that is shown,
// or was shown and is only hidden for a library call (it keeps its place); else the nearest such
// ancestor, else the active window. Null when there is none.
QWidget* workingWindow(QWidget* widget);

// Sizes `window` for the screen it opens on (a 1366x768 laptop is the smallest the field uses): a form
// taller or wider than the screen gets its body in a scroll area, with the row of buttons at its foot
// kept in view, so that it can be shrunk to the screen; a window opens wide enough for its title and for
// the columns of its lists, and never larger than the screen. Call before showing; centreOver calls it.
void fitToScreen(QWidget* window);

// From now on an Alt+letter (or digit) that no control of the window takes is not typed into the field that
// has the focus: text fields take a key with Alt as its letter, so a button's key whose button is hidden
// (CLOSE while Save and Cancel stand in its place) or one that no button has would change what was typed.
// Idempotent; fitToScreen and every edit window call it.
void keepAltKeysOutOfFields();

// From now on Enter on a button that has the focus presses that button, also where the button is no
// default one (as the forms' buttons are not, so that Enter in a field presses none): a dialog would
// press its default button instead, or nothing. Idempotent; fitToScreen and every edit window call it.
void enterPressesTheFocusedButton();

// From now on the window that had the keyboard when a modal dialog or box opened over it takes it back
// when that one closes, whichever library opened it and however (a plain exec() too): Qt gives the keyboard
// to no window then, and not every window manager gives it to the window underneath, so the user would
// have to click before typing again. Nothing is taken from another window the user went to meanwhile, nor
// from a modal window still open. Idempotent; fitToScreen, every edit window and runMainWindow call it.
void giveKeyboardBackAfterDialogs();

// From now on a label is disabled and enabled with the field it leads to (its buddy), so that its key is
// taken only while the field can have the focus. Idempotent; fitToScreen and every edit window call it.
void keepLabelsWithTheirFields();

// From now on a control that takes the focus from the keyboard (Tab, Shift+Tab, Alt+letter, a refusal,
// the window coming back to the front) is scrolled into view in every scroll area around it, whichever
// way it came: Qt scrolls only for Tab from a control inside the same area, so Shift+Tab from a button
// below the area, Tab round from the last button or a label's key put the focus in a field out of sight.
// A click is left alone: what is clicked is in view. Idempotent; fitToScreen calls it.
void keepFocusInView();

// The width `window` needs for its title to stand whole in the window manager's title bar, which writes
// it in bold beside the window's icon and its own buttons.
int titleBarWidth(const QWidget* window);
// The title as the window manager shows it: Qt writes "title \u2014 name" into the bar where the
// program was given a display name of its own (none of ours is: each title is its caption alone).
QString titleBarText(const QWidget* window);

// Grows `window` by `extra` pixels about its centre, as far as its screen allows, and keeps it on that
// screen; never narrows it.
void widenWithinScreen(QWidget* window, int extra);
// A shown list window whose rows were read again, added or edited: the columns narrower than their
// usual content (gridkit's usualColumnWidth) take it, and the window widens within its screen where the
// list needs more room (one long text elides and never widens it). Never narrows a column or the window:
// the user may have widened them.
void fitWindowToRows(QAbstractItemView* view);
// From now on `view` fits its window to its rows (fitWindowToRows) whenever its rows are read again or
// added; a grid typed cell by cell (makeTypingGrid) keeps its window's width while the user types.
// Idempotent; fitToScreen installs it on every list of the window it fits.
void keepFittingRows(QAbstractItemView* view);

// Places `window` centred over the working window of `parent` (of its own parent when none is given),
// or over the screen's work area when there is none, and keeps it inside that screen. Call before
// showing: it sizes the window to its contents and fits it to the screen first. A window that opens in
// the middle of the screen (opensCentredOnScreen) is centred in the work area of the screen the user
// works on instead, whatever window called it.
void centreOver(QWidget* window, QWidget* parent = nullptr);

// `window` opens in the middle of the screen, not over the window that called it: centreOver, placeOver
// and the windows that place themselves through them centre it in the work area of the screen of the
// window the user works in (the primary screen when there is none). Call in the window's constructor.
void opensCentredOnScreen(QWidget* window);

// `window` stays above every other window. While it shows, every window opened is kept above it too
// (openAboveTopmost): a box or dialog under it could not be reached. Call in the window's constructor.
void keepOnTop(QWidget* window);
// The shown window that stays above the others (other than `window`), or null when none shows.
QWidget* topmostShown(const QWidget* window = nullptr);
// Gives `window`, not yet shown, the flag that keeps it above other windows while a window that stays on
// top shows (and takes it away again when the kit gave it for an earlier opening and none shows now).
// placeOver, centreOver, placeAt and the message boxes call it; a dialog shown without them calls it
// before showing.
void openAboveTopmost(QWidget* window);

// As centreOver, at the window's present size: for a window that sizes itself while it is shown.
void placeOver(QWidget* window, QWidget* parent = nullptr);

// For a window that opens where the user touched (the on-screen time picker): sizes it as centreOver
// does and places its top-left corner at `topLeft` (global coordinates), pushed back inside the work area
// of the screen that point is on (the nearest screen for a point on none) as far as it would stand out.
// Call before showing.
void placeAt(QWidget* window, const QPoint& topLeft);

// `r` moved as little as it takes to stand inside `area` (its top-left corner inside where `r` is the
// larger).
QRect keptInside(QRect r, const QRect& area);

// What the user calls `field` in a message: the text of the label it is the buddy of in its window
// (without its mnemonic "&" and a trailing ":"), else its object name.
QString fieldCaption(const QWidget* field);

// Shows `caption` (a text read from the data, as a parameter's name) on `label` with a key of its own:
// the first free letter, at the start of a word where one is, else the first free digit, where free means
// no other control of the label's window (buttons, labels leading to a field, group boxes, tabs) answers
// it. Without a free one the caption shows without a key. An '&' in the caption shows as itself.
void setCaptionWithKey(QLabel* label, const QString& caption);

// Holds `edit` to at most `limit` characters as an edit limit does: what is typed or pasted beyond it is
// refused where it went in, the caret and the rest of the text kept; a text set whole loses its end.
void limitPlainText(QPlainTextEdit* edit, int limit);

}  // namespace brix::ui
