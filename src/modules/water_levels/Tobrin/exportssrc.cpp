// The water-level editor: a new level, an edit or a read-only view of one, and the choice of the level
// a ground-water sample's well purge uses. Each call builds its own data module and sheet and frees them
// before it returns.

#include "WLFormSrc.h"
#include "WL_QWLOGFORMSRC.h"
#include "tobrinentries.h"

#include "common/entries/Tobrin.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/windowkit.h"

#include <QApplication>

#include <type_traits>

namespace {

// A sheet on a data module of its own, placed over the window that called.
int runSheet(formsavemodetype mode, int key, bool view)
{
    QWidget* parent = QApplication::activeWindow();
    THARVBaseDM dm;
    TWLForm sheet(dm, mode, parent);
    if (mode != wlAdd && !(view ? sheet.viewWL(key) : sheet.editWL(key)))
        return 0;
    brix::ui::centreOver(&sheet, parent);
    return brix::ui::runModal(sheet) == QDialog::Accepted ? -1 : 0;
}

}  // namespace

// -1 when the sheet closed with CLOSE; 0 when the new level was cancelled.
BRIX_ENTRY int NewWaterLevel()
{
    return brix::guardEntry(0, [] { return runSheet(wlAdd, 0, false); });
}

// -1 when the level exists (the sheet closes with CLOSE); 0, showing nothing, when it does not.
BRIX_ENTRY int EditWaterLevel(int WLSAMPLEINDEX)
{
    return brix::guardEntry(0, [=] { return runSheet(wlEdit, WLSAMPLEINDEX, false); });
}

BRIX_ENTRY int ViewWaterLevel(int WLSAMPLEINDEX)
{
    return brix::guardEntry(0, [=] { return runSheet(wlEdit, WLSAMPLEINDEX, true); });
}

// -1 and the chosen level (0 for an empty list) on Select; 0 and -1 on Cancel; 0 without writing when
// the sample cannot be read or has no start date.
BRIX_ENTRY int SelectWaterLevel(int qw_sample_id, int* WLSAMPLEINDEX)
{
    return brix::guardEntry(0, [=] {
        QWidget* parent = QApplication::activeWindow();
        TWL_QWLOGFORM list(parent);
        if (!list.loadform(qw_sample_id))
            return 0;
        brix::ui::centreOver(&list, parent);
        const bool selected = brix::ui::runModal(list) == QDialog::Accepted;
        if (WLSAMPLEINDEX)
            *WLSAMPLEINDEX = selected ? list.currentLevel() : -1;
        return selected ? -1 : 0;
    });
}

// The entry types above must stay the ones callers are built against.
static_assert(std::is_same_v<decltype(&NewWaterLevel), NewWaterLevel_t>);
static_assert(std::is_same_v<decltype(&EditWaterLevel), EditWaterLevel_t>);
static_assert(std::is_same_v<decltype(&ViewWaterLevel), ViewWaterLevel_t>);
static_assert(std::is_same_v<decltype(&SelectWaterLevel), SelectWaterLevel_t>);
