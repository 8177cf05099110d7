// The subsample logs of a sample: the well-purge log of a ground-water sample and the cross-section log
// of a surface-water sample.

#include "subsamplelogformsrc.h"

#include "common/entries/Dulvaine.h"
#include "platform/loader/entry.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/windowkit.h"

#include <QApplication>
#include <QScreen>

#include <type_traits>

namespace {

template <typename Form>
int runLog(int qw_sample_id, clonemodetype mode)
{
    QWidget* parent = QApplication::activeWindow();
    Form form(parent);
    form.loadform(qw_sample_id, mode);
    brix::ui::centreOver(&form, parent);
    // The grid may want more than the two thirds of the screen a first size is held to.
    const QSize wanted = form.sizeHint();
    if (wanted.width() > form.width()) {
        QRect r = form.geometry();
        const QPoint centre = r.center();
        r.setWidth(wanted.width());
        r.moveCenter(centre);
        if (const QScreen* screen = form.screen()) {
            const QRect area = screen->availableGeometry();
            r.moveLeft(qBound(area.left(), r.left(), qMax(area.left(), area.right() - r.width())));
        }
        form.setGeometry(r);
    }
    brix::ui::runModal(form);
    return 0;
}

}  // namespace

// 0 whatever the user did; the caller reads the database again.
BRIX_ENTRY int do_gwwellpurge(int qw_sample_id, clonemodetype mode)
{
    return brix::guardEntry(0, [&] { return runLog<TTobrinPurgeForm>(qw_sample_id, mode); });
}

BRIX_ENTRY int do_swxsect(int qw_sample_id, clonemodetype mode)
{
    return brix::guardEntry(0, [&] { return runLog<TswxsectForm>(qw_sample_id, mode); });
}

// The entry types above must stay the ones callers are built against.
static_assert(std::is_same_v<decltype(&do_gwwellpurge), do_gwwellpurge_t>);
static_assert(std::is_same_v<decltype(&do_swxsect), do_swxsect_t>);
