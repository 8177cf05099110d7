// The inflection-point titration window, called by the alkalinity form.

#include "IEtitrationsrc.h"

#include "common/entries/Torvick.h"
#include "platform/loader/entry.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/windowkit.h"

#include <QApplication>

#include <type_traits>

// Always -1; the outputs are written only when the window was confirmed (DONE or CLOSE).
BRIX_ENTRY int IEtitration_6(QString& titration, QString& ph_carb, QString& ph_bicarb, QString& vol_carb,
                             QString& vol_bicarb, QString& ph_start, QString& ph_end, const QString& temp,
                             const QString& cond)
{
    return brix::guardEntry(-1, [&] {
        QWidget* parent = QApplication::activeWindow();
        TIETitrationform form(parent);
        form.loadform(titration);
        brix::ui::centreOver(&form, parent);
        if (brix::ui::runModal(form) != QDialog::Accepted)
            return -1;
        QString carbPh;
        QString carbVol;
        QString bicarbPh;
        QString bicarbVol;
        form.getendpoint(ietitration::carbonate, temp, cond, carbPh, carbVol);
        form.getendpoint(ietitration::bicarbonate, temp, cond, bicarbPh, bicarbVol);
        const QString packed = form.saveform();
        ph_carb = carbPh;
        vol_carb = carbVol;
        ph_bicarb = bicarbPh;
        vol_bicarb = bicarbVol;
        titration = packed;
        ph_start = form.pHStart();
        ph_end = form.pHend();
        return -1;
    });
}

// The entry type above must stay the one callers are built against.
static_assert(std::is_same_v<decltype(&IEtitration_6), IEtitration_6_t>);
