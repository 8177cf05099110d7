// The water-level batch form through its entry HARVBATCHOUT on a real database: the cards of the listed
// levels written to HARVBATCH.txt (new, appended, overwritten), the transfer status, and the e-mail against
// a real SMTP server on 127.0.0.1.

#include "common/entries/Sunnevar.h"
#include "platform/file/wholefile.h"
#include "platform/ini/inifile.h"
#include "platform/loader/library.h"
#include "platform/ui/buttonedit.h"
#include "support/brixtest.h"
#include "support/smallvolume.h"
#include "support/smtppeer.h"
#include "support/tabwalk.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QRegularExpression>
#include <QTableView>
#include <QtTest>

#include <functional>
#include <memory>

using brix::ui::MessageBox;
using brix::ui::MessageRecord;

class TestHarvBatch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void writeNewThenAppend();
    void appendAfterCutShortBatch_data();
    void appendAfterCutShortBatch();
    void appendSendsWhatWasCorrected_data();
    void appendSendsWhatWasCorrected();
    void questionsTakeTurns();
    void escapeAndCloseAnswerNo();
    void enterKeepsTheFile();
    void closesFromTheKeyboard_data();
    void closesFromTheKeyboard();
    void recordsForCards();
    void listThatCannotBeRead();
    void emptyFolderRefused();
    void statusRefusedPutsFileBack_data();
    void statusRefusedPutsFileBack();
    void fullVolumeChangesNoStatus_data();
    void fullVolumeChangesNoStatus();
    void emptySqlListsEveryLevel();
    void hostileLevelsRefused();
    void emailSent();
    void emailWithoutServer();
    void emailRefusedRecipient();
    void tabLeavesTheList();
    void recipientsShownWhole();

private:
    int addLevel(int site, int status, const QString& when, const QString& extra = QString());
    void addReading(int level, const QString& when, const QString& mp, const QString& lsd, const QString& msl);
    int status(int level) const;
    QString listOf(const QList<int>& keys) const;
    // Runs HARVBATCHOUT on `sql`; `act` runs on the form, which is closed afterwards if still open.
    void runForm(const QString& sql, const std::function<void(QDialog*)>& act);
    void click(QDialog* form, const char* button);
    QString folder() const { return m_program->file(QStringLiteral("out/")); }
    QString batchFile() const { return folder() + QStringLiteral("HARVBATCH.txt"); }
    // Answers each box in turn from `answers` (Yes, No, Ok ...), the last one for every later box.
    void answer(QList<QMessageBox::StandardButton> answers);

    std::unique_ptr<brixtest::TempProgram> m_program;
    QList<MessageRecord> m_boxes;
    int m_site = 0;
    int m_site2 = 0;
};

void TestHarvBatch::initTestCase()
{
    m_program = std::make_unique<brixtest::TempProgram>();
    QVERIFY(m_program->makeDatabase());
    QVERIFY(m_program->installTestLibraries({}));
    const auto db = m_program->db();
    db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm) VALUES ('AB12', '12345', 'Test well')"));
    m_site = int(db.lastInsertId());
    db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm) VALUES ('ZZZZ', '0042', 'Other well')"));
    m_site2 = int(db.lastInsertId());
}

void TestHarvBatch::init()
{
    const auto db = m_program->db();
    db.exec(QStringLiteral("DELETE FROM gw_level"));
    db.exec(QStringLiteral("DELETE FROM gw_level_levels"));
    m_program->writeIni(QStringLiteral("[HARVBATCHOUT]\nDefaultBatchDir=%1\n").arg(folder()));
    QDir(folder()).removeRecursively();
    QDir().mkpath(folder());
    m_boxes.clear();
    answer({QMessageBox::Yes});
}

void TestHarvBatch::cleanup()
{
    MessageBox::setAnswerer({});
}

void TestHarvBatch::answer(QList<QMessageBox::StandardButton> answers)
{
    MessageBox::setAnswerer([this, answers](const MessageRecord& r) mutable {
        m_boxes << r;
        const QMessageBox::StandardButton a = answers.size() > 1 ? answers.takeFirst() : answers.first();
        return r.buttons.testFlag(a) ? a : QMessageBox::Ok;
    });
}

int TestHarvBatch::addLevel(int site, int status, const QString& when, const QString& extra)
{
    const auto db = m_program->db();
    // Static, steel tape, land-surface type, our staff, tenth of a foot, ready for web, Eastern time.
    db.exec(QStringLiteral("INSERT INTO gw_level (site_id, ProcessStatus, well_lvl_dt, C402, C238, C239, C243, C244, "
                           "C276, C858, C246, C247, C249, C267) VALUES (:site, :status, :when, 'EST', '1', 'S', 'L', "
                           "'S', '1', 'Y', 'JD', 'ZZZZ', :tape, :rmk)"),
            {{QStringLiteral("site"), site},
             {QStringLiteral("status"), status},
             {QStringLiteral("when"), when},
             {QStringLiteral("tape"), QStringLiteral("T1")},
             {QStringLiteral("rmk"), extra}});
    return int(db.lastInsertId());
}

void TestHarvBatch::addReading(int level, const QString& when, const QString& mp, const QString& lsd, const QString& msl)
{
    m_program->db().exec(QStringLiteral("INSERT INTO gw_level_levels (WLSAMPLEINDEX, DTW_TIME, DTW_FRM_MP, DTW_FRM_LSD, "
                                        "DTW_FRM_MSL) VALUES (:n, :t, :mp, :lsd, :msl)"),
                         {{QStringLiteral("n"), level},
                          {QStringLiteral("t"), when},
                          {QStringLiteral("mp"), mp},
                          {QStringLiteral("lsd"), lsd},
                          {QStringLiteral("msl"), msl}});
}

int TestHarvBatch::status(int level) const
{
    return m_program->db()
        .scalar(QStringLiteral("SELECT ProcessStatus FROM gw_level WHERE WLSAMPLEINDEX = :n"), {{QStringLiteral("n"), level}})
        .toInt();
}

QString TestHarvBatch::listOf(const QList<int>& keys) const
{
    QStringList s;
    for (int k : keys)
        s << QString::number(k);
    // The shape the control centre hands over: keys listed in an order of their own.
    return QStringLiteral("SELECT sitefile.agency_cd || sitefile.site_no AS SITE, gw_level.* FROM sitefile, gw_level "
                          "WHERE gw_level.WLSAMPLEINDEX IN (%1) AND gw_level.site_id = sitefile.site_id "
                          "ORDER BY gw_level.WLSAMPLEINDEX DESC;")
        .arg(s.join(u','));
}

void TestHarvBatch::runForm(const QString& sql, const std::function<void(QDialog*)>& act)
{
    bool seen = false;
    brixtest::onModal(QStringLiteral("Tharvbatchform"), [&](QWidget* w) {
        seen = true;
        auto* form = qobject_cast<QDialog*>(w);
        act(form);
        if (form->isVisible())
            form->reject();
    });
    brix::Library lib(QStringLiteral("Sunnevar.dll"), QStringLiteral("Unable to Load Harv Batch DLL(Sunnevar.dll)"));
    auto fn = lib.entry<HARVBATCHOUT_t>("HARVBATCHOUT");
    QVERIFY(fn);
    QCOMPARE(fn(sql), -1);
    QVERIFY(seen);
}

void TestHarvBatch::click(QDialog* form, const char* button)
{
    form->findChild<QPushButton*>(QLatin1String(button))->click();
}

void TestHarvBatch::writeNewThenAppend()
{
    const int a = addLevel(m_site, 3, QStringLiteral("2011-03-09 07:05:00"));
    const int b = addLevel(m_site2, 1, QStringLiteral("2011-03-10 08:00:00"));
    const int gone = b + 100;
    const QString cardsB = "ZZZZ 0042            R=234* T=A* 709#0800* 235#03102011* 402#EST   * 269=K*\n"
                           "ZZZZ 0042            238=1* 239=S* 243=L* 249=T1* 244=S* 246=JD* 247=ZZZZ*\n"
                           "ZZZZ 0042            276=1* 858=Y*";
    const QString cardsA = "AB12 12345           R=234* T=A* 709#0705* 235#03092011* 402#EST   * 269=K*\n"
                           "AB12 12345           238=1* 239=S* 243=L* 249=T1* 244=S* 246=JD* 247=ZZZZ*\n"
                           "AB12 12345           276=1* 858=Y*";
    runForm(listOf({a, b, gone}), [&](QDialog* form) {
        QCOMPARE(form->findChild<QTableView*>(QStringLiteral("cxGrid1"))->model()->rowCount(), 2);
        click(form, "dxButton1");
        QVERIFY(!form->isVisible());
    });
    // The list's order (b first), the level that no longer exists left out, no line break at the end.
    QCOMPARE(QString::fromLatin1(brixtest::fileBytes(batchFile())), cardsB + "\n" + cardsA);
    QCOMPARE(status(a), 5);
    QCOMPARE(status(b), 5);
    QCOMPARE(m_boxes.last().text, "HARV Batch information written to file " + batchFile() + "!");

    m_program->db().exec(QStringLiteral("UPDATE gw_level SET ProcessStatus = 2"));
    const int c = addLevel(m_site, 1, QStringLiteral("2011-03-11 09:15:00"));
    const QString cardsC = "AB12 12345           R=234* T=A* 709#0915* 235#03112011* 402#EST   * 269=K*\n"
                           "AB12 12345           238=1* 239=S* 243=L* 249=T1* 244=S* 246=JD* 247=ZZZZ*\n"
                           "AB12 12345           276=1* 858=Y*";
    m_boxes.clear();
    runForm(listOf({c}), [&](QDialog* form) { click(form, "dxButton1"); });
    QCOMPARE(m_boxes.first().text, "The file " + batchFile() + " already exists! append to the existing file?");
    QCOMPARE(QString::fromLatin1(brixtest::fileBytes(batchFile())), cardsB + "\n" + cardsA + "\r\n" + cardsC);
    QCOMPARE(status(c), 5);
    QCOMPARE(status(a), 2);
}

void TestHarvBatch::appendAfterCutShortBatch_data()
{
    QTest::addColumn<int>("written");       // levels whose cards reach the file before the batch is cut short
    QTest::addColumn<int>("added");         // levels listed at the next write that the file does not hold
    QTest::addColumn<bool>("listedTwice");  // the next list names every level twice
    QTest::addColumn<QByteArray>("other");  // the file before the first write; empty: no file

    QTest::newRow("sixty levels, all in the file") << 60 << 0 << false << QByteArray();
    QTest::newRow("some levels new") << 4 << 3 << false << QByteArray();
    QTest::newRow("list names each level twice") << 2 << 2 << true << QByteArray();
    // The same site at another time and another site at the same time are other levels.
    const QByteArray other("AB12 12345           R=234* T=A* 709#0800* 235#03092011* 402#EST   * 269=K*\n"
                           "AB12 12345           238=1* 243=L*\n"
                           "ZZZZ 0042            R=234* T=A* 709#0701* 235#03092011* 402#EST   * 269=K*");
    QTest::newRow("file holds other cards") << 3 << 1 << false << other;
}

// A batch cut short between its cards reaching the file and its levels being marked 5 leaves the cards in the
// file and the levels unmarked. Writing the list again, appending as the question offers first, gives each
// level's cards to the file once: the levels already there are left out, marked 5 with the others, and the
// user is told how many there were.
void TestHarvBatch::appendAfterCutShortBatch()
{
    QFETCH(int, written);
    QFETCH(int, added);
    QFETCH(bool, listedTwice);
    QFETCH(QByteArray, other);
    if (!other.isEmpty())
        QVERIFY(brix::file::writeWholeFile(batchFile(), other));
    const auto firstCard = [](const QString& day, int minute) {
        return QStringLiteral("AB12 12345           R=234* T=A* 709#07%1* 235#%2* 402#EST   * 269=K*")
            .arg(minute, 2, 10, QLatin1Char('0'))
            .arg(day);
    };
    QList<int> levels;
    QStringList firstCards;
    for (int i = 0; i < written; ++i) {
        levels << addLevel(m_site, 2, QStringLiteral("2011-03-09 07:%1:00").arg(i, 2, 10, QLatin1Char('0')));
        firstCards << firstCard(QStringLiteral("03092011"), i);
    }
    runForm(listOf(levels), [&](QDialog* form) { click(form, "dxButton1"); });
    const QByteArray cut = brixtest::fileBytes(batchFile());
    for (int level : levels)
        QCOMPARE(status(level), 5);
    // What the cut leaves: the cards in the file, the statuses as they were before.
    m_program->db().exec(QStringLiteral("UPDATE gw_level SET ProcessStatus = 2"));

    QList<int> fresh;
    for (int i = 0; i < added; ++i) {
        fresh << addLevel(m_site, 2, QStringLiteral("2011-03-10 07:%1:00").arg(i, 2, 10, QLatin1Char('0')));
        firstCards << firstCard(QStringLiteral("03102011"), i);
    }
    QString sql = listOf(levels + fresh);
    if (listedTwice)
        sql.replace(QStringLiteral("FROM sitefile, gw_level"), QStringLiteral("FROM sitefile, gw_level, (SELECT 1 UNION ALL SELECT 2)"));
    m_boxes.clear();
    runForm(sql, [&](QDialog* form) { click(form, "dxButton1"); });

    const QByteArray now = brixtest::fileBytes(batchFile());
    // What the file held stays as it was, the other cards included.
    QVERIFY2(now.startsWith(cut + "\r\n"), now.constData());
    QStringList lines;
    for (const QString& line : QString::fromLatin1(now).split(u'\n'))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    for (const QString& card : firstCards)
        QVERIFY2(lines.count(card) == 1, qPrintable(QStringLiteral("%1 times: ").arg(lines.count(card)) + card));
    // Three cards a level.
    const qsizetype otherLines = other.isEmpty() ? 0 : other.count('\n') + 1;
    QCOMPARE(lines.size(), otherLines + 3 * (written + added));
    for (int level : levels + fresh)
        QCOMPARE(status(level), 5);
    QStringList texts;
    for (const MessageRecord& r : m_boxes)
        texts << r.text;
    QCOMPARE(texts, (QStringList{"The file " + batchFile() + " already exists! append to the existing file?",
                                 QStringLiteral("%1 of the listed water levels were already in the file ").arg(written) + batchFile()
                                     + ": their cards were not written again.",
                                 "HARV Batch information written to file " + batchFile() + "!"}));
}

// Each question offers Yes and No alone; No to both asks the first again, and the batch goes on only
// after one Yes.
void TestHarvBatch::appendSendsWhatWasCorrected_data()
{
    QTest::addColumn<QString>("change");  // what happens between the two batches
    QTest::addColumn<bool>("twin");       // a second level of the same site and minute is listed with the first
    QTest::newRow("unchanged level") << "none" << false;
    QTest::newRow("level corrected") << "reading" << false;
    QTest::newRow("remarks corrected") << "remarks" << false;
    QTest::newRow("new level") << "new level" << false;
    QTest::newRow("two levels of one minute, unchanged") << "none" << true;
    QTest::newRow("two levels of one minute, one corrected") << "reading" << true;
}

// A level is written to the batch file and then, on the note sheet, corrected (status 2). Appending its
// list again to the file gives the file its new cards, which stand after its earlier ones; only a level
// whose cards are what the file last holds for it is left out. The cards tell levels apart by site, date,
// time and time datum alone: two levels that share them are left out or written again together, so that
// the file's last cards for them stay theirs in the list's order. Every listed level is marked 5 with the
// file written and 6 once the file is sent, and what is sent is the file as written.
void TestHarvBatch::appendSendsWhatWasCorrected()
{
    QFETCH(QString, change);
    QFETCH(bool, twin);
    brixtest::SmtpPeer peer;
    QVERIFY2(peer.start(), qPrintable(peer.error()));
    m_program->writeIni(QStringLiteral("[HARVBATCHOUT]\nDefaultBatchDir=%1\nSMTPHost=127.0.0.1\nSMTPPort=%2\n"
                                       "SMTPSender=noreply@example.org\n")
                            .arg(folder())
                            .arg(peer.port()));
    const auto cardsOf = [](const QString& time, const QString& depth, const QString& remarks = QString()) {
        const QString h = QStringLiteral("AB12 12345           ");
        QString cards = h + "R=234* T=A* 709#" + time + "* 235#03092011* 402#EST   * 269=K*\n" + h
                        + "238=1* 239=S* 243=L* 237=" + depth + "* 249=T1* 244=S* 246=JD*\n" + h + "247=ZZZZ* 276=1* 858=Y*";
        if (!remarks.isEmpty())
            cards += " 267=" + remarks + "*";
        return cards;
    };
    const auto levelAt = [this](const QString& when, const QString& depth) {
        const int n = addLevel(m_site, 1, when);
        addReading(n, when, QString(), depth, QString());
        return n;
    };
    const int a = levelAt(QStringLiteral("2011-03-09 07:05:00"), QStringLiteral("8.0"));
    QList<int> listed{a};
    if (twin)
        listed << levelAt(QStringLiteral("2011-03-09 07:05:00"), QStringLiteral("8.5"));
    // The list runs from the newest key down.
    const int b = listed.last();
    const QString cardsA = cardsOf("0705", "8.0");
    const QString cardsB = cardsOf("0705", "8.5");
    runForm(listOf(listed), [&](QDialog* form) { click(form, "dxButton1"); });
    const QByteArray first = brixtest::fileBytes(batchFile());
    QCOMPARE(QString::fromLatin1(first), twin ? cardsB + "\n" + cardsA : cardsA);
    for (int level : listed)
        QCOMPARE(status(level), 5);

    const QString nameA = QStringLiteral("Water level %1 (AB12 12345, 03/09/2011 07:05)").arg(a);
    const QString nameB = QStringLiteral("Water level %1 (AB12 12345, 03/09/2011 07:05)").arg(b);
    QString added;
    QStringList told;
    const auto db = m_program->db();
    // The correction goes to the level listed first.
    const int corrected = twin ? b : a;
    if (change == "reading") {
        db.exec(QStringLiteral("UPDATE gw_level_levels SET DTW_FRM_LSD = '9.0' WHERE WLSAMPLEINDEX = :n"),
                {{QStringLiteral("n"), corrected}});
        db.exec(QStringLiteral("UPDATE gw_level SET ProcessStatus = 2 WHERE WLSAMPLEINDEX = :n"), {{QStringLiteral("n"), corrected}});
        added = twin ? cardsOf("0705", "9.0") + "\n" + cardsA : cardsOf("0705", "9.0");
    } else if (change == "remarks") {
        db.exec(QStringLiteral("UPDATE gw_level SET C267 = 'dry', ProcessStatus = 2 WHERE WLSAMPLEINDEX = :n"),
                {{QStringLiteral("n"), a}});
        added = cardsOf("0705", "8.0", "dry");
    } else if (change == "new level") {
        listed = {levelAt(QStringLiteral("2011-03-09 08:10:00"), QStringLiteral("8.0"))};
        added = cardsOf("0810", "8.0");
    }
    if (change == "none") {
        told << (twin ? "2 of the listed water levels were already in the file " + batchFile() + ": their cards were not written again."
                      : "1 of the listed water levels was already in the file " + batchFile() + ": its cards were not written again.");
    } else if (change != "new level") {
        told << (twin ? "2 of the listed water levels had changed since their cards were written to the file " + batchFile()
                            + ": their new cards were written, and the file also keeps their earlier cards:\n" + nameB + "\n"
                            + nameA + " (unchanged, written again after a level of the same site, date and time)"
                      : "1 of the listed water levels had changed since its cards were written to the file " + batchFile()
                            + ": its new cards were written, and the file also keeps its earlier cards:\n" + nameA);
    }

    m_boxes.clear();
    QList<int> statusWhenSent;
    MessageBox::setAnswerer([&](const MessageRecord& r) {
        m_boxes << r;
        if (r.text == QStringLiteral("HARV Batch information sent via email!"))
            for (int level : listed)
                statusWhenSent << status(level);
        return r.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
    runForm(listOf(listed), [&](QDialog* form) {
        form->findChild<QLineEdit*>(QStringLiteral("mailrecipientlist"))->setText(QStringLiteral("a@example.org"));
        click(form, "dxButton2");
    });
    const QByteArray now = brixtest::fileBytes(batchFile());
    QCOMPARE(QString::fromLatin1(now), QString::fromLatin1(first) + "\r\n" + added);
    QStringList texts;
    for (const MessageRecord& r : m_boxes)
        texts << r.text;
    QCOMPARE(texts, QStringList{"The file " + batchFile() + " already exists! append to the existing file?"}
                        + told + QStringList{QStringLiteral("HARV Batch information sent via email!")});
    QCOMPARE(statusWhenSent, QList<int>(listed.size(), 5));
    for (int level : listed)
        QCOMPARE(status(level), 6);
    const auto messages = peer.messages();
    QCOMPARE(messages.size(), 1);
    const auto files = brixtest::SmtpPeer::attachments(messages.first().raw);
    QCOMPARE(files.size(), 1);
    QCOMPARE(files.first().bytes, now);
}

void TestHarvBatch::questionsTakeTurns()
{
    const int a = addLevel(m_site, 1, QStringLiteral("2011-03-09 07:05:00"));
    {
        QFile f(batchFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("OLD CONTENT");
    }
    answer({QMessageBox::No, QMessageBox::No, QMessageBox::No, QMessageBox::Yes, QMessageBox::Ok});
    runForm(listOf({a}), [&](QDialog* form) { click(form, "dxButton1"); });
    QStringList texts;
    for (const MessageRecord& r : m_boxes)
        texts << r.text;
    const QString ask = "The file " + batchFile() + " already exists! append to the existing file?";
    const QString overwrite = "Overwrite " + batchFile() + " instead?";
    QCOMPARE(texts, (QStringList{ask, overwrite, ask, overwrite,
                                 "HARV Batch information written to file " + batchFile() + "!"}));
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(m_boxes.at(i).kind, brix::ui::MsgKind::Confirmation);
        QCOMPARE(m_boxes.at(i).buttons, QMessageBox::Yes | QMessageBox::No);
    }
    QVERIFY(brixtest::fileBytes(batchFile()).startsWith("AB12 12345"));
    QCOMPARE(status(a), 5);
}

// On the real boxes, Escape and the window's close request answer No: the questions go on taking turns
// (Escape on the first, a close request on the second) until Yes appends.
void TestHarvBatch::escapeAndCloseAnswerNo()
{
    const int a = addLevel(m_site, 1, QStringLiteral("2011-03-09 07:05:00"));
    {
        QFile f(batchFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("OLD CONTENT");
    }
    MessageBox::setAnswerer({});
    // What each box in turn gets from the user, and what it showed.
    const QList<std::function<void(QMessageBox*)>> user{
        [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); },
        [](QMessageBox* box) { box->close(); },
        [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); },
        [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); },
    };
    QStringList texts;
    QList<QMessageBox::StandardButtons> offered;
    std::function<void(int)> awaitBox = [&](int i) {
        brixtest::ModalWait wait;
        wait.what = QStringLiteral("message box %1").arg(i + 1);
        wait.matches = [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; };
        wait.act = [&, i](QWidget* w) {
            auto* box = static_cast<QMessageBox*>(w);
            texts << box->text();
            offered << box->standardButtons();
            brixtest::keepShot(box, QStringLiteral("harv-batch-box-%1").arg(i + 1));
            if (i + 1 < user.size())
                awaitBox(i + 1);
            user.at(i)(box);
        };
        wait.cancelLeftOpen = true;
        brixtest::waitForModal(std::move(wait));
    };
    runForm(listOf({a}), [&](QDialog* form) {
        awaitBox(0);
        click(form, "dxButton1");
    });
    const QString ask = "The file " + batchFile() + " already exists! append to the existing file?";
    const QString overwrite = "Overwrite " + batchFile() + " instead?";
    QCOMPARE(texts, (QStringList{ask, overwrite, ask, "HARV Batch information written to file " + batchFile() + "!"}));
    QCOMPARE(offered.mid(0, 3), (QList<QMessageBox::StandardButtons>(3, QMessageBox::Yes | QMessageBox::No)));
    const QByteArray now = brixtest::fileBytes(batchFile());
    QVERIFY2(now.startsWith("OLD CONTENT\r\nAB12 12345"), now.constData());
    QCOMPARE(status(a), 5);
}

// Enter on the question about an existing file appends: the old cards stay, nothing is overwritten.
void TestHarvBatch::enterKeepsTheFile()
{
    const int a = addLevel(m_site, 1, QStringLiteral("2011-03-09 07:05:00"));
    {
        QFile f(batchFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("OLD CONTENT");
    }
    MessageBox::setAnswerer([this](const MessageRecord& r) {
        m_boxes << r;
        if (m_boxes.size() > 3)  // the questions would take turns for ever: overwrite, which fails below
            return QMessageBox::Yes;
        return r.defaultButton == QMessageBox::NoButton ? QMessageBox::Ok : r.defaultButton;
    });
    runForm(listOf({a}), [&](QDialog* form) { click(form, "dxButton1"); });
    QVERIFY(!m_boxes.isEmpty());
    QCOMPARE(m_boxes.first().text, "The file " + batchFile() + " already exists! append to the existing file?");
    QCOMPARE(m_boxes.first().defaultButton, QMessageBox::Yes);
    const QByteArray now = brixtest::fileBytes(batchFile());
    QVERIFY2(now.startsWith("OLD CONTENT\r\nAB12 12345"), now.constData());
    QCOMPARE(status(a), 5);
}

void TestHarvBatch::closesFromTheKeyboard_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("CLOSE") << QStringLiteral("CLOSE");
    QTest::newRow("Escape") << QStringLiteral("Escape");
}

// The form closes without the close box (CLOSE, Escape), and closing writes and marks nothing.
void TestHarvBatch::closesFromTheKeyboard()
{
    QFETCH(QString, how);
    const int a = addLevel(m_site, 1, QStringLiteral("2011-03-09 07:05:00"));
    bool closed = false;
    runForm(listOf({a}), [&](QDialog* form) {
        auto* close = form->findChild<QPushButton*>(QStringLiteral("btClose"));
        if (how == QLatin1String("CLOSE")) {
            QVERIFY(close && close->isVisible() && close->isEnabled());
            QCOMPARE(close->text(), QStringLiteral("C&LOSE"));
            QTest::mouseClick(close, Qt::LeftButton);
        } else {
            QTest::keyClick(form, Qt::Key_Escape);
        }
        closed = !form->isVisible();
    });
    QVERIFY(closed);
    QVERIFY(!QFileInfo::exists(batchFile()));
    QCOMPARE(status(a), 1);
}

void TestHarvBatch::recordsForCards()
{
    // Readings at 08:00 and 09:30: the later one's depths go on the cards; a remark of two lines; a
    // time-zone code without a name leaves the time datum out.
    const int a = addLevel(m_site, 1, QStringLiteral("2011-03-09 07:05:00"), QStringLiteral("NOTES:\r\ndry day"));
    addReading(a, QStringLiteral("2011-03-09 09:30:00"), QStringLiteral("9.5"), QStringLiteral("8.0"), QStringLiteral("92"));
    addReading(a, QStringLiteral("2011-03-09 08:00:00"), QStringLiteral("1.5"), QStringLiteral("0.5"), QStringLiteral("99"));
    // A level without readings after it: no depth of the level before may reach its cards.
    const int b = addLevel(m_site, 1, QStringLiteral("2011-03-10 10:00:00"));
    m_program->db().exec(QStringLiteral("UPDATE gw_level SET C402 = 'XYZ' WHERE WLSAMPLEINDEX = :n"), {{QStringLiteral("n"), b}});
    runForm(listOf({b, a}).replace(QStringLiteral("DESC"), QStringLiteral("ASC")),
            [&](QDialog* form) { click(form, "dxButton1"); });
    const QStringList lines = QString::fromLatin1(brixtest::fileBytes(batchFile())).split(u'\n');
    QCOMPARE(lines.value(0), "AB12 12345           R=234* T=A* 709#0705* 235#03092011* 402#EST   * 269=K*");
    QCOMPARE(lines.value(1), "AB12 12345           238=1* 239=S* 243=L* 237=8.0* 249=T1* 244=S* 246=JD*");
    QCOMPARE(lines.value(2), "AB12 12345           247=ZZZZ* 276=1* 858=Y* 267=NOTES:  dry day*");
    QCOMPARE(lines.value(3), "AB12 12345           R=234* T=A* 709#1000* 235#03102011* 269=K* 238=1* 239=S*");
    QCOMPARE(lines.value(4), "AB12 12345           243=L* 249=T1* 244=S* 246=JD* 247=ZZZZ* 276=1* 858=Y*");
}

void TestHarvBatch::listThatCannotBeRead()
{
    const int a = addLevel(m_site, 2, QStringLiteral("2011-03-09 07:05:00"));
    runForm(QStringLiteral("SELECT nothing FROM nowhere"), [&](QDialog* form) {
        QCOMPARE(form->findChild<QTableView*>(QStringLiteral("cxGrid1"))->model()->rowCount(), 0);
        click(form, "dxButton1");
        QVERIFY(form->isVisible());
    });
    QVERIFY(m_boxes.last().text.startsWith(QStringLiteral("The batch file was not written:")));
    QVERIFY(m_boxes.last().text.contains(QStringLiteral("nowhere")));
    QVERIFY(!QFileInfo::exists(batchFile()));
    QCOMPARE(status(a), 2);

    // A list without the level key says so; an existing file keeps its content.
    {
        QFile f(batchFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("KEEP");
    }
    answer({QMessageBox::No, QMessageBox::Yes, QMessageBox::Ok});
    runForm(QStringLiteral("SELECT site_no FROM sitefile"), [&](QDialog* form) { click(form, "dxButton1"); });
    QVERIFY(m_boxes.last().text.contains(QStringLiteral("WLSAMPLEINDEX")));
    QCOMPARE(brixtest::fileBytes(batchFile()), QByteArray("KEEP"));
}

void TestHarvBatch::statusRefusedPutsFileBack_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("new file") << false;
    QTest::newRow("appended file") << true;
}

void TestHarvBatch::statusRefusedPutsFileBack()
{
    QFETCH(bool, existing);
    const int a = addLevel(m_site, 2, QStringLiteral("2011-03-09 07:05:00"));
    if (existing) {
        QFile f(batchFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("KEEP");
    }
    const auto db = m_program->db();
    db.exec(QStringLiteral("CREATE TRIGGER test_no_status BEFORE UPDATE OF ProcessStatus ON gw_level "
                           "BEGIN SELECT RAISE(ABORT, 'status locked by the test'); END"));
    runForm(listOf({a}), [&](QDialog* form) {
        click(form, "dxButton1");
        QVERIFY(form->isVisible());
    });
    db.exec(QStringLiteral("DROP TRIGGER test_no_status"));
    QVERIFY(m_boxes.last().text.contains(QStringLiteral("status locked by the test")));
    QCOMPARE(status(a), 2);
    // The file is as it was: the cards of levels whose status did not change are not left in it.
    if (existing)
        QCOMPARE(brixtest::fileBytes(batchFile()), QByteArray("KEEP"));
    else
        QVERIFY(!QFileInfo::exists(batchFile()));
}

// A card folder on a volume that fills up: the file that was there keeps its bytes (or none stays), no
// level is set to 5, and the user is told the disk refused the file. Sixty levels make a file smaller than
// the writer's buffer, so only the last flush meets the full disk.
void TestHarvBatch::fullVolumeChangesNoStatus_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<qint64>("free");
    QTest::newRow("new file, nothing free") << false << qint64(0);
    QTest::newRow("new file, 8 KiB free") << false << qint64(8192);
    QTest::newRow("appended file, 8 KiB free") << true << qint64(8192);
}

void TestHarvBatch::fullVolumeChangesNoStatus()
{
    QFETCH(bool, existing);
    QFETCH(qint64, free);
    brixtest::SmallVolume volume(256 * 1024);
    QVERIFY2(volume.isMounted(), qPrintable(volume.error()));
    const QString path = volume.filePath(QStringLiteral("HARVBATCH.txt"));
    if (existing)
        QVERIFY(brix::file::writeWholeFile(path, "KEEP"));
    QVERIFY(volume.leaveFree(free));
    m_program->writeIni(QStringLiteral("[HARVBATCHOUT]\nDefaultBatchDir=%1/\n").arg(volume.path()));
    QList<int> levels;
    for (int i = 0; i < 60; ++i)
        levels << addLevel(m_site, 2, QStringLiteral("2011-03-09 07:%1:00").arg(i, 2, 10, QLatin1Char('0')));
    runForm(listOf(levels), [&](QDialog* form) {
        click(form, "dxButton1");
        QVERIFY(form->isVisible());
    });
    QVERIFY2(m_boxes.last().text.startsWith(QStringLiteral("The batch file was not written:\n")), qPrintable(m_boxes.last().text));
    QVERIFY2(m_boxes.last().text.contains(QStringLiteral("No space left on device")), qPrintable(m_boxes.last().text));
    for (int level : levels)
        QCOMPARE(status(level), 2);
    if (existing)
        QCOMPARE(brixtest::fileBytes(path), QByteArray("KEEP"));
    else
        QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(QDir(volume.path()).entryList(QDir::Files | QDir::Hidden).size(), existing ? 2 : 1);
}

void TestHarvBatch::emptyFolderRefused()
{
    const int a = addLevel(m_site, 2, QStringLiteral("2011-03-09 07:05:00"));
    runForm(listOf({a}), [&](QDialog* form) {
        form->findChild<brix::ui::ButtonEdit*>(QStringLiteral("outfilepath"))->setText(QStringLiteral("  "));
        click(form, "dxButton1");
        QVERIFY(form->isVisible());
    });
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY(m_boxes.first().text.startsWith(QStringLiteral("Output File Path is empty")));
    QCOMPARE(status(a), 2);
}

void TestHarvBatch::emptySqlListsEveryLevel()
{
    const int a = addLevel(m_site, 3, QStringLiteral("2011-03-09 07:05:00"));
    const int b = addLevel(m_site2, 6, QStringLiteral("2011-03-10 07:05:00"));
    const int orphan = addLevel(9999, 1, QStringLiteral("2011-03-11 07:05:00"));
    runForm(QStringLiteral("   "), [&](QDialog* form) {
        QCOMPARE(form->findChild<QTableView*>(QStringLiteral("cxGrid1"))->model()->rowCount(), 2);
        click(form, "dxButton1");
    });
    QCOMPARE(status(a), 5);
    QCOMPARE(status(b), 5);
    QCOMPARE(status(orphan), 1);
    // The folder and the recipients are kept for the next time.
    QCOMPARE(brix::IniFile(m_program->iniPath()).readString(QStringLiteral("HARVBATCHOUT"), QStringLiteral("DefaultBatchDir")),
             folder());
}

// Levels whose values would break their cards stay out of the file and keep their status, and the user is
// told which level, item and character; the others are written, their free entries as typed ("=" and "#"
// included) and cut to what the record holds.
void TestHarvBatch::hostileLevelsRefused()
{
    const auto db = m_program->db();
    db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm) VALUES ('ZZZZ', '1234567890123456', 'Long')"));
    const int longSite = int(db.lastInsertId());
    const int good = addLevel(m_site, 2, QStringLiteral("2011-03-09 07:05:00"), QStringLiteral("MP = top\r\nwell #2"));
    db.exec(QStringLiteral("UPDATE gw_level SET C246 = 'ABCDEFGH' WHERE WLSAMPLEINDEX = :n"), {{QStringLiteral("n"), good}});
    const int items = addLevel(m_site, 2, QStringLiteral("2011-03-10 07:05:00"), QStringLiteral("dry well* 238=X* 245=Z"));
    const int tab = addLevel(m_site, 2, QStringLiteral("2011-03-11 07:05:00"));
    db.exec(QStringLiteral("UPDATE gw_level SET C249 = :v WHERE WLSAMPLEINDEX = :n"),
            {{QStringLiteral("v"), QStringLiteral("T\t1")}, {QStringLiteral("n"), tab}});
    const int nul = addLevel(m_site, 2, QStringLiteral("2011-03-12 07:05:00"), QString("dry") + QChar(0) + "well");
    const int cjk = addLevel(m_site, 2, QStringLiteral("2011-03-13 07:05:00"), QStringLiteral("日本"));
    const int station = addLevel(longSite, 2, QStringLiteral("2011-03-14 07:05:00"));
    runForm(listOf({good, items, tab, nul, cjk, station}).replace(QStringLiteral("DESC"), QStringLiteral("ASC")),
            [&](QDialog* form) { click(form, "dxButton1"); });

    QCOMPARE(QString::fromLatin1(brixtest::fileBytes(batchFile())),
             "AB12 12345           R=234* T=A* 709#0705* 235#03092011* 402#EST   * 269=K*\n"
             "AB12 12345           238=1* 239=S* 243=L* 249=T1* 244=S* 246=ABCDE* 247=ZZZZ*\n"
             "AB12 12345           276=1* 858=Y* 267=MP = top  well #2*");
    QCOMPARE(status(good), 5);
    for (int level : {items, tab, nul, cjk, station})
        QCOMPARE(status(level), 2);
    QCOMPARE(m_boxes.size(), 2);
    QCOMPARE(m_boxes.first().kind, brix::ui::MsgKind::Warning);
    const QStringList said = m_boxes.first().text.split(u'\n');
    const auto level = [](int n, const QString& site, const QString& day) {
        return QStringLiteral("Water level %1 (%2, %3 07:05): ").arg(n).arg(site, day);
    };
    for (const QString& line :
         {level(items, "AB12 12345", "03/10/2011") + "C267 holds \"*\", which separates the items of the cards",
          level(tab, "AB12 12345", "03/11/2011") + "C249 holds TAB, which the cards cannot carry",
          level(nul, "AB12 12345", "03/12/2011") + "C267 holds NUL, which the cards cannot carry",
          level(cjk, "AB12 12345", "03/13/2011") + "C267 holds \"日\" (U+65E5), which the cards cannot carry",
          level(station, "ZZZZ 1234567890123456", "03/14/2011")
              + "the station number \"1234567890123456\" is longer than 15 characters"})
        QVERIFY2(said.contains(line), qPrintable(m_boxes.first().text));
    QCOMPARE(m_boxes.last().text, "HARV Batch information written to file " + batchFile() + "!");
}

void TestHarvBatch::emailSent()
{
    brixtest::SmtpPeer peer;
    QVERIFY2(peer.start(), qPrintable(peer.error()));
    m_program->writeIni(QStringLiteral("[HARVBATCHOUT]\nDefaultBatchDir=%1\nSMTPHost=127.0.0.1\nSMTPPort=%2\n"
                                       "SMTPSender=noreply@example.org\n")
                            .arg(folder())
                            .arg(peer.port()));
    const int a = addLevel(m_site, 3, QStringLiteral("2011-03-09 07:05:00"));
    const int b = addLevel(m_site2, 1, QStringLiteral("2011-03-10 07:05:00"));
    runForm(listOf({a, b}), [&](QDialog* form) {
        form->findChild<QLineEdit*>(QStringLiteral("mailrecipientlist"))->setText(QStringLiteral("a@example.org, b@example.org"));
        form->findChild<QPlainTextEdit*>(QStringLiteral("emailComments"))->setPlainText(QStringLiteral("Levels of March"));
        click(form, "dxButton2");
        QVERIFY(!form->isVisible());
    });
    QCOMPARE(m_boxes.last().text, QStringLiteral("HARV Batch information sent via email!"));
    QCOMPARE(status(a), 6);
    QCOMPARE(status(b), 6);
    const auto messages = peer.messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().recipients, (QStringList{"a@example.org", "b@example.org"}));
    const QString subject = brixtest::SmtpPeer::header(messages.first().raw, "Subject");
    QVERIFY2(QRegularExpression(QStringLiteral("^HARV BATCH OUTPUT FROM BRIX - Generated \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d$"))
                 .match(subject)
                 .hasMatch(),
             qPrintable(subject));
    QCOMPARE(messages.first().fromName, QStringLiteral("BRIX (Do Not Respond)"));
    QCOMPARE(messages.first().fromAddress, QStringLiteral("noreply@example.org"));
    QVERIFY(messages.first().raw.contains("Levels of March"));
    const auto files = brixtest::SmtpPeer::attachments(messages.first().raw);
    QCOMPARE(files.size(), 1);
    QCOMPARE(files.first().fileName, QStringLiteral("HARVBATCH.txt"));
    QCOMPARE(files.first().bytes, brixtest::fileBytes(batchFile()));
    QVERIFY(files.first().bytes.startsWith("ZZZZ 0042"));
    // The recipients are kept for the next time.
    QCOMPARE(brix::IniFile(m_program->iniPath()).readString(QStringLiteral("HARVBATCHOUT"), QStringLiteral("EmailList")),
             QStringLiteral("a@example.org, b@example.org"));
}

void TestHarvBatch::emailWithoutServer()
{
    m_program->writeIni(QStringLiteral("[HARVBATCHOUT]\nDefaultBatchDir=%1\nSMTPHost=127.0.0.1\nSMTPPort=%2\n")
                            .arg(folder())
                            .arg(brixtest::freeLocalPort()));
    const int a = addLevel(m_site, 3, QStringLiteral("2011-03-09 07:05:00"));
    runForm(listOf({a}), [&](QDialog* form) {
        form->findChild<QLineEdit*>(QStringLiteral("mailrecipientlist"))->setText(QStringLiteral("a@example.org"));
        click(form, "dxButton2");
    });
    QVERIFY(m_boxes.last().text.startsWith(QStringLiteral("HARV Batch information NOT SENT VIA EMAIL!")));
    QCOMPARE(m_boxes.last().kind, brix::ui::MsgKind::Error);
    QCOMPARE(status(a), 5);
    QVERIFY(brixtest::fileBytes(batchFile()).startsWith("AB12 12345"));
}

// The relay refuses one recipient: the form's own message comes first, then the refused address and what
// to check; not the network advice of a relay out of reach. The levels stay written, not sent.
void TestHarvBatch::emailRefusedRecipient()
{
    brixtest::SmtpPeer peer;
    QVERIFY2(peer.start(), qPrintable(peer.error()));
    m_program->writeIni(QStringLiteral("[HARVBATCHOUT]\nDefaultBatchDir=%1\nSMTPHost=127.0.0.1\nSMTPPort=%2\n"
                                       "SMTPSender=noreply@example.org\n")
                            .arg(folder())
                            .arg(peer.port()));
    const int a = addLevel(m_site, 3, QStringLiteral("2011-03-09 07:05:00"));
    runForm(listOf({a}), [&](QDialog* form) {
        form->findChild<QLineEdit*>(QStringLiteral("mailrecipientlist"))->setText(QStringLiteral("refuse-levels@example.org"));
        click(form, "dxButton2");
    });
    const QString text = m_boxes.last().text;
    QVERIFY2(text.startsWith(QStringLiteral("HARV Batch information NOT SENT VIA EMAIL!")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("refused the recipient refuse-levels@example.org"))
                 && text.contains(QStringLiteral("What to check: that address in the recipient list")),
             qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("cable")), qPrintable(text));
    QCOMPARE(m_boxes.last().kind, brix::ui::MsgKind::Error);
    QCOMPARE(status(a), 5);
    QCOMPARE(peer.messages().size(), 0);
}

QTEST_MAIN(TestHarvBatch)
// With levels listed, Tab goes from the list to the recipients, the comments, SEND and CLOSE and round to
// the list again, both ways; Ctrl+Tab does not walk the list's cells either. The arrows move inside.
void TestHarvBatch::tabLeavesTheList()
{
    const QList<int> keys{addLevel(m_site, 1, QStringLiteral("2011-03-09 07:05:00")),
                          addLevel(m_site2, 1, QStringLiteral("2011-03-10 08:00:00")),
                          addLevel(m_site, 2, QStringLiteral("2011-03-11 09:00:00"))};
    QStringList problems;
    QString afterCtrlTab;
    int rowAfterDown = -1;
    runForm(listOf(keys), [&](QDialog* form) {
        auto* grid = form->findChild<QTableView*>(QStringLiteral("cxGrid1"));
        QCOMPARE(grid->model()->rowCount(), 3);
        problems = brixtest::tabWalkProblems(form, grid);
        problems += brixtest::tabWalkProblems(form, grid, brixtest::TabWay::Backwards);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 0));
        QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
        if (QApplication::focusWidget() == grid)
            afterCtrlTab = QStringLiteral("%1,%2").arg(grid->currentIndex().row()).arg(grid->currentIndex().column());
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 0));
        QTest::keyClick(grid, Qt::Key_Down);
        rowAfterDown = grid->currentIndex().row();
    });
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QVERIFY2(afterCtrlTab.isEmpty() || afterCtrlTab == QLatin1String("0,0"), qPrintable("Ctrl+Tab moved the list to " + afterCtrlTab));
    QCOMPARE(rowAfterDown, 1);
}

// A list of three recipients typed into the recipients box stands in it whole, as the window has the room
// for it, and is kept for the next time.
void TestHarvBatch::recipientsShownWhole()
{
    const QString typed = QStringLiteral("levels.north@example.org, levels.south@example.org, wells@example.org");
    int need = 0, have = 0;
    QString focused;
    runForm(listOf({addLevel(m_site, 1, QStringLiteral("2011-03-09 07:05:00"))}), [&](QDialog* form) {
        auto* box = form->findChild<QLineEdit*>(QStringLiteral("mailrecipientlist"));
        QVERIFY(box);
        QApplication::setActiveWindow(form);
        QTest::keyClick(form, Qt::Key_R, Qt::AltModifier);
        focused = brixtest::controlName(QApplication::focusWidget());
        QWidget* at = QApplication::focusWidget();
        QTest::keyClick(at, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(at, typed);
        brixtest::keepShot(form, QStringLiteral("wl-batch-recipients"));
        // The text's width against the room the box gives it inside its frame and margins.
        need = box->fontMetrics().horizontalAdvance(box->text());
        QStyleOptionFrame option;
        option.initFrom(box);
        have = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box).width() - 4;
        click(form, "btClose");
    });
    QCOMPARE(focused, QStringLiteral("mailrecipientlist"));
    QVERIFY2(need <= have, qPrintable(QStringLiteral("%1 px of text in a box with room for %2").arg(need).arg(have)));
    QCOMPARE(brix::IniFile(m_program->iniPath()).readString(QStringLiteral("HARVBATCHOUT"), QStringLiteral("EmailList")), typed);
}

#include "test_harv_batch.moc"
