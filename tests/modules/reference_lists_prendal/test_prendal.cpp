// The parameter pickers and code searches, loaded by the names their callers spell and driven through
// their controls on the modal dialog in front, on a fresh database made by the upgrade entry. Each test
// lists rows it made itself, so that a change of the shipped reference rows does not move it.

#include "common/entries/Prendal.h"
#include "platform/db/database.h"
#include "platform/ini/inifile.h"
#include "platform/loader/library.h"
#include "platform/ui/checkcolumn.h"
#include "platform/ui/gridkit.h"
#include "support/brixtest.h"
#include "support/tabwalk.h"
#include "support/windowfit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QPushButton>
#include <QTabBar>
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

// Two families of parameters of the test's own: "zz" with four parameters, and "zzb", whose code
// contains "zz", with two; 91009 has no method at all and 91004 one invalid method.
const char* const kFamilies =
    "INSERT INTO FAM_CD (parm_fam_cd, parm_fam_cd_desc_short, parm_fam_cd_desc, parm_fam_cd_sort) "
    "  VALUES ('zz', 'ZZ', 'ZED TESTS', 998), ('zzb', 'ZZB', 'ZED TESTS B', 999);"
    "INSERT INTO meth (meth_cd, meth_nm) VALUES ('ZM01', 'Zed method one'), "
    "  ('ZM02', 'Zed method two, a longer name'), ('ZM03', 'Zed method three');"
    "INSERT INTO parm (parm_cd, parm_nm, parm_unt_tx, parm_seq_nu) VALUES ('91001', 'ZED LEVEL ONE', 'mg/L', 1), "
    "  ('91002', 'ZED SATURATION', '% sat', 2), ('91003', 'ZED LEVEL THREE', 'mg/L', 3), "
    "  ('91004', 'ZED DEPTH', 'ft', 4), ('91005', 'ZED B LEVEL', 'mg/L', 5), ('91009', 'ZED NO METHOD', 'ft', 9);"
    "INSERT INTO FLU_ParamCodeDictionary (parm_cd, parm_fam_cd, ReportingUnits, description) VALUES "
    "  ('91001', 'zz', 'mg/L', 'Zed one'), ('91002', 'zz', '% saturatn', 'Zed two'), ('91003', 'zz', 'mg/L', 'Zed three'), "
    "  ('91004', 'zz', 'ft', 'Zed four'), ('91005', 'zzb', 'mg/L', 'Zed five'), ('91009', 'zzb', 'ft', 'Zed none');"
    "INSERT INTO parm_meth (parm_cd, meth_cd, parm_meth_vld_fg) VALUES ('91001', 'ZM01', 'Y'), ('91001', 'ZM02', 'Y'), "
    "  ('91002', 'ZM01', 'Y'), ('91003', 'ZM01', 'Y'), ('91004', 'ZM02', 'Y'), ('91004', 'ZM03', 'N'), ('91005', 'ZM01', 'Y');";

// The microbiology definitions, the test's own only: 91001/ZM03 is no valid pair.
const char* const kMicrobiology =
    "DELETE FROM FLU_MicroBioParamCodes;"
    "UPDATE FLU_ParamCodeDictionary SET parm_fam_cd = 'mb' WHERE parm_cd IN ('91001', '91002', '91003');"
    "INSERT INTO FLU_MicroBioParamCodes (Paramcode, MethodCode, favorite) VALUES ('91001', 'ZM01', 0), "
    "  ('91001', 'ZM02', -1), ('91002', 'ZM01', 0), ('91003', 'ZM01', -1), ('91001', 'ZM03', -1);";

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
    QCoreApplication::processEvents();  // the list is filtered again once the click has been handled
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

// The columns of a grid that cannot be read whole: a header or a value wider than its column, or a
// column out of the grid's sight.
QStringList unreadableColumns(const QTableView* grid)
{
    QStringList cut;
    const QHeaderView* header = grid->horizontalHeader();
    int right = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        const QString caption = grid->model()->headerData(c, Qt::Horizontal).toString();
        // Its caption and its usual texts whole; a text longer than those elides (its whole text the
        // cell's tooltip) rather than widening the list.
        const int wanted = qMax(header->sectionSizeHint(c), brix::ui::usualColumnWidth(grid, c) - 2);
        if (header->sectionSize(c) < wanted)
            cut << caption;
        right = qMax(right, header->sectionViewportPosition(c) + header->sectionSize(c));
    }
    if (right > grid->viewport()->width())
        cut << QStringLiteral("(wider than the grid)");
    return cut;
}

// One search opened the way its caller opens it; what the entry hands back goes to `out`.
int openSearch(const QString& which, QString& out)
{
    QString second;
    if (which == QLatin1String("family"))
        return call<load_param_t>("load_param", QStringLiteral("zz"), out, second, QString());
    if (which == QLatin1String("all families"))
        return call<load_param_t>("load_param", QString(), out, second, QString());
    if (which == QLatin1String("microbiology"))
        return call<load_microbug_param_t>("load_microbug_param", out, second, QString());
    if (which == QLatin1String("code table"))
        return call<samp_cd_srch_full_t>("samp_cd_srch_full", QStringLiteral("medium_cd"), out);
    if (which == QLatin1String("time datum"))  // as the water-level sheet searches, the shipped zones
        return call<samp_cd_srch_full_t>("samp_cd_srch_full", QStringLiteral("tz_cd"), out);
    if (which == QLatin1String("fixed values"))
        return call<parametersearch_full_t>("parametersearch_full", QStringLiteral("99990"), out, second, QString());
    if (which == QLatin1String("site inventory")) {
        QString code = QStringLiteral("Z99");
        const int result = call<Harv_parametersearch_full_t>("Harv_parametersearch_full", QStringLiteral("Zed item"),
                                                             QString(), code);
        if (code != QLatin1String("Z99"))
            out = code;
        return result;
    }
    return call<agencysearch_full_t>("agencysearch_full", QStringLiteral("Agency Code"), out);
}

}  // namespace

class TestPrendal : public QObject {
    Q_OBJECT

    std::unique_ptr<brixtest::TempProgram> m_program;
    Connection m_db;

    int favorite(const QString& sql) { return m_db.scalar(sql).toInt(); }

private slots:
    void init()
    {
        m_program.reset();
        m_program = std::make_unique<brixtest::TempProgram>();
        QVERIFY(m_program->makeDatabase());
        m_db = m_program->db();
        m_db.execScript(QString::fromLatin1(kFamilies));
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

    // What every search window does: it opens centred over its caller's window with the first row
    // current, the focus in its search box (in the list where the window's filters are lists of
    // their own) and every column readable; Down moves to the next row and leaves the filters as they
    // were; Enter and a double click choose the current row, Escape leaves with nothing chosen.
    void windowConventions_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("searchBox");
        QTest::addColumn<QString>("chosen");  // the caption of the column the entry hands back
        QTest::newRow("family") << "family" << "Tloadparamsform" << "fldparmGrid" << "fldparmGrid" << "P Code";
        QTest::newRow("microbiology") << "microbiology" << "TloadMBparamsform" << "fldparmGrid" << "fldparmGrid" << "P Code";
        QTest::newRow("all families") << "all families" << "Tgetfieldparamform" << "qparmGrid" << "ParamCd" << "P Code";
        QTest::newRow("code table") << "code table" << "Tsamcdsrchform" << "cxGrid1" << "fxd_va" << "Code";
        QTest::newRow("fixed values") << "fixed values" << "Tfxdparmsrchform" << "cxGrid1" << "fxd_va" << "Code";
        QTest::newRow("site inventory") << "site inventory" << "Tharvcodesrch" << "cxGrid1" << "HARVParamCd" << "Label";
        QTest::newRow("agency") << "agency" << "Tagencycodesrch" << "cxGrid1" << "agency_cd" << "Agency";
    }
    void windowConventions()
    {
        QFETCH(QString, search);
        QFETCH(QString, form);
        QFETCH(QString, grid);
        QFETCH(QString, searchBox);
        QFETCH(QString, chosen);
        m_db.execScript(QString::fromLatin1(kMicrobiology));
        // The family keeps two rows to move between.
        m_db.execScript(QStringLiteral(
            "UPDATE FLU_ParamCodeDictionary SET parm_fam_cd = 'zz' WHERE parm_cd = '91005';"
            "INSERT INTO fxd (parm_cd, fxd_va, fxd_nm) VALUES ('99990', '1', 'Zed fixed value one'), ('99990', '2', 'Two');"
            "INSERT INTO FLU_HARV_PARAMCODES (HARVPARAMCODE) VALUES ('Z99');"
            "INSERT INTO FLU_HARV_PARAMCODES_DETAIL (HARVPARAMCODE, HARVCODE, Label) VALUES ('Z99', 'A', 'ZED FIRST LABEL'), "
            "  ('Z99', 'B', 'ZED SECOND LABEL');"
            "UPDATE agency SET favorite = -1;"));

        QWidget caller;
        caller.setWindowTitle(QStringLiteral("caller"));
        // In the middle of the screen: a window as wide as its columns is then centred over the caller
        // rather than held back by the screen's edge.
        QRect place(0, 0, 500, 400);
        place.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
        caller.setGeometry(place);
        caller.show();
        QApplication::setActiveWindow(&caller);
        QVERIFY(QTest::qWaitForWindowActive(&caller));

        QString focus, firstRow, current, afterDown, afterUp;
        QStringList cut, filtersBefore, filtersAfter;
        QPoint offCentre;
        // What the window's filters hold: its combo boxes and search boxes.
        const auto filters = [](QDialog* dlg) {
            QStringList texts;
            for (const auto* box : dlg->findChildren<QComboBox*>())
                texts << box->objectName() + QLatin1Char('=') + box->currentText();
            for (const auto* box : dlg->findChildren<QLineEdit*>())
                texts << box->objectName() + QLatin1Char('=') + box->text();
            return texts;
        };
        drive(form, [&](QDialog* dlg) {
            auto* view = child<QTableView>(dlg, qPrintable(grid));
            focus = dlg->focusWidget() ? dlg->focusWidget()->objectName() : QString();
            current = QString::number(view->currentIndex().row());
            firstRow = view->model()->index(0, columnOf(view, chosen)).data().toString().trimmed();
            cut = unreadableColumns(view);
            offCentre = dlg->frameGeometry().center() - caller.frameGeometry().center();
            filtersBefore = filters(dlg);
            brixtest::keepShot(dlg, QStringLiteral("picker-") + form);
            QTest::keyClick(dlg->focusWidget(), Qt::Key_Down);
            afterDown = QString::number(view->currentIndex().row());
            QTest::keyClick(dlg->focusWidget(), Qt::Key_Up);
            afterUp = QString::number(view->currentIndex().row());
            filtersAfter = filters(dlg);
            QTest::keyClick(dlg, Qt::Key_Escape);
        });
        QString out = QStringLiteral("kept");
        QCOMPARE(openSearch(search, out), 0);
        QCOMPARE(out, QStringLiteral("kept"));
        QCOMPARE(focus, searchBox);
        QCOMPARE(current, QStringLiteral("0"));
        QCOMPARE(afterDown, QStringLiteral("1"));
        QCOMPARE(afterUp, QStringLiteral("0"));
        QCOMPARE(filtersAfter, filtersBefore);
        QVERIFY(!firstRow.isEmpty());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
        QVERIFY2(offCentre.manhattanLength() <= 24, qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));

        drive(form, [](QDialog* dlg) { QTest::keyClick(dlg->focusWidget(), Qt::Key_Return); });
        out = QStringLiteral("kept");
        QCOMPARE(openSearch(search, out), -1);
        QCOMPARE(out, firstRow);

        drive(form, [&](QDialog* dlg) {
            auto* view = child<QTableView>(dlg, qPrintable(grid));
            const QRect cell = view->visualRect(view->model()->index(0, columnOf(view, chosen)));
            // A double click as the window system delivers it: a click, then the second press.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        });
        out = QStringLiteral("kept");
        QCOMPARE(openSearch(search, out), -1);
        QCOMPARE(out, firstRow);
    }

    // Every search opens with its title, its tab captions, its column captions and its buttons whole, with
    // rows to list as with none (a code table or an agency list the site has not filled yet).
    void opensWithTitleAndTabsWhole_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("empty");
        const QList<QPair<QString, QString>> searches{{"family", "Tloadparamsform"},
                                                      {"microbiology", "TloadMBparamsform"},
                                                      {"all families", "Tgetfieldparamform"},
                                                      {"code table", "Tsamcdsrchform"},
                                                      {"fixed values", "Tfxdparmsrchform"},
                                                      {"site inventory", "Tharvcodesrch"},
                                                      {"agency", "Tagencycodesrch"}};
        for (const auto& [search, form] : searches) {
            QTest::addRow("%s, rows", qPrintable(search)) << search << form << false;
            QTest::addRow("%s, empty", qPrintable(search)) << search << form << true;
        }
        QTest::addRow("time datum, rows") << QStringLiteral("time datum") << QStringLiteral("Tsamcdsrchform") << false;
    }
    void opensWithTitleAndTabsWhole()
    {
        QFETCH(QString, search);
        QFETCH(QString, form);
        QFETCH(bool, empty);
        m_db.execScript(QString::fromLatin1(kMicrobiology));
        m_db.execScript(empty ? QStringLiteral("DELETE FROM FLU_ParamCodeDictionary; DELETE FROM FLU_MicroBioParamCodes; "
                                               "DELETE FROM medium_cd; DELETE FROM agency;")
                              : QStringLiteral("INSERT INTO fxd (parm_cd, fxd_va, fxd_nm) VALUES ('99990', '1', 'Zed one');"
                                               "INSERT INTO FLU_HARV_PARAMCODES (HARVPARAMCODE) VALUES ('Z99');"
                                               "INSERT INTO FLU_HARV_PARAMCODES_DETAIL (HARVPARAMCODE, HARVCODE, Label) "
                                               "  VALUES ('Z99', 'A', 'ZED FIRST LABEL');"
                                               "UPDATE agency SET favorite = -1;"));
        QWidget caller;
        caller.setWindowTitle(QStringLiteral("caller"));
        caller.resize(500, 400);
        caller.show();
        QApplication::setActiveWindow(&caller);
        QVERIFY(QTest::qWaitForWindowActive(&caller));
        QStringList unfit;
        int rows = -1;
        drive(form, [&](QDialog* dlg) {
            rows = dlg->findChild<QTableView*>()->model()->rowCount();
            unfit = brixtest::openingSizeProblems(dlg);
            for (QTabBar* tabs : dlg->findChildren<QTabBar*>())
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->isVisible() && tabs->tabRect(i).right() >= tabs->width())
                        unfit << QStringLiteral("tab \"%1\" is cut").arg(tabs->tabText(i));
            brixtest::keepShotsOpenAndSmallest(dlg, QStringLiteral("open-") + QString::fromLatin1(QTest::currentDataTag()));
        });
        QString out;
        openSearch(search, out);
        QCOMPARE(rows == 0, empty);
        QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join(QLatin1Char('\n'))));
    }

    // The exclusion list leaves its codes out of the code box and out of the list; only digits and
    // commas count, and nothing of it reaches the SQL text.
    void exclusionList_data()
    {
        QTest::addColumn<QString>("exclusions");
        QTest::addColumn<QStringList>("codes");  // the family's codes left, in dictionary order

        const QStringList all{"91001", "91002", "91003", "91004"};
        QTest::newRow("empty") << "" << all;
        QTest::newRow("one code") << "91002" << QStringList{"91001", "91003", "91004"};
        QTest::newRow("two codes") << "91002,91003" << QStringList{"91001", "91004"};
        QTest::newRow("blanks ignored") << " 91002 , 91003 " << QStringList{"91001", "91004"};
        QTest::newRow("letters ignored") << "9100x2,abc" << QStringList{"91001", "91003", "91004"};
        QTest::newRow("empty groups") << ",91004," << QStringList{"91001", "91002", "91003"};
        QTest::newRow("SQL text") << "\"; DROP TABLE parm; --" << all;
        QTest::newRow("every code") << "91001,91002,91003,91004" << QStringList{};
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
        QCOMPARE(call<load_param_t>("load_param", QStringLiteral("zz"), parm, meth, exclusions), 0);

        QCOMPARE(title, QStringLiteral("zz parameters"));
        QCOMPARE(boxCodes, codes);
        QStringList sorted = codes;
        sorted.sort();
        QCOMPARE(gridCodes, sorted);
        QCOMPARE(parm, QStringLiteral("in"));
        QCOMPARE(meth, QStringLiteral("put"));
        QVERIFY(m_db.tableExists(QStringLiteral("parm")));
    }

    // The family picker opens on the caller's pair and lists valid pairs only; a reporting unit empties
    // the code box and the other way round; Select hands back the current pair.
    void familyPicker()
    {
        QString startPair, afterUnit, afterCode;
        QStringList listed, unitRows;
        drive(QStringLiteral("Tloadparamsform"), [&](QDialog* dlg) {
            auto* grid = child<QTableView>(dlg, "fldparmGrid");
            auto* codes = child<QComboBox>(dlg, "cbParamcode");
            auto* units = child<QComboBox>(dlg, "cbReportingUnits");
            startPair = currentText(grid, QStringLiteral("P Code")) + "/" + currentText(grid, QStringLiteral("Method"));
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                listed << grid->model()->index(r, columnOf(grid, "P Code")).data().toString() + "/"
                              + grid->model()->index(r, columnOf(grid, "Method")).data().toString();
            codes->setCurrentIndex(codes->findText(QStringLiteral("91004")));
            units->setCurrentIndex(units->findText(QStringLiteral("% saturatn")));
            unitRows = distinct(columnTexts(grid, QStringLiteral("P Code")));
            afterUnit = QString::number(codes->currentIndex());
            codes->setCurrentIndex(codes->findText(QStringLiteral("91001")));
            afterCode = QString::number(units->currentIndex()) + " " + currentText(grid, QStringLiteral("P Code"));
            child<QPushButton>(dlg, "btSelect")->click();
        });
        QString parm = QStringLiteral("91001"), meth = QStringLiteral("ZM02");
        QCOMPARE(call<load_param_t>("load_param", QStringLiteral(" zz "), parm, meth, QString()), -1);
        QCOMPARE(startPair, QStringLiteral("91001/ZM02"));
        QCOMPARE(listed, (QStringList{"91001/ZM01", "91001/ZM02", "91002/ZM01", "91003/ZM01", "91004/ZM02"}));
        QCOMPARE(unitRows, QStringList{"91002"});
        QCOMPARE(afterUnit, QStringLiteral("-1"));
        QCOMPARE(afterCode, QStringLiteral("-1 91001"));
        QCOMPARE(parm, QStringLiteral("91001"));
        QCOMPARE(meth, QStringLiteral("ZM01"));
    }

    // The picker over every family: a family lists its own parameters only (not those of a family whose
    // code contains it), and Select hands back a method of the chosen parameter, or none when it has none.
    void allFamiliesPicker()
    {
        QString startPair;
        QStringList family;
        drive(QStringLiteral("Tgetfieldparamform"), [&](QDialog* dlg) {
            auto* parms = child<QTableView>(dlg, "qparmGrid");
            auto* meths = child<QTableView>(dlg, "qmethGrid");
            auto* families = child<QComboBox>(dlg, "parm_fam_cd_desc");
            startPair = currentText(parms, QStringLiteral("P Code")) + "/" + currentText(meths, QStringLiteral("method Code"));
            families->setCurrentIndex(families->findText(QStringLiteral("ZED TESTS")));
            family = columnTexts(parms, QStringLiteral("P Code"));
            parms->setCurrentIndex(parms->model()->index(family.indexOf("91004"), 0));
            child<QPushButton>(dlg, "btSelect")->click();
        });
        QString parm = QStringLiteral("91001"), meth = QStringLiteral("ZM02");
        QCOMPARE(call<load_param_t>("load_param", QString(), parm, meth, QString()), -1);
        QCOMPARE(startPair, QStringLiteral("91001/ZM02"));
        QCOMPARE(family, (QStringList{"91001", "91002", "91003", "91004"}));
        QCOMPARE(parm, QStringLiteral("91004"));
        QCOMPARE(meth, QStringLiteral("ZM02"));

        drive(QStringLiteral("Tgetfieldparamform"), [&](QDialog* dlg) {
            child<QLineEdit>(dlg, "ParamCd")->setText(QStringLiteral("91009"));
            child<QPushButton>(dlg, "btSelect")->click();
        });
        meth = QStringLiteral("ZM01");
        QCOMPARE(call<get_field_parm_cd_t>("get_field_parm_cd", parm, meth), -1);
        QCOMPARE(parm, QStringLiteral("91009"));
        QCOMPARE(meth, QString());
    }

    // Typing a partial code or description into the picker over every family reads the list from its
    // first parameter, whichever was current before and though it is still listed.
    void allFamiliesTypingReadsFromTheFirstRow_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("parm");  // made current first
        QTest::newRow("partial code") << "ParamCd" << "9100" << "91004";
        QTest::newRow("partial description") << "OSFdescription" << "ZED LEVEL" << "91003";
    }
    void allFamiliesTypingReadsFromTheFirstRow()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, parm);
        QString picked;
        QStringList listed;
        int current = -1;
        drive(QStringLiteral("Tgetfieldparamform"), [&](QDialog* dlg) {
            auto* parms = child<QTableView>(dlg, "qparmGrid");
            parms->setCurrentIndex(parms->model()->index(columnTexts(parms, QStringLiteral("P Code")).indexOf(parm), 0));
            picked = currentText(parms, QStringLiteral("P Code"));
            child<QLineEdit>(dlg, box.toLatin1().constData())->setText(typed);
            listed = columnTexts(parms, QStringLiteral("P Code"));
            current = parms->currentIndex().row();
        });
        QString code, meth;
        call<load_param_t>("load_param", QString(), code, meth, QString());
        QCOMPARE(picked, parm);
        QVERIFY2(listed.indexOf(parm) > 0, qPrintable(listed.join(QLatin1Char(','))));
        QCOMPARE(current, 0);
    }

    // The picker over every family opens with room for half a dozen methods under the long parameter
    // list, and still shows a few rows of each grid when made as small as it goes.
    void allFamiliesPickerShowsMethods()
    {
        const auto rowsShown = [](QTableView* view) {
            return view->viewport()->height() / qMax(1, view->verticalHeader()->defaultSectionSize());
        };
        int parmsOpened = 0, methsOpened = 0, parmsSmallest = 0, methsSmallest = 0;
        drive(QStringLiteral("Tgetfieldparamform"), [&](QDialog* dlg) {
            auto* parms = child<QTableView>(dlg, "qparmGrid");
            auto* meths = child<QTableView>(dlg, "qmethGrid");
            QApplication::processEvents();
            parmsOpened = rowsShown(parms);
            methsOpened = rowsShown(meths);
            brixtest::keepShot(dlg, QStringLiteral("parameter-methods-opened"));
            dlg->resize(dlg->minimumSize());
            QApplication::processEvents();
            parmsSmallest = rowsShown(parms);
            methsSmallest = rowsShown(meths);
            brixtest::keepShot(dlg, QStringLiteral("parameter-methods-smallest"));
            QTest::keyClick(dlg, Qt::Key_Escape);
        });
        QString parm, meth;
        QCOMPARE(call<load_param_t>("load_param", QString(), parm, meth, QString()), 0);
        QVERIFY2(methsOpened >= 6, qPrintable(QString::number(methsOpened)));
        QVERIFY2(parmsOpened >= methsOpened, qPrintable(QStringLiteral("%1 parameters, %2 methods").arg(parmsOpened).arg(methsOpened)));
        QVERIFY2(methsSmallest >= 3 && parmsSmallest >= 3,
                 qPrintable(QStringLiteral("%1 parameters, %2 methods").arg(parmsSmallest).arg(methsSmallest)));
    }

    // The microbiology picker driven as a user would: it opens on the caller's pair with every valid pair
    // listed, a code narrows it, a click on a favourite box ticks without choosing, "Favorites Only"
    // keeps the favourites, Select hands back the pair. Cancel leaves the caller's texts alone.
    void microbiologyPicker()
    {
        m_db.execScript(QString::fromLatin1(kMicrobiology));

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
            codes->setCurrentIndex(codes->findText(QStringLiteral("91002")));
            byCode = columnTexts(grid, QStringLiteral("P Code"));
            clickCell(grid, QStringLiteral("P Code"), QStringLiteral("91002"), QStringLiteral("Favorite"));
            openAfterTick = dlg->isVisible();
            child<QCheckBox>(dlg, "CBShowFavorite")->setChecked(true);
            favoritesOnly = columnTexts(grid, QStringLiteral("P Code"));
            child<QPushButton>(dlg, "btSelect")->click();
        });
        QString parm = QStringLiteral("91001"), meth = QStringLiteral("ZM02");
        QCOMPARE(call<load_microbug_param_t>("load_microbug_param", parm, meth, QStringLiteral("91003")), -1);

        QCOMPARE(title, QStringLiteral("mb parameters"));
        QCOMPARE(startPair, QStringLiteral("91001/ZM02"));
        // Every valid pair, favourite or not; the invalid pair and the excluded code are not offered.
        QCOMPARE(atStart, (QStringList{"91001", "91001", "91002"}));
        QVERIFY(!boxCodes.contains("91003"));
        QCOMPARE(byCode, QStringList{"91002"});
        QVERIFY(openAfterTick);
        QCOMPARE(favorite("SELECT favorite FROM FLU_MicroBioParamCodes WHERE Paramcode = '91002'"), -1);
        QCOMPARE(favoritesOnly, QStringList{"91002"});
        QCOMPARE(parm, QStringLiteral("91002"));
        QCOMPARE(meth, QStringLiteral("ZM01"));

        drive(QStringLiteral("TloadMBparamsform"), [&](QDialog* dlg) { child<QPushButton>(dlg, "btCancel")->click(); });
        QCOMPARE(call<load_microbug_param_t>("load_microbug_param", parm, meth, QString()), 0);
        QCOMPARE(parm, QStringLiteral("91002"));
        QCOMPARE(meth, QStringLiteral("ZM01"));
    }

    // Titles of the code-table search by field; rows in the table's sort order. A field that names no
    // code list is refused before anything reaches the database.
    void codeSearchCaptions_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("caption");
        QTest::newRow("medium_cd") << "medium_cd" << "Sample Medium";
        QTest::newRow("anl_src_cd") << "anl_src_cd" << "Analysis Source";
        QTest::newRow("anl_stat_cd") << "anl_stat_cd" << "Analysis Status";
        QTest::newRow("hyd_cond_cd") << "hyd_cond_cd" << "Hydrologic Condition";
        QTest::newRow("samp_type_cd") << "samp_type_cd" << "Sample Type";
        QTest::newRow("hyd_event_cd") << "hyd_event_cd" << "Hydrologic Event";
        QTest::newRow("proto_org_cd") << "proto_org_cd" << "Agencies";
        QTest::newRow("tz_cd keeps the form's title") << "tz_cd" << "Site Locator";
    }
    void codeSearchCaptions()
    {
        QFETCH(QString, field);
        QFETCH(QString, caption);
        const QString p = field.left(field.indexOf(QLatin1String("_cd")));
        m_db.execScript(QStringLiteral("DELETE FROM %1_cd; INSERT INTO %1_cd (%1_cd, %1_nm, %1_srt_nu) "
                                       "VALUES ('ZC', 'Zed C', 1), ('ZA', 'Zed A', 2), ('ZB', 'Zed B', 3);")
                            .arg(p));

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
        QCOMPARE(codes, (QStringList{"ZC", "ZA", "ZB"}));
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
        m_db.execScript(QStringLiteral(
            "DELETE FROM medium_cd; INSERT INTO medium_cd (medium_cd, medium_nm, medium_srt_nu) VALUES "
            "('WS', 'Surface water', 1), ('WG', 'Ground water', 2), ('WSQ', 'Surface water quality control', 3), "
            "('WGQ', 'Ground water quality control', 4), ('OAQ', 'Blank, quality control', 5);"));
        m_program->writeIni(QStringLiteral("[ParameterSearch]\nShowFavorites=false\nsearchdefault=1\n"));

        int startPage = -1;
        QString startCode, typed, focusAfterPage;
        QStringList containing, percent, favoritesOnly;
        bool openAfterTick = false;
        drive(QStringLiteral("Tsamcdsrchform"), [&](QDialog* dlg) {
            auto* grid = child<QTableView>(dlg, "cxGrid1");
            auto* pages = child<QTabWidget>(dlg, "PageControl1");
            startPage = pages->currentIndex();
            startCode = currentText(grid, QStringLiteral("Code"));
            pages->setCurrentIndex(0);
            focusAfterPage = dlg->focusWidget() ? dlg->focusWidget()->objectName() : QString();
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
        QCOMPARE(focusAfterPage, QStringLiteral("fxd_va"));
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

    // Settings that cannot be written do not keep the user's choice from the caller, and the log says
    // what was lost.
    void unwritableSettingsAreLogged()
    {
        m_db.execScript(QStringLiteral("INSERT INTO fxd (parm_cd, fxd_va, fxd_nm) VALUES ('99990', '7', 'Seven');"));
        // The settings file stands for a file in a folder that is not there: it cannot be written.
        QVERIFY(QFile::link(m_program->folder() + QStringLiteral("missing/brix7.ini"), m_program->iniPath()));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("search settings of.*ParameterSearch.*failed")));
        drive(QStringLiteral("Tfxdparmsrchform"), [&](QDialog* dlg) { child<QPushButton>(dlg, "btSelect")->click(); });
        QString va, nm;
        QCOMPARE(call<parametersearch_full_t>("parametersearch_full", QStringLiteral("99990"), va, nm, QString()), -1);
        QCOMPARE(va, QStringLiteral("7"));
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

    // The agency list read again after the typed text, "Favorites Only" or a favourite tick stands on its
    // first row, whichever row was current before and though it is still listed.
    void agencyFilterReadsFromTheFirstRow_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("agency");  // made current first
        QTest::addColumn<QStringList>("after");
        QTest::newRow("partial agency typed") << "typed" << "TRUE1" << QStringList{"TRUEM", "TRUE1"};
        QTest::newRow("Favorites Only ticked") << "favourites" << "TRUE1" << QStringList{"TRUEM", "TRUE1"};
        QTest::newRow("a favourite ticked") << "tick" << "NULL" << QStringList{"TRUEM", "FALSE", "NULL", "TRUE1"};
    }
    void agencyFilterReadsFromTheFirstRow()
    {
        QFETCH(QString, change);
        QFETCH(QString, agency);
        QFETCH(QStringList, after);
        m_db.execScript(QStringLiteral(
            "DROP TABLE agency;"
            "CREATE TABLE agency (agency_cd TEXT COLLATE NOCASE, favorite INTEGER, agency_nm TEXT COLLATE NOCASE);"
            "INSERT INTO agency (agency_cd, favorite) VALUES ('TRUEM', -1), ('FALSE', 0), ('NULL', NULL), ('TRUE1', 1);"));
        QString picked;
        QStringList listed;
        int current = -1;
        drive(QStringLiteral("Tagencycodesrch"), [&](QDialog* dlg) {
            auto* box = child<QCheckBox>(dlg, "CBShowFavorite");
            box->setChecked(false);
            auto* grid = child<QTableView>(dlg, "cxGrid1");
            grid->setCurrentIndex(grid->model()->index(columnTexts(grid, QStringLiteral("Agency")).indexOf(agency), 0));
            picked = currentText(grid, QStringLiteral("Agency"));
            if (change == QLatin1String("typed"))
                child<QLineEdit>(dlg, "agency_cd")->setText(QStringLiteral("TRUE"));
            else if (change == QLatin1String("favourites"))
                box->setChecked(true);
            else
                qobject_cast<brix::ui::CheckColumnModel*>(grid->model())->setChecked(1, true);
            // A tick is followed by the reading once the tick's own handling has ended.
            (void)QTest::qWaitFor([grid] { return grid->currentIndex().row() == 0; }, 60000);
            listed = columnTexts(grid, QStringLiteral("Agency"));
            current = grid->currentIndex().row();
        });
        QString chosen = QStringLiteral("TRUEM");
        call<agencysearch_full_t>("agencysearch_full", QStringLiteral("Agency Code"), chosen);
        QCOMPARE(picked, agency);
        QCOMPARE(listed, after);
        QCOMPARE(current, 0);
    }

    // The fixed-value search is titled by the parameter and returns value and name; the site-inventory
    // search lists the codes of the item it is given and returns the chosen code's label.
    void fixedValueAndSiteInventorySearches()
    {
        m_db.execScript(QStringLiteral(
            "INSERT INTO parm (parm_cd, parm_nm) VALUES ('99991', 'Zed weather');"
            "INSERT INTO fxd (parm_cd, fxd_va, fxd_nm) VALUES ('99991', '1', 'Clear'), ('99991', '2', 'Overcast');"
            "INSERT INTO FLU_HARV_PARAMCODES (HARVPARAMCODE) VALUES ('Z99'), ('Z98');"
            "INSERT INTO FLU_HARV_PARAMCODES_DETAIL (HARVPARAMCODE, HARVCODE, Label) VALUES "
            "  ('Z99', 'S', 'ZED C LEVEL'), ('Z99', 'L', 'ZED A LEVEL'), ('Z99', 'M', 'ZED B LEVEL'), ('Z98', 'X', 'OTHER ITEM');"));
        QString title;
        drive(QStringLiteral("Tfxdparmsrchform"), [&](QDialog* dlg) {
            title = dlg->windowTitle();
            auto* grid = child<QTableView>(dlg, "cxGrid1");
            const int r = columnTexts(grid, QStringLiteral("Code")).indexOf(QStringLiteral("2"));
            grid->setCurrentIndex(grid->model()->index(r, columnOf(grid, QStringLiteral("Code"))));
            child<QPushButton>(dlg, "btSelect")->click();
        });
        QString va, nm;
        QCOMPARE(call<parametersearch_full_t>("parametersearch_full", QStringLiteral("99991"), va, nm, QString()), -1);
        QCOMPARE(title, QStringLiteral("99991 Zed weather"));
        QCOMPARE(va, QStringLiteral("2"));
        QCOMPARE(nm, QStringLiteral("Overcast"));

        QStringList codes;
        drive(QStringLiteral("Tharvcodesrch"), [&](QDialog* dlg) {
            auto* grid = child<QTableView>(dlg, "cxGrid1");
            codes = columnTexts(grid, QStringLiteral("Code"));
            grid->setCurrentIndex(grid->model()->index(codes.indexOf(QStringLiteral("M")), 0));
            child<QPushButton>(dlg, "btOK")->click();
        });
        QString code = QStringLiteral("Z99");
        QCOMPARE(call<Harv_parametersearch_full_t>("Harv_parametersearch_full", QStringLiteral("Zed item"),
                                                   QStringLiteral("ignored"), code),
                 -1);
        QCOMPARE(codes, (QStringList{"L", "M", "S"}));
        QCOMPARE(code, QStringLiteral("ZED B LEVEL"));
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

    // With rows in its list, Tab crosses every picker to its last button and round, both ways: the list
    // lets Tab go at once, its arrow keys move inside.
    void tabLeavesTheList_data() { windowConventions_data(); }
    void tabLeavesTheList()
    {
        QFETCH(QString, search);
        QFETCH(QString, form);
        QFETCH(QString, grid);
        m_db.execScript(QString::fromLatin1(kMicrobiology));
        m_db.execScript(QStringLiteral(
            "UPDATE FLU_ParamCodeDictionary SET parm_fam_cd = 'zz' WHERE parm_cd = '91005';"
            "INSERT INTO fxd (parm_cd, fxd_va, fxd_nm) VALUES ('99990', '1', 'Zed fixed value one'), ('99990', '2', 'Two');"
            "INSERT INTO FLU_HARV_PARAMCODES (HARVPARAMCODE) VALUES ('Z99');"
            "INSERT INTO FLU_HARV_PARAMCODES_DETAIL (HARVPARAMCODE, HARVCODE, Label) VALUES ('Z99', 'A', 'ZED FIRST LABEL'), "
            "  ('Z99', 'B', 'ZED SECOND LABEL');"
            "UPDATE agency SET favorite = -1;"));
        int rows = 0;
        QStringList problems;
        drive(form, [&](QDialog* dlg) {
            auto* view = child<QTableView>(dlg, qPrintable(grid));
            rows = view->model()->rowCount();
            problems = brixtest::tabWalkProblems(dlg, view);
            problems += brixtest::tabWalkProblems(dlg, view, brixtest::TabWay::Backwards);
            QTest::keyClick(dlg, Qt::Key_Escape);
        });
        QString out;
        QCOMPARE(openSearch(search, out), 0);
        QVERIFY(rows > 1);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }
};

QTEST_MAIN(TestPrendal)
#include "test_prendal.moc"
