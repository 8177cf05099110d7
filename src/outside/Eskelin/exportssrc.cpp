// The lake-sample header, opened from the water-quality control centre.

#include "lakesampform.h"

#include "common/entries/Eskelin.h"
#include "platform/loader/entry.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkit.h"

#include <QApplication>

#include <type_traits>

// "NEW" or "EDIT" of *qw_sample_id: -1 when a sample was saved, else 0. *qw_sample_id is not written.
BRIX_ENTRY int EskelinFORM(int* qw_sample_id, const QString& mode)
{
    return brix::guardEntry(0, [&] {
        QWidget* parent = QApplication::activeWindow();
        Tlakesampform form(parent);
        if (mode == QLatin1String("EDIT")) {
            if (!qw_sample_id || *qw_sample_id == 0 || !form.loadform(*qw_sample_id)) {
                brix::ui::MessageBox::error(parent, QStringLiteral("ERROR - no record found in database!"));
                return 0;
            }
        } else if (mode == QLatin1String("NEW")) {
            form.loadform(0);
        } else {
            return 0;
        }
        brix::ui::centreOver(&form, parent);
        form.setWindowModality(Qt::ApplicationModal);
        form.exec();
        return form.saved() ? -1 : 0;
    });
}

// The entry type above must stay the one callers are built against.
static_assert(std::is_same_v<decltype(&EskelinFORM), EskelinFORM_t>);
