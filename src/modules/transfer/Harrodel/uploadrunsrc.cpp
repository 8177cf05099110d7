/*
 * Keeps one row of upload_run for each batch folder sent, so that a load report found later can be
 * matched to the run that wrote it and that run's samples can be settled. begin_run fingerprints
 * the batch by record key (site, begin minute, medium) with SHA-256 over each key's sample and
 * result lines. It stores the row, then writes the run key into the folder's run file. Later calls
 * move the row's state, doubt set and target server. Reports are matched by comparing their record
 * keys with the stored prints, and apply_earlier_report reads an earlier run's report back,
 * applies what it may, drops already-loaded samples from the current batch and narrows or settles
 * the run's doubt.
 */
#include "uploadrunsrc.h"

#include "platform/file/regularfile.h"
#include "platform/file/wholefile.h"
#include "platform/text/tdatetime.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <stdexcept>
#include <vector>

#include <unistd.h>

namespace harrodel {

using brix::db::Connection;

namespace {

// Sample ids go into IN lists at most this many per select: 1200 ids take three statements of 500,
// 500 and 200.
constexpr int kIdsPerStatement = 500;
// Settled runs are remembered this long (by count), so that a report of one found later on the server is
// known as this database's and archived rather than held for another database.
constexpr int kSettledKept = 500;

// Sorted and comma-joined, so one set always gives one text: {12, 3, 7} gives "3,7,12", and an
// empty set gives an empty text. idsOf reads it back.
QString idText(const QSet<int>& ids)
{
    QList<int> sorted(ids.cbegin(), ids.cend());
    std::sort(sorted.begin(), sorted.end());
    QStringList s;
    s.reserve(sorted.size());
    for (int id : sorted)
        s << QString::number(id);
    return s.join(u',');
}

// Empty parts are skipped, so an empty or NULL column (set_doubt and settle_run store NULL) reads
// as an empty set.
QSet<int> idsOf(const QString& text)
{
    QSet<int> out;
    for (const QStringView part : QStringView(text).split(u',', Qt::SkipEmptyParts))
        out.insert(part.toInt());
    return out;
}

// One "key<TAB>hex print<LF>" line per key, sorted by key, so equal print sets are stored as equal
// text.
QString printsText(const QHash<QString, QByteArray>& prints)
{
    QStringList keys = prints.keys();
    std::sort(keys.begin(), keys.end());
    QString text;
    for (const QString& k : keys)
        text += k + u'\t' + QString::fromLatin1(prints.value(k)) + u'\n';
    return text;
}

QHash<QString, QByteArray> printsOf(const QString& text)
{
    QHash<QString, QByteArray> out;
    for (const QStringView line : QStringView(text).split(u'\n', Qt::SkipEmptyParts)) {
        // The last tab splits the line, so the print is always the text after it. tab > 0 skips
        // lines without a tab and lines whose key would be empty.
        const qsizetype tab = line.lastIndexOf(u'\t');
        if (tab > 0)
            out.insert(line.left(tab).toString(), line.mid(tab + 1).toLatin1());
    }
    return out;
}

// Reads row r of a select built on kRunColumns. The id lists and prints are decoded from their
// text columns. Any nonzero searched counts as true, which covers the -1 that mark_searched
// stores.
UploadRun runOf(const brix::db::RowSet& rs, int r)
{
    UploadRun run;
    run.doubt = idsOf(rs.text(r, QStringLiteral("doubt")));
    run.server = rs.text(r, QStringLiteral("server"));
    run.account = rs.text(r, QStringLiteral("account"));
    run.folder = rs.text(r, QStringLiteral("batch_folder"));
    run.searched = rs.value(r, QStringLiteral("searched")).toInt() != 0;
    run.key = rs.text(r, QStringLiteral("run_key"));
    run.started = rs.text(r, QStringLiteral("started"));
    run.state = rs.value(r, QStringLiteral("run_state")).toInt();
    run.transactions = rs.value(r, QStringLiteral("transactions")).toInt();
    run.samples = idsOf(rs.text(r, QStringLiteral("samples")));
    run.prints = printsOf(rs.text(r, QStringLiteral("prints")));
    return run;
}

// One column list shared by find_run and open_runs, so runOf finds every name it asks for.
const QString kRunColumns = QStringLiteral("SELECT run_key, started, run_state, transactions, samples, prints, doubt, server,"
                                           " account, batch_folder, searched FROM upload_run");

// The lines of a batch file, each without its line end.
QList<QByteArray> linesOf(const QByteArray& bytes)
{
    // Any trailing CRs are removed, so CR LF and LF files give the same lines. Empty lines are
    // dropped and never counted as transactions.
    QList<QByteArray> lines;
    for (QByteArray line : bytes.split('\n')) {
        while (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

// The record number is the text before the first tab; a line without a tab has none.
QByteArray numberOf(const QByteArray& line)
{
    const qsizetype tab = line.indexOf('\t');
    return tab < 0 ? QByteArray() : line.left(tab);
}

// The tab is kept: "17<TAB>A<TAB>B" gives "<TAB>A<TAB>B". Hashing lines without their numbers lets
// a batch whose records are renumbered keep the same prints.
QByteArray withoutNumber(const QByteArray& line)
{
    const qsizetype tab = line.indexOf('\t');
    return tab < 0 ? line : line.mid(tab);
}

// Only a regular file of the name is read: a named pipe there would hold the reading for good, a link may lead
// anywhere. Anything else of the name is refused, never taken for a missing file.
bool readFile(const QString& path, QByteArray& bytes, QString& error, bool mayBeMissing)
{
    // openRegularFile's failure is told apart by errno. Only ENOENT with mayBeMissing counts as a
    // file that is not there: the bytes come back empty and the call succeeds.
    QString why;
    const int fd = brix::file::openRegularFile(path, &why);
    if (fd < 0) {
        if (mayBeMissing && errno == ENOENT) {
            bytes.clear();
            return true;
        }
        error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why);
        return false;
    }
    // QFile::open on a descriptor does not close it by default, so the guard closes it on every
    // return.
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), f.errorString());
        return false;
    }
    bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), f.errorString());
        return false;
    }
    return true;
}

// Gives the yyyyMMddHHmm text used in record keys, or an empty text when the TDateTime does not
// convert.
QString minuteText(double start)
{
    const QDateTime t = brix::text::fromTDateTime(start);
    return t.isValid() ? t.toString(QStringLiteral("yyyyMMddHHmm")) : QString();
}

}  // namespace

// A run with no server recorded yet matches any target. Otherwise the server is compared without
// case and the account exactly, both against trimmed values, as set_run_target stores them.
bool UploadRun::wentTo(const QString& toServer, const QString& toAccount) const
{
    return server.isEmpty()
           || (server.compare(toServer.trimmed(), Qt::CaseInsensitive) == 0 && account == toAccount.trimmed());
}

// Shows the start time as MM/dd/yyyy HH:mm when the stored text parses in the stored form, and the
// raw text otherwise.
QString UploadRun::words() const
{
    const QDateTime began = QDateTime::fromString(started, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QString text = QStringLiteral("the upload begun %1").arg(began.isValid() ? began.toString(QStringLiteral("MM/dd/yyyy HH:mm")) : started);
    if (!server.isEmpty())
        text += QStringLiteral(" to %1 as %2").arg(server, account);
    return text;
}

bool is_run_key(const QString& key)
{
    // The lower-case hyphenated form QUuid::toString(WithoutBraces) gives, which is how begin_run
    // makes run keys.
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    return form.match(key).hasMatch();
}

// All three parts are trimmed, and only the site number is case-folded, so a medium code that
// differs only in case gives a different key.
QString record_key(const QString& siteNo, const QString& begin12, const QString& medium)
{
    return siteNo.trimmed().toCaseFolded() + u'|' + begin12.trimmed() + u'|' + medium.trimmed();
}

QString record_key(const TPomVistRecClass& rec)
{
    // A record whose begin does not convert gets an empty middle part, e.g. "site||medium".
    return record_key(rec.site_no, minuteText(rec.sample_start_dt), rec.medium_cd);
}

// Results are grouped by record number first. Each sample line with at least seven tab fields
// counts one transaction, and its fields 3, 4 and 6 make the key. Samples that share a key share
// one hash, fed each sample line without its number, then that record's result lines, then a blank
// line. Keys match a report's keys only when field 4 is in the yyyyMMddHHmm form minuteText gives.
BatchRecords batch_records_of(const QByteArray& samples, const QByteArray& results)
{
    BatchRecords out;
    QHash<QByteArray, QList<QByteArray>> resultsOf;
    for (const QByteArray& line : linesOf(results))
        resultsOf[numberOf(line)] << withoutNumber(line);
    QHash<QString, std::shared_ptr<QCryptographicHash>> hashes;
    QStringList order;
    for (const QByteArray& line : linesOf(samples)) {
        const QList<QByteArray> f = line.split('\t');
        // A shorter line is neither counted nor hashed, and its result lines are ignored.
        if (f.size() < 7)
            continue;
        ++out.transactions;
        const QString key = record_key(QString::fromLatin1(f.at(3)), QString::fromLatin1(f.at(4)), QString::fromLatin1(f.at(6)));
        auto& h = hashes[key];
        if (!h) {
            h = std::make_shared<QCryptographicHash>(QCryptographicHash::Sha256);
            order << key;
        }
        h->addData(withoutNumber(line));
        h->addData("\n");
        for (const QByteArray& r : resultsOf.value(f.at(0))) {
            h->addData(r);
            h->addData("\n");
        }
        h->addData("\n");
        // The record numbers behind each key are kept, so drop_records can later remove every line
        // of a key.
        out.numbers[key] << f.at(0);
    }
    for (const QString& key : order)
        out.prints.insert(key, hashes.value(key)->result().toHex());
    return out;
}

bool read_batch_records(const QString& folder, BatchRecords& out, QString& error)
{
    // Reset first, so a read that fails leaves no records from an earlier call.
    out = {};
    QByteArray samples, results;
    const QDir dir(folder);
    // qwsample must be there; a missing qwresult reads as no results.
    if (!readFile(dir.filePath(QStringLiteral("qwsample")), samples, error, false)
        || !readFile(dir.filePath(QStringLiteral("qwresult")), results, error, true))
        return false;
    out = batch_records_of(samples, results);
    return true;
}

bool batch_is_run(const BatchRecords& records, const UploadRun& run)
{
    // The folder still holds the batch of the run only when its transaction count and every key's
    // print are the same as when the run began.
    return run.isValid() && records.transactions == run.transactions && records.prints == run.prints;
}

namespace {

// The bytes without the lines whose record number is one of `gone`, line ends kept as they were.
QByteArray withoutRecords(const QByteArray& bytes, const QSet<QByteArray>& gone)
{
    // Each line keeps its own ending, CR included. A last line with no LF is still taken whole,
    // since end becomes the size.
    QByteArray kept;
    qsizetype from = 0;
    while (from < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', from);
        end = end < 0 ? bytes.size() : end + 1;
        const QByteArray line = bytes.mid(from, end - from);
        if (!gone.contains(numberOf(line)))
            kept += line;
        from = end;
    }
    return kept;
}

// A key the batch does not hold adds no numbers.
QSet<QByteArray> numbersOf(const BatchRecords& records, const QSet<QString>& keys)
{
    QSet<QByteArray> gone;
    for (const QString& k : keys)
        for (const QByteArray& n : records.numbers.value(k))
            gone.insert(n);
    return gone;
}

}  // namespace

void drop_records(QByteArray& samples, QByteArray& results, const BatchRecords& records, const QSet<QString>& keys)
{
    // With no keys the bytes are left exactly as they are.
    if (keys.isEmpty())
        return;
    const QSet<QByteArray> gone = numbersOf(records, keys);
    samples = withoutRecords(samples, gone);
    results = withoutRecords(results, gone);
}

bool drop_batch_records(const QString& folder, const BatchRecords& records, const QSet<QString>& keys, QString& error)
{
    // With no keys neither file is read or written.
    if (keys.isEmpty())
        return true;
    const QSet<QByteArray> gone = numbersOf(records, keys);
    const QDir dir(folder);
    const QString sampleFile = dir.filePath(QStringLiteral("qwsample"));
    const QString resultFile = dir.filePath(QStringLiteral("qwresult"));
    QByteArray samples, results;
    if (!readFile(sampleFile, samples, error, false) || !readFile(resultFile, results, error, true))
        return false;
    QString why;
    // The results first: a sample file rewritten without its results would send samples that are whole.
    if (QFile::exists(resultFile) && !brix::file::writeWholeFile(resultFile, withoutRecords(results, gone), &why)) {
        error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(resultFile), why);
        return false;
    }
    if (!brix::file::writeWholeFile(sampleFile, withoutRecords(samples, gone), &why)) {
        error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(sampleFile), why);
        return false;
    }
    return true;
}

// Returns the key of the first upload_database row, creating that row with a fresh UUID when the
// table holds none; later calls then return the same key.
QString database_key(const Connection& db)
{
    const QString key = db.scalar(QStringLiteral("SELECT database_key FROM upload_database ORDER BY upload_database_id LIMIT 1"))
                            .toString();
    if (!key.isEmpty())
        return key;
    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces);
    db.exec(QStringLiteral("INSERT INTO upload_database (database_key) VALUES (:k)"), {{QStringLiteral("k"), made}});
    return made;
}

// The batch is read and fingerprinted before anything is stored, so an unreadable folder throws
// with no row written. The row goes in before the run file, so a throw from write_run_file leaves
// the row in place.
UploadRun begin_run(const Connection& db, const QString& folder, const QSet<int>& samples)
{
    BatchRecords records;
    QString error;
    if (!read_batch_records(folder, records, error))
        throw std::runtime_error(error.toStdString());
    UploadRun run;
    run.key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    run.started = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    run.state = RunWritten;
    run.transactions = records.transactions;
    run.samples = samples;
    run.prints = records.prints;
    // Called only so that the database has its key before the first run is stored.
    database_key(db);
    run.folder = QDir(folder).absolutePath();
    db.exec(QStringLiteral("INSERT INTO upload_run (run_key, started, run_state, transactions, samples, prints, batch_folder)"
                           " VALUES (:k, :s, :st, :t, :ids, :p, :f)"),
            {{QStringLiteral("k"), run.key},
             {QStringLiteral("s"), run.started},
             {QStringLiteral("st"), run.state},
             {QStringLiteral("t"), run.transactions},
             {QStringLiteral("ids"), idText(run.samples)},
             {QStringLiteral("p"), printsText(run.prints)},
             {QStringLiteral("f"), run.folder}});
    if (!write_run_file(QDir(folder).filePath(kRunFile), run.key, error))
        throw std::runtime_error(error.toStdString());
    return run;
}

UploadRun find_run(const Connection& db, const QString& key)
{
    // An empty key is not looked up and gives the default UploadRun, as an unknown key does.
    if (key.isEmpty())
        return {};
    const brix::db::RowSet rs = db.select(kRunColumns + QStringLiteral(" WHERE run_key = :k"), {{QStringLiteral("k"), key}});
    return rs.count() > 0 ? runOf(rs, 0) : UploadRun{};
}

QList<UploadRun> open_runs(const Connection& db)
{
    // Every run not settled (settle_run sets state 9), oldest first.
    const brix::db::RowSet rs = db.select(kRunColumns + QStringLiteral(" WHERE run_state <> 9 ORDER BY upload_run_id"));
    QList<UploadRun> out;
    for (int r = 0; r < rs.count(); ++r)
        out << runOf(rs, r);
    return out;
}

void set_run_state(const Connection& db, const QString& key, int state)
{
    db.exec(QStringLiteral("UPDATE upload_run SET run_state = :st WHERE run_key = :k"),
            {{QStringLiteral("st"), state}, {QStringLiteral("k"), key}});
}

void set_run_target(const Connection& db, const QString& key, const QString& server, const QString& account)
{
    // Trimmed here, so wentTo compares trimmed values on both sides.
    db.exec(QStringLiteral("UPDATE upload_run SET server = :s, account = :a WHERE run_key = :k"),
            {{QStringLiteral("s"), server.trimmed()}, {QStringLiteral("a"), account.trimmed()}, {QStringLiteral("k"), key}});
}

void start_loading(const Connection& db, const QString& key)
{
    // Every sample sent is put in doubt, since any of them may be loaded until a report names it.
    // searched is cleared for the new load.
    db.exec(QStringLiteral("UPDATE upload_run SET run_state = 3, doubt = samples, searched = 0 WHERE run_key = :k"),
            {{QStringLiteral("k"), key}});
}

void mark_searched(const Connection& db, const QString& key)
{
    // A settled run keeps its flag.
    db.exec(QStringLiteral("UPDATE upload_run SET searched = -1 WHERE run_key = :k AND run_state <> 9"),
            {{QStringLiteral("k"), key}});
}

// A sample in doubt in two open runs maps to the later run's key, since open_runs is ordered by id
// and insert replaces.
QHash<int, QString> samples_in_doubt(const Connection& db)
{
    QHash<int, QString> out;
    for (const UploadRun& run : open_runs(db))
        for (int id : run.doubt)
            out.insert(id, run.key);
    return out;
}

void set_doubt(const Connection& db, const QString& key, const QSet<int>& doubt, bool waiting)
{
    // Nothing left in doubt and nothing waiting settles the run. Otherwise the doubt is stored, as
    // NULL when empty, and the state tells a run that only waits (RunInPart) from one still in
    // doubt (RunLoading).
    if (doubt.isEmpty() && !waiting) {
        settle_run(db, key);
        return;
    }
    db.exec(QStringLiteral("UPDATE upload_run SET doubt = :d, run_state = :st WHERE run_key = :k"),
            {{QStringLiteral("d"), doubt.isEmpty() ? QVariant() : QVariant(idText(doubt))},
             {QStringLiteral("st"), doubt.isEmpty() ? int(RunInPart) : int(RunLoading)},
             {QStringLiteral("k"), key}});
}

// All open runs are changed in one transaction. A run already in RunInPart keeps waiting, so it
// stays open even when its doubt empties; any other run whose doubt empties is settled.
void release_samples(const Connection& db, const QSet<int>& ids)
{
    brix::db::Transaction tx(db);
    for (const UploadRun& run : open_runs(db)) {
        if (!run.doubt.intersects(ids))
            continue;
        set_doubt(db, run.key, run.doubt - ids, run.state == RunInPart);
    }
    tx.commit();
}

ReportKeys read_report_keys(const QByteArray& bytes)
{
    ReportKeys out;
    ReportReader reader(bytes);
    if (!reader.earlyRefusal().isEmpty()) {
        // An empty report is not counted as refused but gives no keys; any other early refusal
        // marks the report refused.
        out.refused = !load_report_refusal(bytes, 0).contains(QLatin1String("is empty"));
        return out;
    }
    QList<TPomVistRecClass> piece;
    QList<TPomVistRecClass> all;
    // Every piece is taken before finish(), which needs all of them to count transactions and
    // judge the last one.
    while (reader.next(piece))
        all.append(std::move(piece));
    reader.finish();
    out.transactions = reader.transactions();
    out.cut = reader.lastCut();
    // The records of a cut last transaction are left out, since its outcome may not be whole.
    for (const TPomVistRecClass& rec : all)
        if (!(reader.lastCut() && rec.transaction == reader.lastTransaction()))
            out.keys << record_key(rec);
    return out;
}

bool report_answers_run(const ReportKeys& report, const UploadRun& run)
{
    // Example: a report naming 3 transactions, each key in the run's prints, answers a run of 5
    // transactions. A report naming 6 does not, nor does one with any key the run never sent.
    if (report.refused || report.keys.isEmpty() || run.prints.isEmpty() || report.transactions > run.transactions)
        return false;
    for (const QString& key : report.keys)
        if (!run.prints.contains(key))
            return false;
    return true;
}

bool report_head_may_answer(const QByteArray& head, bool whole, const UploadRun& run)
{
    // Only a transaction followed by the start of the next one is known whole in a head cut anywhere.
    const QList<QStringList> records = split_records(report_lines(head));
    // When the head is not whole, its last transaction is skipped: of 4 transactions, only indices
    // 0 to 2 are checked.
    for (qsizetype i = 0; i + (whole ? 0 : 1) < records.size(); ++i) {
        TPomVistRecClass rec;
        // One transaction that scans and whose key the run sent is enough.
        if (rec.ScanPomVistRecord(records.at(i)) && run.prints.contains(record_key(rec)))
            return true;
    }
    return false;
}

void update_run_batch(const Connection& db, const UploadRun& run)
{
    // Stores the batch as it is after records were dropped from it, so batch_is_run still matches
    // the folder.
    db.exec(QStringLiteral("UPDATE upload_run SET transactions = :t, samples = :ids, prints = :p WHERE run_key = :k"),
            {{QStringLiteral("t"), run.transactions},
             {QStringLiteral("ids"), idText(run.samples)},
             {QStringLiteral("p"), printsText(run.prints)},
             {QStringLiteral("k"), run.key}});
}

void settle_run(const Connection& db, const QString& key)
{
    brix::db::Transaction tx(db);
    // Prints are kept so a report found later is still known as this database's. The delete keeps
    // only the newest kSettledKept settled rows by id.
    db.exec(QStringLiteral("UPDATE upload_run SET run_state = 9, samples = NULL, doubt = NULL WHERE run_key = :k"),
            {{QStringLiteral("k"), key}});
    db.exec(QStringLiteral("DELETE FROM upload_run WHERE run_state = 9 AND upload_run_id NOT IN"
                           " (SELECT upload_run_id FROM upload_run WHERE run_state = 9 ORDER BY upload_run_id DESC LIMIT %1)")
                .arg(kSettledKept));
    tx.commit();
}

QString run_in_file(const QString& path, QString* refusal)
{
    // The refusal is cleared first, so an empty text from the call means no run with nothing to
    // report.
    if (refusal)
        refusal->clear();
    QString why;
    const int fd = brix::file::openRegularFile(path, &why);
    if (fd < 0) {
        // A file that is not there names no run; an entry that is there and cannot be read may name one.
        if (refusal && errno != ENOENT)
            *refusal = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why);
        return QString();
    }
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly))
        return QString();
    // Only the first 4096 bytes are read. The first trimmed line beginning "run=" gives the key,
    // trimmed again.
    for (const QByteArray& raw : f.read(4096).split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        if (line.startsWith(QLatin1String("run=")))
            return line.mid(4).trimmed();
    }
    return QString();
}

bool write_run_file(const QString& path, const QString& key, QString& error)
{
    QString why;
    // Writes the "run=" line that run_in_file reads back.
    if (brix::file::writeWholeFile(path, QStringLiteral("run=%1\n").arg(key).toLatin1(), &why))
        return true;
    error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why);
    return false;
}

QList<int> samples_at(const Connection& db, const QSet<int>& ids, int status)
{
    QList<int> all(ids.cbegin(), ids.cend());
    // The ids are sorted and sliced in order, so the result is ascending across all slices.
    std::sort(all.begin(), all.end());
    QList<int> out;
    for (qsizetype i = 0; i < all.size(); i += kIdsPerStatement) {
        QStringList slice;
        for (qsizetype j = i; j < i + kIdsPerStatement && j < all.size(); ++j)
            slice << QString::number(all.at(j));
        const brix::db::RowSet rs = db.select(QStringLiteral("SELECT qw_sample_id FROM qw_sample WHERE ProcessStatus = :s"
                                                             " AND qw_sample_id IN (%1) ORDER BY qw_sample_id")
                                                  .arg(slice.join(u',')),
                                              {{QStringLiteral("s"), status}});
        for (int r = 0; r < rs.count(); ++r)
            out << rs.row(r).at(0).toInt();
    }
    return out;
}

// Only the first `limit` ids are looked up, listed by begin then id rather than in the given
// order. The LEFT JOIN keeps a sample without a site, with an empty site, and an id with no row
// gives no line. Example: 12 ids with a limit of 10 give up to 10 lines and "and 2 more".
QString sample_lines(const Connection& db, const QList<int>& ids, int limit)
{
    QStringList lines;
    QStringList slice;
    for (int i = 0; i < ids.size() && i < limit; ++i)
        slice << QString::number(ids.at(i));
    if (!slice.isEmpty()) {
        const brix::db::RowSet rs = db.select(
            QStringLiteral("SELECT f.site_no, s.sample_start_dt, s.medium_cd FROM qw_sample s LEFT JOIN sitefile f"
                           " ON f.site_id = s.site_id WHERE s.qw_sample_id IN (%1) ORDER BY s.sample_start_dt, s.qw_sample_id")
                .arg(slice.join(u',')));
        for (int r = 0; r < rs.count(); ++r) {
            const QDateTime begin = QDateTime::fromString(rs.row(r).at(1).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            lines << QStringLiteral("site %1, begin %2, medium %3")
                         .arg(rs.row(r).at(0).toString().trimmed(),
                              begin.isValid() ? begin.toString(QStringLiteral("MM/dd/yyyy HH:mm")) : rs.row(r).at(1).toString(),
                              rs.row(r).at(2).toString().trimmed());
        }
    }
    if (ids.size() > limit)
        lines << QStringLiteral("and %1 more").arg(ids.size() - limit);
    return lines.join(u'\n');
}

QSet<int> samples_of_keys(const Connection& db, const QStringList& keys)
{
    QSet<int> out;
    for (const QString& key : keys) {
        const QStringList f = key.split(u'|');
        // Only keys of three parts whose begin is 12 characters and parses are looked up; any
        // other key finds nothing.
        if (f.size() != 3 || f.at(1).size() != 12)
            continue;
        const QDateTime begin = QDateTime::fromString(f.at(1), QStringLiteral("yyyyMMddHHmm"));
        if (!begin.isValid())
            continue;
        // The begin is matched against its stored text with seconds set to 00, byte for byte; only
        // the listed sample type codes are taken.
        const brix::db::RowSet rs = db.select(
            QStringLiteral("SELECT s.qw_sample_id FROM qw_sample s JOIN sitefile f ON f.site_id = s.site_id"
                           " WHERE f.site_no = :site AND s.sample_start_dt = :begin COLLATE BINARY"
                           " AND s.medium_cd = :medium COLLATE BINARY AND s.qw_samp_ty_cd IN (1, 2, 3, 5)"),
            {{QStringLiteral("site"), f.at(0)},
             {QStringLiteral("begin"), begin.toString(QStringLiteral("yyyy-MM-dd HH:mm:00"))},
             {QStringLiteral("medium"), f.at(2)}});
        for (int r = 0; r < rs.count(); ++r)
            out.insert(rs.row(r).at(0).toInt());
    }
    return out;
}

EarlierOutcome apply_earlier_report(const Connection& db, const QString& folder, const QString& fileName,
                                    const UploadRun& earlier, UploadRun* current)
{
    // out.shared, out.left and the id lists stay empty unless the steps below set them.
    EarlierOutcome out;
    BatchRecords now;
    const bool haveCurrent = current != nullptr;
    if (haveCurrent) {
        QString error;
        // Read before the report, so the decisions can compare the current batch's prints with the
        // earlier run's.
        if (!read_batch_records(folder, now, error))
            throw LoadReportError(error.toStdString(), LoadReportError::Kind::NotStored);
    }
    // A run this database no longer knows (a backup put back since): the report's records find their
    // samples, and what it loaded is this database's outcome whatever was saved since.
    const bool known = !earlier.prints.isEmpty();
    // The statuses the run's samples have now: a sample saved since (1, 2) or refused by a batch writer since
    // (4) has changed after that batch; one with an outcome already (3) keeps it.
    QHash<int, int> status;
    {
        // Ids not in qw_sample get no entry, and status.value then gives 0 for them.
        QList<int> all(earlier.samples.cbegin(), earlier.samples.cend());
        for (qsizetype i = 0; i < all.size(); i += kIdsPerStatement) {
            QStringList slice;
            for (qsizetype j = i; j < i + kIdsPerStatement && j < all.size(); ++j)
                slice << QString::number(all.at(j));
            const brix::db::RowSet rs = db.select(
                QStringLiteral("SELECT qw_sample_id, ifnull(ProcessStatus, 0) FROM qw_sample WHERE qw_sample_id IN (%1)")
                    .arg(slice.join(u',')));
            for (int r = 0; r < rs.count(); ++r)
                status.insert(rs.row(r).at(0).toInt(), rs.row(r).at(1).toInt());
        }
    }
    QSet<QString> drop;
    QSet<int> dropped, waiting;
    const Decide decide = [&](const TPomVistRecClass& rec, int id) {
        const QString key = record_key(rec);
        const bool loaded = !rec.yarbrecnum.trimmed().isEmpty();
        // The report's outcome reaches a sample of the current batch only through this branch. A
        // loaded sample that is unchanged is dropped from the batch, and its outcome is still
        // applied.
        if (haveCurrent && current->samples.contains(id) && now.prints.contains(key)) {
            // Sent again in this batch: taken as loaded only when unchanged, and then not sent twice.
            if (known && now.prints.value(key) != earlier.prints.value(key))
                return Decision::Skip;
            if (loaded) {
                drop.insert(key);
                dropped.insert(id);
            }
            return Decision::Apply;
        }
        const int st = status.value(id);
        // A run this database does not know, or a sample still at 5 or 6, takes the report's
        // outcome whatever it says.
        if (!known || st == 5 || st == 6)
            return Decision::Apply;
        // A sample that already has an outcome keeps it, and a rejected record changes nothing.
        if (st == 3 || !loaded)
            return Decision::Skip;
        // Saved again since that run: it waits for a batch that holds it, which tells whether it changed.
        waiting.insert(id);
        return Decision::Skip;
    };
    BatchSent sent;
    sent.samples = earlier.samples;
    sent.transactions = earlier.transactions;
    LoadReportResult r;
    // The report is checked against what the earlier run sent, not against the current batch.
    try {
        r = parse_load_report(folder, sent, fileName, decide);
        out.applied = r.applied;
        out.outside = r.outside;
    } catch (const LoadReportError& e) {
        // A NotStored failure is thrown on. Any other failure is returned as a refusal, with
        // shared telling whether the earlier run and the current batch hold a key in common.
        if (e.kind() == LoadReportError::Kind::NotStored)
            throw;
        out.refused = true;
        out.refusal = QString::fromUtf8(e.what());
        for (auto it = earlier.prints.cbegin(); it != earlier.prints.cend() && !out.shared; ++it)
            out.shared = now.prints.contains(it.key());
    }
    // Nothing is dropped when the report was refused. The batch is read again after the drop, so
    // the stored prints and count are the folder's and not a computed guess.
    if (!out.refused && haveCurrent && !drop.isEmpty()) {
        QString error;
        if (!drop_batch_records(folder, now, drop, error))
            throw LoadReportError(QStringLiteral("The samples that upload had loaded could not be left out of this batch, "
                                                 "so it was not sent: %1").arg(error).toStdString(),
                                  LoadReportError::Kind::NotStored);
        BatchRecords left;
        if (!read_batch_records(folder, left, error))
            throw LoadReportError(error.toStdString(), LoadReportError::Kind::NotStored);
        current->samples -= dropped;
        current->prints = left.prints;
        current->transactions = left.transactions;
        update_run_batch(db, *current);
    }
    if (haveCurrent) {
        BatchRecords left;
        QString error;
        // The transactions left in the folder, or 0 when it cannot be read.
        out.left = read_batch_records(folder, left, error) ? left.transactions : 0;
    }
    out.dropped = QList<int>(dropped.cbegin(), dropped.cend());
    out.waiting = QList<int>(waiting.cbegin(), waiting.cend());
    std::sort(out.waiting.begin(), out.waiting.end());
    // An unknown run has no row to narrow, so its doubt, status-5 samples and settling are not
    // reported.
    if (!known)
        return out;
    // A report refused (changed while read, not text) leaves the run as it was: it is read again later.
    const QSet<int> doubt = out.refused ? earlier.doubt : earlier.doubt - r.named;
    out.inDoubt = QList<int>(doubt.cbegin(), doubt.cend());
    std::sort(out.inDoubt.begin(), out.inDoubt.end());
    // Samples out of doubt and not in the current batch whose status is still 5 are listed, since
    // the report gave them no outcome.
    QSet<int> stillFive(earlier.samples);
    stillFive -= doubt;
    if (haveCurrent)
        stillFive -= current->samples;
    out.atFive = samples_at(db, stillFive, 5);
    if (!out.refused) {
        // The run stays open while samples wait, even with no doubt left.
        set_doubt(db, earlier.key, doubt, !out.waiting.isEmpty());
        out.settled = doubt.isEmpty() && out.waiting.isEmpty();
    }
    return out;
}

// Builds paragraphs joined by blank lines. The first tells a known run from one this database no
// longer has; the others follow the outcome's lists.
QString earlier_outcome_text(const Connection& db, const UploadRun& earlier, const EarlierOutcome& o)
{
    const QString what = earlier.isValid() && !earlier.prints.isEmpty()
                             ? QStringLiteral("An earlier upload to YARB from this database (%1) broke off after the national "
                                              "batch loader had been started.").arg(earlier.words())
                             : QStringLiteral("A load report of an upload to YARB from this database was found that this "
                                              "database no longer knows of (it was put back from a backup since).");
    QStringList parts;
    if (o.refused) {
        parts << QStringLiteral("%1 Its load report was found, but nothing of it was applied:\n%2").arg(what, o.refusal);
    } else {
        parts << QStringLiteral("%1 Its load report has been read back now (%2 samples marked with their outcome).")
                     .arg(what)
                     .arg(o.applied);
        if (!o.dropped.isEmpty())
            parts << QStringLiteral("%1 samples of this batch had been loaded unchanged by that upload and were left out of it.")
                         .arg(o.dropped.size());
        if (!o.waiting.isEmpty())
            parts << QStringLiteral("These samples were loaded by that upload but have been saved again since. They are "
                                    "settled when they are next written to a batch (unchanged ones are then left out of "
                                    "it):\n%1")
                         .arg(sample_lines(db, o.waiting));
    }
    // The doubt is shown for refused reports too, since a refused run keeps its doubt as it was.
    if (!o.inDoubt.isEmpty())
        parts << QStringLiteral("No whole transaction of %1 names these samples of that upload, so they may have been "
                                "loaded. They go into no batch until a load report that names them is read back:\n%2")
                     .arg(o.refused ? QStringLiteral("a report read back") : QStringLiteral("the report"),
                          sample_lines(db, o.inDoubt));
    if (!o.atFive.isEmpty())
        parts << QStringLiteral("These samples of that upload stay at \"batch files generated\" (5), since its load report "
                                "does not mark them:\n%1")
                     .arg(sample_lines(db, o.atFive));
    return parts.join(QStringLiteral("\n\n"));
}

}  // namespace harrodel
