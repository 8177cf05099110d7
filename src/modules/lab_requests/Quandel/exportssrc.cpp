// Lab requests: the editor of one request, the requests of a sample, and the templates.

#include "TemplateASRsrc.h"
#include "ViewSampleASRsrc.h"
#include "dm1src.h"
#include "quandellibsrc.h"

#include "common/entries/Quandel.h"
#include "platform/loader/entry.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/windowkit.h"

#include <QApplication>

#include <type_traits>

// -1 when the editor was saved at least once, else 0.
BRIX_ENTRY int EditASR(int ASRIndex)
{
    return brix::guardEntry(0, [&] { return edit_asr(QApplication::activeWindow(), ASRIndex); });
}

// -1 when a new request of the sample was stored, else 0.
BRIX_ENTRY int add_samp_asr(int qw_sample_id)
{
    return brix::guardEntry(0, [&] { return add_sample_asr(QApplication::activeWindow(), qw_sample_id); });
}

// The lab requests of the sample *qw_sample_id. Always -1.
BRIX_ENTRY int manage_sample_asr(int* qw_sample_id)
{
    brix::guardEntry(0, [&] {
        QWidget* parent = QApplication::activeWindow();
        TViewSampleASRForm form(parent);
        form.loadform(qw_sample_id ? *qw_sample_id : 0);
        brix::ui::centreOver(&form, parent);
        brix::ui::runModal(form);
        return 0;
    });
    return -1;
}

// The template manager on the template *template_id (else its first). -1 when closed with CLOSE.
BRIX_ENTRY int manage_asr_template(int* template_id)
{
    return brix::guardEntry(0, [&] {
        QWidget* parent = QApplication::activeWindow();
        Tdm1 dm;
        TviewTemplateASRForm form(&dm, parent);
        if (template_id)
            form.locateTemplate(*template_id);
        brix::ui::centreOver(&form, parent);
        return brix::ui::runModal(form) == QDialog::Accepted ? -1 : 0;
    });
}

// The entry types above must stay the ones callers are built against.
static_assert(std::is_same_v<decltype(&EditASR), EditASR_t>);
static_assert(std::is_same_v<decltype(&add_samp_asr), add_samp_asr_t>);
static_assert(std::is_same_v<decltype(&manage_sample_asr), manage_sample_asr_t>);
static_assert(std::is_same_v<decltype(&manage_asr_template), manage_asr_template_t>);
