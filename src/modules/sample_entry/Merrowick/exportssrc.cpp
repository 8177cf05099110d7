// The sample header of one kind of sample. The same sources build Merrowick (surface water, SWQWFORM)
// and Varnholt (ground water, GWQWFORM, compiled with BRIX_GROUND_WATER).

#include "gwdmsrc.h"
#include "qwsampformsrc.h"

#include "platform/loader/entry.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/windowkit.h"

#include <QApplication>

#include <type_traits>

#ifdef BRIX_GROUND_WATER
#include "common/entries/Varnholt.h"
#else
#include "common/entries/Merrowick.h"
#endif

namespace {

// EDIT and CLONE: -1 when the id is a sample of the kind (whatever the user then does), else 0 after
// "ERROR - no record found in database!". NEW: 0, and *qw_sample_id becomes -10; the new sample is
// saved by the form and its id not handed back. The form shows only when it could be loaded;
// otherwise the user is told "Action Canceled".
int runHeader(const SampleKind& kind, int* qw_sample_id, const QString& mode)
{
    QWidget* parent = QApplication::activeWindow();
    TGWdm dm;
    Tqw_samp_form form(kind, dm, parent);
    int result = 0;
    bool loaded = false;
    if (mode == QLatin1String("EDIT") || mode == QLatin1String("CLONE")) {
        const int id = qw_sample_id ? *qw_sample_id : 0;
        if (!dm.sample_of_type(id, kind.typeText).isEmpty()) {
            loaded = form.loadform(id, mode == QLatin1String("EDIT") ? cedit : cclone);
            result = -1;
        } else {
            brix::ui::MessageBox::error(parent, QStringLiteral("ERROR - no record found in database!"));
        }
    } else if (mode == QLatin1String("NEW")) {
        if (qw_sample_id)
            *qw_sample_id = -10;
        loaded = form.loadform(-10, cadd);
    }
    if (loaded) {
        brix::ui::centreOver(&form, parent);
        brix::ui::runModal(form);
    } else {
        brix::ui::MessageBox::information(parent, QStringLiteral("Action Canceled"));
    }
    return result;
}

}  // namespace

#ifdef BRIX_GROUND_WATER

BRIX_ENTRY int GWQWFORM(int* qw_sample_id, const QString& mode)
{
    return brix::guardEntry(0, [&] { return runHeader(SampleKind::groundWater(), qw_sample_id, mode); });
}

// The entry type above must stay the one callers are built against.
static_assert(std::is_same_v<decltype(&GWQWFORM), GWQWFORM_t>);

#else

BRIX_ENTRY int SWQWFORM(int* qw_sample_id, const QString& mode)
{
    return brix::guardEntry(0, [&] { return runHeader(SampleKind::surfaceWater(), qw_sample_id, mode); });
}

static_assert(std::is_same_v<decltype(&SWQWFORM), SWQWFORM_t>);

#endif
