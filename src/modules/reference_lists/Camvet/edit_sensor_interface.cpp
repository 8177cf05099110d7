/*
 * Loads Pennick.dll and calls its get_meter_probe entry with meter_id and probe_id. When that
 * entry is missing the user is told, and 0 is returned, as when nothing is chosen.
 */
#include "edit_sensor_interface.h"

#include "common/entries/Pennick.h"
#include "platform/loader/library.h"
#include "platform/ui/messagebox.h"

#include <QApplication>

int call_get_meter_probe(int meter_id, int* probe_id)
{
    const brix::Library lib(QStringLiteral("Pennick.dll"), QStringLiteral("Unable to Load  Pennick.dll"));
    const auto get_meter_probe = lib.entry<get_meter_probe_t>("get_meter_probe");
    if (!get_meter_probe) {
        brix::ui::MessageBox::confirm(QApplication::activeWindow(), QStringLiteral("@get_meter_probe is nill! "));
        return 0;
    }
    return get_meter_probe(meter_id, probe_id);
}
