#pragma once
// Reading printed forms back: a PDF's text as `pdftotext -layout` sets it (pages split at form feeds), its
// page count, the value printed in the box under a caption, found by the caption's column, and each word
// with the box it takes on its page (`pdftotext -bbox`).

#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

namespace brixtest {

// What `pdftotext <mode>` prints of one page (1-based), or of all with 0; nothing when the tool fails.
inline std::optional<QString> pdftotext(const QString& mode, const QString& pdf, int page)
{
    QStringList args{mode};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << pdf << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A PDF's text as `pdftotext -layout` sets it: of one page (1-based), or of all with 0;
// "<pdftotext failed>" when the tool fails.
inline QString pdfText(const QString& pdf, int page = 0)
{
    return pdftotext(QStringLiteral("-layout"), pdf, page).value_or(QStringLiteral("<pdftotext failed>"));
}

// The pages' text; one element holding "<pdftotext failed>" when the tool fails.
inline QStringList pdfLayoutPages(const QString& pdf)
{
    QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// What `pdfinfo` says of a PDF; empty when the tool fails.
inline QString pdfInfo(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(20000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// How many pages a PDF has; -1 when pdfinfo cannot tell.
inline int pdfPageCount(const QString& pdf)
{
    static const QRegularExpression pagesRe(QStringLiteral("Pages:\\s+(\\d+)"));
    const QRegularExpressionMatch m = pagesRe.match(pdfInfo(pdf));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The text set under `caption` in a form. The caption (its blanks matching any run of blanks) starts a
// box's caption: at the line's start or after two blanks, not inside a longer word ("MEASURING AGENCY"
// finds "MEASURING AGENCY  C247"). The value is the run of text (up to two blanks) on one of the next four
// lines that starts nearest the caption's column, within a few columns. Null when the caption is missing,
// empty when nothing starts below it.
inline QString cellBelow(const QString& page, const QString& caption)
{
    const QStringList lines = page.split(QLatin1Char('\n'));
    QString pattern = QRegularExpression::escape(caption.simplified());
    pattern.replace(QStringLiteral("\\ "), QStringLiteral("\\s+"));
    const QRegularExpression captionRe(QStringLiteral("(?:^|(?<=\\s\\s))") + pattern + QStringLiteral("(?![\\w/-])"));
    static const QRegularExpression runRe(QStringLiteral("\\S+(?: \\S+)*"));
    for (int i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch m = captionRe.match(lines.at(i));
        if (!m.hasMatch())
            continue;
        const int col = m.capturedStart();
        for (int j = i + 1; j < lines.size() && j <= i + 4; ++j) {
            QString best;
            int bestDistance = 4;
            auto runs = runRe.globalMatch(lines.at(j));
            while (runs.hasNext()) {
                const QRegularExpressionMatch run = runs.next();
                const int distance = qAbs(run.capturedStart() - col);
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = run.captured();
                }
            }
            if (!best.isEmpty())
                return best;
        }
        return QStringLiteral("");
    }
    return QString();
}

// One word of a PDF as `pdftotext -bbox` places it.
struct PdfWord {
    int page = 0;  // 1-based
    QRectF box;    // points from the page's top left
    QString text;
};

// Every word of a PDF (of one page, 1-based, or of all with 0), in the order the pages set them; empty when
// the tool fails. Ligatures (U+FB00-FB06) are spelt out as letters, as the text was typed.
inline QList<PdfWord> pdfWordBoxes(const QString& pdf, int page = 0)
{
    static const QRegularExpression tagRe(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    int n = page > 0 ? page - 1 : 0;
    auto it = tagRe.globalMatch(pdftotext(QStringLiteral("-bbox"), pdf, page).value_or(QString()));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++n;
            continue;
        }
        QString text;
        for (const QChar c : m.captured(5))
            text += c.unicode() >= 0xFB00 && c.unicode() <= 0xFB06 ? QString(c).normalized(QString::NormalizationForm_KC)
                                                                   : QString(c);
        text.replace(QLatin1String("&amp;"), QLatin1String("&"));
        text.replace(QLatin1String("&lt;"), QLatin1String("<"));
        text.replace(QLatin1String("&gt;"), QLatin1String(">"));
        text.replace(QLatin1String("&quot;"), QLatin1String("\""));
        text.replace(QLatin1String("&apos;"), QLatin1String("'"));
        words.append({n, QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                      text});
    }
    return words;
}

}  // namespace brixtest
