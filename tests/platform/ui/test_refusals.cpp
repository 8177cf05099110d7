// What a refused Save tells and where it leaves the user: one box naming every field refused, then the
// first of them brought up (its tab page, its scroll position, its row and column in a grid) with the
// focus in it and its text selected, so that the correction typed next replaces it; a warning alone lets
// Save go on.

#include "platform/ui/buttonedit.h"
#include "platform/ui/refusals.h"
#include "support/brixtest.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

using brix::ui::ButtonEdit;
using brix::ui::MsgKind;
using brix::ui::Refusals;

namespace {

// A window with two tabs; the second holds a tall scroll area with a field at its foot.
struct Window {
    QDialog dlg;
    QTabWidget* tabs = nullptr;
    QScrollArea* scroll = nullptr;
    QLineEdit* onFirstTab = nullptr;
    ButtonEdit* atFoot = nullptr;
    Window()
    {
        auto* layout = new QVBoxLayout(&dlg);
        tabs = new QTabWidget(&dlg);
        layout->addWidget(tabs);
        onFirstTab = new QLineEdit;
        onFirstTab->setObjectName(QStringLiteral("onFirstTab"));
        tabs->addTab(onFirstTab, QStringLiteral("First"));
        scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        auto* tall = new QWidget;
        auto* column = new QVBoxLayout(tall);
        for (int i = 0; i < 40; ++i)
            column->addWidget(new QLineEdit(tall));
        atFoot = new ButtonEdit(tall);
        atFoot->setObjectName(QStringLiteral("atFoot"));
        atFoot->setText(QStringLiteral("3,5"));
        column->addWidget(atFoot);
        scroll->setWidget(tall);
        tabs->addTab(scroll, QStringLiteral("Second"));
        dlg.resize(300, 250);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        onFirstTab->setFocus();
    }
};

// A window whose first tab holds a grid a user types into and whose second tab holds one field of each
// kind with the refused text "10:4", and a grid with the same text in its cell (1, 1).
struct Fields {
    QDialog dlg;
    QTabWidget* tabs = nullptr;
    QTableView* typedFirst = nullptr;
    QLineEdit* edit = nullptr;
    ButtonEdit* withButtons = nullptr;
    QComboBox* list = nullptr;
    QPlainTextEdit* memo = nullptr;
    QTableView* grid = nullptr;
    QStandardItemModel* cells = nullptr;
    explicit Fields()
    {
        auto* layout = new QVBoxLayout(&dlg);
        tabs = new QTabWidget(&dlg);
        layout->addWidget(tabs);
        typedFirst = new QTableView;
        typedFirst->setModel(new QStandardItemModel(2, 2, typedFirst));
        tabs->addTab(typedFirst, QStringLiteral("First"));
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        edit = new QLineEdit(QStringLiteral("10:4"));
        withButtons = new ButtonEdit;
        withButtons->setText(QStringLiteral("10:4"));
        withButtons->addButton(QStringLiteral("..."), QIcon(), QStringLiteral("Pick"));
        list = new QComboBox;
        list->setEditable(true);
        list->addItems({QStringLiteral("09:00"), QStringLiteral("12:00")});
        list->setEditText(QStringLiteral("10:4"));
        memo = new QPlainTextEdit(QStringLiteral("10:4"));
        grid = new QTableView;
        cells = new QStandardItemModel(3, 3, grid);
        cells->setItem(1, 1, new QStandardItem(QStringLiteral("10:4")));
        grid->setModel(cells);
        for (QWidget* w : std::initializer_list<QWidget*>{edit, withButtons, list, memo, grid})
            column->addWidget(w);
        tabs->addTab(page, QStringLiteral("Second"));
        dlg.resize(400, 500);
        dlg.show();
        dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
    }
    // Opens the cell `at` of `view` for typing and types `keys` into it, leaving it open.
    void typeIntoCell(QTableView* view, const QModelIndex& at, const QString& keys)
    {
        view->setFocus();
        view->setCurrentIndex(at);
        view->edit(at);
        QTest::keyClicks(QApplication::focusWidget(), keys);
    }
    QString text(const QString& target) const
    {
        if (target == QLatin1String("line edit"))
            return edit->text();
        if (target == QLatin1String("field with buttons"))
            return withButtons->text();
        if (target == QLatin1String("editable list"))
            return list->currentText();
        if (target == QLatin1String("text box"))
            return memo->toPlainText();
        return cells->item(1, 1)->text();
    }
};

}  // namespace

class TestRefusals : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { brix::db::closeAllConnections(); }

    // Every refusal in one box, the number hint once, the closing last; OK leads to the first refused
    // field, on a tab behind the one shown and below the scroll area's view, with its text selected.
    void refusalLeadsToTheFirstField()
    {
        Window w;
        brixtest::MessageRecorder boxes;
        Refusals r;
        r.refuseNumber(w.atFoot, Refusals::notANumber(QStringLiteral("Spike"), w.atFoot->text()));
        r.refuse(w.onFirstTab, QStringLiteral("Other is blank."));
        r.refuseNumber(nullptr, Refusals::notANumber(QStringLiteral("Long"), QString(50, QLatin1Char('x'))));
        r.warn(QStringLiteral("Not said while something is refused."));
        QVERIFY(!r.allowSave(&w.dlg, QStringLiteral("Nothing was saved.")));
        QCOMPARE(boxes.messages.size(), 1);
        QCOMPARE(boxes.messages.at(0).kind, MsgKind::Error);
        QCOMPARE(boxes.texts().at(0),
                 QStringLiteral("Spike: \"3,5\" is not a number.\nOther is blank.\nLong: \"%1...\" is not a number.\n"
                                "Type each number with \".\" as the decimal separator, or leave the field empty.\n"
                                "Nothing was saved.")
                     .arg(QString(40, QLatin1Char('x'))));
        QCOMPARE(w.tabs->currentIndex(), 1);  // the tab with its page
        QCOMPARE(w.tabs->currentWidget(), w.scroll);
        QCOMPARE(w.dlg.focusWidget(), w.atFoot->lineEdit());
        QCOMPARE(w.atFoot->lineEdit()->selectedText(), QStringLiteral("3,5"));
        QVERIFY(!w.atFoot->visibleRegion().isEmpty());
    }

    // Warnings alone: one warning box, and Save goes on; with nothing at all, no box.
    void warningsLetSaveGoOn()
    {
        Window w;
        brixtest::MessageRecorder boxes;
        Refusals r;
        QVERIFY(r.allowSave(&w.dlg));
        QCOMPARE(boxes.messages.size(), 0);
        r.warn(QStringLiteral("Corrected in the other form."));
        r.warn(QStringLiteral("And this one too."));
        QVERIFY(r.allowSave(&w.dlg, QStringLiteral("Nothing was saved.")));
        QCOMPARE(boxes.messages.size(), 1);
        QCOMPARE(boxes.messages.at(0).kind, MsgKind::Warning);
        QCOMPARE(boxes.texts().at(0), QStringLiteral("Corrected in the other form.\nAnd this one too."));
        QCOMPARE(w.tabs->currentWidget(), w.onFirstTab);
    }

    // The correction a user types after OK replaces the refused text of every kind of field, also of a
    // grid's cell (its row and column made current and opened for typing), whether an edit was still open
    // in a grid when Save was pressed or not. The box is a real one, answered with Enter.
    void typedKeysReplaceTheRefusedText_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("open");  // a cell edit left open as Save is pressed: "", "other grid", "same cell"
        for (const char* target : {"line edit", "field with buttons", "editable list", "text box", "grid cell"})
            QTest::newRow(target) << target << QString();
        QTest::newRow("line edit, a cell of another grid open") << "line edit" << "other grid";
        QTest::newRow("grid cell, a cell of another grid open") << "grid cell" << "other grid";
        QTest::newRow("grid cell, itself still open") << "grid cell" << "same cell";
    }
    void typedKeysReplaceTheRefusedText()
    {
        QFETCH(QString, target);
        QFETCH(QString, open);
        Fields w;
        if (open == QLatin1String("other grid"))
            w.typeIntoCell(w.typedFirst, w.typedFirst->model()->index(0, 0), QStringLiteral("45"));
        else if (open == QLatin1String("same cell")) {
            w.tabs->setCurrentIndex(1);
            w.cells->item(1, 1)->setText(QString());
            w.typeIntoCell(w.grid, w.cells->index(1, 1), QStringLiteral("10:4"));
        }
        Refusals r;
        if (target == QLatin1String("grid cell"))
            r.refuseCell(w.grid, w.cells->index(1, 1), QStringLiteral("Time: \"10:4\" is not a time."));
        else
            r.refuse(target == QLatin1String("line edit")            ? static_cast<QWidget*>(w.edit)
                     : target == QLatin1String("field with buttons") ? static_cast<QWidget*>(w.withButtons)
                     : target == QLatin1String("editable list")      ? static_cast<QWidget*>(w.list)
                                                                     : static_cast<QWidget*>(w.memo),
                     QStringLiteral("Time: \"10:4\" is not a time."));
        QString boxText;
        brixtest::whenModal([&boxText](QDialog* box) {
            if (auto* m = qobject_cast<QMessageBox*>(box))
                boxText = m->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        QVERIFY(!r.allowSave(&w.dlg));
        QCOMPARE(boxText, QStringLiteral("Time: \"10:4\" is not a time."));
        QCOMPARE(w.tabs->currentIndex(), 1);
        if (target == QLatin1String("grid cell"))
            QCOMPARE(w.grid->currentIndex(), w.cells->index(1, 1));
        // The user types the correction where the focus is, and leaves the field (a cell takes it then).
        QApplication::processEvents();
        QWidget* keys = w.dlg.focusWidget();
        QVERIFY(keys);
        QTest::keyClicks(keys, QStringLiteral("11:05"));
        if (target == QLatin1String("grid cell")) {
            QTest::keyClick(keys, Qt::Key_Return);
            QApplication::processEvents();
        }
        QCOMPARE(w.text(target), QStringLiteral("11:05"));
        // What was typed into the other grid before is kept.
        if (open == QLatin1String("other grid"))
            QCOMPARE(w.typedFirst->model()->index(0, 0).data().toString(), QStringLiteral("45"));
    }

    // A field the form hides stays hidden, and nothing moves: no page is brought up for it.
    void hiddenFieldStaysHidden()
    {
        Window w;
        w.atFoot->hide();
        brix::ui::goToField(w.atFoot);
        QVERIFY(w.atFoot->isHidden());
        QCOMPARE(w.tabs->currentWidget(), w.onFirstTab);
        QCOMPARE(w.dlg.focusWidget(), w.onFirstTab);
    }
};

QTEST_MAIN(TestRefusals)
#include "test_refusals.moc"
