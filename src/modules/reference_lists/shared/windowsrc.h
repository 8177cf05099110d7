#pragma once
// Opening a window of the reference lists: at a size where every column of its grids is readable,
// centred over the window that opened it.

class QDialog;
class QWidget;

namespace reflists {

// Sizes `window` so that the columns of its grids and lists show whole (within the screen), then
// centres it over `parent` (brix::ui::centreOver). Call once they hold their first rows, before showing.
void placeWindow(QDialog* window, QWidget* parent);

}  // namespace reflists
