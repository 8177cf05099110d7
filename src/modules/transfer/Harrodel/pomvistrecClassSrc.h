#pragma once
// The national loader's load report (`pomvist.txt`), cut into its transactions and read into one record
// each. Bytes in, records out: nothing here touches a database or a file.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace harrodel {

class TPomVistRecClass {
public:
    TPomVistRecClass() { clearrec(); }
    void clearrec();

    // Reads the fields from the lines of one transaction (its start line first); false when a date or
    // time text of the report cannot be converted (the record is then left out).
    bool ScanPomVistRecord(const QStringList& lines);

    QString transaction;        // the loader's transaction number, as its start line gives it
    QString agency_cd;          // not in the report: stays empty
    QString site_no;
    int site_id = 0;            // found when the record is applied
    double sample_start_dt = 0; // TDateTime, to the minute; 0 when the report names no begin
    QString medium_cd;
    QString yarbrecnum;         // empty for a rejected sample
    QString YarbDB;
    QString POMVIST;            // the transaction's text, each line followed by CR LF
};

// A line that starts a transaction: "SINT:" at the second character and "Transaction number:" on it.
bool is_record_start(const QString& line);

// The report's lines, each trimmed on the right (blanks and control characters), from Windows-1252 bytes.
// CR LF, LF and a lone CR each end a line.
QStringList report_lines(const QByteArray& bytes);

// Why a report may not be applied at all, or an empty text when it may: it is empty, it is not text, it
// names fewer transactions than the batch sent (`sent`), or it ends inside its last transaction (the
// transaction states no outcome: neither its record and database numbers, on one line or two, nor
// "Sample Rejected."; or the report's last line has no line end and stops right after a label).
QString load_report_refusal(const QByteArray& bytes, int sent);

// The transactions of a report: each runs from its start line up to and including the next start line;
// the last one to the end. Lines before the first start belong to none.
QList<QStringList> split_records(const QStringList& lines);

// The report's date and time texts ("2012/05/06", "20120506"; "1430") as a TDateTime; false when they
// do not convert.
bool report_date_time(const QString& date, const QString& time, double* out);

// Every transaction of the report that scans, in the report's order.
QList<TPomVistRecClass> read_load_report(const QByteArray& bytes);

// A report read in pieces on threads of its own, the pieces handed out in the report's order as soon as
// each is read, so that the first ones can be applied while later ones are still being read; only a few
// pieces are held ahead of the one taken.
class ReportReader {
public:
    // Starts reading; `bytes` must outlive the reader. `release`, when set, is told of each range of
    // `bytes` that is not looked at again (a mapped file gives those pages back).
    explicit ReportReader(const QByteArray& bytes, std::function<void(qsizetype from, qsizetype to)> release = {});
    ~ReportReader();
    ReportReader(const ReportReader&) = delete;
    ReportReader& operator=(const ReportReader&) = delete;

    // Why the report is refused before any of it is read (empty, not text); empty when it is not.
    QString earlyRefusal() const { return m_early; }
    // The records of the next piece that scan; false when every piece was taken (or the report is
    // refused before any is read: empty, not text).
    bool next(QList<TPomVistRecClass>& records);
    // Takes the pieces not yet taken, then says why the report may not be applied (load_report_refusal).
    QString refusal(int sent);
    // Takes the pieces not yet taken; then the transactions the report names (those that do not scan too),
    // and whether its last transaction was cut short (it states no outcome, or its last line stops right
    // after a label without a line end), with that transaction's number.
    void finish();
    int transactions() const { return m_transactions; }
    bool lastCut() const;
    QString lastTransaction() const;

    struct Piece {
        QList<TPomVistRecClass> records;
        int transactions = 0;
        QStringList last;  // the lines of its last transaction
        bool ready = false;
        std::exception_ptr failure;  // reading it failed (out of memory)
    };

private:
    void work();

    const QByteArray& m_bytes;
    std::function<void(qsizetype, qsizetype)> m_release;
    QString m_early;
    std::vector<qsizetype> m_cuts;
    std::vector<Piece> m_pieces;
    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_started = 0;
    std::size_t m_taken = 0;
    std::size_t m_ahead = 0;  // pieces read ahead of the one taken, at most
    bool m_stop = false;
    int m_transactions = 0;
    QStringList m_last;
};

// A report read whole: the transactions that scan, or none and the reason when load_report_refusal()
// refuses it.
struct LoadReport {
    QList<TPomVistRecClass> records;
    QString refusal;
};
LoadReport read_whole_report(const QByteArray& bytes, int sent);

}  // namespace harrodel
