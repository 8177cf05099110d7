#include "parse46pomvistsrc.h"

#include "common/TimeUtilitySrc.h"
#include "common/conndbsrc.h"
#include "platform/file/regularfile.h"
#include "platform/logging.h"
#include "platform/text/tdatetime.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace harrodel {

using brix::db::Connection;

namespace {

// Lists of ids travel into IN (...) in slices, so that no statement grows with the batch.
constexpr int kSlice = 500;

QString idList(const QList<int>& ids, qsizetype from, qsizetype count)
{
    QStringList s;
    for (qsizetype i = from; i < from + count && i < ids.size(); ++i)
        s << QString::number(ids.at(i));
    return s.join(u',');
}

// Site numbers compare as the sitefile column does: NOCASE, which on our connections folds every letter
// with Unicode simple case folding.
QString nocaseKey(const QString& s)
{
    return s.toCaseFolded();
}

// What finds a sample: its site, its begin to the minute and its medium code. Held for every sample of a
// batch of hundreds of thousands, so kept small: the begin as minutes, the medium as its number among
// the few codes in use.
struct SampleKey {
    qint64 site = 0;
    qint64 minutes = 0;
    int medium = 0;
    bool operator==(const SampleKey& o) const { return site == o.site && minutes == o.minutes && medium == o.medium; }
};

size_t qHash(const SampleKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.site, k.minutes, k.medium);
}

// A stored begin "YYYY-MM-DD HH:MM:00" as minutes since 1899-12-30; false for any other text (a begin
// with seconds, or written otherwise, is found by no report, whose times are to the minute).
bool startMinutes(const QString& text, qint64* minutes)
{
    if (text.size() != 19 || text.at(4) != u'-' || text.at(7) != u'-' || text.at(10) != u' ' || text.at(13) != u':'
        || text.at(16) != u':' || text.at(17) != u'0' || text.at(18) != u'0')
        return false;
    auto number = [&](int from, int count, int* out) {
        int v = 0;
        for (int i = from; i < from + count; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9')
                return false;
            v = v * 10 + (c - u'0');
        }
        *out = v;
        return true;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    if (!number(0, 4, &y) || !number(5, 2, &mo) || !number(8, 2, &d) || !number(11, 2, &h) || !number(14, 2, &mi))
        return false;
    const QDate date(y, mo, d);
    if (!date.isValid() || h > 23 || mi > 59)
        return false;
    static const qint64 epoch = QDate(1899, 12, 30).toJulianDay();
    *minutes = (date.toJulianDay() - epoch) * 1440 + h * 60 + mi;
    return true;
}

// The stored text of a begin date and time to the minute, as brix::text::tdatetimeToIso writes it, built
// without a QDateTime: once per record of a report it was a good part of applying it.
QString startText(double value)
{
    if (!(value >= 1.0 && value < 2958465.0))
        return brix::text::tdatetimeToIso(value);
    const qint64 ms = std::llround(value * 86'400'000.0);
    const qint64 days = ms / 86'400'000;
    const qint64 msOfDay = ms % 86'400'000;
    if (msOfDay % 60'000 != 0)
        return brix::text::tdatetimeToIso(value);
    const QDate d = QDate(1899, 12, 30).addDays(days);
    const int minutes = int(msOfDay / 60'000);
    char buf[24];
    const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:00", d.year(), d.month(), d.day(), minutes / 60,
                                minutes % 60);
    return QString::fromLatin1(buf, n);
}

QString notApplied()
{
    return QStringLiteral("Nothing of the load report was applied: the samples of this batch keep their transfer "
                          "status (batch files). The report stays in the batch folder; have it compared with the "
                          "national database before these samples are sent again.");
}

// The same few statements run once or twice per record of a report of up to hundreds of thousands:
// prepared once for the whole report, values bound by position.
class Prepared {
public:
    Prepared(const Connection& db, const char* sql) : m_db(db.raw())
    {
        if (sqlite3_prepare_v2(m_db, sql, -1, &m_st, nullptr) != SQLITE_OK || !m_st)
            fail(sqlite3_errcode(m_db));
    }
    ~Prepared() { sqlite3_finalize(m_st); }
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;

    // The text is bound where it lies: `value` must stay as it is until the statement has run.
    Prepared& text(int i, const QString& value)
    {
        // An empty text is stored as one, never as NULL.
        const void* at = value.isNull() ? static_cast<const void*>(u"") : static_cast<const void*>(value.utf16());
        check(sqlite3_bind_text16(m_st, i, at, int(value.size() * sizeof(char16_t)), SQLITE_STATIC));
        return *this;
    }
    Prepared& integer(int i, qint64 value)
    {
        check(sqlite3_bind_int64(m_st, i, value));
        return *this;
    }
    // Steps once: true while there is a row to read.
    bool step()
    {
        const int rc = sqlite3_step(m_st);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            fail(rc);
        return false;
    }
    qint64 column(int c) const { return sqlite3_column_int64(m_st, c); }
    QString columnText(int c) const
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_st, c)), sqlite3_column_bytes(m_st, c));
    }
    // Runs a statement that returns no rows; the number of rows it changed.
    int run()
    {
        while (step()) {
        }
        reset();
        return sqlite3_changes(m_db);
    }
    void reset() { sqlite3_reset(m_st); }

private:
    void check(int rc)
    {
        if (rc != SQLITE_OK)
            fail(rc);
    }
    [[noreturn]] void fail(int rc)
    {
        const QString detail = QString::fromUtf8(sqlite3_errmsg(m_db));
        if (m_st)
            sqlite3_reset(m_st);
        if ((rc & 0xff) == SQLITE_FULL)
            throw brix::db::DbError(QStringLiteral("The disk is full (%1).").arg(detail), rc);
        throw brix::db::DbError(detail, rc);
    }

    sqlite3* m_db;
    sqlite3_stmt* m_st = nullptr;
};

// Finds the samples the records name and writes them, within the caller's transaction.
class ReportApplier {
public:
    ReportApplier(const Connection& db, const QSet<int>& batch, const Decide& decide)
        : m_decide(decide),
          m_find(db, "SELECT qw_sample_id FROM qw_sample WHERE qw_samp_ty_cd IN (1, 2, 3, 5) AND site_id = ?1"
                     " AND sample_start_dt = ?2 COLLATE BINARY AND medium_cd = ?3 COLLATE BINARY ORDER BY qw_sample_id"),
          // A sample that already holds the outcome (a report read again) is not written: its page stays
          // clean, which spares the journal, the cipher and the disk a page of every sample.
          m_updateSample(db, "UPDATE qw_sample SET YarbRecNum = ?1, ProcessStatus = ?2 WHERE qw_sample_id = ?3"
                             " AND (YarbRecNum IS NOT ?1 COLLATE BINARY OR ProcessStatus IS NOT ?2)"),
          m_updateNumber(db, "UPDATE qw_sample SET YarbRecNum = ?1 WHERE qw_sample_id = ?2 AND YarbRecNum IS NOT ?1 COLLATE BINARY"),
          m_updateRow(db, "UPDATE qw_sample_yarbpomvist SET YARBRecNumber = ?1, YARBDB = ?2, RunDate = ?3, PomVistMemo = ?4"
                          " WHERE qw_sample_id = ?5"),
          m_insertRow(db, "INSERT INTO qw_sample_yarbpomvist (qw_sample_id, YARBRecNumber, YARBDB, RunDate, PomVistMemo)"
                          " VALUES (?5, ?1, ?2, ?3, ?4)"),
          m_runDate(brix::text::tdatetimeToIso(brix::text::toTDateTime(QDateTime::currentDateTime())))
    {
        // The first site the database returns for a number is the one a record means, also when two
        // agencies share the number.
        const brix::db::RowSet sites =
            db.select(QStringLiteral("SELECT site_no, site_id FROM sitefile WHERE site_no IS NOT NULL ORDER BY site_id"));
        for (int r = 0; r < sites.count(); ++r) {
            const QString key = nocaseKey(sites.row(r).at(0).toString());
            if (!m_sites.contains(key))
                m_sites.insert(key, sites.row(r).at(1).toLongLong());
        }
        Prepared rows(db, "SELECT DISTINCT qw_sample_id FROM qw_sample_yarbpomvist WHERE qw_sample_id IS NOT NULL");
        while (rows.step())
            m_withRow.insert(int(rows.column(0)));
        rows.reset();
        // One pass over the samples costs less than looking each sample of a large batch up.
        Prepared samples(db, "SELECT qw_sample_id, site_id, sample_start_dt, medium_cd FROM qw_sample ORDER BY qw_sample_id");
        while (samples.step()) {
            const int id = int(samples.column(0));
            if (!batch.contains(id))
                continue;
            SampleKey key;
            if (!startMinutes(samples.columnText(2), &key.minutes))
                continue;
            key.site = samples.column(1);
            const QString medium = samples.columnText(3);
            auto known = m_mediums.constFind(medium);
            if (known == m_mediums.constEnd())
                known = m_mediums.insert(medium, int(m_mediums.size()));
            key.medium = *known;
            if (!m_samples.contains(key))
                m_samples.insert(key, id);
        }
        samples.reset();
    }

    // Applies the record to the sample of the batch it names and returns that sample, or 0; a local sample
    // outside the batch is left alone and described in `outside`.
    int apply(TPomVistRecClass& rec, QStringList& outside)
    {
        const auto site = m_sites.constFind(nocaseKey(rec.site_no.trimmed()));
        if (site == m_sites.constEnd())
            return 0;
        rec.site_id = int(*site);
        const QString start = startText(rec.sample_start_dt);
        const QString medium = rec.medium_cd.trimmed();
        SampleKey key;
        key.site = *site;
        const auto known = m_mediums.constFind(medium);
        int id = 0;
        if (known != m_mediums.constEnd() && startMinutes(start, &key.minutes)) {
            key.medium = *known;
            id = m_samples.value(key);
        }
        if (id == 0) {
            describeOutside(rec, start, medium, outside);
            return 0;
        }
        m_named.insert(id);
        const Decision decision = m_decide ? m_decide(rec, id) : Decision::Apply;
        if (decision == Decision::Skip)
            return 0;
        // Loaded: 3 with the national record number; rejected (no number): 4, the number cleared.
        const QString recnum = rec.yarbrecnum.trimmed();
        const QString databaseNumber = rec.YarbDB.trimmed();
        if (decision == Decision::Number)
            m_updateNumber.text(1, recnum).integer(2, id).run();
        else
            m_updateSample.text(1, recnum).integer(2, recnum.isEmpty() ? 4 : 3).integer(3, id).run();
        Prepared& row = m_withRow.contains(id) ? m_updateRow : m_insertRow;
        row.text(1, recnum).text(2, databaseNumber).text(3, m_runDate).text(4, rec.POMVIST).integer(5, id).run();
        m_withRow.insert(id);
        return id;
    }

    const QSet<int>& named() const { return m_named; }

private:
    void describeOutside(const TPomVistRecClass& rec, const QString& start, const QString& medium, QStringList& outside)
    {
        m_find.integer(1, rec.site_id).text(2, start).text(3, medium);
        const bool found = m_find.step();
        m_find.reset();
        if (!found)
            return;
        outside << QStringLiteral("Transaction %1: site %2, begin %3, medium %4")
                       .arg(rec.transaction, rec.site_no.trimmed(),
                            date_time_to_str(rec.sample_start_dt, rec.sample_start_dt), medium);
    }

    Decide m_decide;
    Prepared m_find;
    Prepared m_updateSample;
    Prepared m_updateNumber;
    Prepared m_updateRow;
    Prepared m_insertRow;
    QString m_runDate;
    QHash<QString, qlonglong> m_sites;
    QHash<QString, int> m_mediums;  // medium code (as stored, letter case counting) -> its number
    QHash<SampleKey, int> m_samples;
    QSet<int> m_withRow;
    QSet<int> m_named;
};

}  // namespace

QSet<int> written_samples(const Connection& db, const QList<int>& listed)
{
    QSet<int> out;
    QList<int> surface;
    for (qsizetype i = 0; i < listed.size(); i += kSlice) {
        const brix::db::RowSet rs = db.select(
            QStringLiteral("SELECT qw_sample_id, qw_samp_ty_cd FROM qw_sample WHERE ProcessStatus = 5"
                           " AND qw_samp_ty_cd IN (1, 2) AND qw_sample_id IN (%1)").arg(idList(listed, i, kSlice)));
        for (int r = 0; r < rs.count(); ++r) {
            const int id = rs.row(r).at(0).toInt();
            out.insert(id);
            if (rs.row(r).at(1).toInt() == 1)
                surface << id;
        }
    }
    // Behind a written surface-water sample the writer puts a record of each cross-section station flagged
    // for upload, under the station's own sample; it joins them as here, so these are the stations it
    // wrote. (Well-purge readings have records too, but their samples, of type 4, are never marked by a
    // report.)
    for (qsizetype i = 0; i < surface.size(); i += kSlice) {
        const brix::db::RowSet rs = db.select(
            QStringLiteral("SELECT qw_subsample_sw.qw_sample_id FROM ((qw_subsample"
                           " INNER JOIN qw_subsample_sw ON qw_subsample.qw_subsample_id = qw_subsample_sw.qw_subsample_id)"
                           " INNER JOIN qw_sample ON qw_subsample_sw.qw_sample_id = qw_sample.qw_sample_id)"
                           " INNER JOIN sitefile ON qw_sample.site_id = sitefile.site_id"
                           " WHERE qw_subsample.upload_yarb_fg <> 0 AND qw_subsample.qw_sample_id IN (%1)")
                .arg(idList(surface, i, kSlice)));
        for (int r = 0; r < rs.count(); ++r)
            out.insert(rs.row(r).at(0).toInt());
    }
    return out;
}

int batch_transactions(const QString& folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("qwsample"));
    QString why;
    const int fd = brix::file::openRegularFile(path, &why);
    if (fd < 0) {
        if (errno != ENOENT)
            qCWarning(brix::log::modules, "batch file %s not read: %s", qPrintable(path), qPrintable(why));
        return 0;
    }
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly))
        return 0;
    int n = 0;
    while (!f.atEnd())
        if (!f.readLine().trimmed().isEmpty())
            ++n;
    return n;
}

namespace {

// A report's records touch many thousand pages, mostly in the order of the samples: while they are applied
// the connection keeps a larger cache than its own (which comes back afterwards), yet one of a fixed size, so
// that the memory a reading takes does not grow with the report.
class LargeCache {
public:
    explicit LargeCache(const Connection& db) : m_db(db)
    {
        m_before = db.scalar(QStringLiteral("PRAGMA cache_size")).toLongLong();
        db.exec(QStringLiteral("PRAGMA cache_size = -32768"));
    }
    ~LargeCache()
    {
        try {
            m_db.exec(QStringLiteral("PRAGMA cache_size = %1").arg(m_before));
        } catch (...) {
            qCWarning(brix::log::modules, "cache size not restored: %s", qPrintable(brix::log::currentExceptionText()));
        }
    }
    LargeCache(const LargeCache&) = delete;
    LargeCache& operator=(const LargeCache&) = delete;

private:
    Connection m_db;
    qint64 m_before = 0;
};

}  // namespace

namespace {

// Applies records to the samples of `batch`, all in one transaction: `applyAll` hands them to the
// applier, which has read the samples and sites first.
template <typename ApplyAll>
LoadReportResult applyRecords(const Connection& db, const QSet<int>& batch, const Decide& decide, ApplyAll&& applyAll)
{
    LoadReportResult result;
    try {
        const LargeCache cache(db);
        brix::db::Transaction tx(db);
        {
            ReportApplier applier(db, batch, decide);
            applyAll(applier, result);
            result.named = applier.named();
        }
        tx.commit();
    } catch (const brix::db::DbError& e) {
        throw LoadReportError(QStringLiteral("The load report could not be stored in the database: %1\n\n%2")
                                  .arg(e.message(), notApplied())
                                  .toStdString(),
                              LoadReportError::Kind::NotStored);
    }
    return result;
}

void applyEach(ReportApplier& applier, QList<TPomVistRecClass>& records, LoadReportResult& result)
{
    for (TPomVistRecClass& rec : records)
        if (applier.apply(rec, result.outside) != 0)
            ++result.applied;
}

}  // namespace

LoadReportResult apply_load_report(const Connection& db, QList<TPomVistRecClass>& records, const QSet<int>& batch,
                                   const Decide& decide)
{
    return applyRecords(db, batch, decide, [&records](ReportApplier& applier, LoadReportResult& result) {
        applyEach(applier, records, result);
    });
}

namespace {

// What tells whether a report changed while it was read: the file its name leads to, its length and the
// time of its last write, to the nanosecond.
struct FileState {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec written{};

    explicit FileState(const struct stat& st)
        : device(st.st_dev), inode(st.st_ino), size(st.st_size), written(st.st_mtim)
    {
    }
    bool operator==(const FileState& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && written.tv_sec == o.written.tv_sec
               && written.tv_nsec == o.written.tv_nsec;
    }
};

// The load report as it was at one moment, held where no other program can change it. Another program
// (the loader still writing, a copy, a user) may cut or rewrite the report while it is read; had its own
// pages been mapped, a cut would kill the process at the next page read (SIGBUS). So the report is first
// copied, in blocks, into a file of our own in the same folder that has no name (nobody else can open or
// cut it), and that copy is mapped, its pages given back as they are read, so that the memory a reading
// takes does not grow with the report. A report of a few megabytes, or one for which the folder has no
// room, is read into memory instead. Either way its length, inode and time of last write are compared
// before and after, and the bytes read must be exactly its length: any difference and it is refused.
class SteadyReport {
public:
    SteadyReport(const QString& path, const QString& shown) : m_shown(shown)
    {
        // Only a regular file under the report's own name: a named pipe there would hold the reading until
        // some program writes to it, and a link may lead to any file at all.
        QString why;
        Descriptor report;
        report.fd = brix::file::openRegularFile(path, &why);
        if (report.fd < 0)
            throw cannotRead(why);
        const int fd = report.fd;
        struct stat st {};
        if (::fstat(fd, &st) != 0)
            throw cannotRead(qt_error_string(errno));
        const FileState before(st);
        if (before.size <= kInMemory || !copyAndMap(fd, before.size, QFileInfo(path).absolutePath()))
            readIntoMemory(fd, before.size);
        // Looked at again once closed, so that a change made at any time while it was open shows: the name
        // itself (a link put there meanwhile is a change) still is the same file, as long as it was and last
        // written at the same time.
        ::close(report.fd);
        report.fd = -1;
        struct stat now {};
        if (::lstat(QFile::encodeName(path).constData(), &now) != 0 || !(FileState(now) == before))
            throw changed();
    }
    SteadyReport(const SteadyReport&) = delete;
    SteadyReport& operator=(const SteadyReport&) = delete;

    const QByteArray& bytes() const { return m_bytes; }

    // Gives back the pages of the copy from `from` to `to` that hold nothing else, once they are read.
    void release(qsizetype from, qsizetype to) const
    {
        if (!m_mapped.at)
            return;
        static const qsizetype page = ::sysconf(_SC_PAGESIZE) > 0 ? qsizetype(::sysconf(_SC_PAGESIZE)) : 4096;
        const qsizetype first = (from + page - 1) / page * page;
        const qsizetype end = to / page * page;
        if (end > first)
            ::madvise(static_cast<char*>(m_mapped.at) + first, std::size_t(end - first), MADV_DONTNEED);
    }

private:
    // Up to this length the bytes in memory cost less than a file of their own.
    static constexpr off_t kInMemory = 4 * 1024 * 1024;
    static constexpr std::size_t kBlock = 1024 * 1024;

    enum class Copied { Whole, Changed, NotRead, NotWritten };

    // Closed and unmapped also when the reading is refused half-way.
    struct Descriptor {
        int fd = -1;
        ~Descriptor()
        {
            if (fd >= 0)
                ::close(fd);
        }
    };
    struct Mapping {
        void* at = nullptr;
        std::size_t size = 0;
        ~Mapping()
        {
            if (at)
                ::munmap(at, size);
        }
    };

    LoadReportError cannotRead(const QString& why) const
    {
        return LoadReportError(QStringLiteral("The load report %1 cannot be read: %2").arg(m_shown, why).toStdString());
    }
    LoadReportError changed() const
    {
        return LoadReportError(QStringLiteral("The load report changed while it was read: another program wrote to it or "
                                              "cut it short.\n%1\n\n%2")
                                   .arg(m_shown, notApplied())
                                   .toStdString());
    }

    // Reads the file from its start, block by block, into `put` (false: it could not take the block).
    // Whole only when exactly `size` bytes came: fewer, or more, and the file changed meanwhile.
    template <typename Put>
    static Copied copyBlocks(int fd, off_t size, Put&& put, int* error)
    {
        std::vector<char> block(std::size_t(std::min<off_t>(size + 1, off_t(kBlock))));
        off_t done = 0;
        for (;;) {
            const ssize_t n = ::pread(fd, block.data(), block.size(), done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                *error = errno;
                return Copied::NotRead;
            }
            if (n == 0)
                return done == size ? Copied::Whole : Copied::Changed;
            if (done + n > size)
                return Copied::Changed;
            if (!put(block.data(), std::size_t(n), done)) {
                *error = errno;
                return Copied::NotWritten;
            }
            done += n;
        }
    }

    void readIntoMemory(int fd, off_t size)
    {
        try {
            m_bytes = QByteArray(qsizetype(size), Qt::Uninitialized);
        } catch (const std::bad_alloc&) {
            throw cannotRead(QStringLiteral("there is not enough memory for it."));
        }
        char* to = m_bytes.data();
        int error = 0;
        const Copied c = copyBlocks(fd, size, [to](const char* data, std::size_t n, off_t at) {
            std::memcpy(to + at, data, n);
            return true;
        }, &error);
        if (c == Copied::NotRead)
            throw cannotRead(qt_error_string(error));
        if (c != Copied::Whole)
            throw changed();
    }

    // False, with nothing kept, when the folder takes no copy (no room, no right to write); the report is
    // then read into memory.
    bool copyAndMap(int fd, off_t size, const QString& folder)
    {
        const QByteArray dir = QFile::encodeName(folder);
        m_copy.fd = ::open(dir.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (m_copy.fd < 0) {
            // Where the file system has no nameless files, a named one, its name removed at once.
            QByteArray name = dir + "/.pomvist-XXXXXX";
            m_copy.fd = ::mkostemp(name.data(), O_CLOEXEC);
            if (m_copy.fd >= 0)
                ::unlink(name.constData());
        }
        if (m_copy.fd < 0) {
            qCInfo(brix::log::modules, "load report read into memory: no copy in %s (%s)", dir.constData(),
                   qPrintable(qt_error_string(errno)));
            return false;
        }
        const int copy = m_copy.fd;
        int error = 0;
        const Copied c = copyBlocks(fd, size, [copy](const char* data, std::size_t n, off_t at) {
            while (n > 0) {
                const ssize_t w = ::pwrite(copy, data, n, at);
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0)
                    return false;
                data += w;
                n -= std::size_t(w);
                at += w;
            }
            return true;
        }, &error);
        if (c == Copied::NotRead)
            throw cannotRead(qt_error_string(error));
        if (c == Copied::Changed)
            throw changed();
        void* mapped = MAP_FAILED;
        if (c == Copied::Whole) {
            mapped = ::mmap(nullptr, std::size_t(size), PROT_READ, MAP_SHARED, copy, 0);
            error = errno;
        }
        if (mapped == MAP_FAILED) {
            qCInfo(brix::log::modules, "load report read into memory: its copy in %s failed (%s)", dir.constData(),
                   qPrintable(qt_error_string(error)));
            ::close(m_copy.fd);
            m_copy.fd = -1;
            return false;
        }
        m_mapped.at = mapped;
        m_mapped.size = std::size_t(size);
        m_bytes = QByteArray::fromRawData(static_cast<const char*>(mapped), qsizetype(size));
        return true;
    }

    QString m_shown;
    Descriptor m_copy;
    Mapping m_mapped;
    QByteArray m_bytes;  // the mapping's bytes, or its own
};

}  // namespace

LoadReportResult parse_load_report(const QString& folder, const BatchSent& sent, const QString& fileName,
                                   const Decide& decide)
{
    const QString path = QDir(folder).filePath(fileName);
    const QString shown = QDir::toNativeSeparators(path);
    const SteadyReport report(path, shown);
    auto refused = [&shown](const QString& why) {
        return LoadReportError(QStringLiteral("%1\n%2\n\n%3").arg(why, shown, notApplied()).toStdString());
    };
    // The report is read on threads of its own while the samples are read and its first transactions
    // applied. Whether it is whole is known only once all of it is read: a report that is not leaves the
    // transaction before it is committed, and so changes nothing.
    ReportReader reader(report.bytes(), [&report](qsizetype from, qsizetype to) { report.release(from, to); });
    if (!reader.earlyRefusal().isEmpty())
        throw refused(reader.earlyRefusal());
    return applyRecords(open_local_db(), sent.samples, decide, [&](ReportApplier& applier, LoadReportResult& result) {
        // Every whole transaction applies; only the last one can have been cut short, so each record is
        // applied once the next one is known, and the last one once the end shows it whole.
        QList<TPomVistRecClass> piece;
        std::optional<TPomVistRecClass> held;
        auto apply = [&](TPomVistRecClass& rec) {
            if (applier.apply(rec, result.outside) != 0)
                ++result.applied;
        };
        while (reader.next(piece)) {
            for (TPomVistRecClass& rec : piece) {
                if (held)
                    apply(*held);
                held = std::move(rec);
            }
        }
        reader.finish();
        result.transactions = reader.transactions();
        if (reader.lastCut())
            result.cutTransaction = reader.lastTransaction();
        if (held && !(reader.lastCut() && held->transaction == reader.lastTransaction()))
            apply(*held);
    });
}

}  // namespace harrodel
