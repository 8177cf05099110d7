#pragma once
// Ferrilow: carries a pair of water-quality batch files to the national server and has them loaded.
#include <QString>

// Asks for the server, user id and password, uploads `batchdir`'s qwsample and qwresult, runs the national
// batch loader and downloads its report into `batchdir` as pomvist.txt. The first argument is not read.
// -1 when the whole transfer succeeded, 0 otherwise (also when the login box was left without UPLOAD).
using XFERQWBATCH2Yarb_t = int (*)(int unused, const QString& batchdir);

// Where an earlier upload from the same database broke off after the national loader had run, its load
// report is still on the server. The next transfer fetches it into `batchdir` under this name (beside the
// run file naming the run it answers) and reads it back into that run's samples before it uploads anything,
// leaving out of `batchdir`'s qwsample and qwresult (rewritten whole) the samples it loaded unchanged, so
// that none is loaded twice. A report cut off here by a killed program is read back by the next run.
inline const QString kEarlierLoadReport = QStringLiteral("pomvist.earlier.txt");
