// The media (agar) and supply lot lists and their entry forms, driven through the library's entries as
// the microbiology form calls them.

#include "common/entries/Wystrel.h"
#include "platform/db/database.h"
#include "platform/loader/library.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/checkcolumn.h"
#include "platform/ui/colors.h"
#include "support/brixtest.h"
#include "support/dialogdriver.h"
#include "support/longtext.h"
#include "support/mnemonics.h"
#include "support/tabwalk.h"
#include "support/windowfit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using brix::db::Connection;
using brix::ui::CheckColumnModel;

namespace {

struct Program {
    brixtest::TempProgram program;
    Connection db;
    Program()
    {
        QVERIFY(program.makeDatabase());
        db = program.db();
        // Media types of the test's own, so that no change of the shipped reference rows moves a test.
        db.execScript(QStringLiteral("DELETE FROM FLU_AGARMEDIATYPE;"
                                     "INSERT INTO FLU_AGARMEDIATYPE (mediaType, ShowPrepDate, ShowPourDate) VALUES "
                                     "('Zed broth', 0, -1), ('Zed plate', -1, -1), ('Zed tube', 0, 0);"
                                     "DELETE FROM qlst_supply_type;"
                                     "INSERT INTO qlst_supply_type (qlst_nm, sort_index) VALUES ('Filter', 1), ('Bottle', 2), "
                                     "('Reagent', 3);"));
    }
};

int addMedia(const Connection& db, const QString& type, const QString& lot, int favorite)
{
    db.exec(QStringLiteral("INSERT INTO LU_BIOAGARINFO (mediatype, mediafrom, lot_num, received_dt, media_exp_dt, favorite) "
                           "VALUES (:t, 'Lab', :l, '2026-01-05 00:00:00', '2026-06-30 00:00:00', :f)"),
            {{"t", type}, {"l", lot}, {"f", favorite}});
    return int(db.lastInsertId());
}

int addSupply(const Connection& db, const QString& type, const QString& lot, int favorite, const QVariant& received)
{
    db.exec(QStringLiteral("INSERT INTO LU_BIOSUPPLIESINFO (supply_type, source, lot_num, received_dt, favorite) "
                           "VALUES (:t, 'Vendor', :l, :r, :f)"),
            {{"t", type}, {"l", lot}, {"r", received}, {"f", favorite}});
    return int(db.lastInsertId());
}

int call(const char* entry, int* index)
{
    // Spelled as the microbiology form spells it.
    brix::Library lib(QStringLiteral("Wystrel.dll"), QStringLiteral("Unable to Load Wystrel DLL"));
    auto fn = lib.entry<select_mbmedia_t>(entry);  // all four share one signature
    return fn ? fn(index) : 1234;
}

class Driver : public brixtest::DialogDriver {
public:
    QStringList column(QDialog* dlg, const char* grid, const char* name)
    {
        QStringList r;
        auto* view = find<QTableView>(dlg, grid);
        auto* model = view ? qobject_cast<CheckColumnModel*>(view->model()) : nullptr;
        if (model)
            for (int i = 0; i < model->rowCount(); ++i)
                r << model->value(i, model->columnIndex(QLatin1String(name))).toString();
        return r;
    }
    QString current(QDialog* dlg, const char* grid, const char* name)
    {
        auto* view = find<QTableView>(dlg, grid);
        auto* model = view ? qobject_cast<CheckColumnModel*>(view->model()) : nullptr;
        const int row = view ? view->currentIndex().row() : -1;
        return model && row >= 0 ? model->value(row, model->columnIndex(QLatin1String(name))).toString() : QString();
    }
    void clickCell(QDialog* dlg, const char* grid, int row, const char* name)
    {
        auto* view = find<QTableView>(dlg, grid);
        auto* model = view ? qobject_cast<CheckColumnModel*>(view->model()) : nullptr;
        if (!model)
            return;
        const QRect cell = view->visualRect(model->index(row, model->columnIndex(QLatin1String(name))));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    }
    void setDate(QDialog* dlg, const char* field, const QString& text)
    {
        if (auto* e = find<brix::ui::ButtonEdit>(dlg, field))
            e->setText(text);
    }
    void check(QDialog* dlg, const char* box, bool on)
    {
        if (auto* b = find<QCheckBox>(dlg, box))
            b->setChecked(on);
    }
    bool fieldShown(QDialog* dlg, const char* field)
    {
        auto* w = find<QWidget>(dlg, field);
        return w && w->isVisibleTo(dlg);
    }
};

const QString kCannotSave = QStringLiteral("THE ENTRY CANNOT BE SAVED!       ");

}  // namespace

class TestMbLists : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        brix::ui::MessageBox::setAnswerer({});
        brix::db::closeAllConnections();
    }

    // A new lot with nothing entered: one box with every required finding, in order, nothing written.
    void emptyNewLotListsEveryFinding_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("findings");
        QTest::newRow("media") << QByteArray("edit_mb_bioagar") << "TManageAgarEntryform" << "LU_BIOAGARINFO"
                               << QStringList{" ERROR:Test Media Type required.", " ERROR:Lot Number required.",
                                              " ERROR:Recieved Date required.", " ERROR:Media Exp. Date required.",
                                              " ERROR:Media Prep Date required.", " ERROR:Media Pour Date required."};
        QTest::newRow("supplies") << QByteArray("edit_mb_supplies") << "TManageSuppliesForm" << "LU_BIOSUPPLIESINFO"
                                  << QStringList{" ERROR:Test Media Type required.", " ERROR:Lot Number required.",
                                                 " ERROR:Recieved Date required."};
    }
    void emptyNewLotListsEveryFinding()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, form);
        QFETCH(QString, table);
        QFETCH(QStringList, findings);
        Program p;
        brixtest::MessageRecorder messages;
        Driver d;
        QString caption;
        bool closeOffered = true;
        d.when(form, [&](QDialog* dlg) {
            caption = dlg->windowTitle();
            closeOffered = d.shown(dlg, "CloseBtnPanel");
            d.click(dlg, "btsave");
            d.click(dlg, "btcancel");
        });
        int index = -9999;
        QCOMPARE(call(entry.constData(), &index), 0);
        QCOMPARE(d.problems, QStringList{});
        QCOMPARE(index, -9999);
        QCOMPARE(caption, entry == "edit_mb_bioagar" ? QStringLiteral("ADD MEDIA/AGAR") : QStringLiteral("ADD SUPPLIES"));
        // A lot that is not stored cannot be confirmed: only Save and Cancel are offered.
        QVERIFY(!closeOffered);
        QCOMPARE(messages.texts(), QStringList{kCannotSave + QLatin1Char('\n') + findings.join(QLatin1Char('\n'))});
        QCOMPARE(p.db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(), 0);
    }

    // The media types are offered in the order the table holds them, as they were entered, not sorted by
    // name; a new lot's form opens with none of them chosen.
    void mediaTypesInTableOrder()
    {
        Program p;
        p.db.execScript(QStringLiteral("DELETE FROM FLU_AGARMEDIATYPE;"
                                       "INSERT INTO FLU_AGARMEDIATYPE (mediaType, ShowPrepDate, ShowPourDate) VALUES "
                                       "('Zed tube', 0, 0), ('Zed broth', 0, -1), ('zed agar', -1, -1), ('Zed plate', -1, -1);"));
        brixtest::MessageRecorder messages;
        Driver d;
        QStringList offered;
        QString chosen = QStringLiteral("not read");
        d.when(QStringLiteral("TManageAgarEntryform"), [&](QDialog* dlg) {
            if (auto* type = d.find<QComboBox>(dlg, "mediatype")) {
                for (int i = 0; i < type->count(); ++i)
                    offered << type->itemText(i);
                chosen = type->currentText();
            }
            d.click(dlg, "btcancel");
        });
        int index = -9999;
        QCOMPARE(call("edit_mb_bioagar", &index), 0);
        QCOMPARE(d.problems, QStringList{});
        QCOMPARE(messages.texts(), QStringList{});
        QCOMPARE(offered, (QStringList{"Zed tube", "Zed broth", "zed agar", "Zed plate"}));
        QCOMPARE(chosen, QString());
    }

    // A type without a preparation date ticks its "N/A" box, hides the date and does not require it;
    // the saved lot is a favourite, the form turns to editing it, and CLOSE hands its key back.
    void newMediaLotOfATypeWithoutPrepDate()
    {
        Program p;
        brixtest::MessageRecorder messages;
        Driver d;
        bool prepNa = false, prepShown = true, pourNa = true, closeAfterSave = false;
        QString captionAfterSave, saveText;
        d.when(QStringLiteral("TManageAgarEntryform"), [&](QDialog* dlg) {
            auto* type = d.find<QComboBox>(dlg, "mediatype");
            if (!type)
                return;
            type->setCurrentIndex(type->findText(QStringLiteral("Zed broth")));
            prepNa = d.find<QCheckBox>(dlg, "cbNAMediaPrepDate")->isChecked();
            pourNa = d.find<QCheckBox>(dlg, "cbNAMediaPourDate")->isChecked();
            prepShown = d.fieldShown(dlg, "media_prep_dt");
            d.type(dlg, "mediafrom", QStringLiteral(" Lab A "));
            d.type(dlg, "lot_num", QStringLiteral("L-77"));
            d.setDate(dlg, "received_dt", QStringLiteral("01/05/2026"));
            d.setDate(dlg, "media_exp_dt", QStringLiteral("06/30/2026"));
            d.setDate(dlg, "media_pour_dt", QStringLiteral("01/06/2026"));
            d.find<brix::ui::ButtonEdit>(dlg, "pour_exp_days")->setText(QStringLiteral("14"));
            d.click(dlg, "btsave");
            captionAfterSave = dlg->windowTitle();
            saveText = d.find<QPushButton>(dlg, "btsave")->text().remove(QLatin1Char('&'));
            closeAfterSave = d.shown(dlg, "CloseBtnPanel") && !d.shown(dlg, "editBtnPanel");
            d.click(dlg, "btClose");
        });
        int index = -9999;
        QCOMPARE(call("edit_mb_bioagar", &index), -1);
        QCOMPARE(d.problems, QStringList{});
        QCOMPARE(messages.texts(), QStringList{});
        QVERIFY(prepNa);
        QVERIFY(!pourNa);
        QVERIFY(!prepShown);
        QCOMPARE(captionAfterSave, QStringLiteral("EDIT MEDIA/AGAR"));
        QCOMPARE(saveText, QStringLiteral("Accept"));
        QVERIFY(closeAfterSave);
        const auto row = p.db.select(QStringLiteral("SELECT * FROM LU_BIOAGARINFO"));
        QCOMPARE(row.count(), 1);
        QCOMPARE(index, row.value(0, "AgarTypeIndex").toInt());
        QCOMPARE(row.text(0, "mediatype"), QStringLiteral("Zed broth"));
        QCOMPARE(row.text(0, "mediafrom"), QStringLiteral("Lab A"));
        QCOMPARE(row.text(0, "received_dt"), QStringLiteral("2026-01-05 00:00:00"));
        QCOMPARE(row.text(0, "media_exp_dt"), QStringLiteral("2026-06-30 00:00:00"));
        QVERIFY(row.value(0, "media_prep_dt").isNull());
        QCOMPARE(row.text(0, "media_pour_dt"), QStringLiteral("2026-01-06 00:00:00"));
        QCOMPARE(row.value(0, "pour_exp_days").toInt(), 14);
        QCOMPARE(row.value(0, "favorite").toInt(), -1);
    }

    // The pour expiry takes a whole number of days or nothing. Anything else is typed as it stands, marked
    // red as it is typed, and Save names the field and the value and stores nothing. The field takes no
    // more than the five characters a microbiology count keeps of it.
    void pourExpiryDays_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("refused");
        QTest::newRow("comma") << "3,5" << "3,5" << true;
        QTest::newRow("point") << "3.5" << "3.5" << true;
        QTest::newRow("half") << "0.5" << "0.5" << true;
        QTest::newRow("exponent") << "1e2" << "1e2" << true;
        QTest::newRow("sign") << "-3" << "-3" << true;
        QTest::newRow("letter") << "12x" << "12x" << true;
        QTest::newRow("over-long") << QString(400, QLatin1Char('9')) << "99999" << false;
        QTest::newRow("blank") << " " << " " << false;
        QTest::newRow("days") << "14" << "14" << false;
    }
    void pourExpiryDays()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, refused);
        Program p;
        brixtest::MessageRecorder messages;
        Driver d;
        bool marked = false, changedAfterSave = false;
        QString kept;
        d.when(QStringLiteral("TManageAgarEntryform"), [&](QDialog* dlg) {
            auto* type = d.find<QComboBox>(dlg, "mediatype");
            auto* days = d.find<brix::ui::ButtonEdit>(dlg, "pour_exp_days");
            if (!type || !days)
                return;
            type->setCurrentIndex(type->findText(QStringLiteral("Zed broth")));
            d.type(dlg, "lot_num", QStringLiteral("L-77"));
            d.setDate(dlg, "received_dt", QStringLiteral("01/05/2026"));
            d.setDate(dlg, "media_exp_dt", QStringLiteral("06/30/2026"));
            d.setDate(dlg, "media_pour_dt", QStringLiteral("01/06/2026"));
            days->lineEdit()->setFocus(Qt::OtherFocusReason);
            QTest::keyClicks(days->lineEdit(), typed);
            brixtest::keepShot(dlg, QStringLiteral("mb-media-pour-days-") + QTest::currentDataTag());
            marked = days->color() == QColor(brix::ui::winColor(brix::ui::colors::Red));
            d.click(dlg, "btsave");
            kept = days->text();
            changedAfterSave = d.shown(dlg, "editBtnPanel");
            if (changedAfterSave) {
                messages.setAnswer(QMessageBox::Yes);
                d.click(dlg, "btcancel");
            } else {
                d.click(dlg, "btClose");
            }
        });
        int index = -9999;
        call("edit_mb_bioagar", &index);
        QCOMPARE(d.problems, QStringList{});
        QCOMPARE(marked, refused);
        QCOMPARE(changedAfterSave, refused);
        const auto rows = p.db.select(QStringLiteral("SELECT pour_exp_days FROM LU_BIOAGARINFO"));
        QCOMPARE(kept, refused ? shown : shown.trimmed());
        if (refused) {
            QVERIFY2(messages.texts().value(0).contains(QStringLiteral("Pour Exp. Days")) &&
                         messages.texts().value(0).contains(typed),
                     qPrintable(messages.texts().join('|')));
            QCOMPARE(rows.count(), 0);
        } else {
            QCOMPARE(messages.texts(), QStringList{});
            QCOMPARE(rows.count(), 1);
            QCOMPARE(rows.value(0, 0).isNull() ? QString() : rows.value(0, 0).toString(), shown.trimmed());
        }
    }

    // Every date of a lot is a date or refused: an impossible date or one typed day first is marked red as
    // it is typed and refused with the rest, naming it; nothing is stored, neither empty nor completed by a
    // guess.
    void wrongDateIsRefused_data()
    {
        QTest::addColumn<bool>("media");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("typed");
        const struct {
            bool media;
            const char* field;
            const char* label;
        } fields[] = {{false, "received_dt", "Received Date"},
                      {true, "received_dt", "Received Date"},
                      {true, "media_exp_dt", "Media Exp. Date"},
                      {true, "media_prep_dt", "Media Prep Date"},
                      {true, "media_pour_dt", "Media Pour Date"}};
        for (const auto& f : fields)
            for (const char* typed : {"13/45/2026", "02/30/2026", "31/12/2026"})
                QTest::addRow("%s %s %s", f.media ? "media" : "supply", f.field, typed)
                    << f.media << QString::fromLatin1(f.field) << QString::fromLatin1(f.label) << QString::fromLatin1(typed);
    }
    void wrongDateIsRefused()
    {
        QFETCH(bool, media);
        QFETCH(QString, field);
        QFETCH(QString, label);
        QFETCH(QString, typed);
        Program p;
        brixtest::MessageRecorder messages;
        Driver d;
        bool marked = false;
        d.when(media ? QStringLiteral("TManageAgarEntryform") : QStringLiteral("TManageSuppliesForm"), [&](QDialog* dlg) {
            if (media) {
                auto* type = d.find<QComboBox>(dlg, "mediatype");
                if (!type)
                    return;
                // A type with every date asked for.
                type->setCurrentIndex(type->findText(QStringLiteral("Zed plate")));
                for (const char* date : {"received_dt", "media_exp_dt", "media_prep_dt", "media_pour_dt"})
                    d.setDate(dlg, date, QStringLiteral("01/05/2026"));
            } else {
                d.find<brix::ui::ButtonEdit>(dlg, "supply_type")->setText(QStringLiteral("Filter"));
            }
            d.type(dlg, "lot_num", QStringLiteral("F-1"));
            auto* date = d.find<brix::ui::ButtonEdit>(dlg, qPrintable(field));
            if (!date)
                return;
            date->lineEdit()->setFocus(Qt::OtherFocusReason);
            date->lineEdit()->selectAll();
            QTest::keyClick(date->lineEdit(), Qt::Key_Delete);
            QTest::keyClicks(date->lineEdit(), typed);
            marked = date->color() == QColor(brix::ui::winColor(brix::ui::colors::Red));
            d.click(dlg, "btsave");
            d.click(dlg, "btcancel");
            // A lot that was stored after all shows CLOSE.
            if (dlg->isVisible())
                d.click(dlg, "btClose");
        });
        int index = 0;
        QCOMPARE(call(media ? "edit_mb_bioagar" : "edit_mb_supplies", &index), 0);
        QCOMPARE(d.problems, QStringList{});
        QVERIFY(marked);
        // Cancel lets the new lot go at once, without a question.
        QCOMPARE(messages.texts(), (QStringList{kCannotSave + QStringLiteral("\n ERROR:%1 is not a date (mm/dd/yyyy).").arg(label)}));
        QCOMPARE(p.db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(media ? QStringLiteral("LU_BIOAGARINFO")
                                                                                  : QStringLiteral("LU_BIOSUPPLIESINFO")))
                     .toInt(),
                 0);
    }

    // A lot's date typed short is read month first, as every date field reads one: "7/4/24" is
    // 07/04/2024 and "7/4" the 4th of July of this year.
    void shortDateIsTaken_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        const QString year = QString::number(QDate::currentDate().year());
        QTest::newRow("two-digit year") << "7/4/24" << "2024-07-04 00:00:00";
        QTest::newRow("no year") << "7/4" << year + "-07-04 00:00:00";
    }
    void shortDateIsTaken()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        Program p;
        brixtest::MessageRecorder messages;
        Driver d;
        d.when(QStringLiteral("TManageSuppliesForm"), [&](QDialog* dlg) {
            d.find<brix::ui::ButtonEdit>(dlg, "supply_type")->setText(QStringLiteral("Filter"));
            d.type(dlg, "lot_num", QStringLiteral("F-1"));
            auto* date = d.find<brix::ui::ButtonEdit>(dlg, "received_dt");
            if (!date)
                return;
            date->lineEdit()->setFocus(Qt::OtherFocusReason);
            date->lineEdit()->selectAll();
            QTest::keyClick(date->lineEdit(), Qt::Key_Delete);
            QTest::keyClicks(date->lineEdit(), typed);
            d.click(dlg, "btsave");
            d.click(dlg, "btClose");
        });
        int index = 0;
        QCOMPARE(call("edit_mb_supplies", &index), -1);
        QCOMPARE(d.problems, QStringList{});
        QCOMPARE(messages.texts(), QStringList{});
        QCOMPARE(p.db.scalar(QStringLiteral("SELECT received_dt FROM LU_BIOSUPPLIESINFO")).toString(), stored);
    }

    // A key without a row opens the supply form in add mode; leaving it with Cancel returns 0 and
    // writes nothing, also after the user typed (at once, without a question).
    void supplyAddLeftWithCancel()
    {
        Program p;
        brixtest::MessageRecorder messages;
        Driver d;
        d.when(QStringLiteral("TManageSuppliesForm"), [&](QDialog* dlg) {
            d.type(dlg, "lot_num", QStringLiteral("X"));
            d.click(dlg, "btcancel");
        });
        int index = 555;
        QCOMPARE(call("edit_mb_supplies", &index), 0);
        QCOMPARE(d.problems, QStringList{});
        QCOMPARE(index, 555);
        QCOMPARE(messages.texts(), QStringList{});
        QCOMPARE(p.db.scalar(QStringLiteral("SELECT count(*) FROM LU_BIOSUPPLIESINFO")).toInt(), 0);
    }

    // Editing a stored supply: the row is rewritten under its key and becomes a favourite again; a media
    // lot keeps its favourite mark as it was.
    void editStoredLot_data()
    {
        QTest::addColumn<bool>("media");
        QTest::newRow("supplies") << false;
        QTest::newRow("media") << true;
    }
    void editStoredLot()
    {
        QFETCH(bool, media);
        Program p;
        brixtest::MessageRecorder messages;
        const int key = media ? addMedia(p.db, "Zed tube", "OLD", 0) : addSupply(p.db, "Filter", "OLD", 0, QVariant());
        Driver d;
        bool receivedNa = false, closeFirst = false;
        QStringList shownAmiss;
        QString caption;
        d.when(media ? QStringLiteral("TManageAgarEntryform") : QStringLiteral("TManageSuppliesForm"), [&](QDialog* dlg) {
            caption = dlg->windowTitle();
            closeFirst = d.shown(dlg, "CloseBtnPanel");
            receivedNa = d.find<QCheckBox>(dlg, "cbNA_RecDate")->isChecked();
            for (const char* mediaOnly : {"mediatype", "media_exp_dt", "media_prep_dt", "media_pour_dt", "pour_exp_days"})
                if (!media && d.fieldShown(dlg, mediaOnly))
                    shownAmiss << QLatin1String(mediaOnly);
            d.type(dlg, "lot_num", QStringLiteral("NEW"));
            d.click(dlg, "btsave");
            d.click(dlg, "btClose");
        });
        int index = key;
        QCOMPARE(call(media ? "edit_mb_bioagar" : "edit_mb_supplies", &index), -1);
        QCOMPARE(d.problems, QStringList{});
        QCOMPARE(messages.texts(), QStringList{});
        QCOMPARE(index, key);
        QCOMPARE(caption, media ? QStringLiteral("EDIT MEDIA/AGAR") : QStringLiteral("EDIT SUPPLIES"));
        QVERIFY(closeFirst);
        // A supply stored without a received date shows it as not available, so it saves again as it is.
        QCOMPARE(receivedNa, !media);
        QCOMPARE(shownAmiss, QStringList{});
        const QString table = media ? QStringLiteral("LU_BIOAGARINFO") : QStringLiteral("LU_BIOSUPPLIESINFO");
        const QString keyColumn = media ? QStringLiteral("AgarTypeIndex") : QStringLiteral("bio_supplies_index");
        const auto row = p.db.select(QStringLiteral("SELECT * FROM %1").arg(table));
        QCOMPARE(row.count(), 1);
        QCOMPARE(row.value(0, keyColumn).toInt(), key);
        QCOMPARE(row.text(0, "lot_num"), QStringLiteral("NEW"));
        QCOMPARE(row.value(0, "favorite").toInt(), media ? 0 : -1);
    }

    // A save the database refuses says so; the form keeps the entries and stays unsaved.
    void refusedSaveKeepsTheEntries()
    {
        Program p;
        p.db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON LU_BIOSUPPLIESINFO BEGIN "
                                 "SELECT RAISE(ABORT, 'disk says no'); END"));
        brixtest::MessageRecorder messages;
        Driver d;
        QString lotAfter;
        bool stillUnsaved = false;
        d.when(QStringLiteral("TManageSuppliesForm"), [&](QDialog* dlg) {
            d.find<brix::ui::ButtonEdit>(dlg, "supply_type")->setText(QStringLiteral("Filter"));
            d.type(dlg, "lot_num", QStringLiteral("F-9"));
            d.check(dlg, "cbNA_RecDate", true);
            d.click(dlg, "btsave");
            lotAfter = d.find<QLineEdit>(dlg, "lot_num")->text();
            stillUnsaved = d.shown(dlg, "editBtnPanel") && !d.shown(dlg, "CloseBtnPanel");
            d.click(dlg, "btcancel");  // a new lot: let go at once
        });
        int index = 0;
        QCOMPARE(call("edit_mb_supplies", &index), 0);
        QCOMPARE(d.problems, QStringList{});
        QCOMPARE(lotAfter, QStringLiteral("F-9"));
        QVERIFY(stillUnsaved);
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.first().kind, brix::ui::MsgKind::Error);
        QVERIFY2(messages.messages.first().text.contains(QLatin1String("disk says no")), qPrintable(messages.messages.first().text));
    }

    // The supply type gathers picks from the quick list, separated by commas without blanks.
    void supplyTypeAccumulatesQuickListPicks()
    {
        Program p;
        Driver d;
        QString after;
        auto pick = [&d](const QString& name) {
            d.when(QStringLiteral("Tgetcodesform"), [&d, name](QDialog* list) {
                auto* grid = d.find<QTableView>(list, "cxGrid1");
                if (!grid)
                    return;
                for (int r = 0; r < grid->model()->rowCount(); ++r)
                    if (grid->model()->index(r, 1).data().toString() == name)
                        grid->setCurrentIndex(grid->model()->index(r, 1));
                d.click(list, "btClose");
            });
        };
        d.when(QStringLiteral("TManageSuppliesForm"), [&](QDialog* dlg) {
            auto* type = d.find<brix::ui::ButtonEdit>(dlg, "supply_type");
            pick(QStringLiteral("Filter"));
            type->button(0)->click();
            pick(QStringLiteral("Reagent"));
            type->button(0)->click();
            after = type->text();
            d.click(dlg, "btcancel");
        });
        brixtest::MessageRecorder messages;  // the question before giving the typed lot up
        int index = 0;
        call("edit_mb_supplies", &index);
        QCOMPARE(d.problems, QStringList{});
        QCOMPARE(after, QStringLiteral("Filter,Reagent"));
    }

    // Favourites only at first; unticking the box lists every lot.
    void favoritesOnlyFilters_data()
    {
        QTest::addColumn<bool>("media");
        QTest::newRow("media") << true;
        QTest::newRow("supplies") << false;
    }
    void favoritesOnlyFilters()
    {
        QFETCH(bool, media);
        Program p;
        if (media) {
            addMedia(p.db, "Zed plate", "fav1", -1);
            addMedia(p.db, "Zed plate", "plain", 0);
            addMedia(p.db, "Zed tube", "fav2", 1);  // any non-zero mark is a favourite
        } else {
            addSupply(p.db, "Filter", "fav1", -1, QVariant());
            addSupply(p.db, "Filter", "plain", 0, QVariant());
            addSupply(p.db, "Bottle", "fav2", 1, QVariant());
        }
        const char* grid = media ? "MBMediaGridview" : "MBSuppliesGridview";
        Driver d;
        QStringList first, all;
        bool boxStartsTicked = false;
        d.when(media ? QStringLiteral("Tselectmediaform") : QStringLiteral("TselectSuppliesform"), [&](QDialog* dlg) {
            boxStartsTicked = d.find<QCheckBox>(dlg, "CBShowFavorite")->isChecked();
            first = d.column(dlg, grid, "lot_num");
            d.find<QCheckBox>(dlg, "CBShowFavorite")->click();
            all = d.column(dlg, grid, "lot_num");
            d.click(dlg, "btcancel");
        });
        int index = 3;
        QCOMPARE(call(media ? "select_mbmedia" : "select_mbsupplies", &index), 0);
        QCOMPARE(d.problems, QStringList{});
        QCOMPARE(index, 3);
        QVERIFY(boxStartsTicked);
        QCOMPARE(first, (QStringList{"fav1", "fav2"}));
        QCOMPARE(all, (QStringList{"fav1", "plain", "fav2"}));
    }

    // The list read again after a change of "Favorites Only" or a delete stands on its first lot,
    // whichever lot was current before and though it is still listed.
    void reopenedPickerStandsOnTheFirstLot_data()
    {
        QTest::addColumn<bool>("media");
        QTest::addColumn<QString>("lot");  // picked, not the first row
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("after");  // the lots listed afterwards, the first current
        QTest::newRow("media, Favorites Only cleared") << true << "fav2" << "favorites off"
                                                       << QStringList{"fav1", "plain", "fav2", "fav3"};
        QTest::newRow("media, Favorites Only ticked") << true << "fav2" << "favorites off, on"
                                                      << QStringList{"fav1", "fav2", "fav3"};
        QTest::newRow("media, delete") << true << "plain" << "delete" << QStringList{"fav1", "fav2", "fav3"};
        QTest::newRow("supplies, Favorites Only cleared") << false << "fav2" << "favorites off"
                                                          << QStringList{"fav1", "plain", "fav2", "fav3"};
        QTest::newRow("supplies, delete") << false << "fav2" << "delete" << QStringList{"fav1", "plain", "fav3"};
    }
    void reopenedPickerStandsOnTheFirstLot()
    {
        QFETCH(bool, media);
        QFETCH(QString, lot);
        QFETCH(QString, action);
        QFETCH(QStringList, after);
        Program p;
        for (const auto& [name, favorite] : {std::pair{"fav1", -1}, {"plain", 0}, {"fav2", -1}, {"fav3", -1}}) {
            if (media)
                addMedia(p.db, QStringLiteral("Zed plate"), QLatin1String(name), favorite);
            else
                addSupply(p.db, QStringLiteral("Filter"), QLatin1String(name), favorite, QVariant());
        }
        const char* grid = media ? "MBMediaGridview" : "MBSuppliesGridview";
        brixtest::MessageRecorder messages(QMessageBox::Yes);
        Driver d;
        QString picked, current;
        QStringList seen;
        d.when(media ? QStringLiteral("Tselectmediaform") : QStringLiteral("TselectSuppliesform"), [&](QDialog* dlg) {
            auto* favorites = d.find<QCheckBox>(dlg, "CBShowFavorite");
            auto* view = d.find<QTableView>(dlg, grid);
            if (action == QLatin1String("favorites off, on") || action == QLatin1String("delete"))
                favorites->click();
            const int row = d.column(dlg, grid, "lot_num").indexOf(lot);
            view->setCurrentIndex(view->model()->index(row, 2));
            picked = d.current(dlg, grid, "lot_num");
            if (action == QLatin1String("delete"))
                d.clickCell(dlg, grid, row, "btDelete");
            else
                favorites->click();
            seen = d.column(dlg, grid, "lot_num");
            current = d.current(dlg, grid, "lot_num");
            d.click(dlg, "btcancel");
        });
        int index = 0;
        QCOMPARE(call(media ? "select_mbmedia" : "select_mbsupplies", &index), 0);
        QCOMPARE(d.problems, QStringList{});
        QCOMPARE(picked, lot);
        QCOMPARE(seen, after);
        QVERIFY(after.first() != lot);
        QCOMPARE(current, after.first());
        QCOMPARE(messages.texts(),
                 action == QLatin1String("delete")
                     ? QStringList{QStringLiteral("delete entry : ") + (media ? "Zed plate " : "Filter ") + lot}
                     : QStringList{});
    }

    // "Add Entry" opens the entry form over the hidden list; the new lot, a favourite, is listed and
    // current when the list comes back, and SELECT returns it.
    void addEntryLocatesTheNewLot()
    {
        Program p;
        addSupply(p.db, "Bottle", "B-1", -1, QVariant());
        addSupply(p.db, "Bottle", "B-2", -1, QVariant());
        Driver d;
        bool listHidden = false;
        QString currentAfter;
        d.when(QStringLiteral("TselectSuppliesform"), [&](QDialog* list) {
            d.when(QStringLiteral("TManageSuppliesForm"), [&](QDialog* form) {
                listHidden = !list->isVisible();
                d.find<brix::ui::ButtonEdit>(form, "supply_type")->setText(QStringLiteral("Reagent"));
                d.type(form, "lot_num", QStringLiteral("R-5"));
                d.setDate(form, "received_dt", QStringLiteral("02/03/2026"));
                d.click(form, "btsave");
                d.click(form, "btClose");
            });
            d.click(list, "btNEW");
            currentAfter = d.current(list, "MBSuppliesGridview", "lot_num");
            d.click(list, "btSelectLotNum");
        });
        int index = 0;
        QCOMPARE(call("select_mbsupplies", &index), -1);
        QCOMPARE(d.problems, QStringList{});
        QVERIFY(listHidden);
        QCOMPARE(currentAfter, QStringLiteral("R-5"));
        QCOMPARE(p.db.scalar(QStringLiteral("SELECT lot_num FROM LU_BIOSUPPLIESINFO WHERE bio_supplies_index = :k"), {{"k", index}})
                     .toString(),
                 QStringLiteral("R-5"));
    }

    // The delete button (and the Delete key) asks "delete entry : " with the type and lot; No keeps the lot, Yes removes it.
    void deleteAsksFirst()
    {
        Program p;
        addMedia(p.db, "Zed plate", "P-1", -1);
        addMedia(p.db, "Zed tube", "T-1", -1);
        brixtest::MessageRecorder messages(QMessageBox::No);
        Driver d;
        QStringList afterNo, afterYes;
        d.when(QStringLiteral("Tselectmediaform"), [&](QDialog* list) {
            d.clickCell(list, "MBMediaGridview", 1, "btDelete");
            d.find<QTableView>(list, "MBMediaGridview")->setFocus();
            afterNo = d.column(list, "MBMediaGridview", "lot_num");
            messages.setAnswer(QMessageBox::Yes);
            // The Delete key asks the same as the row's button.
            QTest::keyClick(d.find<QTableView>(list, "MBMediaGridview"), Qt::Key_Delete);
            afterYes = d.column(list, "MBMediaGridview", "lot_num");
            d.click(list, "btcancel");
        });
        int index = 0;
        QCOMPARE(call("select_mbmedia", &index), 0);
        QCOMPARE(d.problems, QStringList{});
        QCOMPARE(messages.texts(), (QStringList{"delete entry : Zed tube T-1", "delete entry : Zed tube T-1"}));
        QCOMPARE(afterNo, (QStringList{"P-1", "T-1"}));
        QCOMPARE(afterYes, QStringList{"P-1"});
        QCOMPARE(p.db.scalar(QStringLiteral("SELECT count(*) FROM LU_BIOAGARINFO")).toInt(), 1);
    }

    // The list opens at its usual width: one lot number of a hundred characters elides with its whole
    // text as tooltip and leaves the source and the tick and buttons at their width; with no lot at all
    // the list still opens with its title whole.
    void opensAtItsUsualWidth_data()
    {
        QTest::addColumn<bool>("media");
        QTest::addColumn<int>("lots");
        QTest::newRow("media, one long lot number") << true << 3;
        QTest::newRow("supplies, one long lot number") << false << 3;
        QTest::newRow("media, the long lot alone") << true << 1;
        QTest::newRow("media, empty") << true << 0;
        QTest::newRow("supplies, empty") << false << 0;
    }
    void opensAtItsUsualWidth()
    {
        QFETCH(bool, media);
        QFETCH(int, lots);
        Program p;
        const QString longLot = QStringLiteral("LOT-") + QString(96, QLatin1Char('7'));
        for (int i = 0; i < lots; ++i) {
            const QString lot = i == 1 || lots == 1 ? longLot : QStringLiteral("L-%1").arg(i);
            media ? addMedia(p.db, "Zed plate", lot, -1) : addSupply(p.db, "Filter", lot, -1, QStringLiteral("2026-01-05"));
        }
        const char* grid = media ? "MBMediaGridview" : "MBSuppliesGridview";
        Driver d;
        QStringList problems;
        d.when(media ? QStringLiteral("Tselectmediaform") : QStringLiteral("TselectSuppliesform"), [&](QDialog* list) {
            brixtest::keepShotsOpenAndSmallest(list, QStringLiteral("mb-list-") + QString::fromLatin1(QTest::currentDataTag()));
            problems << brixtest::openingSizeProblems(list);
            if (lots > 0)
                problems << brixtest::longCellProblems(d.find<QTableView>(list, grid), longLot,
                                                       media ? QStringLiteral("Media From") : QStringLiteral("Source"));
            d.click(list, "btcancel");
        });
        int index = 0;
        QCOMPARE(call(media ? "select_mbmedia" : "select_mbsupplies", &index), 0);
        QCOMPARE(d.problems, QStringList{});
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    // The row's Edit and Delete buttons from the keyboard: F2, and Enter or Space on the Edit cell, open
    // the lot's entry form; Delete, and Enter or Space on the Delete cell, ask first (No keeps the lot).
    void rowButtonsFromTheKeyboard_data()
    {
        brixtest::rowButtonKeyRows(QStringLiteral("lot_num"), QStringLiteral("btEdit"), QStringLiteral("btDelete"));
    }
    void rowButtonsFromTheKeyboard()
    {
        QFETCH(QString, cell);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, edits);
        Program p;
        addMedia(p.db, "Zed plate", "P-1", -1);
        const int second = addMedia(p.db, "Zed tube", "T-1", -1);
        brixtest::MessageRecorder messages(QMessageBox::No);
        Driver d;
        QString editedLot;
        QStringList afterNo, afterYes;
        bool listStillOpen = false;
        d.when(QStringLiteral("Tselectmediaform"), [&](QDialog* list) {
            auto* view = d.find<QTableView>(list, "MBMediaGridview");
            auto* model = qobject_cast<CheckColumnModel*>(view->model());
            const auto press = [&] {
                view->setFocus();
                view->setCurrentIndex(model->index(1, model->columnIndex(cell)));
                QTest::keyClick(view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            };
            if (edits) {
                d.when(QStringLiteral("TManageAgarEntryform"), [&](QDialog* form) {
                    editedLot = d.find<QLineEdit>(form, "lot_num")->text();
                    d.click(form, "btClose");
                });
                press();
            } else {
                press();
                afterNo = d.column(list, "MBMediaGridview", "lot_num");
                messages.setAnswer(QMessageBox::Yes);
                press();
                afterYes = d.column(list, "MBMediaGridview", "lot_num");
            }
            listStillOpen = list->isVisible();
            d.click(list, "btcancel");
        });
        int index = 0;
        QCOMPARE(call("select_mbmedia", &index), 0);
        QCOMPARE(d.problems, QStringList{});
        QVERIFY(listStillOpen);
        if (edits) {
            QCOMPARE(editedLot, QStringLiteral("T-1"));
            QCOMPARE(messages.texts(), QStringList{});
        } else {
            QCOMPARE(messages.texts(), (QStringList{"delete entry : Zed tube T-1", "delete entry : Zed tube T-1"}));
            QCOMPARE(messages.messages.first().defaultButton, QMessageBox::No);
            QCOMPARE(afterNo, (QStringList{"P-1", "T-1"}));
            QCOMPARE(afterYes, QStringList{"P-1"});
            QVERIFY(!p.db.scalar(QStringLiteral("SELECT lot_num FROM LU_BIOAGARINFO WHERE AgarTypeIndex = :k"), {{"k", second}}).isValid());
        }
    }

    // A refused save takes the user to the first field refused with its text selected, wherever the focus
    // was (an "N/A" box, the save button): the date typed next is the one stored. The save is pressed by
    // its key or by Enter.
    void refusedDateTakesTheNextKeys_data()
    {
        QTest::addColumn<QString>("save");
        QTest::newRow("Alt+A") << "Alt+A";
        QTest::newRow("Enter") << "Enter";
    }
    void refusedDateTakesTheNextKeys()
    {
        QFETCH(QString, save);
        Program p;
        brixtest::MessageRecorder messages;
        Driver d;
        QString focusAfterBox;
        d.when(QStringLiteral("TManageAgarEntryform"), [&](QDialog* dlg) {
            auto* type = d.find<QComboBox>(dlg, "mediatype");
            if (!type)
                return;
            QVERIFY(QTest::qWaitForWindowActive(dlg));
            // A type without a preparation date: its "N/A" box comes up ticked.
            type->setCurrentIndex(type->findText(QStringLiteral("Zed broth")));
            const auto typeAt = [&](char key, const QString& text) {
                brixtest::focusAfterAlt(dlg, key);
                QTest::keyClicks(QApplication::focusWidget(), text);
            };
            typeAt('u', QStringLiteral("L-9"));
            typeAt('r', QStringLiteral("01/05/2026"));
            typeAt('o', QStringLiteral("01/06/2026"));
            // On to the pour date's "N/A" box, as the user goes; the expiry date is left empty.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // A button's key presses it as a click shown for a moment: the test waits for the save.
            int saves = 0;
            connect(d.find<QPushButton>(dlg, "btsave"), &QPushButton::clicked, dlg, [&saves] { ++saves; });
            const auto pressSave = [&] {
                const int before = saves;
                if (save == QLatin1String("Enter"))
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                else
                    brixtest::focusAfterAlt(dlg, QKeySequence(save));
                QVERIFY(QTest::qWaitFor([&] { return saves > before; }, 2000));
            };
            pressSave();
            focusAfterBox = brixtest::focusAfterAlt(dlg, QKeySequence());
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("06/30/2026"));
            pressSave();
            d.click(dlg, "btClose");
        });
        int index = -9999;
        QCOMPARE(call("edit_mb_bioagar", &index), -1);
        QCOMPARE(d.problems, QStringList{});
        QCOMPARE(messages.texts(), QStringList{kCannotSave + QStringLiteral("\n ERROR:Media Exp. Date required.")});
        QCOMPARE(focusAfterBox, QStringLiteral("media_exp_dt"));
        const auto row = p.db.select(QStringLiteral("SELECT * FROM LU_BIOAGARINFO"));
        QCOMPARE(row.count(), 1);
        QCOMPARE(row.text(0, "lot_num"), QStringLiteral("L-9"));
        QCOMPARE(row.text(0, "media_exp_dt"), QStringLiteral("2026-06-30 00:00:00"));
        QVERIFY(row.value(0, "media_prep_dt").isNull());
        QCOMPARE(row.text(0, "media_pour_dt"), QStringLiteral("2026-01-06 00:00:00"));
    }

    // Alt+A adds a new lot and accepts a stored one. Every "N/A" box (supplies: "Date Not Available") but
    // the preparation date's has an Alt key of its own that ticks it: the three captions hold two letters,
    // and a user pressing Alt+A to add must not tick a box unseen instead; that box is the next Tab stop after
    // its date. No key of the entry form clashes with another it shows, as a new lot or while a stored lot
    // is edited.
    void entryFormKeys_data()
    {
        QTest::addColumn<bool>("media");
        QTest::addColumn<bool>("stored");
        QTest::newRow("new media lot") << true << false;
        QTest::newRow("stored media lot, changed") << true << true;
        QTest::newRow("new supply lot") << false << false;
        QTest::newRow("stored supply lot, changed") << false << true;
    }
    void entryFormKeys()
    {
        QFETCH(bool, media);
        QFETCH(bool, stored);
        Program p;
        int index = -9999;
        if (stored)
            index = media ? addMedia(p.db, "Zed plate", "P-1", -1) : addSupply(p.db, "Filter", "F-1", -1, QStringLiteral("2026-01-05"));
        Driver d;
        QStringList problems;
        d.when(media ? QStringLiteral("TManageAgarEntryform") : QStringLiteral("TManageSuppliesForm"), [&](QDialog* form) {
            if (stored)
                d.type(form, "lot_num", QStringLiteral("2"));  // Save and Cancel come up beside the boxes
            brixtest::keepShotsOpenAndSmallest(form, QStringLiteral("mb-entry-keys-") + QString::fromLatin1(QTest::currentDataTag()));
            problems << brixtest::mnemonicClashes(form) << brixtest::labelKeyProblems(form);
            if (auto* save = d.find<QPushButton>(form, "btsave"); save && QKeySequence::mnemonic(save->text()) != QKeySequence(QStringLiteral("Alt+A")))
                problems << QStringLiteral("\"%1\" does not answer Alt+A").arg(save->text());
            for (QCheckBox* box : form->findChildren<QCheckBox*>()) {
                if (!box->isVisibleTo(form))
                    continue;
                if (box->objectName() == QLatin1String("cbNAMediaPrepDate")) {
                    auto* date = d.find<brix::ui::ButtonEdit>(form, "media_prep_dt");
                    // Past the date's own picker button.
                    if (date) {
                        date->lineEdit()->setFocus(Qt::TabFocusReason);
                        for (int i = 0; i < 3 && date->isAncestorOf(QApplication::focusWidget()); ++i)
                            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    }
                    if (!date || !QKeySequence::mnemonic(box->text()).isEmpty() || QApplication::focusWidget() != box)
                        problems << QStringLiteral("the preparation date's \"N/A\" box: no key, the next Tab stop after its date");
                    continue;
                }
                const QKeySequence key = QKeySequence::mnemonic(box->text());
                if (key.isEmpty()) {
                    problems << QStringLiteral("\"%1\" (%2) has no key").arg(box->text(), box->objectName());
                    continue;
                }
                const bool was = box->isChecked();
                brixtest::focusAfterAlt(form, key);
                // A button's key presses it as a click shown for a moment.
                if (!QTest::qWaitFor([&] { return box->isChecked() != was; }, 1000))
                    problems << QStringLiteral("%1 does not tick %2").arg(key.toString(), box->objectName());
            }
            d.click(form, "btcancel");
            d.click(form, "btClose");
        });
        brixtest::MessageRecorder messages(QMessageBox::Yes);
        call(media ? "edit_mb_bioagar" : "edit_mb_supplies", &index);
        QCOMPARE(d.problems, QStringList{});
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    // With lots listed, Tab crosses the media and the supply list to their last button and round, both
    // ways: the list lets Tab go at once, its arrow keys move inside.
    void tabLeavesTheList_data() { favoritesOnlyFilters_data(); }
    void tabLeavesTheList()
    {
        QFETCH(bool, media);
        Program p;
        for (const char* lot : {"L-1", "L-2", "L-3"})
            media ? addMedia(p.db, "Zed plate", lot, -1) : addSupply(p.db, "Filter", lot, -1, QVariant());
        const char* grid = media ? "MBMediaGridview" : "MBSuppliesGridview";
        Driver d;
        QStringList problems;
        int rows = 0;
        d.when(media ? QStringLiteral("Tselectmediaform") : QStringLiteral("TselectSuppliesform"), [&](QDialog* list) {
            if (auto* view = d.find<QTableView>(list, grid)) {
                rows = view->model()->rowCount();
                for (const auto way : {brixtest::TabWay::Forwards, brixtest::TabWay::Backwards})
                    problems += brixtest::tabWalkProblems(list, view, way);
            }
            d.click(list, "btcancel");
        });
        int index = 0;
        QCOMPARE(call(media ? "select_mbmedia" : "select_mbsupplies", &index), 0);
        QCOMPARE(d.problems, QStringList{});
        QCOMPARE(rows, 3);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }
};

QTEST_MAIN(TestMbLists)
#include "test_mblists.moc"
