/*
 * Turns an exception that reached an entry or handler into text and shows it. exceptionText
 * rethrows the pointer and picks the message by type. reportException first prints a load error's
 * loader cause to stderr, then shows the text in a message box when an application object exists,
 * else prints it to stderr.
 */
#include "platform/loader/entry.h"

#include "platform/db/database.h"
#include "platform/loader/library.h"
#include "platform/ui/messagebox.h"

#include <QApplication>

#include <cstdio>

namespace brix {

QString exceptionText(const std::exception_ptr& e)
{
    try {
        // EDLLLoadError derives from std::runtime_error, so it is caught before std::exception to
        // return message().
        std::rethrow_exception(e);
    } catch (const EDLLLoadError& x) {
        return x.message();
    } catch (const db::DbError& x) {
        return x.message();
    } catch (const std::exception& x) {
        return QString::fromUtf8(x.what());
    } catch (...) {
        return QStringLiteral("An unexpected error occurred.");
    }
}

void reportException(const std::exception_ptr& e)
{
    try {
        std::rethrow_exception(e);
    } catch (const EDLLLoadError& x) {
        // The box shows the caller's own text; the loader's cause goes to the log.
        if (!x.cause().isEmpty())
            std::fprintf(stderr, "%s (%s)\n", qPrintable(x.message()), qPrintable(x.cause()));
    } catch (...) {
    }
    const QString text = exceptionText(e);
    if (QApplication::instance())
        ui::MessageBox::error(QApplication::activeWindow(), text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

}  // namespace brix
