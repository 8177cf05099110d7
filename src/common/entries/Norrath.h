#pragma once
// Norrath: the project pick-list of the lab requests.
#include <QString>

// -1 when the user chose a project: its trimmed name, account and chief are then in the three texts;
// 0 otherwise, the texts untouched.
using get_ProjectInfo_15_t = int (*)(QString& name, QString& account, QString& chief);
// The same, the account cut to its last 9 characters (trimmed).
using get_ProjectInfo_t = int (*)(QString& name, QString& account, QString& chief);
