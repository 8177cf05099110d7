#pragma once
// Tarvish: who collected and shipped the samples of a lab request.
#include <QString>

// -1 when the user chose a row: its trimmed name, phone and remark are then in the three texts; 0
// otherwise, the texts untouched.
using Get_CollectedBy_t = int (*)(QString& collectedby, QString& phone, QString& misc);
