#pragma once
// What the sample-entry forms share beyond the window kit: one call into another library, the stored
// form of a typed text, and the modal run of a detail form opened from the sample header.

#include "common/qwtypes.h"
#include "platform/loader/library.h"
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
