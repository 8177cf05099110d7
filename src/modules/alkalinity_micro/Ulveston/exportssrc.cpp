// The Gran titration window, called by the alkalinity form.

#include "ulvestonsrc.h"

#include "common/entries/Ulveston.h"
#include "platform/loader/entry.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/windowkit.h"

#include <QApplication>

#include <type_traits>

// Always 0; everything is written back, since CLOSE is the window's only way out. `unused` and
// *carbcounter are not touched.
BRIX_ENTRY int grantitration(QString& titration, QString& samp_vol, QString& /*unused*/, QString& vol_bicarb,
                             QString& ph_start, QString& ph_end, int* carbcounter, int* bicarbcounter,
                             QString& titrator)
{
    return brix::guardEntry(0, [&] {
        QWidget* parent = QApplication::activeWindow();
        Tgrantitrationform form(parent);
        form.setTitrator(titrator);
        form.setSampleVol(samp_vol.trimmed());
        form.loadform(titration, carbcounter ? *carbcounter : 0, bicarbcounter ? *bicarbcounter : 0);
        brix::ui::centreOver(&form, parent);
        brix::ui::runModal(form);
        int carb = carbcounter ? *carbcounter : 0;
        int bicarb = 0;
        const QString packed = form.saveform(carb, bicarb);
        ph_start = form.phstart();
        ph_end = form.phend();
        vol_bicarb = form.endpointText();
        samp_vol = form.sampleVol();
        titration = packed;
        if (bicarbcounter)
            *bicarbcounter = bicarb;
        titrator = form.titrator();
        return 0;
    });
}

// The entry type above must stay the one callers are built against.
static_assert(std::is_same_v<decltype(&grantitration), grantitration_t>);
