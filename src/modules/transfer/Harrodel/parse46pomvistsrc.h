#pragma once
// Reads the load report the transfer left in the batch folder back into the local database: each
// transaction's sample marked uploaded (3, with its national record number) or failed (4), and the
// transaction's text kept with the sample in qw_sample_yarbpomvist.

#include "pomvistrecClassSrc.h"

#include "platform/db/database.h"

#include <QList>
#include <QSet>

#include <functional>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace harrodel {

// What one run handed to the national loader: the samples it wrote to the batch files, and the number
// of transactions the loader was sent (the records of `qwsample`).
struct BatchSent {
    QSet<int> samples;
    int transactions = 0;
};

// The samples of the batch files right after a successful run of the writer: the listed type-1/2
// samples it has just marked written (5), and the cross-section station samples whose records it wrote
// behind the surface-water ones (their flagged subsamples' stations).
QSet<int> written_samples(const brix::db::Connection& db, const QList<int>& listed);
// The records (lines) of <folder>/qwsample; 0 when there is no such regular file (nothing else of that name
// is read: a named pipe would hold the reading for good).
int batch_transactions(const QString& folder);

// What applying a report did.
struct LoadReportResult {
    int applied = 0;
    // One line for each transaction that names a local sample this batch did not send: left as it was.
    QStringList outside;
    // The samples of the batch that a whole transaction names, whatever became of them.
    QSet<int> named;
    int transactions = 0;    // the transactions the report names, whole or not
    QString cutTransaction;  // the number of its last transaction when that was cut short (not applied)
};

// What becomes of one transaction that names a sample of the batch, for a report read back later than its
// own run (an earlier run's, whose samples may have been saved or sent again since).
enum class Decision {
    Apply,    // the sample takes the outcome: 3 and the record number, or 4
    Skip,     // the sample is left as it is
    Number,   // the record number and the report's row are kept, the transfer status is not changed
};
// Asked for each transaction that names sample `id` of the batch; unset: every such sample takes it.
using Decide = std::function<Decision(const TPomVistRecClass& record, int id)>;

// A report that is not applied at all: refused as a whole, or not stored. Nothing of it changed the
// database; what() is the message for the user.
class LoadReportError : public std::runtime_error {
public:
    // Refused: the report is not whole or not readable; NotStored: the database (or the batch folder) did not
    // take what it says.
    enum class Kind { Refused, NotStored };
    explicit LoadReportError(const std::string& what, Kind kind = Kind::Refused) : std::runtime_error(what), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// Applies the records to the samples of `batch` in one transaction: a record finds its sample by site
// number, begin date and time to the minute and medium code (case and seconds must match). A record that
// names a sample outside `batch` leaves it alone and is described in the result; one that names no local
// sample changes nothing. Throws LoadReportError when the database refuses a write: all is rolled back.
LoadReportResult apply_load_report(const brix::db::Connection& db, QList<TPomVistRecClass>& records,
                                   const QSet<int>& batch, const Decide& decide = {});

// Reads <folder>/<fileName> and applies every whole transaction (apply_load_report): a report of fewer
// transactions than the batch sent applies those it names, and a last transaction cut short (it states no
// outcome) changes nothing. Throws LoadReportError, with nothing applied and the file left where it is, when
// the report is missing, unreadable, empty or not text, when the entry of that name is no regular file (a
// named pipe, a folder, a symbolic link, which is never followed: refused at once, named with what it is),
// when another program cut or rewrote it while it was read, or when it cannot be stored.
// A report of more than a few megabytes is read from a copy of it in the same folder that has no name and
// is gone when the reading ends.
LoadReportResult parse_load_report(const QString& folder, const BatchSent& sent,
                                   const QString& fileName = QStringLiteral("pomvist.txt"), const Decide& decide = {});


}  // namespace harrodel
