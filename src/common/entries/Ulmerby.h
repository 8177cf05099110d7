#pragma once
// Ulmerby: the laboratory proposals of the lab requests.
#include <QString>

// -1 when the user chose a proposal: its trimmed number, contact name and contact e-mail are then in the
// three texts; 0 otherwise, the texts untouched.
using get_ZELLProposal_t = int (*)(QString& Proposal, QString& ContactName, QString& ContactEmail);
