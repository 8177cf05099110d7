// Stand-ins for the libraries the control centre calls, built under their names into the test's own
// folder. Each call is written as one line to calls.txt in the program folder:
//   entry|arguments...|hidden=<0 or 1>
// where hidden tells whether the control centre was out of sight during the call. Entries that get a
// list SQL run it as their library would and write the keys it returns, so a test sees the rows the
// text selects, not the text. A sample header called with "NEW" saves a new sample of its kind.

#include "common/conndbsrc.h"
#include "common/entries/Eskelin.h"
#include "common/entries/Harrodel.h"
#include "common/entries/Merrowick.h"
#include "common/entries/Pelmora.h"
#include "common/entries/Quandel.h"
#include "common/entries/Sunnevar.h"
#include "common/entries/Varnholt.h"
#include "platform/db/database.h"
#include "platform/loader/entry.h"
#include "platform/process.h"
#include "platform/text/tdatetime.h"

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QWidget>

#include <cmath>
#include <type_traits>

namespace {

bool controlCentreHidden()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Tmainform") && w->isVisible())
            return false;
    return true;
}

void record(const QString& entry, const QStringList& args)
{
    QFile f(brix::programFolder() + QStringLiteral("calls.txt"));
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return;
    QStringList parts{entry};
    parts << args << QStringLiteral("hidden=%1").arg(controlCentreHidden() ? 1 : 0);
    f.write((parts.join(QLatin1Char('|')) + QLatin1Char('\n')).toUtf8());
}

// What a test asked the next call to return; `standard` otherwise.
[[maybe_unused]] int result(int standard)
{
    const QByteArray v = qgetenv("STANDIN_RESULT");
    return v.isEmpty() ? standard : v.toInt();
}

// A value cut to the minute as ISO text, the way the list SQL's date parameters are bound.
QString minuteIso(double value)
{
    const double minute = std::floor(value * 1440.0 + 1e-7) / 1440.0;
    return brix::text::tdatetimeToIso(minute);
}

// The values of `column` of the rows the list SQL returns, in order.
[[maybe_unused]] QString keysOf(const QString& sql, const QString& column, double start = 0, double end = 0)
{
    brix::db::Params params;
    if (sql.contains(QLatin1String(":start_date")))
        params.insert(QStringLiteral("start_date"), minuteIso(start));
    if (sql.contains(QLatin1String(":end_date")))
        params.insert(QStringLiteral("end_date"), minuteIso(end));
    try {
        const brix::db::RowSet rs = open_local_db().select(sql, params);
        QStringList keys;
        for (int r = 0; r < rs.count(); ++r)
            keys << rs.text(r, column);
        return keys.join(QLatin1Char(','));
    } catch (const brix::db::DbError& e) {
        return QStringLiteral("SQL ERROR ") + e.message();
    }
}

[[maybe_unused]] int header(int typeCd, const char* entry, int* qw_sample_id, const QString& mode)
{
    record(QString::fromLatin1(entry), {QString::number(*qw_sample_id), mode});
    if (mode == QLatin1String("NEW")) {
        *qw_sample_id = -10;
        open_local_db().exec(QStringLiteral("INSERT INTO qw_sample (site_id, qw_samp_ty_cd, ProcessStatus, FieldID, "
                                            "sample_start_dt) VALUES ((SELECT min(site_id) FROM sitefile), :t, 1, "
                                            "'NEW', '2001-01-01 12:00:00')"),
                             {{QStringLiteral("t"), typeCd}});
        return result(0);
    }
    return result(-1);
}

}  // namespace

#ifdef STANDIN_Merrowick
BRIX_ENTRY int SWQWFORM(int* qw_sample_id, const QString& mode)
{
    return header(1, "SWQWFORM", qw_sample_id, mode);
}
static_assert(std::is_same_v<decltype(&SWQWFORM), SWQWFORM_t>);
#endif

#ifdef STANDIN_Varnholt
BRIX_ENTRY int GWQWFORM(int* qw_sample_id, const QString& mode)
{
    return header(2, "GWQWFORM", qw_sample_id, mode);
}
static_assert(std::is_same_v<decltype(&GWQWFORM), GWQWFORM_t>);
#endif

#ifdef STANDIN_Eskelin
BRIX_ENTRY int EskelinFORM(int* qw_sample_id, const QString& mode)
{
    return header(5, "EskelinFORM", qw_sample_id, mode);
}
static_assert(std::is_same_v<decltype(&EskelinFORM), EskelinFORM_t>);
#endif

#ifdef STANDIN_Harrodel
BRIX_ENTRY int qwupload(double start_dt, double end_dt, const QString& sql)
{
    record(QStringLiteral("qwupload"), {keysOf(sql, QStringLiteral("FieldID"), start_dt, end_dt)});
    return result(-1);
}
static_assert(std::is_same_v<decltype(&qwupload), qwupload_t>);
#endif

#ifdef STANDIN_Sunnevar
BRIX_ENTRY int HARVBATCHOUT(const QString& sql)
{
    record(QStringLiteral("HARVBATCHOUT"),
           {keysOf(sql.trimmed(), QStringLiteral("WLSAMPLEINDEX")), keysOf(sql.trimmed(), QStringLiteral("C1"))});
    return result(-1);
}
static_assert(std::is_same_v<decltype(&HARVBATCHOUT), HARVBATCHOUT_t>);
#endif

#ifdef STANDIN_Quandel
BRIX_ENTRY int EditASR(int ASRIndex)
{
    record(QStringLiteral("EditASR"), {QString::number(ASRIndex)});
    return result(-1);
}
static_assert(std::is_same_v<decltype(&EditASR), EditASR_t>);
#endif

#ifdef STANDIN_Pelmora
namespace {
QStringList printArgs(const QString& printer, uint8_t asr, uint8_t fns, uint8_t pomvist, int asr_copies,
                      int fns_copies, int pomvist_copies)
{
    return {printer,
            QStringLiteral("asr=%1 fns=%2 pomvist=%3").arg(int(asr)).arg(int(fns)).arg(int(pomvist)),
            QStringLiteral("copies=%1,%2,%3").arg(asr_copies).arg(fns_copies).arg(pomvist_copies)};
}
}  // namespace

BRIX_ENTRY int PRINTALL(const QString& printer, uint8_t asr, uint8_t fns, uint8_t pomvist, int asr_copies,
                        int fns_copies, int pomvist_copies, const QString& sql)
{
    record(QStringLiteral("PRINTALL"), printArgs(printer, asr, fns, pomvist, asr_copies, fns_copies, pomvist_copies)
                                           << keysOf(sql, QStringLiteral("FieldID")));
    return result(-1);
}

BRIX_ENTRY int PRINTALLBYDATE(double start, double end, const QString& printer, uint8_t asr, uint8_t fns,
                              uint8_t pomvist, int asr_copies, int fns_copies, int pomvist_copies, const QString& sql)
{
    record(QStringLiteral("PRINTALLBYDATE"),
           QStringList{minuteIso(start), minuteIso(end)}
               << printArgs(printer, asr, fns, pomvist, asr_copies, fns_copies, pomvist_copies)
               << keysOf(sql, QStringLiteral("FieldID"), start, end));
    return result(-1);
}

BRIX_ENTRY int printswqwfnsform(int qw_sample_id)
{
    record(QStringLiteral("printswqwfnsform"), {QString::number(qw_sample_id)});
    return 0;
}
BRIX_ENTRY int printgwqwfnsform(int qw_sample_id)
{
    record(QStringLiteral("printgwqwfnsform"), {QString::number(qw_sample_id)});
    return 0;
}
BRIX_ENTRY int printasr(int qw_sample_id)
{
    record(QStringLiteral("printasr"), {QString::number(qw_sample_id)});
    return 0;
}
BRIX_ENTRY int printpomvist(int qw_sample_id)
{
    record(QStringLiteral("printpomvist"), {QString::number(qw_sample_id)});
    return 0;
}
static_assert(std::is_same_v<decltype(&PRINTALL), PRINTALL_t>);
static_assert(std::is_same_v<decltype(&PRINTALLBYDATE), PRINTALLBYDATE_t>);
static_assert(std::is_same_v<decltype(&printswqwfnsform), printswqwfnsform_t>);
static_assert(std::is_same_v<decltype(&printgwqwfnsform), printgwqwfnsform_t>);
static_assert(std::is_same_v<decltype(&printasr), printasr_t>);
static_assert(std::is_same_v<decltype(&printpomvist), printpomvist_t>);
#endif
