#pragma once
// Opening a window of the reference lists: at a size where every column of its grids is readable,
// centred over the window that opened it.

class QAbstractItemView;
class QDialog;
class QLineEdit;
class QWidget;

namespace reflists {

// Sizes `window` so that the columns of its grids and lists show whole (within the screen), then
// centres it over `parent` (brix::ui::centreOver). Call once they hold their first rows, before showing.
void placeWindow(QDialog* window, QWidget* parent);

// Texts the user chooses or checks by (a meter's name, its sensor lines) show whole wherever the screen has
// room for them, the longest as much as the rest; only a text wider than the screen elides.
//
// How much wider `view` must be for every text of `column`, the column that takes the spare width, to
// show whole beside the other columns at their present widths; 0 or less when it has the room.
int widthMissingForWholeColumn(const QAbstractItemView* view, int column);
// Sizes each text column of `view` that does not take the spare width to its longest text, at most a
// third of the screen (never narrower than it is), and returns how much wider `view` must be for the
// longest text of the column that takes the spare width; 0 or less when it has the room.
int showColumnsWhole(QAbstractItemView* view);
// How much wider `edit` must be for its whole text to show (a text that does not fit shows its end only,
// the cursor standing after it); 0 or less when it has the room.
int widthMissingForWholeText(const QLineEdit* edit);
// Widens `window` by `extra` pixels as far as its screen allows: a shown window about its centre, one not
// shown yet (placed by placeWindow) centred over `parent` again.
void widenForWholeTexts(QWidget* window, int extra, QWidget* parent);

}  // namespace reflists
