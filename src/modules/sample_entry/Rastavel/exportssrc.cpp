// The clone-sample picker: which earlier sample a detail form copies its values from.

#include "conefromformsrc.h"

#include "common/entries/Rastavel.h"
#include "platform/loader/entry.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/windowkit.h"

#include <QApplication>

#include <type_traits>

// -1 when the user chose a sample with CLONE FROM (its id then in *clone_qw_sample_id); 0 on CANCEL or
// when the list had no row, *clone_qw_sample_id untouched.
BRIX_ENTRY int getclonesample(int qw_sample_id, int* clone_qw_sample_id)
{
    return brix::guardEntry(0, [&] {
        QWidget* parent = QApplication::activeWindow();
        Tclonectrlform form(parent);
        form.setcloneform(qw_sample_id);
        brix::ui::centreOver(&form, parent);
        if (brix::ui::runModal(form) != QDialog::Accepted)
            return 0;
        int chosen = 0;
        if (!form.currentSample(&chosen))
            return 0;
        if (clone_qw_sample_id)
            *clone_qw_sample_id = chosen;
        return -1;
    });
}

// The entry type above must stay the one callers are built against.
static_assert(std::is_same_v<decltype(&getclonesample), getclonesample_t>);
