#pragma once
// Bexwell: prints the national loader's report.
#include <QString>

// Prints the load report pomvist.txt found in the folder `batchdir`. The result is not read.
using printPomVistFromFile_t = int (*)(const QString& batchdir);
