/*
 * Test library: exported entries double an int, format text, or throw.
 */
#include "platform/loader/entry.h"

#include <QString>

#include <stdexcept>

BRIX_ENTRY int plain_double(int* value)
{
    *value *= 2;
    return -1;
}

BRIX_ENTRY int plain_text(const QString& in, QString& out)
{
    out = QStringLiteral("plain got '%1'").arg(in);
    return -1;
}

BRIX_ENTRY int plain_throws()
{
    // The loader test expects this 0 back and the exception's text recorded as a message.
    return brix::guardEntry(0, []() -> int { throw std::runtime_error("plain failed inside"); });
}

// Not exported: a caller must not find it.
int plain_hidden()
{
    return 1;
}
