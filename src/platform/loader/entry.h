#pragma once
// What every exported entry shares: C linkage, default visibility, and a guard that keeps exceptions
// from crossing into the caller.

#include <QString>

#include <exception>
#include <utility>

#define BRIX_ENTRY extern "C" __attribute__((visibility("default")))

namespace brix {

// Shows the message of an exception that reached an entry (or the top of an event handler).
void reportException(const std::exception_ptr& e);
// The text reportException would show.
QString exceptionText(const std::exception_ptr& e);

// Runs an entry's body; any exception is shown and `failResult` returned.
template <typename R, typename F>
R guardEntry(R failResult, F&& body) noexcept
{
    try {
        return std::forward<F>(body)();
    } catch (...) {
        try {
            reportException(std::current_exception());
        } catch (...) {
        }
        return failResult;
    }
}

// Runs an event handler's body; a failure is shown and the form stays usable.
template <typename F>
void guardHandler(F&& body) noexcept
{
    try {
        std::forward<F>(body)();
    } catch (...) {
        try {
            reportException(std::current_exception());
        } catch (...) {
        }
    }
}

}  // namespace brix
