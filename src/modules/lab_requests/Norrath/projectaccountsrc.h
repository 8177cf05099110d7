#pragma once
// The project account as the older request forms hold it: nine characters.

#include <QString>

// The trimmed account when it has at most 9 characters, else its last 9 characters, trimmed.
QString last9_of_account(const QString& account);
