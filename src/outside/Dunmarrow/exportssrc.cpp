// The parameter template of a new water-quality sample: which parameter map lays out its readings.

#include "parmtemplateform.h"

#include "common/conndbsrc.h"
#include "common/entries/Dunmarrow.h"
#include "platform/loader/entry.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QStringList>

#include <type_traits>

// -1 when a template was chosen (its qw_parm_map_id then in the int); 0 on Cancel or when no template
// fits, the int untouched.
BRIX_ENTRY int get_parameter_template(uint8_t gw, uint8_t sw, uint8_t lake, int* qw_parm_map_id)
{
    return brix::guardEntry(0, [&] {
        const brix::db::RowSet maps = Tparmtemplateform::validMaps(open_local_db(), gw != 0, sw != 0, lake != 0);
        if (maps.isEmpty()) {
            QStringList kinds;
            if (gw)
                kinds << QStringLiteral("ground-water");
            if (sw)
                kinds << QStringLiteral("surface-water");
            if (lake)
                kinds << QStringLiteral("lake");
            brix::ui::MessageBox::warning(
                QApplication::activeWindow(),
                kinds.isEmpty() ? QStringLiteral("No parameter template is available.")
                                : QStringLiteral("No parameter template is available for %1 samples.")
                                      .arg(kinds.join(QStringLiteral(" or "))));
            return 0;
        }
        Tparmtemplateform form(maps, qw_parm_map_id ? *qw_parm_map_id : 0, QApplication::activeWindow());
        if (form.exec() != QDialog::Accepted || form.chosenMapId() == 0)
            return 0;
        if (qw_parm_map_id)
            *qw_parm_map_id = form.chosenMapId();
        return -1;
    });
}

// The entry types above must stay the ones callers are built against.
static_assert(std::is_same_v<decltype(&get_parameter_template), get_parameter_template_t>);
