// The water-level batch cards and the batch file, by tables: no form and no database.

#include "HARVBATCHDMSRC.h"

#include "platform/text/cp1252.h"

#include <QtTest>

using namespace harvcards;

namespace {

HarvBatchCodes codes()
{
    return HarvBatchCodes(HarvCodeTable({
                              {"243", "L", "LSD TYPE", ""},
                              {"243", "M", "MP TYPE", ""},
                              {"243", "S", "MSL TYPE", ""},
                              {"243", "Q", "OTHER TYPE", ""},
                              {"245", "NGVD29", "Datum 29", ""},
                              {"238", "1", "Static", ""},
                              {"239", "S", "Steel tape", "STEEL"},
                              {"244", "S", "Our staff", ""},
                              {"276", "1", "Tenth", ""},
                              {"858", "Y", "Ready", ""},
                              // A code of the reference table that no card may carry.
                              {"276", "1=2", "Broken code", ""},
                          }),
                          {{"EST", "Eastern Standard Time"}, {"LONGZONE", "Seven letters"}, {"  ", "No code"}});
}

// A level with a header of 21 characters and no time, date or time zone: its first card holds 33
// characters before the "269" item.
HarvBatchRecord bare()
{
    HarvBatchRecord r;
    r.Agency = "ZZZZ";
    r.site_no = "123456789012345";
    return r;
}

QStringList cardsOf(const HarvBatchRecord& r)
{
    const QString out = Generatebatchline(r, codes());
    // Every card is followed by CR LF, the last one too.
    if (!out.endsWith(QLatin1String("\r\n")))
        return {QStringLiteral("<no CR LF at the end>")};
    QStringList cards = out.split(QStringLiteral("\r\n"));
    cards.removeLast();
    return cards;
}

}  // namespace

class TestHarvCards : public QObject {
    Q_OBJECT

private slots:
    void header_data();
    void header();
    void items_data();
    void items();
    void typeItems_data();
    void typeItems();
    void cardWidth_data();
    void cardWidth();
    void remarks_data();
    void remarks();
    void batchFile_data();
    void batchFile();
    void levelInFile_data();
    void levelInFile();
    void hostileValues_data();
    void hostileValues();
};

void TestHarvCards::header_data()
{
    QTest::addColumn<QString>("agency");
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("header");
    QTest::newRow("four letters") << "AB12" << "12345" << "AB12 12345           ";
    QTest::newRow("five letters") << "ZZZZ1" << "12345" << "ZZZZ1 12345           ";
    QTest::newRow("fifteen digits") << "ZZZZ" << "123456789012345" << "ZZZZ 123456789012345 ";
    QTest::newRow("blanks trimmed") << " ZZZZ " << " 0042 " << "ZZZZ 0042            ";
    QTest::newRow("site not found") << "" << "" << QString(17, QLatin1Char(' '));
}

void TestHarvCards::header()
{
    QFETCH(QString, agency);
    QFETCH(QString, site);
    QFETCH(QString, header);
    HarvBatchRecord r;
    r.Agency = agency;
    r.site_no = site;
    QCOMPARE(cardHeader(r), header);
    QCOMPARE(cardsOf(r).value(0), header + "R=234* T=A* 269=K* ");
}

void TestHarvCards::items_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("expected");
    const HarvBatchCodes c = codes();
    HarvBatchRecord tz;
    tz.c402 = "Eastern Standard Time";
    HarvBatchRecord tzCase;
    tzCase.c402 = "  eastern standard time ";
    HarvBatchRecord tzLong;
    tzLong.c402 = "Seven letters";
    HarvBatchRecord tzNone;
    tzNone.c402 = "Nowhere Time";
    HarvBatchRecord tzBlank;
    tzBlank.c402 = "No code";
    QTest::newRow("time") << HARVTIMEOUT("709", "07:05") << "709#0705* ";
    QTest::newRow("time empty") << HARVTIMEOUT("709", "") << "";
    QTest::newRow("time no time") << HARVTIMEOUT("709", "7.05") << "";
    QTest::newRow("date") << HARVDATEOUT("235", "03/09/2011") << "235#03092011* ";
    QTest::newRow("date one digit") << HARVDATEOUT("235", "3/9/2011") << "235#03092011* ";
    QTest::newRow("date empty") << HARVDATEOUT("235", "") << "";
    QTest::newRow("date no date") << HARVDATEOUT("235", "13/45/2011") << "235#* ";
    QTest::newRow("time zone") << HARVTZOUT(tz, c) << "402#EST   * ";
    QTest::newRow("time zone any case") << HARVTZOUT(tzCase, c) << "402#EST   * ";
    QTest::newRow("time zone 8 letters") << HARVTZOUT(tzLong, c) << "402#LONGZONE* ";
    QTest::newRow("time zone unknown") << HARVTZOUT(tzNone, c) << "";
    QTest::newRow("time zone blank code") << HARVTZOUT(tzBlank, c) << "";
    QTest::newRow("item") << HARVOUT("246", "abc") << "246=abc* ";
    QTest::newRow("item held untrimmed") << HARVOUT("246", " ab ") << "246= ab * ";
    QTest::newRow("item empty") << HARVOUT("246", "") << "";
    QTest::newRow("padright short") << padright(" ab ", '.', 5) << "ab...";
    QTest::newRow("padright long") << padright("abcdefg", '.', 5) << "abcdefg";
    QTest::newRow("clean comment") << cleancomment(" one\r\ntwo\n") << "one  two";
}

void TestHarvCards::items()
{
    QFETCH(QString, item);
    QFETCH(QString, expected);
    QCOMPARE(item, expected);
}

void TestHarvCards::typeItems_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("cards");
    // Everything filled: the type decides which of 245, 242, 237, 241 and 248 follow 243. The first card
    // holds the fixed items (76 characters), so the coded items start the second.
    const QString h = "ZZZZ 1               ";
    const QString first = h + "R=234* T=A* 709#0930* 235#05062024* 402#EST   * 269=K* ";
    QTest::newRow("M") << "MP TYPE"
                       << QStringList{first, h + "238=1* 239=S* 243=M* 241=8.25* 248=2* 249=T1* 244=S* ",
                                      h + "246=JD* 247=ZZZZ* 276=1* 858=Y* "};
    QTest::newRow("L") << "LSD TYPE"
                       << QStringList{first, h + "238=1* 239=S* 243=L* 237=6.75* 249=T1* 244=S* 246=JD* ",
                                      h + "247=ZZZZ* 276=1* 858=Y* "};
    QTest::newRow("S") << "MSL TYPE"
                       << QStringList{first, h + "238=1* 239=S* 243=S* 245=NGVD29* 242=93.25* 249=T1* 244=S* ",
                                      h + "246=JD* 247=ZZZZ* 276=1* 858=Y* "};
    QTest::newRow("other code") << "OTHER TYPE"
                                << QStringList{first, h + "238=1* 239=S* 243=Q* 249=T1* 244=S* 246=JD* 247=ZZZZ* ",
                                               h + "276=1* 858=Y* "};
    QTest::newRow("no code") << "Unknown type"
                             << QStringList{first, h + "238=1* 239=S* 249=T1* 244=S* 246=JD* 247=ZZZZ* 276=1* ",
                                            h + "858=Y* "};
}

void TestHarvCards::typeItems()
{
    QFETCH(QString, type);
    QFETCH(QStringList, cards);
    HarvBatchRecord r;
    r.Agency = "ZZZZ";
    r.site_no = "1";
    r.C709 = "09:30";
    r.C235 = "05/06/2024";
    r.c402 = "Eastern Standard Time";
    r.C238 = "Static";
    r.C239 = "Steel tape";
    r.C243 = type;
    r.C245 = "Datum 29";
    r.C237 = "6.75";
    r.C241 = "8.25";
    r.C242 = "93.25";
    r.C248 = "2";
    r.C249 = "T1";
    r.C244 = "Our staff";
    r.C246 = "JD";
    r.C247 = "ZZZZ";
    r.C276 = "Tenth";
    r.C858 = "Ready";
    const QStringList got = cardsOf(r);
    QCOMPARE(got, cards);
    // Item 249 is written once.
    QCOMPARE(got.join(QString()).count(QStringLiteral("249=")), 1);
}

void TestHarvCards::cardWidth_data()
{
    QTest::addColumn<int>("tapeLength");
    QTest::addColumn<QStringList>("cards");
    const QString header = "ZZZZ 123456789012345 ";
    const QString start = header + "R=234* T=A* 709#0705* 235#03092011* 269=K* ";  // 64 characters
    QTest::newRow("80 stays") << 10 << QStringList{start + "249=TTTTTTTTTT* ", header + "246=JD* "};
    QTest::newRow("81 opens a card") << 11 << QStringList{start, header + "249=TTTTTTTTTTT* 246=JD* "};
}

void TestHarvCards::cardWidth()
{
    QFETCH(int, tapeLength);
    QFETCH(QStringList, cards);
    HarvBatchRecord r = bare();
    r.C709 = "07:05";
    r.C235 = "03/09/2011";
    r.C249 = QString(tapeLength, QLatin1Char('T'));
    r.C246 = "JD";
    QCOMPARE(cards.at(0).size(), tapeLength == 10 ? 80 : 64);
    QCOMPARE(cardsOf(r), cards);
}

void TestHarvCards::remarks_data()
{
    QTest::addColumn<QString>("remarks");
    QTest::addColumn<QStringList>("cards");
    const QString header = "ZZZZ 123456789012345 ";
    const QString start = header + "R=234* T=A* 269=K* ";  // 40 characters
    QTest::newRow("two lines") << "NOTES:\r\nwet" << QStringList{start + "267=NOTES:  wet* "};
    QTest::newRow("empty after cleaning") << "\r\n  \r\n" << QStringList{start};
    // Fits exactly: 40 + "267=" + 34 + "* " = 80.
    const QString fits(34, QLatin1Char('x'));
    QTest::newRow("fits at 80") << fits << QStringList{start + "267=" + fits + "* "};
    // One more: the remark starts on a card of its own and is cut at 80, inside its closing "* ".
    const QString over(55, QLatin1Char('y'));
    QTest::newRow("cut inside the asterisk")
        << over << QStringList{start, header + "267=" + over, header + "* "};
    // A long remark: every card 80 characters but the last, each behind the header.
    QString longText;
    for (int i = 0; longText.size() < 200; ++i)
        longText += QStringLiteral("word%1 ").arg(i);
    longText = longText.trimmed();
    const QString item = "267=" + longText + "* ";
    QStringList longCards{start};
    for (qsizetype p = 0; p < item.size(); p += 59)
        longCards << header + item.mid(p, 59);
    QTest::newRow("long remarks") << longText << longCards;
}

void TestHarvCards::remarks()
{
    QFETCH(QString, remarks);
    QFETCH(QStringList, cards);
    HarvBatchRecord r = bare();
    r.C267 = remarks;
    const QStringList got = cardsOf(r);
    QCOMPARE(got, cards);
    for (int i = 1; i + 1 < got.size(); ++i)
        QCOMPARE(got.at(i).size(), 80);
}

void TestHarvCards::batchFile_data()
{
    QTest::addColumn<QStringList>("levels");  // each level's cards as Generatebatchline gives them
    QTest::addColumn<bool>("append");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("new") << QStringList{"A1 x* \r\nA1 y* \r\n", "B1 z* \r\n"} << false << QByteArray("A1 x*\nA1 y*\nB1 z*");
    QTest::newRow("append") << QStringList{"A1 x* \r\n", "B1 z* \r\n"} << true << QByteArray("OLD\nTEXT\r\nA1 x*\nB1 z*");
    QTest::newRow("empty list, new") << QStringList{} << false << QByteArray();
    QTest::newRow("empty list, append") << QStringList{} << true << QByteArray("OLD\nTEXT\r\n");
    // A level without a site has a header of blanks only, which the trimming of the lines removes.
    QTest::newRow("no site") << QStringList{QString(17, ' ') + "R=234* \r\n"} << false << QByteArray("R=234*");
    QTest::newRow("windows-1252") << QStringList{"A1 267=Grüße* \r\n"} << false << QByteArray("A1 267=Gr\xfc\xdf" "e*");
}

void TestHarvCards::batchFile()
{
    QFETCH(QStringList, levels);
    QFETCH(bool, append);
    QFETCH(QByteArray, bytes);
    const QStringList lines = batchLines(levels.join(QString()));
    const std::optional<QByteArray> existing = append ? std::optional<QByteArray>("OLD\nTEXT") : std::nullopt;
    QCOMPARE(batchFileBytes(lines, existing), bytes);
}

// A level's cards are found in a batch file by its site, date, time and time datum on its first card; the
// other items may have changed since, which the cards the file holds for it then show. "site" sets agency
// and station number ("" for a site not found).
void TestHarvCards::levelInFile_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("inFile");  // the value of the level whose cards the file holds
    QTest::addColumn<QString>("asked");   // the value of the level looked for
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("sameCards");  // the cards the file holds for it are the ones it gives now
    QTest::newRow("same level") << "C267" << "dry" << "dry" << true << true;
    QTest::newRow("other remarks, same level") << "C267" << "dry" << QString(90, 'w') << true << false;
    QTest::newRow("long remarks in the file") << "C267" << QString(90, 'w') << QString(90, 'w') << true << true;
    QTest::newRow("other time") << "C709" << "07:05" << "07:06" << false << false;
    QTest::newRow("no time") << "C709" << "07:05" << "" << false << false;
    QTest::newRow("other date") << "C235" << "03/09/2011" << "03/10/2011" << false << false;
    QTest::newRow("other time datum") << "c402" << "Eastern Standard Time" << "Seven letters" << false << false;
    QTest::newRow("no time datum") << "c402" << "Eastern Standard Time" << "" << false << false;
    QTest::newRow("other station") << "site" << "ZZZZ 0042" << "ZZZZ 00421" << false << false;
    QTest::newRow("other agency") << "site" << "ZZZZ 0042" << "ZZZZ1 0042" << false << false;
    QTest::newRow("no site") << "site" << "" << "" << true << true;
    QTest::newRow("no site, station asked") << "site" << "" << "ZZZZ 0042" << false << false;
}

void TestHarvCards::levelInFile()
{
    QFETCH(QString, field);
    QFETCH(QString, inFile);
    QFETCH(QString, asked);
    QFETCH(bool, found);
    QFETCH(bool, sameCards);
    const auto level = [&field](const QString& value) {
        HarvBatchRecord r = bare();
        r.C709 = "07:05";
        r.C235 = "03/09/2011";
        r.c402 = "Eastern Standard Time";
        r.C267 = "dry";
        if (field == "C267")
            r.C267 = value;
        else if (field == "C709")
            r.C709 = value;
        else if (field == "C235")
            r.C235 = value;
        else if (field == "c402")
            r.c402 = value;
        else if (field == "site") {
            r.Agency = value.section(' ', 0, 0);
            r.site_no = value.section(' ', 1);
        }
        return r;
    };
    HarvBatchRecord other = level(inFile);
    other.C235 = "12/31/2010";
    // The level among others, in a file that was appended to.
    const QByteArray file = batchFileBytes(batchLines(Generatebatchline(other, codes()) + Generatebatchline(level(inFile), codes())),
                                           QByteArray("OLD\nTEXT"));
    const QHash<QString, QList<QStringList>> held = levelCards(file);
    QCOMPARE(held.size(), 2);
    // The level before it ends where its first card begins; the text before both belongs to neither.
    const QStringList otherCards = batchLines(Generatebatchline(other, codes()));
    QCOMPARE(held.value(levelKey(otherCards.value(0))), QList<QStringList>{otherCards});
    const QStringList asking = batchLines(Generatebatchline(level(asked), codes()));
    const QString key = levelKey(asking.value(0));
    QVERIFY(!key.isEmpty());
    QCOMPARE(held.value(key).size(), found ? 1 : 0);
    if (found) {
        // Every card of the level.
        QCOMPARE(held.value(key).first(), batchLines(Generatebatchline(level(inFile), codes())));
        QCOMPARE(held.value(key).first() == asking, sameCards);
    }
}

// Values a card reader would misread: the "*" that ends an item, control characters, characters
// Windows-1252 has no byte for, and identifiers longer than their place in the header; "=" and "#" too
// where no free text belongs (codes, numbers, the header). A level that holds one on a card is refused
// with the item and the character; the others keep the layout of every card.
void TestHarvCards::hostileValues_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("refusal");  // empty: the level goes onto the cards
    QTest::addColumn<QString>("onCards");  // accepted levels: what the cards hold of the value

    const auto rtCarry = [](const QString& item, const QString& what) {
        return item + " holds " + what + ", which the cards cannot carry";
    };
    const auto separates = [](const QString& item, const QString& sep) {
        return item + " holds \"" + sep + "\", which separates the items of the cards";
    };
    // A remark that would be read as the items 238 and 245.
    QTest::newRow("remark with items") << "C267" << "dry well* 238=X* 245=Z" << separates("C267", "*") << "";
    QTest::newRow("tape *") << "C249" << "T*1" << separates("C249", "*") << "";
    QTest::newRow("person *") << "C246" << "J*D" << separates("C246", "*") << "";
    QTest::newRow("remark TAB") << "C267" << "dry\twell" << rtCarry("C267", "TAB") << "";
    QTest::newRow("remark NUL") << "C267" << QString("dry") + QChar(0) + "well" << rtCarry("C267", "NUL") << "";
    QTest::newRow("remark BEL") << "C267" << "dry\awell" << rtCarry("C267", "U+0007") << "";
    QTest::newRow("remark CJK") << "C267" << "日本" << rtCarry("C267", "\"日\" (U+65E5)") << "";
    QTest::newRow("remark emoji") << "C267" << "wet \U0001F600" << rtCarry("C267", "\"\U0001F600\" (U+1F600)") << "";
    QTest::newRow("tape Omega") << "C249" << "T\u03A91" << rtCarry("C249", "\"\u03A9\" (U+03A9)") << "";
    QTest::newRow("tape TAB") << "C249" << "T\t1" << rtCarry("C249", "TAB") << "";
    QTest::newRow("person not equal") << "C246" << "J\u2260D" << rtCarry("C246", "\"\u2260\" (U+2260)") << "";
    QTest::newRow("person LF") << "C246" << "J\nD" << rtCarry("C246", "LF") << "";
    QTest::newRow("agency *") << "C247" << "US*" << separates("C247", "*") << "";
    QTest::newRow("agency =") << "C247" << "US=1" << separates("C247", "=") << "";
    QTest::newRow("agency #") << "C247" << "US#1" << separates("C247", "#") << "";
    QTest::newRow("sequence = on an M level") << "C248" << "1=2" << separates("C248", "=") << "";
    QTest::newRow("sequence # on an M level") << "C248" << "1#2" << separates("C248", "#") << "";
    QTest::newRow("depth CR on an M level") << "C241" << "8.2\r5" << rtCarry("C241", "CR") << "";
    QTest::newRow("depth # on an M level") << "C241" << "#8.25" << separates("C241", "#") << "";
    QTest::newRow("coded value") << "C276" << "Broken code" << separates("C276", "=") << "";
    QTest::newRow("station 16 long") << "site_no" << "1234567890123456"
                                     << "the station number \"1234567890123456\" is longer than 15 characters" << "";
    QTest::newRow("station TAB") << "site_no" << "123\t45" << rtCarry("the station number", "TAB") << "";
    QTest::newRow("station =") << "site_no" << "123=45" << separates("the station number", "=") << "";
    QTest::newRow("station #") << "site_no" << "123#45" << separates("the station number", "#") << "";
    QTest::newRow("agency code =") << "Agency" << "US=" << separates("the agency code", "=") << "";
    QTest::newRow("agency code 6 long") << "Agency" << "ZZZZ12"
                                        << "the agency code \"ZZZZ12\" is longer than 5 characters" << "";
    QTest::newRow("agency code NUL") << "Agency" << QString("US") + QChar(0) << rtCarry("the agency code", "NUL") << "";

    // Accepted: "=" and "#" in the free texts (remarks, person, tape) are written as typed, since only "*"
    // ends an item; line breaks of the remarks become blanks, Windows-1252 letters stay, and held values
    // are cut to what the record holds (what lies beyond is never read).
    QTest::newRow("remark =") << "C267" << "MP = top of casing" << "" << "267=MP = top of casing* ";
    QTest::newRow("remark #") << "C267" << "Well #2" << "" << "267=Well #2* ";
    QTest::newRow("remark key-like") << "C267" << "pump=on #2=off" << "" << "267=pump=on #2=off* ";
    QTest::newRow("tape =") << "C249" << "T=1" << "" << "249=T=1* ";
    QTest::newRow("tape #") << "C249" << "#2 tape" << "" << "249=#2 tape* ";
    QTest::newRow("person =") << "C246" << "J=D" << "" << "246=J=D* ";
    QTest::newRow("person #") << "C246" << "JD#2" << "" << "246=JD#2* ";
    QTest::newRow("remark CR LF") << "C267" << "dry\r\nwell\rnow" << "" << "267=dry  well now* ";
    QTest::newRow("remark 1252 letters") << "C267" << "Grüße € Œ" << "" << "267=Grüße € Œ* ";
    QTest::newRow("person cut to 5") << "C246" << "ABCDEFGH" << "" << "246=ABCDE* ";
    QTest::newRow("person TAB beyond 5") << "C246" << "ABCDE\tX" << "" << "246=ABCDE* ";
    QTest::newRow("agency cut to 5") << "C247" << "ZZZZ12" << "" << "247=ZZZZ1* ";
    QTest::newRow("sequence cut to 15") << "C248" << "1234567890123456" << "" << "248=123456789012345* ";
    QTest::newRow("tape cut to 20") << "C249" << QString(25, QLatin1Char('T')) << "" << "249=" + QString(20, QLatin1Char('T')) + "* ";
    QTest::newRow("remark cut to 255") << "C267" << QString(300, QLatin1Char('x')) << "" << "267=" + QString(255, QLatin1Char('x')) + "* ";
    QTest::newRow("station 15 long") << "site_no" << "123456789012345" << "" << "R=234* ";
}

void TestHarvCards::hostileValues()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, refusal);
    QFETCH(QString, onCards);
    HarvBatchRecord r;
    r.Agency = "ZZZZ";
    r.site_no = "42";
    r.C709 = "09:30";
    r.C235 = "05/06/2024";
    r.c402 = "Eastern Standard Time";
    r.C238 = "Static";
    r.C239 = "Steel tape";
    r.C243 = "MP TYPE";
    r.C241 = "8.25";
    r.C248 = "2";
    r.C249 = "T1";
    r.C244 = "Our staff";
    r.C246 = "JD";
    r.C247 = "ZZZZ";
    r.C276 = "Tenth";
    r.C858 = "Ready";
    r.C267 = "fine";
    QHash<QString, QString*> fields{{"Agency", &r.Agency}, {"site_no", &r.site_no}, {"C241", &r.C241},
                                    {"C246", &r.C246},     {"C247", &r.C247},       {"C248", &r.C248},
                                    {"C249", &r.C249},     {"C267", &r.C267},       {"C276", &r.C276}};
    QVERIFY(fields.contains(field));
    *fields.value(field) = value;

    const HarvBatchRecord held = heldRecord(r);
    QCOMPARE(cardRefusal(held, codes()), refusal);
    if (!refusal.isEmpty())
        return;

    const QStringList cards = cardsOf(held);
    // Every card: the header of 21 characters, at most 80 in all; behind the headers, the cards read as
    // one run of items "key=value* " or "key#value* " whose values hold no "*" and no control.
    const QString header = cardHeader(held);
    QCOMPARE(header.size(), 21);
    QString items;
    for (const QString& card : cards) {
        QVERIFY2(card.startsWith(header), qPrintable(card));
        QVERIFY2(card.size() <= 80, qPrintable(card));
        items += card.mid(header.size());
    }
    static const QRegularExpression itemRun(QStringLiteral("^(?:(?:R|T|\\d{3})[=#][^*\\x00-\\x1f\\x7f]*\\* )+$"));
    QVERIFY2(itemRun.match(items).hasMatch(), qPrintable(items));
    QVERIFY2(items.contains(onCards), qPrintable(items));
    bool lossless = false;
    brix::text::toCp1252(items, &lossless);
    QVERIFY(lossless);
}

QTEST_GUILESS_MAIN(TestHarvCards)
#include "test_harv_cards.moc"
