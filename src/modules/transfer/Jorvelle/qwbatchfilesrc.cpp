#include "qwbatchfilesrc.h"

#include "platform/text/cp1252.h"
#include "platform/text/numtext.h"
#include "platform/text/tdatetime.h"

#include <QStringList>

#include <algorithm>
#include <climits>

#include <stdexcept>

namespace jorvelle {

QString trim_text(const QString& text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && text.at(e - 1).unicode() <= 0x20)
        --e;
    return text.mid(b, e - b);
}

QString project_account_tail(const QString& account)
{
    const QString t = trim_text(account);
    return t.size() <= 9 ? t : trim_text(t.right(9));
}

QString clean_comment(int max_chars, const QString& text)
{
    const QString src = trim_text(text).left(qMax(0, max_chars));
    QString out;
    out.reserve(src.size());
    for (qsizetype i = 0; i < src.size(); ++i) {
        const QChar c = src.at(i);
        if (c == u'\t' || c == u'\n' || c == u'\r') {
            // The loader splits fields on TAB and records on line ends; a run of blanks is not wanted.
            if (i == 0 || src.at(i - 1) == u' ')
                continue;
            out += u' ';
        } else {
            out += c;
        }
    }
    return out;
}

QString batch_date_time(const QString& stored, bool* ok)
{
    if (ok)
        *ok = true;
    const QString t = trim_text(stored);
    if (t.isEmpty())
        return QString();
    bool good = false;
    const double v = brix::text::isoToTDateTime(t, &good);
    const QDateTime dt = good ? brix::text::fromTDateTime(v) : QDateTime();
    if (!dt.isValid()) {
        if (ok)
            *ok = false;
        return QString();
    }
    return dt.toString(QStringLiteral("yyyyMMddHHmm"));
}

QString result_value(const QString& value)
{
    const QString t = trim_text(value);
    double d = 0;
    return (!t.isEmpty() && brix::text::parseFloat(t, &d)) ? t : QStringLiteral("#");
}

QString shown_text(const QString& text)
{
    QString out = trim_text(text);
    for (QChar& c : out) {
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            c = u' ';
    }
    return out;
}

namespace {

// Every field passed fit() before, so the line has its TABs only between fields and converts byte for byte.
QByteArray join_line(const QStringList& fields)
{
    QByteArray line = brix::text::toCp1252(fields.join(u'\t'));
    line += "\r\n";
    return line;
}

// `text` when every character of it can go into the file; `field` names it for the user, `owner` (when
// not empty) the result it belongs to.
QString fit(const QString& text, const char* field, const QString& owner = QString())
{
    // Nearly every field is plain printable ASCII, which always fits; the shared check (a UCS-4 copy of
    // each text) is left for the others: it cost about 150 ms of a 10,000-sample run.
    const bool plain = std::all_of(text.cbegin(), text.cend(),
                                   [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
    if (plain)
        return text;
    if (const auto cp = brix::text::firstUnfitChar(text)) {
        const QString where = owner.isEmpty() ? QString() : owner + QStringLiteral(": ");
        throw RecordRefused(QStringLiteral("%1the %2 holds the character %3, which the batch files cannot carry")
                                .arg(where, QString::fromLatin1(field), brix::text::describeChar(*cp)));
    }
    return text;
}

QString date_field(const QString& stored, const char* what)
{
    bool ok = true;
    const QString d = batch_date_time(stored, &ok);
    if (!ok)
        throw RecordRefused(QStringLiteral("the %1 date and time \"%2\" cannot be read")
                                .arg(QString::fromLatin1(what), shown_text(stored)));
    return d;
}

}  // namespace

QByteArray sample_record_line(const SampleRecord& rec)
{
    QStringList f(kSampleFieldCount);
    f[0] = QString::number(rec.n);
    f[2] = fit(trim_text(rec.agency_cd), "agency code");
    f[3] = fit(trim_text(rec.site_no), "site number");
    f[4] = date_field(rec.sample_start_dt, "begin");
    f[5] = date_field(rec.sample_end_dt, "end");
    f[6] = fit(trim_text(rec.medium_cd), "medium code");
    f[8] = fit(project_account_tail(rec.project_account), "project account");
    f[10] = fit(trim_text(rec.samp_type_cd), "sample type code");
    f[11] = fit(trim_text(rec.anl_stat_cd), "analysis status code");
    f[13] = fit(trim_text(rec.hyd_cond_cd), "hydrologic condition code");
    f[14] = fit(trim_text(rec.hyd_event_cd), "hydrologic event code");
    f[18] = fit(clean_comment(kCommentChars, rec.comment), "comment");
    f[21] = fit(trim_text(rec.coll_ent_cd), "collecting entity code");
    return join_line(f);
}

QByteArray result_record_line(int n, const QString& parm_cd, const QString& value, const QString& rmk_cd,
                              const QString& meth_cd, const QString& valq_cd, const QString& result_cm)
{
    QStringList f(kResultFieldCount);
    f[0] = QString::number(n);
    const QString owner = QStringLiteral("result %1").arg(shown_text(parm_cd));
    f[1] = fit(trim_text(parm_cd), "parameter code", owner);
    f[2] = fit(result_value(value), "value", owner);
    f[3] = fit(trim_text(rmk_cd), "remark code", owner);
    f[5] = fit(trim_text(meth_cd), "method code", owner);
    f[7] = fit(trim_text(valq_cd), "value qualifier code", owner);
    f[10] = QStringLiteral("S");
    // A TAB or line end inside a free-text comment would shift the loader's fields or split the record.
    f[17] = fit(clean_comment(INT_MAX, result_cm), "result comment", owner);
    f[19] = QStringLiteral("Wuzo-Obx");
    return join_line(f);
}

}  // namespace jorvelle
