// Field meters: the meter list for upkeep and as a picker of one meter for a parameter family.

#include "metersrchformsrcpas.h"

#include "common/entries/Camvet.h"
#include "platform/loader/entry.h"
#include "platform/ui/modalrun.h"

#include <QApplication>

#include <type_traits>

// -1 when closed with CLOSE, else 0.
BRIX_ENTRY int show_field_meters()
{
    return brix::guardEntry(0, [] {
        QWidget* parent = QApplication::activeWindow();
        TMeterSrchform form(parent);
        form.loadform(-99, QString(), showonlymode);
        form.placeOver(parent);
        return brix::ui::runModal(form) == QDialog::Accepted ? -1 : 0;
    });
}

// -1 and the chosen meter in *meter_id when closed with SELECT METER; 0 otherwise, *meter_id untouched.
BRIX_ENTRY int select_qwfield_meter(const QString& parm_fam_cd, int* meter_id)
{
    return brix::guardEntry(0, [&] {
        QWidget* parent = QApplication::activeWindow();
        TMeterSrchform form(parent);
        form.loadform(meter_id ? *meter_id : 0, parm_fam_cd, seleditmode);
        form.placeOver(parent);
        if (brix::ui::runModal(form) != QDialog::Accepted || form.meter_id() <= 0)
            return 0;
        if (meter_id)
            *meter_id = form.meter_id();
        return -1;
    });
}

// The entry types above must stay the ones callers are built against.
static_assert(std::is_same_v<decltype(&show_field_meters), show_field_meters_t>);
static_assert(std::is_same_v<decltype(&select_qwfield_meter), select_qwfield_meter_t>);
