/*
 * Defines one logging category per layer and turns the exception being handled into log text,
 * preferring message() over what().
 */
#include "logging.h"

#include "platform/db/database.h"
#include "platform/loader/library.h"

#include <exception>

namespace brix::log {

Q_LOGGING_CATEGORY(platform, "brix.platform")
Q_LOGGING_CATEGORY(common, "brix.common")
Q_LOGGING_CATEGORY(modules, "brix.modules")
Q_LOGGING_CATEGORY(programs, "brix.programs")
Q_LOGGING_CATEGORY(outside, "brix.outside")

QString currentExceptionText()
{
    try {
        // A bare throw rethrows the exception in flight; outside a catch block it calls
        // std::terminate.
        throw;
    } catch (const brix::db::DbError& e) {
        return e.message();
    } catch (const brix::EDLLLoadError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("an exception of unknown type");
    }
}

}  // namespace brix::log
