#pragma once
// Pimbrook: the user codes of the lab requests.
#include <QString>

// The list opens on the row whose user code, phone number and e-mail equal the trimmed texts passed in.
// -1 when the user chose a row: its trimmed user code, contact e-mail and phone number are then in the
// three texts; 0 otherwise, the texts untouched.
using get_UserCode_t = int (*)(QString& UserCode, QString& ContactEmail, QString& PhoneNumber);
