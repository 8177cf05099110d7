// Probes of field meters: the probe list from which the meter editor fits a probe to a meter.

#include "displayprobeformsrc.h"

#include "common/entries/Pennick.h"
#include "platform/loader/entry.h"
#include "platform/ui/modalrun.h"
#include "windowsrc.h"

#include <QApplication>

#include <type_traits>

// -1 and the chosen probe in *probe_id when closed with SELECT Sensor; 0 otherwise, *probe_id untouched.
BRIX_ENTRY int get_meter_probe(int meter_id, int* probe_id)
{
    return brix::guardEntry(0, [&] {
        QWidget* parent = QApplication::activeWindow();
        Tselectprobeform form(parent);
        form.select_meter_probe_mode(meter_id, probe_id ? *probe_id : 0);
        form.placeOver(parent);
        if (brix::ui::runModal(form) != QDialog::Accepted || form.probe_id() == 0)
            return 0;
        if (probe_id)
            *probe_id = form.probe_id();
        return -1;
    });
}

// The entry types above must stay the ones callers are built against.
static_assert(std::is_same_v<decltype(&get_meter_probe), get_meter_probe_t>);
