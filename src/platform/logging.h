#pragma once
// One logging category per layer. A catch that swallows an exception logs what it swallowed under its
// layer's category, so a failure that the user is not shown still leaves a trace
// (QT_LOGGING_RULES="brix.*.debug=true" shows everything).

#include <QLoggingCategory>

namespace brix::log {

Q_DECLARE_LOGGING_CATEGORY(platform)  // platform layer: ini, loader, text, ui
Q_DECLARE_LOGGING_CATEGORY(common)    // the shared foundation units
Q_DECLARE_LOGGING_CATEGORY(modules)   // the libraries programs load by name
Q_DECLARE_LOGGING_CATEGORY(programs)  // the launcher and the maintenance programs
Q_DECLARE_LOGGING_CATEGORY(outside)   // our stand-ins for libraries the system calls

// The text of the exception being handled, for a log line; call only inside a catch block.
QString currentExceptionText();

}  // namespace brix::log
