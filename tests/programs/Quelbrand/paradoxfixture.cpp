/*
 * Writes test tables in the format pxlib reads, one .DB file per table in a given folder.
 * writeTable turns a list of Column into pxlib field descriptions and lays each row's values into
 * a zeroed record at offsets summed from byteLength. It hands each record to pxlib, which writes
 * into a stream backed by a buffer in memory; the used bytes of that buffer are then saved as
 * <table>.DB. Memo columns also get a <table>.MB file, which pxlib writes straight to disk.
 * layouts() holds every table's columns, built once on first use, and Brix6Folder::write writes
 * one table per layout in ascending name order, skipping the names in omit and stopping at the
 * first table that fails.
 */
#include "paradoxfixture.h"

#include "platform/text/cp1252.h"

// paradox.h declares its functions without C linkage of its own.
extern "C" {
#include <paradox.h>
}

#include <QFile>

#include <cstdio>

namespace pxfixture {

namespace {

// Maps each Kind to pxlib's field type code. The return after the switch covers a value outside
// the enum and falls back to Alpha.
char pxType(Kind k)
{
    switch (k) {
    case Kind::Alpha:
        return pxfAlpha;
    case Kind::Number:
        return pxfNumber;
    case Kind::Logical:
        return pxfLogical;
    case Kind::Date:
        return pxfDate;
    case Kind::Long:
        return pxfLong;
    case Kind::Memo:
        return pxfMemoBLOb;
    }
    return pxfAlpha;
}

// Returns the bytes a field takes in a record: 8 for Number, 1 for Logical, 4 for Date and Long,
// and the declared len for Alpha and Memo. writeTable uses it both for px_flen and for stepping
// the record offset, so the declared layout and the packed bytes stay in step.
int byteLength(const Column& c)
{
    switch (c.kind) {
    case Kind::Number:
        return 8;
    case Kind::Logical:
        return 1;
    case Kind::Date:
    case Kind::Long:
        return 4;
    default:
        return c.len;
    }
}

// Error handler given to PX_new2, which passes each pxlib message on as a Qt warning.
void quietErrors(pxdoc_t*, int, const char* msg, void*)
{
    qWarning("pxlib: %s", msg);
}

}  // namespace

bool writeTable(const QString& folder, const QString& table, const QList<Column>& columns, const QList<QVariantList>& rows)
{
    pxdoc_t* doc = PX_new2(quietErrors, nullptr, nullptr, nullptr);
    if (!doc)
        return false;
    // pxlib takes the field array and names over and frees them with the document.
    auto* fields = static_cast<pxfield_t*>(doc->malloc(doc, sizeof(pxfield_t) * columns.size(), "fields"));
    bool hasMemo = false;
    for (int i = 0; i < columns.size(); ++i) {
        // Field names go to pxlib as Latin-1 bytes. PX_strdup copies them into memory the document
        // owns, so the temporary QByteArray may go at the end of the statement.
        fields[i].px_fname = PX_strdup(doc, columns.at(i).name.toLatin1().constData());
        fields[i].px_ftype = pxType(columns.at(i).kind);
        fields[i].px_flen = byteLength(columns.at(i));
        fields[i].px_fdc = 0;
        // A single memo column is enough to need the blob file set up after creation.
        hasMemo = hasMemo || columns.at(i).kind == Kind::Memo;
    }
    // pxlib seeks and reads back the file for every record it adds; on a file in memory that costs
    // nothing, on disk a table of thousands of rows takes seconds. The bytes go to disk at the end.
    QByteArray image(qsizetype(64 * 1024) + qsizetype(rows.size()) * 2 * (columns.size() * 64 + 64), '\0');
    // fmemopen writes into image's own bytes and cannot grow them, so a table larger than the
    // buffer runs into its end; the length check after closing catches that.
    FILE* fp = fmemopen(image.data(), size_t(image.size()), "w+");
    if (!fp) {
        PX_delete(doc);
        return false;
    }
    // Once the stream is open, every failure path closes it as well as deleting the document.
    if (PX_create_fp(doc, fields, int(columns.size()), fp, pxfFileTypNonIndexDB) < 0) {
        PX_delete(doc);
        std::fclose(fp);
        return false;
    }
    // Records code page 1252 in the table, the same code page toCp1252 converts Alpha and Memo
    // values into below.
    PX_set_parameter(doc, "codepage", "1252");
    if (hasMemo) {
        const QString mb = folder + QLatin1Char('/') + table + QStringLiteral(".MB");
        // The blob file is a real file beside the .DB, named from the folder and table, not part
        // of the in-memory image.
        if (PX_set_blob_file(doc, QFile::encodeName(mb).constData()) < 0) {
            PX_close(doc);
            PX_delete(doc);
            std::fclose(fp);
            return false;
        }
    }
    // The record size is the sum of the field lengths declared above. Each row starts from a
    // zeroed record of that size, so a field left unwritten stays all zero bytes.
    const int size = PX_get_recordsize(doc);
    bool ok = true;
    for (const QVariantList& row : rows) {
        QByteArray record(size, '\0');
        int offset = 0;
        for (int i = 0; i < columns.size(); ++i) {
            const Column& c = columns.at(i);
            char* p = record.data() + offset;
            const QVariant v = row.value(i);
            // An invalid or null value writes nothing and leaves the field's bytes zero.
            if (v.isValid() && !v.isNull()) {
                switch (c.kind) {
                case Kind::Alpha: {
                    // Converts to code page 1252 first and then cuts to c.len, so the limit counts
                    // bytes after conversion.
                    QByteArray bytes = brix::text::toCp1252(v.toString()).left(c.len);
                    PX_put_data_alpha(doc, p, c.len, bytes.data());
                    break;
                }
                case Kind::Number:
                    PX_put_data_double(doc, p, 8, v.toDouble());
                    break;
                case Kind::Logical:
                    PX_put_data_byte(doc, p, 1, v.toBool() ? 1 : 0);
                    break;
                case Kind::Date: {
                    const QDate d = v.toDate();
                    // Stores pxlib's Gregorian serial day number less a fixed offset, in the 4
                    // bytes byteLength gives Date.
                    PX_put_data_long(doc, p, 4, int(PX_GregorianToSdn(d.year(), d.month(), d.day()) - 1721425));
                    break;
                }
                case Kind::Long:
                    PX_put_data_long(doc, p, 4, v.toInt());
                    break;
                case Kind::Memo: {
                    QByteArray bytes = brix::text::toCp1252(v.toString());
                    // An empty memo is left as zero bytes. A failed blob write marks the whole
                    // table as failed but the remaining rows are still written.
                    if (!bytes.isEmpty() && PX_put_data_blob(doc, p, c.len, bytes.data(), int(bytes.size())) < 0)
                        ok = false;
                    break;
                }
                }
            }
            // The offset moves on for null fields too, so each later field keeps its place in the
            // record.
            offset += byteLength(c);
        }
        if (PX_put_record(doc, record.data()) < 0)
            ok = false;
    }
    // The document is closed before the length is measured, so whatever pxlib writes on closing is
    // already in the image.
    PX_close(doc);
    PX_delete(doc);
    std::fflush(fp);
    std::fseek(fp, 0, SEEK_END);
    // After seeking to the end, ftell gives the number of bytes pxlib put into the buffer.
    const long length = std::ftell(fp);
    std::fclose(fp);
    // Zero means nothing was written. A length equal to the buffer size means the stream reached
    // the buffer's end, so the table may be cut.
    if (length <= 0 || length >= image.size())
        return false;  // the image was too small for the table
    QFile out(folder + QLatin1Char('/') + table + QStringLiteral(".DB"));
    // Only the used bytes are saved, not the zero tail of the buffer. A row-level failure noted in
    // ok still makes the result false even when the file is written.
    return ok && out.open(QIODevice::WriteOnly) && out.write(image.constData(), length) == length;
}

const QMap<QString, QList<Column>>& layouts()
{
    // The record lengths given here match byteLength for Logical (1), Number (8) and Date (4);
    // memo columns keep 30 bytes in the record.
    auto A = [](const char* n, int len) { return Column{QString::fromLatin1(n), Kind::Alpha, len}; };
    auto L = [](const char* n) { return Column{QString::fromLatin1(n), Kind::Logical, 1}; };
    auto N = [](const char* n) { return Column{QString::fromLatin1(n), Kind::Number, 8}; };
    auto D = [](const char* n) { return Column{QString::fromLatin1(n), Kind::Date, 4}; };
    auto M = [](const char* n) { return Column{QString::fromLatin1(n), Kind::Memo, 30}; };
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid and repeated calls see the same map.
    static const QMap<QString, QList<Column>> tables{
        {QStringLiteral("LU_Site"),
         {A("StationNumber", 15), A("StationName", 50), A("FieldId", 20), L("Groundwater"), L("SurfaceWater")}},
        {QStringLiteral("groundwaterfile"),
         {A("Sitenumber", 15), A("C243", 60), A("C238", 60), A("C239", 60), A("C244", 60), A("C247", 60), A("C276", 60)}},
        {QStringLiteral("FLU_HARV_PARAMCODES"), {A("HARVPARAMCODE", 10)}},
        {QStringLiteral("FLU_HARV_PARAMCODES_DETAIL"), {A("HARVPARAMCODE", 10), A("Label", 60), A("HARVCODE", 10)}},
        {QStringLiteral("LU_ZELLProposal"), {A("Proposal", 30), A("ContactName", 30), A("ContactEmail", 30), L("Hide")}},
        {QStringLiteral("LU_LabCode"), {A("LabCode", 10), A("Description", 50)}},
        {QStringLiteral("LU_LabSchedule"), {A("LabSchedule", 10), A("Description", 50)}},
        {QStringLiteral("LU_collectedby"), {A("CollectedBy", 30), A("Phone", 20), A("Misc", 50)}},
        {QStringLiteral("LU_Project"), {A("Account", 15), A("Name", 35), A("Chief", 30), L("Hide")}},
        {QStringLiteral("LU_UserCode"),
         {A("UserCode", 3), A("ContactEmail", 30), A("PhoneNumber", 22), A("Description", 50), L("Hide")}},
        {QStringLiteral("LU_LotNumber"),
         {A("Lotnumber_Id", 30), N("Std_val"), A("YARB_ID", 20), A("Description", 50), D("Expdate"), D("prepdate"),
          A("LotType", 30), L("Hide")}},
        {QStringLiteral("LU_TEMPLATE_ZELLASR"),
         {A("TEMPLATEID", 30), A("Description", 50), A("UserCode", 3), A("DistContactEmail", 30),
          A("DistContactPhone", 22), A("ProjectAccount", 15), A("ProjectName", 35), A("ZELLProposalNumber", 30),
          A("ZELLContactName", 30), A("ZELLContactEmail", 30), A("ProgramProject", 20), A("ZELLComments", 200),
          A("Hazards", 200), M("LabSchedules"), M("LabCodes"), M("Bottles")}},
        {QStringLiteral("LU_Meters"),
         {A("WNum", 20), A("Make", 30), L("Temperature"), A("TemperatureParamCode", 5), A("TemperatureMethodCode", 10),
          L("SpecificConductance"), A("SCParamCode", 5), A("SCMethodCode", 10), A("SCProbeID", 20), L("PH"),
          A("PhParamCode", 5), A("PhMethodCode", 10), A("PHProbeID", 20), L("DissolvedOxygen"), A("DOParamCode", 5),
          A("DOMethodCode", 10), A("DOProbeID", 20), L("Turbidity"), A("TurParamCode", 5), A("TurMethodCode", 10),
          L("BarometricPressure"), A("BPParamCode", 5), A("BPMethodCode", 10)}},
        {QStringLiteral("FLU_parameterdb"), {A("Paramid", 30), A("paramcode", 10), L("Favorite")}},
    };
    return tables;
}

bool Brix6Folder::write(const QString& folder) const
{
    // Each call to layouts() returns the same static map, so begin and end belong to one
    // container. rows.value gives an empty list for a table that was given no rows, which writes a
    // table with no records.
    for (auto it = layouts().constBegin(); it != layouts().constEnd(); ++it) {
        if (omit.contains(it.key()))
            continue;
        if (!writeTable(folder, it.key(), it.value(), rows.value(it.key())))
            return false;
    }
    return true;
}

}  // namespace pxfixture
