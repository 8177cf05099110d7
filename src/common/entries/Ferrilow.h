#pragma once
// Ferrilow: carries a pair of water-quality batch files to the national server and has them loaded.
#include <QString>

// Asks for the server, user id and password, uploads `batchdir`'s qwsample and qwresult, runs the national
// batch loader and downloads its report into `batchdir` as pomvist.txt. The first argument is not read.
// -1 when the whole transfer succeeded, 0 otherwise (also when the login box was left without UPLOAD).
using XFERQWBATCH2Yarb_t = int (*)(int unused, const QString& batchdir);

// Where an earlier upload to the account broke off after the national loader had run, its load report is
// still on the server. The next transfer fetches it into `batchdir` under this name before it uploads
// anything, and leaves out of `batchdir`'s qwsample and qwresult (rewritten whole) every sample that batch
// had loaded, so that none is loaded twice; the caller reads the report back.
inline const QString kEarlierLoadReport = QStringLiteral("pomvist.earlier.txt");
