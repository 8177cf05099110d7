/*
 * Reads one whole Paradox table from a folder through pxlib into an OldTable. findFile matches the
 * .db file, and its .mb companion, without regard to case. read opens the table with a Doc, which
 * owns the pxlib handle and gathers pxlib's last error text; it then loads any .MB file into
 * memory, decodes the column names in the table's code page and walks every record. readField
 * turns each field into a typed QVariant, using decode for texts and readMemo for memo fields; a
 * record pxlib cannot fetch, or one with a field that fails, is counted in unreadable instead of
 * kept. openProblem runs the same find-and-open steps without reading records.
 */
#include "paradoxtablesrc.h"

#include "platform/text/cp1252.h"

// paradox.h declares its functions without C linkage of its own.
extern "C" {
#include <paradox.h>
}

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>

#include <iconv.h>

#include <cstring>
#include <memory>

namespace {

// Paradox keeps dates as days since 1 January of year 1; pxlib converts through serial day numbers.
constexpr long kSdnOffset = 1721425;

// Holds only the latest message: each new error overwrites the one before.
struct ErrorSink {
    QString last;
};

// pxlib's error callback; `data` is the ErrorSink handed to PX_new3.
void collectError(pxdoc_t*, int, const char* msg, void* data)
{
    if (data && msg)
        static_cast<ErrorSink*>(data)->last = QString::fromLocal8Bit(msg).trimmed();
}

// The static's initialiser runs PX_boot once per process, at the first Doc, and C++ makes that
// initialisation thread-safe.
void bootOnce()
{
    static const bool booted = [] {
        PX_boot();
        return true;
    }();
    (void)booted;
}

// Owns one pxlib handle: it is closed only if a file was opened, then deleted.
struct Doc {
    pxdoc_t* doc = nullptr;
    bool opened = false;
    ErrorSink errors;
    Doc()
    {
        bootOnce();
        // The sink's address goes to pxlib as user data; with copying deleted, no move is
        // generated either, so that address stays valid for the handle's whole life.
        doc = PX_new3(collectError, nullptr, nullptr, nullptr, &errors);
    }
    ~Doc()
    {
        if (doc) {
            if (opened)
                PX_close(doc);
            PX_delete(doc);
        }
    }
    Doc(const Doc&) = delete;
    Doc& operator=(const Doc&) = delete;
    bool open(const QString& path)
    {
        if (!doc)
            return false;
        // Recorded so the destructor knows whether PX_close is due.
        opened = PX_open_file(doc, QFile::encodeName(path).constData()) >= 0;
        return opened;
    }
    // Strings pxlib hands out (alpha, timestamp and BCD texts) go back through the handle's own
    // free function; null is skipped.
    void free(void* p) const
    {
        if (p)
            doc->free(doc, p);
    }
};

// Texts in the table's DOS/Windows code page. Code page 1252 (the usual one) is decoded here; others
// through iconv; a code page iconv does not know is read as 1252.
QString decode(QByteArray bytes, int codepage)
{
    // Trailing NULs of a padded field are dropped before decoding.
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    // A code page of zero or below means none was recorded.
    if (codepage <= 0 || codepage == 1252)
        return brix::text::fromCp1252(bytes);
    const QByteArray from = "CP" + QByteArray::number(codepage);
    iconv_t cd = iconv_open("UTF-8", from.constData());
    if (cd == iconv_t(-1))
        return brix::text::fromCp1252(bytes);
    // UTF-8 needs at most four bytes per character, so four per input byte plus a margin cannot
    // run short.
    QByteArray out(bytes.size() * 4 + 4, '\0');
    char* in = bytes.data();
    size_t inLeft = size_t(bytes.size());
    char* o = out.data();
    size_t outLeft = size_t(out.size());
    const size_t rc = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    // Any conversion failure decodes the whole text as 1252 instead.
    if (rc == size_t(-1))
        return brix::text::fromCp1252(bytes);
    // outLeft is the part of the buffer iconv did not fill.
    out.truncate(out.size() - int(outLeft));
    return QString::fromUtf8(out);
}

// Little-endian: bytes 01 02 00 00 give 513.
quint32 le32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32(u[0]) | (quint32(u[1]) << 8) | (quint32(u[2]) << 16) | (quint32(u[3]) << 24);
}

// A memo field: its first len-10 bytes are the start of the text in the record; the last ten say where
// the whole text lies in the .MB file (offset, size, modification count). A text that fits the leader
// is taken from it. pxlib's own .MB reader is not used: it overruns its stack on reading the header.
bool readMemo(const char* data, int len, const QByteArray* mb, QByteArray* out, bool* isNull)
{
    *isNull = false;
    // Fewer than ten bytes cannot hold the tail, so the field fails.
    if (len < 10)
        return false;
    // E.g. a 20-byte field: leader 10, offset in bytes 10–13, size in bytes 14–17.
    const int leader = len - 10;
    const quint32 offset = le32(data + leader);
    const quint32 size = le32(data + leader + 4);
    // Size zero is null only when the whole field is zero bytes; otherwise it is an empty,
    // non-null text.
    if (size == 0) {
        bool empty = true;
        for (int i = 0; i < len; ++i)
            empty = empty && data[i] == 0;
        *isNull = empty;
        out->clear();
        return true;
    }
    // E.g. size 6 with a 10-byte leader: the text is the field's first 6 bytes.
    if (size <= quint32(leader)) {
        *out = QByteArray(data, int(size));
        return true;
    }
    // A longer text needs the .MB; without it the field fails and its record counts as unreadable.
    if (!mb)
        return false;
    // Offset 0x1203 gives block 0x1200 and index 3; index 0xff marks a block holding one text.
    const qint64 block = offset & 0xffffff00u;
    const int index = int(offset & 0xffu);
    qint64 start = 0;
    if (index == 0xff) {
        // A block of one text: type 2, then chunk count, length and modification count.
        if (block + 9 > mb->size() || mb->at(block) != 2)
            return false;
        start = block + 9;
    } else {
        // A block shared by small texts: type 3, a 12-byte head, then 5-byte entries (offset / 16, ...).
        const qint64 entry = block + 12 + qint64(index) * 5;
        // Index 3 in the block at 0x1200 puts the entry at 0x1200 + 12 + 15; both its bounds and
        // the block's type are checked.
        if (entry + 5 > mb->size() || mb->at(block) != 3)
            return false;
        // The entry's first byte, times 16, is the text's start within the block.
        start = block + qint64(static_cast<unsigned char>(mb->at(entry))) * 16;
    }
    // The whole text must lie inside the file, or the field fails.
    if (start + qint64(size) > mb->size())
        return false;
    *out = mb->mid(start, qint64(size));
    return true;
}

enum class FieldResult { Ok, Error };

// The value starts null. Error comes only from a failed conversion or a negative pxlib result;
// types not read stay null with Ok.
FieldResult readField(const Doc& d, const pxfield_t& f, char* data, int codepage, const QByteArray* mb, QVariant* value)
{
    pxdoc_t* doc = d.doc;
    *value = QVariant();
    // A null of any fixed-size type is a field of zero bytes; pxlib reads some of them (dates) as values.
    if (f.px_ftype != pxfAlpha && f.px_ftype != pxfMemoBLOb && f.px_ftype != pxfFmtMemoBLOb) {
        bool allZero = true;
        for (int i = 0; i < f.px_flen && allZero; ++i)
            allZero = data[i] == 0;
        if (allZero)
            return FieldResult::Ok;
    }
    int rc = 0;
    switch (f.px_ftype) {
    case pxfAlpha: {
        char* s = nullptr;
        rc = PX_get_data_alpha(doc, data, f.px_flen, &s);
        // With no positive result or no string, the value stays null.
        if (rc > 0 && s)
            *value = decode(QByteArray(s), codepage);
        d.free(s);
        break;
    }
    case pxfDate: {
        long v = 0;
        rc = PX_get_data_long(doc, data, 4, &v);
        if (rc > 0) {
            int y = 0, m = 0, day = 0;
            PX_SdnToGregorian(v + kSdnOffset, &y, &m, &day);
            const QDate date(y, m, day);
            // A day number with no valid calendar date fails the field, so the record is dropped.
            if (!date.isValid())
                return FieldResult::Error;
            *value = date;
        }
        break;
    }
    case pxfShort: {
        short v = 0;
        rc = PX_get_data_short(doc, data, 2, &v);
        if (rc > 0)
            *value = qint64(v);
        break;
    }
    case pxfLong:
    case pxfAutoInc: {
        long v = 0;
        rc = PX_get_data_long(doc, data, 4, &v);
        if (rc > 0)
            *value = qint64(v);
        break;
    }
    case pxfNumber:
    case pxfCurrency: {
        double v = 0;
        rc = PX_get_data_double(doc, data, 8, &v);
        if (rc > 0)
            *value = v;
        break;
    }
    case pxfLogical: {
        char v = 0;
        rc = PX_get_data_byte(doc, data, 1, &v);
        if (rc > 0)
            *value = v != 0;
        break;
    }
    case pxfTime: {
        long v = 0;
        rc = PX_get_data_long(doc, data, 4, &v);
        // The stored number is taken as milliseconds since midnight.
        if (rc > 0)
            *value = QTime::fromMSecsSinceStartOfDay(int(v));
        break;
    }
    case pxfTimestamp: {
        double v = 0;
        rc = PX_get_data_double(doc, data, 8, &v);
        if (rc > 0) {
            // pxlib renders the timestamp as text, which is parsed back; a text that does not
            // parse fails the field.
            char* s = PX_timestamp2string(doc, v, "Y-m-d H:i:s");
            const QDateTime dt = s ? QDateTime::fromString(QString::fromLatin1(s), QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                   : QDateTime();
            d.free(s);
            if (!dt.isValid())
                return FieldResult::Error;
            *value = dt;
        }
        break;
    }
    case pxfBCD: {
        char* s = nullptr;
        // The field's px_fdc goes to pxlib with the bytes; the text it returns must parse as a
        // number.
        rc = PX_get_data_bcd(doc, reinterpret_cast<unsigned char*>(data), f.px_fdc, &s);
        if (rc > 0 && s) {
            bool ok = false;
            const double v = QString::fromLatin1(s).trimmed().toDouble(&ok);
            d.free(s);
            if (!ok)
                return FieldResult::Error;
            *value = v;
        } else {
            d.free(s);
        }
        break;
    }
    case pxfMemoBLOb:
    case pxfFmtMemoBLOb: {
        QByteArray bytes;
        bool isNull = false;
        // Memos return here, so the rc check at the end never sees them.
        if (!readMemo(data, f.px_flen, mb, &bytes, &isNull))
            return FieldResult::Error;
        if (!isNull)
            *value = decode(bytes, codepage);
        return FieldResult::Ok;
    }
    default:
        // Pictures, OLE objects and raw bytes: nothing the import reads.
        return FieldResult::Ok;
    }
    // Only a negative result is an error; zero leaves the value null but Ok.
    return rc < 0 ? FieldResult::Error : FieldResult::Ok;
}

}  // namespace

// Trimmed once here, so findFile, openProblem and read all see the same path.
ParadoxTables::ParadoxTables(const QString& folder) : m_folder(folder.trimmed())
{
}

// ".db" comes off without regard to case before the extension is added: ("LU_Site.DB", "mb") looks
// for "LU_Site.mb" among the readable files. The first name that matches, in entryList order,
// wins.
QString ParadoxTables::findFile(const QString& name, const QString& extension) const
{
    QString base = name.trimmed();
    if (base.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        base.chop(3);
    const QString wanted = base + QLatin1Char('.') + extension;
    if (m_folder.isEmpty())
        return QString();
    const QDir dir(m_folder);
    const QStringList files = dir.entryList(QDir::Files | QDir::Readable);
    for (const QString& f : files)
        if (f.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(f);
    return QString();
}

bool ParadoxTables::canOpen(const QString& name)
{
    return openProblem(name).isEmpty();
}

// Checks go in order (folder given, folder exists, file found, file opens), and the first that
// fails is the answer.
QString ParadoxTables::openProblem(const QString& name) const
{
    if (m_folder.isEmpty())
        return QStringLiteral("No folder is given.");
    if (!QFileInfo(m_folder).isDir())
        return QStringLiteral("The folder %1 does not exist or cannot be read.").arg(QDir::toNativeSeparators(m_folder));
    const QString path = findFile(name, QStringLiteral("db"));
    if (path.isEmpty())
        return QStringLiteral("The table %1 was not found in %2.").arg(name, QDir::toNativeSeparators(m_folder));
    Doc d;
    if (!d.open(path))
        return QStringLiteral("The table %1 cannot be opened: %2")
            .arg(QDir::toNativeSeparators(path), d.errors.last.isEmpty() ? QStringLiteral("it is no Paradox table.") : d.errors.last);
    return {};
}

OldTable ParadoxTables::read(const QString& name)
{
    const QString path = findFile(name, QStringLiteral("db"));
    if (path.isEmpty())
        throw OldTableError(QStringLiteral("The BRIX 6 table %1 was not found in %2.").arg(name, m_folder));
    Doc d;
    if (!d.open(path))
        throw OldTableError(QStringLiteral("The BRIX 6 table %1 cannot be opened: %2").arg(name, d.errors.last));

    // Without a header the code page is 0, which decode reads as 1252.
    const int codepage = d.doc->px_head ? d.doc->px_head->px_doscodepage : 0;
    std::unique_ptr<QByteArray> mb;
    const QString mbPath = findFile(name, QStringLiteral("mb"));
    if (!mbPath.isEmpty()) {
        QFile f(mbPath);
        // An .MB that will not open leaves mb null, so only memos that fit their leader can be
        // read.
        if (f.open(QIODevice::ReadOnly))
            mb = std::make_unique<QByteArray>(f.readAll());
    }

    const int numFields = PX_get_num_fields(d.doc);
    const pxfield_t* fields = PX_get_fields(d.doc);
    const int recordSize = PX_get_recordsize(d.doc);
    // A table with no fields or no record size cannot be laid out, so it is refused as a whole.
    if (numFields <= 0 || !fields || recordSize <= 0)
        throw OldTableError(QStringLiteral("The BRIX 6 table %1 cannot be read.").arg(name));

    QStringList columns;
    for (int i = 0; i < numFields; ++i)
        columns << decode(QByteArray(fields[i].px_fname), codepage).trimmed();

    OldTable t;
    t.name = name;
    QList<QVector<QVariant>> rows;
    QByteArray record(recordSize, '\0');
    const int numRecords = PX_get_num_records(d.doc);
    for (int r = 0; r < numRecords; ++r) {
        // Zeroed before each fetch, so a short fetch cannot leave bytes from the previous record
        // behind.
        record.fill('\0');
        // A record pxlib cannot fetch is counted and skipped; the loop goes on.
        if (!PX_get_record(d.doc, r, record.data())) {
            ++t.unreadable;
            continue;
        }
        QVector<QVariant> row(numFields);
        bool ok = true;
        int offset = 0;
        for (int i = 0; i < numFields && ok; ++i) {
            // Fields lie back to back; one that would run past the record's end stops reading that
            // record.
            if (offset + fields[i].px_flen > recordSize) {
                ok = false;
                break;
            }
            // Each field is read once: pxlib's readers change the record bytes in place.
            ok = readField(d, fields[i], record.data() + offset, codepage, mb.get(), &row[i]) == FieldResult::Ok;
            offset += fields[i].px_flen;
        }
        // A record with any failed field is dropped as a whole, not kept with gaps.
        if (ok)
            rows << row;
        else
            ++t.unreadable;
    }
    t.rows = brix::db::RowSet(columns, rows);
    return t;
}
