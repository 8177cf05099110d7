// Every writer that replaces a file whole, run on a real volume that fills up: each must answer failure
// with the system's reason and leave the file it would have replaced byte for byte as it was, with no
// temporary file beside it. Sizes are chosen so that the part that no longer fits is the last buffered
// tail of the file, which Qt's own commit() lets through.

#include "common/filefunctionsssrc.h"
#include "platform/file/wholefile.h"
#include "platform/ini/inifile.h"
#include "platform/report/report.h"
#include "platform/text/cp1252.h"
#include "support/brixtest.h"
#include "support/smallvolume.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <stdexcept>

namespace {

const QString kNoSpace = QStringLiteral("No space left on device");

// A writer's attempt: true when it answered success, with what it said otherwise.
using Attempt = std::function<bool(const QString& path, QString* why)>;

QByteArray pattern(int size)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char('a' + i % 26);
    return b;
}

brix::report::Document pages(int count)
{
    brix::report::Document doc;
    for (int i = 0; i < count; ++i) {
        doc.newPage();
        for (int line = 0; line < 40; ++line)
            doc.text(QRectF(10, 10 + line * 6, 180, 6), QStringLiteral("Page %1 line %2: field readings").arg(i).arg(line));
    }
    return doc;
}

}  // namespace

class TestFullVolume : public QObject {
    Q_OBJECT

private slots:
    void refusedTailKeepsTheOldFile_data();
    void refusedTailKeepsTheOldFile();
    void fileMoveAcrossVolumesKeepsTheSource();
    void wholeFileOnRoomyDisk();
};

void TestFullVolume::refusedTailKeepsTheOldFile_data()
{
    QTest::addColumn<Attempt>("attempt");
    QTest::addColumn<qint64>("size");  // about what the writer puts on the disk

    QTest::newRow("settings file") << Attempt([](const QString& path, QString* why) {
        try {
            brix::IniFile(path).writeString(QStringLiteral("BRIXMAINFORM"), QStringLiteral("Filler"),
                                            QString::fromLatin1(pattern(4000)));
            return true;
        } catch (const std::exception& e) {
            *why = QString::fromUtf8(e.what());
            return false;
        }
    }) << qint64(4100);
    QTest::newRow("Windows-1252 text") << Attempt([](const QString& path, QString* why) {
        return brix::text::writeCp1252File(path, QString::fromLatin1(pattern(4000)) + QChar(0xE9), why);
    }) << qint64(4001);
    QTest::newRow("whole file") << Attempt([](const QString& path, QString* why) {
        return brix::file::writeWholeFile(path, pattern(9000), why);
    }) << qint64(9000);
    QTest::newRow("PDF") << Attempt([](const QString& path, QString* why) {
        return brix::report::writePdf(pages(3), path, why);
    }) << qint64(-1);  // measured first
    QTest::newRow("PDF of several documents") << Attempt([](const QString& path, QString* why) {
        brix::report::PdfFile pdf(path);
        return pdf.open(why) && pdf.add(pages(2), 1, why) && pdf.add(pages(1), 2, why) && pdf.finish(why);
    }) << qint64(-1);
}

void TestFullVolume::refusedTailKeepsTheOldFile()
{
    QFETCH(Attempt, attempt);
    QFETCH(qint64, size);

    // What the writer puts on a roomy disk, and that it can at all.
    QTemporaryDir roomy;
    QString why;
    QVERIFY2(attempt(roomy.filePath(QStringLiteral("probe")), &why), qPrintable(why));
    if (size < 0)
        size = QFileInfo(roomy.filePath(QStringLiteral("probe"))).size();

    const QByteArray old = "[BRIXMAINFORM]\r\nDBPath=/data/brix7_db.accdb\r\n";
    for (const qint64 free : {qint64(0), size - 3000}) {
        brixtest::SmallVolume volume(256 * 1024);
        QVERIFY2(volume.isMounted(), qPrintable(volume.error()));
        const QString path = volume.filePath(QStringLiteral("target"));
        QVERIFY(brix::file::writeWholeFile(path, old));
        QVERIFY(volume.leaveFree(qMax<qint64>(free, 0)));
        why.clear();
        QVERIFY2(!attempt(path, &why), qPrintable(QStringLiteral("answered success with %1 bytes free").arg(free)));
        QVERIFY2(why.contains(kNoSpace), qPrintable(why));
        QCOMPARE(brixtest::fileBytes(path), old);
        QCOMPARE(QDir(volume.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{QStringLiteral(".filler"), QStringLiteral("target")}));
    }
}

// Across volumes the move is a copy: a copy cut short by a full disk is not given the new name, and the
// source stays with every byte.
void TestFullVolume::fileMoveAcrossVolumesKeepsTheSource()
{
    brixtest::MessageRecorder messages;
    QTemporaryDir here;
    const QString source = here.filePath(QStringLiteral("qwsample"));
    const QByteArray bytes = pattern(70000);
    QVERIFY(brix::file::writeWholeFile(source, bytes));

    brixtest::SmallVolume volume(256 * 1024);
    QVERIFY2(volume.isMounted(), qPrintable(volume.error()));
    // Room for the first 64 KiB block, not for the buffered rest.
    QVERIFY(volume.leaveFree(68 * 1024));
    const QString target = volume.filePath(QStringLiteral("qwsample"));
    QVERIFY(!file_move(source, target));
    QCOMPARE(brixtest::fileBytes(source), bytes);
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY2(messages.texts().first().contains(kNoSpace), qPrintable(messages.texts().first()));
    QCOMPARE(QDir(volume.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral(".filler")});
}

void TestFullVolume::wholeFileOnRoomyDisk()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f"));
    QVERIFY(brix::file::writeWholeFile(path, "first"));
    QVERIFY(brix::file::writeWholeFile(path, "second"));
    QCOMPARE(brixtest::fileBytes(path), QByteArray("second"));
    // A file never opened is not committed; one left without commit() is thrown away.
    QString why;
    QVERIFY(!brix::file::WholeFile(dir.filePath(QStringLiteral("g"))).commit(&why));
    {
        brix::file::WholeFile left(dir.filePath(QStringLiteral("g")));
        QVERIFY(left.open());
        QVERIFY(left.write("abc", 3));
    }
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("g"))));
}

QTEST_MAIN(TestFullVolume)
#include "test_full_volume.moc"
