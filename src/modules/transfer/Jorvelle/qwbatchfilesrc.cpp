#include "qwbatchfilesrc.h"

#include "platform/text/cp1252.h"
#include "platform/text/numtext.h"
#include "platform/text/tdatetime.h"

#include <QStringList>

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

namespace {

QByteArray join_line(const QStringList& fields)
{
    QByteArray line = brix::text::toCp1252(fields.join(u'\t'));
    line += "\r\n";
    return line;
}

QString date_field(const QString& stored, const char* what)
{
    bool ok = true;
    const QString d = batch_date_time(stored, &ok);
    if (!ok)
        throw std::runtime_error(std::string("The sample's ") + what + " is no date and time: "
                                 + stored.toStdString());
    return d;
}

}  // namespace

QByteArray sample_record_line(const SampleRecord& rec)
{
    QStringList f(kSampleFieldCount);
    f[0] = QString::number(rec.n);
    f[2] = trim_text(rec.agency_cd);
    f[3] = trim_text(rec.site_no);
    f[4] = date_field(rec.sample_start_dt, "begin");
    f[5] = date_field(rec.sample_end_dt, "end");
    f[6] = trim_text(rec.medium_cd);
    f[8] = project_account_tail(rec.project_account);
    f[10] = trim_text(rec.samp_type_cd);
    f[11] = trim_text(rec.anl_stat_cd);
    f[13] = trim_text(rec.hyd_cond_cd);
    f[14] = trim_text(rec.hyd_event_cd);
    f[18] = clean_comment(kCommentChars, rec.comment);
    f[21] = trim_text(rec.coll_ent_cd);
    return join_line(f);
}

QByteArray result_record_line(int n, const QString& parm_cd, const QString& value, const QString& rmk_cd,
                              const QString& meth_cd, const QString& valq_cd, const QString& result_cm)
{
    QStringList f(kResultFieldCount);
    f[0] = QString::number(n);
    f[1] = trim_text(parm_cd);
    f[2] = result_value(value);
    f[3] = trim_text(rmk_cd);
    f[5] = trim_text(meth_cd);
    f[7] = trim_text(valq_cd);
    f[10] = QStringLiteral("S");
    // A TAB or line end inside a free-text comment would shift the loader's fields or split the record.
    f[17] = clean_comment(INT_MAX, result_cm);
    f[19] = QStringLiteral("Wuzo-Obx");
    return join_line(f);
}

}  // namespace jorvelle
