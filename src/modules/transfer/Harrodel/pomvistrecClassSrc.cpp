#include "pomvistrecClassSrc.h"

#include "common/TimeUtilitySrc.h"
#include "platform/text/cp1252.h"
#include "platform/text/tdatetime.h"

#include <QDate>
#include <QThread>

#include <algorithm>

#include <vector>

namespace harrodel {

namespace {

QString trimRight(const QString& s)
{
    qsizetype e = s.size();
    while (e > 0 && s.at(e - 1).unicode() <= 0x20)
        --e;
    return s.left(e);
}

QString trimBoth(const QString& s)
{
    qsizetype b = 0;
    while (b < s.size() && s.at(b).unicode() <= 0x20)
        ++b;
    return trimRight(s.mid(b));
}

// The loader's report pages with form feeds; they belong to no value.
QString noFormFeed(const QString& s)
{
    if (!s.contains(QChar(12)))
        return s;
    QString t = s;
    t.remove(QChar(12));
    return t;
}

// The text between `first` and `second` on the first line holding both (second after first), trimmed.
bool between(const QStringList& lines, const QString& first, const QString& second, QString* out,
             const QString& alsoRequired = QString())
{
    for (const QString& raw : lines) {
        const QString line = noFormFeed(raw);
        if (!alsoRequired.isEmpty() && !line.contains(alsoRequired))
            continue;
        const qsizetype a = line.indexOf(first);
        if (a < 0)
            continue;
        const qsizetype from = a + first.size();
        const qsizetype b = line.indexOf(second, from);
        if (b < 0)
            continue;
        *out = trimBoth(line.mid(from, b - from));
        return true;
    }
    return false;
}

// The record number of a loaded transaction. The loader states it with the database number after it on
// the same line, or, when the numbers do not fit one line, on a line of its own (up to "Sample ID:" if
// that follows) with the database number on a later line. False when no line states it so.
bool recordNumber(const QStringList& lines, QString* out)
{
    QString text;
    if (between(lines, QStringLiteral("Record Number:"), QStringLiteral("Database Number:"), &text)) {
        if (out)
            *out = text;
        return true;
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = noFormFeed(lines.at(i));
        const qsizetype a = line.indexOf(u"Record Number:");
        if (a < 0)
            continue;
        bool databaseLater = false;
        for (qsizetype j = i + 1; j < lines.size() && !databaseLater; ++j)
            databaseLater = lines.at(j).contains(u"Database Number:");
        if (!databaseLater)
            continue;
        const qsizetype from = a + 14;
        qsizetype to = line.indexOf(u"Sample ID:", from);
        if (to < 0)
            to = line.size();
        if (out)
            *out = trimBoth(line.mid(from, to - from));
        return true;
    }
    return false;
}

bool allDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

}  // namespace

void TPomVistRecClass::clearrec()
{
    transaction.clear();
    agency_cd.clear();
    site_no.clear();
    site_id = 0;
    sample_start_dt = 0;
    medium_cd.clear();
    yarbrecnum.clear();
    YarbDB.clear();
    POMVIST.clear();
}

bool is_record_start(const QString& line)
{
    return line.mid(1, 5) == u"SINT:" && line.contains(u"Transaction number:");
}

namespace {

// Windows-1252 and Latin-1 differ only in the bytes 0x80 to 0x9F; a line without them (nearly every line
// of a report) takes Qt's fast Latin-1 path.
QString lineText(const char* data, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        if (b >= 0x80 && b <= 0x9F)
            return brix::text::fromCp1252(QByteArray::fromRawData(data, size));
    }
    return QString::fromLatin1(data, size);
}

// Calls `each` with every line of the report, trimmed on the right; CR LF, LF and a lone CR each end a
// line, and a file that ends with its line end has no line after it.
template <typename F>
void forEachLine(const QByteArray& bytes, F&& each)
{
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype from = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (c != '\r' && c != '\n')
            continue;
        each(trimRight(lineText(data + from, i - from)));
        if (c == '\r' && i + 1 < size && data[i + 1] == '\n')
            ++i;
        from = i + 1;
    }
    if (from < size)
        each(trimRight(lineText(data + from, size - from)));
}

// Gathers the lines of each transaction: from its start line up to and including the next start line,
// the last one to the end; lines before the first start belong to none.
template <typename F>
class TransactionSplitter {
public:
    explicit TransactionSplitter(F& done) : m_done(done) {}
    void line(const QString& l)
    {
        if (!m_started) {
            if (is_record_start(l)) {
                m_started = true;
                m_current = {l};
            }
            return;
        }
        m_current << l;
        if (is_record_start(l)) {
            m_done(m_current);
            m_current = {l};
        }
    }
    void finish()
    {
        if (m_started)
            m_done(m_current);
    }

private:
    F& m_done;
    QStringList m_current;
    bool m_started = false;
};

}  // namespace

QStringList report_lines(const QByteArray& bytes)
{
    QStringList lines;
    forEachLine(bytes, [&](const QString& l) { lines << l; });
    return lines;
}

namespace {

// The loader writes text: printable characters, TAB, form feeds between pages, and line ends.
qsizetype firstNonTextByte(const QByteArray& bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes.at(i));
        if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f') || b == 0x7f)
            return i;
    }
    return -1;
}

// A transaction states its outcome: loaded with its record and database numbers (on one line or on two),
// or rejected.
bool statesOutcome(const QStringList& lines)
{
    for (const QString& l : lines)
        if (l.contains(u"Sample Rejected."))
            return true;
    return recordNumber(lines, nullptr);
}

// A line that stops right after a label ("Sample ID:") may have lost its value.
bool endsWithLabel(const QString& line)
{
    return trimRight(noFormFeed(line)).endsWith(u':');
}

}  // namespace

namespace {

// Reads the bytes from `from` to `to`; a piece that is not the last ends where the next piece's first
// transaction starts, and that start line still closes its last transaction.
ReportReader::Piece readPiece(const QByteArray& all, qsizetype from, qsizetype to, bool lastPiece)
{
    ReportReader::Piece piece;
    auto done = [&](const QStringList& lines) {
        ++piece.transactions;
        piece.last = lines;
        TPomVistRecClass rec;
        if (rec.ScanPomVistRecord(lines))
            piece.records << std::move(rec);
    };
    TransactionSplitter<decltype(done)> splitter(done);
    const QByteArray bytes = QByteArray::fromRawData(all.constData() + from, to - from);
    forEachLine(bytes, [&](const QString& l) { splitter.line(l); });
    if (lastPiece) {
        splitter.finish();
    } else {
        // The next piece's start line, which closes this piece's last transaction.
        qsizetype end = to;
        while (end < all.size() && all.at(end) != '\r' && all.at(end) != '\n')
            ++end;
        splitter.line(trimRight(lineText(all.constData() + to, end - to)));
    }
    return piece;
}

// Where the pieces of a report begin: 0, then, for a report large enough to be worth it, the start of the
// first transaction's start line after each further share of the bytes.
std::vector<qsizetype> pieceStarts(const QByteArray& bytes)
{
    std::vector<qsizetype> cuts{0};
    // Pieces of a megabyte: the first ones are applied while the later ones are still read, and only a few
    // are held at a time.
    constexpr qsizetype kPiece = 1024 * 1024;
    const qsizetype pieces = std::max<qsizetype>(1, bytes.size() / kPiece);
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    for (qsizetype k = 1; k < pieces; ++k) {
        qsizetype i = std::max(cuts.back() + 1, size * k / pieces);
        // to the start of the next line
        while (i < size && data[i] != '\r' && data[i] != '\n')
            ++i;
        if (i < size) {
            if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n')
                ++i;
            ++i;
        }
        // on to the next transaction's start line
        while (i < size) {
            qsizetype e = i;
            while (e < size && data[e] != '\r' && data[e] != '\n')
                ++e;
            if (is_record_start(trimRight(lineText(data + i, e - i))))
                break;
            if (e < size && data[e] == '\r' && e + 1 < size && data[e + 1] == '\n')
                ++e;
            i = e + 1;
        }
        if (i >= size)
            break;
        cuts.push_back(i);
    }
    return cuts;
}

}  // namespace

ReportReader::ReportReader(const QByteArray& bytes, std::function<void(qsizetype, qsizetype)> release)
    : m_bytes(bytes), m_release(std::move(release))
{
    // One pass for both checks, a few megabytes at a time, each handed back once looked at.
    constexpr qsizetype kScan = 4 * 1024 * 1024;
    bool blank = true;
    qsizetype bad = -1;
    for (qsizetype from = 0; from < bytes.size() && bad < 0; from += kScan) {
        const QByteArray part = QByteArray::fromRawData(bytes.constData() + from, std::min(kScan, bytes.size() - from));
        blank = blank && std::all_of(part.cbegin(), part.cend(), [](char c) { return uchar(c) <= 0x20; });
        const qsizetype at = firstNonTextByte(part);
        if (at >= 0)
            bad = from + at;
        if (m_release)
            m_release(from, from + part.size());
    }
    if (blank && bad < 0) {
        m_early = QStringLiteral("The load report is empty.");
        return;
    }
    if (bad >= 0) {
        m_early = QStringLiteral("The load report is not a text file (byte %1 holds the code %2).").arg(bad + 1).arg(uchar(bytes.at(bad)));
        return;
    }
    m_cuts = pieceStarts(bytes);
    m_pieces.resize(m_cuts.size());
    // One core is left to the caller, who applies the pieces as they come.
    const std::size_t workers = std::min<std::size_t>(m_cuts.size(), std::size_t(qBound(1, QThread::idealThreadCount() - 1, 8)));
    // Enough read ahead to keep the readers busy while the caller applies a piece, and no more: the
    // records of a piece take several times its bytes, and a report may be very large.
    m_ahead = workers + 2;
    for (std::size_t w = 0; w < workers; ++w)
        m_workers.emplace_back([this] { work(); });
}

ReportReader::~ReportReader()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    for (std::thread& t : m_workers)
        t.join();
}

void ReportReader::work()
{
    for (;;) {
        std::size_t i = 0;
        {
            std::unique_lock lock(m_mutex);
            // Not too far ahead of the consumer: the records of a piece are freed once it is taken.
            m_changed.wait(lock, [this] {
                return m_stop || m_started >= m_cuts.size() || m_started < m_taken + m_ahead;
            });
            if (m_stop || m_started >= m_cuts.size())
                return;
            i = m_started++;
        }
        const bool last = i + 1 == m_cuts.size();
        Piece piece;
        try {
            piece = readPiece(m_bytes, m_cuts[i], last ? m_bytes.size() : m_cuts[i + 1], last);
        } catch (...) {
            piece.failure = std::current_exception();
        }
        {
            const std::lock_guard lock(m_mutex);
            m_pieces[i] = std::move(piece);
            m_pieces[i].ready = true;
        }
        m_changed.notify_all();
    }
}

bool ReportReader::next(QList<TPomVistRecClass>& records)
{
    if (!m_early.isEmpty() || m_taken >= m_pieces.size())
        return false;
    Piece piece;
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_pieces[m_taken].ready; });
        piece = std::move(m_pieces[m_taken]);
        m_pieces[m_taken] = Piece{};
        ++m_taken;
    }
    m_changed.notify_all();
    if (m_release) {
        const std::size_t i = m_taken - 1;
        m_release(m_cuts[i], i + 1 < m_cuts.size() ? m_cuts[i + 1] : m_bytes.size());
    }
    if (piece.failure)
        std::rethrow_exception(piece.failure);
    m_transactions += piece.transactions;
    if (piece.transactions > 0)
        m_last = std::move(piece.last);
    records = std::move(piece.records);
    return true;
}

void ReportReader::finish()
{
    QList<TPomVistRecClass> rest;
    while (next(rest)) {
    }
}

bool ReportReader::lastCut() const
{
    if (m_transactions == 0 || m_last.isEmpty())
        return false;
    // Without its final line end a report is whole all the same, unless its last line visibly stops inside a
    // field.
    const bool lineEnded = m_bytes.endsWith('\n') || m_bytes.endsWith('\r');
    return (!lineEnded && endsWithLabel(m_last.last())) || !statesOutcome(m_last);
}

QString ReportReader::lastTransaction() const
{
    if (m_last.isEmpty())
        return QString();
    const QString start = noFormFeed(m_last.first());
    return trimBoth(start.mid(start.indexOf(u"Transaction number:") + 19));
}

QString ReportReader::refusal(int sent)
{
    if (!m_early.isEmpty())
        return m_early;
    finish();
    if (m_transactions < sent)
        return QStringLiteral("The load report names %1 transactions, but the batch sent %2.").arg(m_transactions).arg(sent);
    if (lastCut())
        return QStringLiteral("The load report was cut short: it ends inside its last transaction, number %1.")
            .arg(lastTransaction());
    return QString();
}

LoadReport read_whole_report(const QByteArray& bytes, int sent)
{
    LoadReport report;
    ReportReader reader(bytes);
    QList<TPomVistRecClass> piece;
    while (reader.next(piece))
        report.records.append(std::move(piece));
    report.refusal = reader.refusal(sent);
    if (!report.refusal.isEmpty())
        report.records.clear();
    return report;
}

QString load_report_refusal(const QByteArray& bytes, int sent)
{
    return read_whole_report(bytes, sent).refusal;
}

QList<QStringList> split_records(const QStringList& lines)
{
    QList<QStringList> records;
    auto done = [&](const QStringList& r) { records << r; };
    TransactionSplitter<decltype(done)> splitter(done);
    for (const QString& l : lines)
        splitter.line(l);
    splitter.finish();
    return records;
}

bool report_date_time(const QString& dateText, const QString& timeText, double* out)
{
    const QString d = trimBoth(dateText);
    int y = 0, m = 0, day = 0;
    if (d.size() >= 10 && allDigits(d.mid(0, 4)) && allDigits(d.mid(5, 2)) && allDigits(d.mid(8, 2))) {
        y = d.mid(0, 4).toInt();
        m = d.mid(5, 2).toInt();
        day = d.mid(8, 2).toInt();
    } else if (d.size() == 8 && allDigits(d)) {
        y = d.mid(0, 4).toInt();
        m = d.mid(4, 2).toInt();
        day = d.mid(6, 2).toInt();
    } else {
        return false;
    }
    const QDate date(y, m, day);
    // The loader writes the time as four digits hhmm, at the end of its text.
    const QString t = timeText.size() >= 5 ? trimBoth(timeText.right(5)) : timeText;
    if (!date.isValid() || t.size() < 4 || !allDigits(t.left(4)))
        return false;
    const int hh = t.left(2).toInt();
    const int mm = t.mid(2, 2).toInt();
    if (hh > 23 || mm > 59)
        return false;
    *out = combine_date_time(brix::text::toTDateTime(QDateTime(date, QTime(0, 0), Qt::UTC)),
                             (hh * 60 + mm) / 1440.0);
    return true;
}

bool TPomVistRecClass::ScanPomVistRecord(const QStringList& lines)
{
    clearrec();

    QString text;
    if (!lines.isEmpty()) {
        const QString start = noFormFeed(lines.first());
        const qsizetype t = start.indexOf(u"Transaction number:");
        if (t >= 0)
            transaction = trimBoth(start.mid(t + 19));
    }
    if (between(lines, QStringLiteral("Agency and Site ID:"), QStringLiteral("Site Name:"), &text) && text.size() > 4) {
        const qsizetype blank = text.lastIndexOf(u' ');
        site_no = blank < 0 ? text : text.mid(blank + 1);
    } else if (between(lines, QStringLiteral("Station"), QStringLiteral("does not exist in the sitefile."), &text,
                       QStringLiteral("Sample Rejected."))) {
        const qsizetype blank = text.indexOf(u' ');
        site_no = blank < 0 ? text : trimBoth(text.mid(blank));
    }

    if (between(lines, QStringLiteral("Begin Date and Time:"), QStringLiteral("End Date and Time:"), &text)) {
        // One text holds both: the date at its start, the time in its last characters.
        if (!report_date_time(text, text, &sample_start_dt))
            return false;
    } else if (between(lines, QStringLiteral("sample-start date"), QStringLiteral("after current date-time"), &text,
                       QStringLiteral("Sample Rejected."))) {
        const qsizetype blank = text.indexOf(u' ');
        const QString date = blank < 0 ? text : text.left(blank);
        const QString time = blank < 0 ? QString() : trimBoth(text.mid(blank));
        if (!report_date_time(date, time, &sample_start_dt))
            return false;
    }

    between(lines, QStringLiteral("Medium:"), QStringLiteral("Sample Type:"), &medium_cd);
    recordNumber(lines, &yarbrecnum);
    if (!between(lines, QStringLiteral("Database Number:"), QStringLiteral("Sample ID:"), &YarbDB)) {
        // Without "Sample ID:" the number runs to the end of the (right-trimmed) line.
        for (const QString& raw : lines) {
            const QString line = noFormFeed(raw);
            const qsizetype a = line.indexOf(u"Database Number:");
            if (a >= 0) {
                YarbDB = trimBoth(line.mid(a + 16));
                break;
            }
        }
    }

    qsizetype size = 0;
    for (const QString& l : lines)
        size += l.size() + 2;
    POMVIST.reserve(size);
    for (const QString& l : lines) {
        POMVIST += l;
        POMVIST += QLatin1String("\r\n");
    }
    return true;
}

QList<TPomVistRecClass> read_load_report(const QByteArray& bytes)
{
    QList<TPomVistRecClass> out;
    for (const QStringList& lines : split_records(report_lines(bytes))) {
        TPomVistRecClass rec;
        if (rec.ScanPomVistRecord(lines))
            out << std::move(rec);
    }
    return out;
}

}  // namespace harrodel
