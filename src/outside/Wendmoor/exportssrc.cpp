// The calibration comments editor of the field-parameter forms.

#include "calcommentsform.h"
#include "common/conndbsrc.h"
#include "common/entries/Wendmoor.h"
#include "platform/db/database.h"
#include "platform/loader/entry.h"
#include "platform/ui/messagebox.h"

#include <QApplication>

#include <type_traits>

BRIX_ENTRY int get_qwcal_cm(int qw_sample_id)
{
    return brix::guardEntry(0, [&] {
        const brix::db::Connection db = open_local_db();
        // Comments of a sample that does not exist would be orphans that nothing ever shows or deletes.
        if (!db.scalar(QStringLiteral("SELECT count(*) FROM qw_sample WHERE qw_sample_id = :id"),
                       brix::db::Params{{QStringLiteral("id"), qw_sample_id}})
                 .toInt()) {
            brix::ui::MessageBox::warning(QApplication::activeWindow(),
                                          QStringLiteral("Sample %1 was not found: it has no calibration comments to edit.")
                                              .arg(qw_sample_id));
            return 0;
        }
        TCalCommentsForm form(db, qw_sample_id, QApplication::activeWindow());
        return form.exec() == QDialog::Accepted ? -1 : 0;
    });
}

// The entry types above must stay the ones callers are built against.
static_assert(std::is_same_v<decltype(&get_qwcal_cm), get_qwcal_cm_t>);
