/*
 * Shortens a project account to its last nine characters, trimmed.
 */
#include "projectaccountsrc.h"

QString last9_of_account(const QString& account)
{
    const QString trimmed = account.trimmed();
    return trimmed.size() <= 9 ? trimmed : trimmed.right(9).trimmed();
}
