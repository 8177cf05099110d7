// The parameter pickers and code searches, loaded by the names their callers spell and driven through
// their controls on the modal dialog in front, on a fresh database made by the upgrade entry.

#include "common/entries/Prendal.h"
#include "platform/db/database.h"
#include "platform/ini/inifile.h"
#include "platform/loader/library.h"
#include "support/brixtest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <functional>
#include <memory>

using brix::db::Connection;

namespace {

const QStringList kEntries{QStringLiteral("load_param"),          QStringLiteral("load_microbug_param"),
                           QStringLiteral("get_field_parm_cd"),   QStringLiteral("samp_cd_srch_full"),
                           QStringLiteral("parametersearch_full"), QStringLiteral("Harv_parametersearch_full"),
                           QStringLiteral("agencysearch_full")};

// Calls one entry of the library loaded as "Prendal.dll".
template <typename Fn, typename... Args>
int call(const char* entry, Args&&... args)
{
    brix::Library lib(QStringLiteral("Prendal.dll"), QStringLiteral("Unable to Load Prendal DLL"));
    const auto fn = lib.entry<Fn>(entry);
    if (!fn)
        return 1234;
    return fn(std::forward<Args>(args)...);
}

// Runs `act` on the dialog named `name` once it is the modal widget in front; whatever `act` leaves
// open is cancelled, so a failing check never hangs the test.
void drive(const QString& name, std::function<void(QDialog*)> act)
{
    brixtest::onModal(name, [act](QWidget* w) {
        auto* dlg = qobject_cast<QDialog*>(w);
        act(dlg);
        if (dlg->isVisible())
            dlg->reject();
    });
}

template <typename T>
T* child(QDialog* dlg, const char* name)
{
    T* w = dlg->findChild<T*>(QLatin1String(name));
    if (!w)
        qWarning("%s has no %s", qPrintable(dlg->objectName()), name);
    return w;
}

// The column of a grid captioned `caption` (-1 when it shows none).
int columnOf(const QTableView* grid, const QString& caption)
{
    const auto* model = grid->model();
    for (int c = 0; c < model->columnCount(); ++c)
        if (!grid->isColumnHidden(c) && model->headerData(c, Qt::Horizontal).toString() == caption)
            return c;
    return -1;
}

// The texts of one column, top to bottom.
QStringList columnTexts(const QTableView* grid, const QString& caption)
{
    QStringList texts;
    const int c = columnOf(grid, caption);
    for (int r = 0; c >= 0 && r < grid->model()->rowCount(); ++r)
        texts << grid->model()->index(r, c).data().toString().trimmed();
    return texts;
}

QString currentText(const QTableView* grid, const QString& caption)
{
    const int c = columnOf(grid, caption);
    const int r = grid->currentIndex().row();
    return c < 0 || r < 0 ? QStringLiteral("<none>") : grid->model()->index(r, c).data().toString().trimmed();
}

// Clicks the cell of `caption` in the first row whose `keyCaption` column reads `key`.
bool clickCell(QTableView* grid, const QString& keyCaption, const QString& key, const QString& caption)
{
    const int r = columnTexts(grid, keyCaption).indexOf(key);
    const int c = columnOf(grid, caption);
    if (r < 0 || c < 0)
        return false;
    const QModelIndex index = grid->model()->index(r, c);
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    QTest::qWait(20);  // the list is filtered again once the click has been handled
    return true;
}

QStringList comboItems(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

QStringList distinct(const QStringList& list)
{
    QStringList out;
    for (const QString& s : list)
        if (!out.contains(s))
            out << s;
    return out;
}

}  // namespace

class TestPrendal : public QObject {
    Q_OBJECT

    std::unique_ptr<brixtest::TempProgram> m_program;
    Connection m_db;

    int favorite(const QString& sql)
    {
        return m_db.scalar(sql).toInt();
    }

private slots:
    void init()
    {
        m_program.reset();
        m_program = std::make_unique<brixtest::TempProgram>();
        QVERIFY(m_program->makeDatabase());
        m_db = m_program->db();
    }
    void cleanup()
    {
        m_db = Connection();
        m_program.reset();
    }

    // Callers load the library as "Prendal.dll" and as "Prendal"; every entry is there under both.
    void exportsEveryEntry_data()
    {
        QTest::addColumn<QString>("library");
        QTest::newRow("with extension") << "Prendal.dll";
        QTest::newRow("without extension") << "Prendal";
    }
    void exportsEveryEntry()
    {
        QFETCH(QString, library);
        brix::Library lib(library, QStringLiteral("Unable to Load Prendal DLL"));
        for (const QString& entry : kEntries)
            QVERIFY2(lib.symbol(entry.toLatin1().constData()), qPrintable(entry));
    }

    // The exclusion list leaves its codes out of the code box and out of the list; only digits and
    // commas count, and nothing of it reaches the SQL text.
    void exclusionList_data()
    {
        QTest::addColumn<QString>("exclusions");
        QTest::addColumn<QStringList>("codes");  // the family's codes left, in dictionary order

        const QStringList all{"39086", "29802", "00419", "29813"};
        QTest::newRow("empty") << "" << all;
        QTest::newRow("one code") << "29802" << QStringList{"39086", "00419", "29813"};
        QTest::newRow("two codes") << "29802,00419" << QStringList{"39086", "29813"};
        QTest::newRow("blanks ignored") << " 29802 , 00419 " << QStringList{"39086", "29813"};
        QTest::newRow("letters ignored") << "2980x2,abc" << QStringList{"39086", "00419", "29813"};
        QTest::newRow("empty groups") << ",29813," << QStringList{"39086", "29802", "00419"};
        QTest::newRow("SQL text") << "\"; DROP TABLE parm; --" << all;
        QTest::newRow("every code") << "39086,29802,00419,29813" << QStringList{};
    }
    void exclusionList()
    {
        QFETCH(QString, exclusions);
        QFETCH(QStringList, codes);

        QStringList boxCodes, gridCodes;
        QString title;
        drive(QStringLiteral("Tloadparamsform"), [&](QDialog* dlg) {
            title = dlg->windowTitle();
            if (auto* box = child<QComboBox>(dlg, "cbParamcode"))
                boxCodes = comboItems(box);
            if (auto* grid = child<QTableView>(dlg, "fldparmGrid"))
                gridCodes = distinct(columnTexts(grid, QStringLiteral("P Code")));
            child<QPushButton>(dlg, "btCancel")->click();
        });
        QString parm = QStringLiteral("in"), meth = QStringLiteral("put");
        QCOMPARE(call<load_param_t>("load_param", QStringLiteral("alk"), parm, meth, exclusions), 0);

        QCOMPARE(title, QStringLiteral("alk parameters"));
        QCOMPARE(boxCodes, codes);
        QStringList sorted = codes;
        sorted.sort();
        QCOMPARE(gridCodes, sorted);
        QCOMPARE(parm, QStringLiteral("in"));
        QCOMPARE(meth, QStringLiteral("put"));
        QVERIFY(m_db.tableExists(QStringLiteral("parm")));
    }

    // The family picker opens on the caller's pair; a reporting unit empties the code box and the other
    // way round; Select hands back the current pair.
    void familyPicker()
    {
        QString startPair, afterUnit, afterCode;
        QStringList unitRows;
        drive(QStringLiteral("Tloadparamsform"), [&](QDialog* dlg) {
            auto* grid = child<QTableView>(dlg, "fldparmGrid");
            auto* codes = child<QComboBox>(dlg, "cbParamcode");
            auto* units = child<QComboBox>(dlg, "cbReportingUnits");
            startPair = currentText(grid, QStringLiteral("P Code")) + "/" + currentText(grid, QStringLiteral("Method"));
            codes->setCurrentIndex(codes->findText(QStringLiteral("00300")));
            units->setCurrentIndex(units->findText(QStringLiteral("% saturatn")));
            unitRows = distinct(columnTexts(grid, QStringLiteral("P Code")));
            afterUnit = QString::number(codes->currentIndex());
            codes->setCurrentIndex(codes->findText(QStringLiteral("00300")));
            afterCode = QString::number(units->currentIndex()) + " " + currentText(grid, QStringLiteral("P Code"));
            child<QPushButton>(dlg, "btSelect")->click();
        });
        QString parm = QStringLiteral("00301"), meth = QStringLiteral("AMPER");
        QCOMPARE(call<load_param_t>("load_param", QStringLiteral(" do "), parm, meth, QString()), -1);
        QCOMPARE(startPair, QStringLiteral("00301/AMPER"));
        QCOMPARE(unitRows, QStringList{"00301"});
        QCOMPARE(afterUnit, QStringLiteral("-1"));
        QCOMPARE(afterCode, QStringLiteral("-1 00300"));
        QCOMPARE(parm, QStringLiteral("00300"));
        QCOMPARE(meth, QStringLiteral("AMPER"));
    }

    // The picker over every family: a family lists its own parameters only, and Select hands back a
    // method of the chosen parameter, or none when it has none.
    void allFamiliesPicker()
    {
        m_db.exec(QStringLiteral("INSERT INTO parm (parm_cd, parm_nm, parm_seq_nu) VALUES ('99998', 'No method', 9998)"));
        m_db.exec(QStringLiteral("INSERT INTO FLU_ParamCodeDictionary (parm_cd, parm_fam_cd, description) "
                                 "VALUES ('99998', 'obs', 'No method')"));

        QString startPair, startMethodOf;
        QStringList carbonates;
        drive(QStringLiteral("Tgetfieldparamform"), [&](QDialog* dlg) {
            auto* parms = child<QTableView>(dlg, "qparmGrid");
            auto* meths = child<QTableView>(dlg, "qmethGrid");
            auto* family = child<QComboBox>(dlg, "parm_fam_cd_desc");
            startPair = currentText(parms, QStringLiteral("P Code")) + "/" + currentText(meths, QStringLiteral("method Code"));
            family->setCurrentIndex(family->findText(QStringLiteral("CARBONATE")));
            carbonates = columnTexts(parms, QStringLiteral("P Code"));
            parms->setCurrentIndex(parms->model()->index(columnTexts(parms, QStringLiteral("P Code")).indexOf("63788"), 0));
            child<QPushButton>(dlg, "btSelect")->click();
        });
        QString parm = QStringLiteral("00300"), meth = QStringLiteral("WINKL");
        QCOMPARE(call<load_param_t>("load_param", QString(), parm, meth, QString()), -1);
        QCOMPARE(startPair, QStringLiteral("00300/WINKL"));
        QCOMPARE(carbonates, (QStringList{"00447", "00452", "29798", "63788"}));
        QCOMPARE(parm, QStringLiteral("63788"));
        QCOMPARE(meth, m_db.scalar(QStringLiteral("SELECT MIN(meth_cd) FROM parm_meth WHERE parm_cd = '63788'")).toString());

        drive(QStringLiteral("Tgetfieldparamform"), [&](QDialog* dlg) {
            child<QLineEdit>(dlg, "ParamCd")->setText(QStringLiteral("99998"));
            child<QPushButton>(dlg, "btSelect")->click();
        });
        meth = QStringLiteral("WINKL");
        QCOMPARE(call<get_field_parm_cd_t>("get_field_parm_cd", parm, meth), -1);
        QCOMPARE(parm, QStringLiteral("99998"));
        QCOMPARE(meth, QString());
    }

    // The microbiology picker driven as a user would: it opens on the caller's pair with every valid pair
    // listed, a code narrows it, a click on a favourite box ticks without choosing, "Favorites Only"
    // keeps the favourites, Select hands back the pair. Cancel leaves the caller's texts alone.
    void microbiologyPicker()
    {
        m_db.exec(QStringLiteral("UPDATE FLU_MicroBioParamCodes SET favorite = 0 WHERE Paramcode IN ('31501', '31625')"));
        m_db.exec(QStringLiteral("INSERT INTO parm_meth (parm_cd, meth_cd, parm_meth_vld_fg) VALUES ('31649', 'MFTC1', 'N')"));
        m_db.exec(QStringLiteral("INSERT INTO FLU_MicroBioParamCodes (Paramcode, MethodCode, favorite) VALUES ('31649', 'MFTC1', -1)"));

        QString startPair, title;
        QStringList atStart, boxCodes, byCode, favoritesOnly;
        bool openAfterTick = false;
        drive(QStringLiteral("TloadMBparamsform"), [&](QDialog* dlg) {
            auto* grid = child<QTableView>(dlg, "fldparmGrid");
            auto* codes = child<QComboBox>(dlg, "cbParamcode");
            title = dlg->windowTitle();
            startPair = currentText(grid, QStringLiteral("P Code")) + "/" + currentText(grid, QStringLiteral("Method"));
            atStart = columnTexts(grid, QStringLiteral("P Code"));
            boxCodes = comboItems(codes);
            codes->setCurrentIndex(codes->findText(QStringLiteral("31501")));
            byCode = columnTexts(grid, QStringLiteral("P Code"));
            clickCell(grid, QStringLiteral("P Code"), QStringLiteral("31501"), QStringLiteral("Favorite"));
            openAfterTick = dlg->isVisible();
            child<QCheckBox>(dlg, "CBShowFavorite")->setChecked(true);
            favoritesOnly = columnTexts(grid, QStringLiteral("P Code"));
            child<QPushButton>(dlg, "btSelect")->click();
        });
        QString parm = QStringLiteral("31633"), meth = QStringLiteral("MFEC1");
        QCOMPARE(call<load_microbug_param_t>("load_microbug_param", parm, meth, QStringLiteral("50468")), -1);

        QCOMPARE(title, QStringLiteral("mb parameters"));
        QCOMPARE(startPair, QStringLiteral("31633/MFEC1"));
        // Every valid pair, favourite or not; the invalid pair and the excluded code are not offered.
        QCOMPARE(atStart, (QStringList{"31501", "31625", "31633", "31649", "50569"}));
        QVERIFY(!boxCodes.contains("50468"));
        QCOMPARE(byCode, QStringList{"31501"});
        QVERIFY(openAfterTick);
        QCOMPARE(favorite("SELECT favorite FROM FLU_MicroBioParamCodes WHERE Paramcode = '31501'"), -1);
        QCOMPARE(favoritesOnly, QStringList{"31501"});
        QCOMPARE(parm, QStringLiteral("31501"));
        QCOMPARE(meth, QStringLiteral("MFTC1"));

        drive(QStringLiteral("TloadMBparamsform"), [&](QDialog* dlg) { child<QPushButton>(dlg, "btCancel")->click(); });
        QCOMPARE(call<load_microbug_param_t>("load_microbug_param", parm, meth, QString()), 0);
        QCOMPARE(parm, QStringLiteral("31501"));
        QCOMPARE(meth, QStringLiteral("MFTC1"));
    }

    // Titles of the code-table search by field; rows in the table's sort order. A field that names no
    // code list is refused before anything reaches the database.
    void codeSearchCaptions_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("firstCodes");
        QTest::newRow("medium_cd") << "medium_cd" << "Sample Medium" << "WS,WG,WW";
        QTest::newRow("anl_src_cd") << "anl_src_cd" << "Analysis Source" << "";
        QTest::newRow("anl_stat_cd") << "anl_stat_cd" << "Analysis Status" << "";
        QTest::newRow("hyd_cond_cd") << "hyd_cond_cd" << "Hydrologic Condition" << "";
        QTest::newRow("samp_type_cd") << "samp_type_cd" << "Sample Type" << "";
        QTest::newRow("hyd_event_cd") << "hyd_event_cd" << "Hydrologic Event" << "";
        QTest::newRow("proto_org_cd") << "proto_org_cd" << "Agencies" << "";
        QTest::newRow("tz_cd keeps the form's title") << "tz_cd" << "Site Locator" << "EST,EDT,CST";
    }
    void codeSearchCaptions()
    {
        QFETCH(QString, field);
        QFETCH(QString, caption);
        QFETCH(QString, firstCodes);

        QString title;
        QStringList codes;
        drive(QStringLiteral("Tsamcdsrchform"), [&](QDialog* dlg) {
            title = dlg->windowTitle();
            codes = columnTexts(child<QTableView>(dlg, "cxGrid1"), QStringLiteral("Code"));
            child<QPushButton>(dlg, "btCancel")->click();
        });
        QString value = QStringLiteral("kept");
        QCOMPARE(call<samp_cd_srch_full_t>("samp_cd_srch_full", field, value), 0);
        QCOMPARE(title, caption);
        QVERIFY2(!codes.isEmpty(), "every code table ships rows");
        if (!firstCodes.isEmpty())
            QCOMPARE(codes.mid(0, 3).join(','), firstCodes);
        QCOMPARE(value, QStringLiteral("kept"));
    }
    void codeSearchRefusesUnknownField()
    {
        brixtest::MessageRecorder recorder;
        QString value = QStringLiteral("kept");
        QCOMPARE(call<samp_cd_srch_full_t>("samp_cd_srch_full", QStringLiteral("medium_cd] ; DROP TABLE parm; --"), value),
                 0);
        QCOMPARE(value, QStringLiteral("kept"));
        QCOMPARE(recorder.messages.size(), 1);
        QVERIFY(recorder.texts().first().contains(QStringLiteral("no code list")));
        QVERIFY(m_db.tableExists(QStringLiteral("parm")));
    }

    // The code-table search: it shows the saved page and opens on the caller's code; the code box
    // filters by containment and takes the user's "%" and "_" literally; a click on a favourite box
    // ticks without choosing; Cancel keeps the caller's code and still saves both settings. Then a click
    // on a code chooses it.
    void codeSearch()
    {
        m_program->writeIni(QStringLiteral("[ParameterSearch]\nShowFavorites=false\nsearchdefault=1\n"));

        int startPage = -1;
        QString startCode, typed;
        QStringList containing, percent, favoritesOnly;
        bool openAfterTick = false;
        drive(QStringLiteral("Tsamcdsrchform"), [&](QDialog* dlg) {
            auto* grid = child<QTableView>(dlg, "cxGrid1");
            auto* pages = child<QTabWidget>(dlg, "PageControl1");
            startPage = pages->currentIndex();
            startCode = currentText(grid, QStringLiteral("Code"));
            pages->setCurrentIndex(0);
            auto* code = child<QLineEdit>(dlg, "fxd_va");
            QTest::keyClicks(code, QStringLiteral("q"));
            typed = code->text();
            containing = columnTexts(grid, QStringLiteral("Code"));
            child<QLineEdit>(dlg, "code_desc")->setText(QStringLiteral("%"));
            percent = columnTexts(grid, QStringLiteral("Code"));
            child<QLineEdit>(dlg, "code_desc")->setText(QStringLiteral("quality"));
            clickCell(grid, QStringLiteral("Code"), QStringLiteral("WGQ"), QStringLiteral("Favorite"));
            openAfterTick = dlg->isVisible();
            child<QCheckBox>(dlg, "CBShowFavorite")->setChecked(true);
            favoritesOnly = columnTexts(grid, QStringLiteral("Code"));
            child<QPushButton>(dlg, "btCancel")->click();
        });
        QString value = QStringLiteral("WG");
        QCOMPARE(call<samp_cd_srch_full_t>("samp_cd_srch_full", QStringLiteral("medium_cd"), value), 0);

        QCOMPARE(startPage, 1);
        QCOMPARE(startCode, QStringLiteral("WG"));
        QCOMPARE(typed, QStringLiteral("Q"));
        QCOMPARE(containing, (QStringList{"WSQ", "WGQ", "OAQ"}));
        QCOMPARE(percent, QStringList{});
        QVERIFY(openAfterTick);
        QCOMPARE(favorite("SELECT favorite FROM medium_cd WHERE medium_cd = 'WGQ'"), -1);
        QCOMPARE(favoritesOnly, QStringList{"WGQ"});
        QCOMPARE(value, QStringLiteral("WG"));
        const brix::IniFile ini(m_program->iniPath());
        QCOMPARE(ini.readString(QStringLiteral("ParameterSearch"), QStringLiteral("ShowFavorites")), QStringLiteral("true"));
        QCOMPARE(ini.readString(QStringLiteral("ParameterSearch"), QStringLiteral("searchdefault")), QStringLiteral("0"));

        QStringList listed;
        drive(QStringLiteral("Tsamcdsrchform"), [&](QDialog* dlg) {
            auto* grid = child<QTableView>(dlg, "cxGrid1");
            listed = columnTexts(grid, QStringLiteral("Code"));
            clickCell(grid, QStringLiteral("Code"), QStringLiteral("WGQ"), QStringLiteral("Code"));
        });
        QCOMPARE(call<samp_cd_srch_full_t>("samp_cd_srch_full", QStringLiteral("medium_cd"), value), -1);
        QCOMPARE(listed, QStringList{"WGQ"});
        QCOMPARE(value, QStringLiteral("WGQ"));
    }

    // "Favorites Only" keeps the rows whose flag is set, whatever true was written as; unticked it lists
    // every row, also one whose flag was never written (a database whose column still allows NULL).
    void favourites_data()
    {
        QTest::addColumn<bool>("favoritesOnly");
        QTest::addColumn<QStringList>("agencies");
        QTest::newRow("favourites only") << true << QStringList{"TRUEM", "TRUE1"};
        QTest::newRow("all rows") << false << QStringList{"TRUEM", "FALSE", "NULL", "TRUE1"};
    }
    void favourites()
    {
        QFETCH(bool, favoritesOnly);
        QFETCH(QStringList, agencies);
        m_db.execScript(QStringLiteral(
            "DROP TABLE agency;"
            "CREATE TABLE agency (agency_cd TEXT COLLATE NOCASE, favorite INTEGER, agency_nm TEXT COLLATE NOCASE);"
            "INSERT INTO agency (agency_cd, favorite) VALUES ('TRUEM', -1), ('FALSE', 0), ('NULL', NULL), ('TRUE1', 1);"));

        QStringList listed;
        QString title;
        drive(QStringLiteral("Tagencycodesrch"), [&](QDialog* dlg) {
            title = dlg->windowTitle();
            child<QCheckBox>(dlg, "CBShowFavorite")->setChecked(favoritesOnly);
            auto* grid = child<QTableView>(dlg, "cxGrid1");
            listed = columnTexts(grid, QStringLiteral("Agency"));
            grid->setCurrentIndex(grid->model()->index(listed.size() - 1, 0));
            child<QPushButton>(dlg, "btOK")->click();
        });
        QString agency = QStringLiteral("TRUEM");
        QCOMPARE(call<agencysearch_full_t>("agencysearch_full", QStringLiteral("Agency Code"), agency), -1);
        QCOMPARE(title, QStringLiteral("Agency Code"));
        QCOMPARE(listed, agencies);
        QCOMPARE(agency, agencies.last());
    }

    // The fixed-value search is titled by the parameter and returns value and name; the site-inventory
    // search lists the codes of the item it is given and returns the chosen code's label.
    void fixedValueAndSiteInventorySearches()
    {
        QString title;
        drive(QStringLiteral("Tfxdparmsrchform"), [&](QDialog* dlg) {
            title = dlg->windowTitle();
            auto* grid = child<QTableView>(dlg, "cxGrid1");
            const int r = columnTexts(grid, QStringLiteral("Code")).indexOf(QStringLiteral("2"));
            grid->setCurrentIndex(grid->model()->index(r, columnOf(grid, QStringLiteral("Code"))));
            child<QPushButton>(dlg, "btSelect")->click();
        });
        QString va, nm;
        QCOMPARE(call<parametersearch_full_t>("parametersearch_full", QStringLiteral("00041"), va, nm, QString()), -1);
        QCOMPARE(title, QStringLiteral("00041 Weather"));
        QCOMPARE(va, QStringLiteral("2"));
        QCOMPARE(nm, QStringLiteral("Overcast"));

        QStringList codes;
        drive(QStringLiteral("Tharvcodesrch"), [&](QDialog* dlg) {
            auto* grid = child<QTableView>(dlg, "cxGrid1");
            codes = columnTexts(grid, QStringLiteral("HARVCODE"));
            grid->setCurrentIndex(grid->model()->index(codes.indexOf(QStringLiteral("M")), 0));
            child<QPushButton>(dlg, "btOK")->click();
        });
        QString code = QStringLiteral("243");
        QCOMPARE(call<Harv_parametersearch_full_t>("Harv_parametersearch_full", QStringLiteral("Water level reference"),
                                                   QStringLiteral("ignored"), code),
                 -1);
        QCOMPARE(codes, (QStringList{"L", "M", "S"}));
        QCOMPARE(code, QStringLiteral("WATER LEVEL REFERENCED TO MEASURING POINT (MP)"));
    }

    // Fixed values are numbers kept as text: the search lists them by value, an empty one first, and its
    // name box finds a name whatever the case of its letters, umlauts included.
    void fixedValuesByNumber()
    {
        m_db.execScript(QStringLiteral(
            "INSERT INTO fxd (parm_cd, fxd_va, fxd_nm) VALUES ('99990', '50', 'Fifty'), ('99990', '4010', 'Far'), "
            "('99990', '10', 'Zürich'), ('99990', ' 20', 'Twenty'), ('99990', '', 'None'), ('99990', '9', 'ZÜRICHSEE');"));
        QStringList listed, found;
        drive(QStringLiteral("Tfxdparmsrchform"), [&](QDialog* dlg) {
            auto* grid = child<QTableView>(dlg, "cxGrid1");
            listed = columnTexts(grid, QStringLiteral("Code"));
            child<QLineEdit>(dlg, "code_desc")->setText(QStringLiteral("zürich"));
            found = columnTexts(grid, QStringLiteral("Description"));
        });
        QString va, nm;
        QCOMPARE(call<parametersearch_full_t>("parametersearch_full", QStringLiteral("99990"), va, nm, QString()), 0);
        QCOMPARE(listed, (QStringList{"", "9", "10", "20", "50", "4010"}));
        QCOMPARE(found, (QStringList{"ZÜRICHSEE", "Zürich"}));
    }
};

QTEST_MAIN(TestPrendal)
#include "test_prendal.moc"
