#pragma once
// What the sample-entry forms share beyond the window kit: one call into another library, the stored
// form of a typed text, the number pad on a field, Cancel of a detail form, a subsample log opened
// from a form, and the modal run of a detail form opened from the sample header.

#include "common/loadnumpadutilssrc.h"
#include "common/qwtypes.h"
#include "platform/loader/entry.h"
#include "platform/loader/library.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/editwindow.h"
#include "platform/ui/modalguard.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/windowkit.h"

#include <QApplication>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

namespace sampleentry {

// One call into a library loaded by name for the call: the entry's result, or nothing when the library
// has no such entry. A library that cannot be loaded raises EDLLLoadError with `failure`.
template <typename Fn, typename... Args>
std::optional<int> callEntry(const QString& library, const QString& failure, const char* entry, Args&&... args)
{
    const brix::Library lib(library, failure);
    const auto fn = lib.entry<Fn>(entry);
    if (!fn)
        return std::nullopt;
    return fn(std::forward<Args>(args)...);
}

// A text as its column stores it: trimmed, and NULL when nothing is left.
inline QVariant textOrNull(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// A subsample log of the sample (the library Dulvaine's entry `entry`), the form stepped aside while
// the log is up.
template <typename Fn>
void openSubsampleLog(QWidget* form, const char* entry, int qw_sample_id, clonemodetype mode)
{
    const brix::ui::HideWhileModal hidden(form);
    callEntry<Fn>(QStringLiteral("Dulvaine.dll"), QStringLiteral("Unable to Load Dulvaine DLL"), entry, qw_sample_id, mode);
}

// The number pad on a field's text; the field takes the number only when the pad confirmed it.
inline void numberPad(brix::ui::ButtonEdit* field)
{
    QString value = field->text();
    if (call_numberpad(value))
        field->setText(value);
}

// Cancel of a detail form, once the user lets the changes go: a form with nothing stored of its own
// closes, and one with stored rows shows them again through `reload`. Escape and the close box reach
// Cancel without a guard of their own: a reload that fails is shown here and the form stays.
template <typename Reload>
void cancelToStored(brix::ui::EditWindow& form, bool nothingStored, Reload&& reload)
{
    if (!form.confirmDiscard())
        return;
    if (nothingStored) {
        form.closeWindow(QDialog::Rejected);
        return;
    }
    brix::guardHandler(std::forward<Reload>(reload));
}

// The form of the sample in `mode`, centred over the window the user works in and modal until it is
// closed; 0 whatever the user did, as the header reads the sample again.
template <typename Form>
int runDetailForm(int qw_sample_id, clonemodetype mode)
{
    QWidget* parent = QApplication::activeWindow();
    Form form(parent);
    form.loadform(qw_sample_id, mode);
    brix::ui::centreOver(&form, parent);
    brix::ui::runModal(form);
    return 0;
}

}  // namespace sampleentry
