#include "support/brixtest.h"

#include "common/conndbsrc.h"
#include "platform/loader/library.h"
#include "platform/process.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <QSignalSpy>
#include <QPushButton>

namespace brixtest {

TempProgram::TempProgram(const QString& programName) : m_program(programName)
{
    brix::db::closeAllConnections();
    brix::setProgramFilePathForTesting(m_dir.filePath(programName));
}

TempProgram::~TempProgram()
{
    brix::db::closeAllConnections();
    brix::setProgramFilePathForTesting(QString());
    if (!m_shippedLibraries.isEmpty())
        brix::setLibraryFolderForTesting(m_shippedLibraries);
}

QString TempProgram::folder() const
{
    return m_dir.path() + QLatin1Char('/');
}

QString TempProgram::iniPath() const
{
    return settings_file_name();
}

void TempProgram::writeIni(const QString& text) const
{
    QFile f(iniPath());
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text.toUtf8());
}

QString TempProgram::readIni() const
{
    QFile f(iniPath());
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

namespace {

// A program folder's files, name by name (the folder's own path in their text written as "<folder>").
QMap<QString, QByteArray> folderFiles(const QString& folder)
{
    QMap<QString, QByteArray> files;
    const QByteArray path = QFile::encodeName(folder);
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        QFile f(folder + name);
        if (f.open(QIODevice::ReadOnly))
            files.insert(name, f.readAll().replace(path, "<folder>"));
    }
    return files;
}

// What the upgrade entry made of a program folder, the first time this process saw the folder so.
struct MadeFolder {
    QMap<QString, QByteArray> before;
    QMap<QString, QByteArray> made;  // files it added or changed
};

QList<MadeFolder>& madeFolders()
{
    static QList<MadeFolder> list;
    return list;
}

}  // namespace

bool makeProgramDatabase()
{
    const QString folder = brix::programFolder();
    // A database made from the schema costs a test a third of its time. The upgrade entry makes the same
    // files of the same folder every time (the folder's own path aside), so what it made of a folder is kept
    // the first time, and a folder found the same later gets a copy, byte for byte, its key salt included.
    // Where the files it made name their folder, or it removed one, the folder is made afresh every time.
    const QMap<QString, QByteArray> before = folderFiles(folder);
    for (const MadeFolder& m : madeFolders()) {
        if (m.before != before)
            continue;
        for (auto it = m.made.cbegin(); it != m.made.cend(); ++it) {
            QFile f(folder + it.key());
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(it.value()) != it.value().size())
                return false;
        }
        return true;
    }
    if (callEntry(QStringLiteral("Abernel"), "update_db") == 0)
        return false;
    MadeFolder made{before, {}};
    const QMap<QString, QByteArray> after = folderFiles(folder);
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            return true;
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.contains(it.key()) && before.value(it.key()) == it.value())
            continue;
        if (it.value().contains("<folder>"))
            return true;
        made.made.insert(it.key(), it.value());
    }
    const QString db = local_db_path();
    if (db.startsWith(folder) && made.made.contains(db.mid(folder.size())))
        madeFolders().append(made);
    return true;
}

bool TempProgram::makeDatabase() const
{
    return makeProgramDatabase();
}

brix::db::Connection TempProgram::db() const
{
    return open_local_db();
}

bool TempProgram::installTestLibraries(const QStringList& names)
{
    bool ok = true;
    if (m_shippedLibraries.isEmpty()) {
        m_shippedLibraries = brix::libraryFolder();
        const QDir shipped(m_shippedLibraries);
        for (const QString& f : shipped.entryList({QStringLiteral("*.so")}, QDir::Files))
            ok = QFile::link(shipped.filePath(f), file(f)) && ok;
        brix::setLibraryFolderForTesting(folder());
    }
    for (const QString& name : names) {
        QFile::remove(file(name + QStringLiteral(".so")));  // a stale copy a build left in the program folder
        ok = QFile::link(QStringLiteral(BRIX_TEST_LIB_DIR "/%1.so").arg(name), file(name + QStringLiteral(".so"))) && ok;
    }
    return ok;
}

MessageRecorder::MessageRecorder(QMessageBox::StandardButton answer) : m_answer(answer)
{
    brix::ui::MessageBox::setAnswerer([this](const brix::ui::MessageRecord& r) {
        messages << r;
        if (r.buttons.testFlag(m_answer))
            return m_answer;
        if (m_answer == QMessageBox::Ok && r.buttons.testFlag(QMessageBox::Yes))
            return QMessageBox::Yes;
        return QMessageBox::StandardButton(int(r.buttons) & -int(r.buttons));  // the first button
    });
}

MessageRecorder::~MessageRecorder()
{
    brix::ui::MessageBox::setAnswerer({});
}

QStringList MessageRecorder::texts() const
{
    QStringList t;
    for (const auto& m : messages)
        t << m.text;
    return t;
}

namespace {

// The test function and data row that is running, to tell a wait of an earlier one.
QByteArray runningTest()
{
    const char* fn = QTest::currentTestFunction();
    const char* tag = QTest::currentDataTag();
    return QByteArray(fn ? fn : "") + '/' + QByteArray(tag ? tag : "");
}

class ModalWaiter : public QObject {
public:
    ModalWaiter(ModalWait wait, std::source_location where)
        : QObject(wait.owner ? wait.owner : qApp), m_wait(std::move(wait)), m_where(where), m_test(runningTest())
    {
        if (!m_wait.giveUp)
            m_wait.giveUp = [file = QByteArray(m_where.file_name()), line = int(m_where.line())](const QString& why) {
                QTest::qFail(why.toUtf8().constData(), file.constData(), line);
            };
        m_clock.start();
        connect(&m_timer, &QTimer::timeout, this, &ModalWaiter::poll);
        m_timer.start(10);
    }

private:
    void poll()
    {
        if (runningTest() != m_test) {
            finish();
            return;
        }
        QPointer<QWidget> front = QApplication::activeModalWidget();
        if (front && m_wait.matches(front)) {
            // Done before acting, and acting on a copy: `act` may run a nested event loop for a dialog of
            // its own, and that loop may already delete this waiter.
            const auto act = m_wait.act;
            const bool cancelLeftOpen = m_wait.cancelLeftOpen;
            finish();
            act(front);
            if (cancelLeftOpen && front && front->isVisible())
                cancelModal(front);
            return;
        }
        if (m_wait.deadlineMs == kUntilOwnerGone || m_clock.elapsed() < m_wait.deadlineMs)
            return;
        finish();
        if (front) {
            m_wait.giveUp(QStringLiteral("%1 did not come up within %2 ms; %3 was in front and was cancelled")
                              .arg(m_wait.what)
                              .arg(m_wait.deadlineMs)
                              .arg(front->objectName().isEmpty() ? QLatin1String(front->metaObject()->className())
                                                                 : front->objectName()));
            cancelModal(front);
        } else if (m_wait.mustComeUp) {
            m_wait.giveUp(QStringLiteral("%1 did not come up within %2 ms").arg(m_wait.what).arg(m_wait.deadlineMs));
        }
    }

    void finish()
    {
        m_timer.stop();
        deleteLater();
    }

    ModalWait m_wait;
    std::source_location m_where;
    QByteArray m_test;
    QElapsedTimer m_clock;
    QTimer m_timer;
};

}  // namespace

void waitForModal(ModalWait wait, std::source_location where)
{
    new ModalWaiter(std::move(wait), where);
}

void cancelModal(QWidget* w)
{
    if (auto* dlg = qobject_cast<QDialog*>(w)) {
        dlg->reject();
        // A window that closes only through its own buttons refuses Escape: it is ended all the same, so
        // that nothing hangs.
        if (dlg->isVisible())
            dlg->done(QDialog::Rejected);
    } else
        w->close();
}

void answerFileDialog(const QString& choice, std::source_location where)
{
    ModalWait wait;
    wait.what = QStringLiteral("a file dialog");
    wait.matches = [](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; };
    wait.act = [choice, where](QWidget* w) {
        auto* dlg = static_cast<QFileDialog*>(w);
        const auto refuse = [&](const QString& why) {
            QTest::qFail(qPrintable(why), where.file_name(), int(where.line()));
            dlg->reject();
        };
        if (choice.isEmpty()) {
            dlg->reject();
            return;
        }
        // The dialog would answer a missing file with a message box of its own, which nobody answers.
        if (dlg->fileMode() != QFileDialog::AnyFile && !QFileInfo::exists(choice)) {
            refuse(QStringLiteral("the file dialog cannot choose %1: there is no such file").arg(choice));
            return;
        }
        dlg->setDirectory(QFileInfo(choice).absolutePath());
        dlg->selectFile(choice);
        // selectFile leaves the name box alone while it has the focus, which it gets a moment after the
        // dialog shows: the name is typed, as a user would.
        if (auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(QFileInfo(choice).fileName());
        QMetaObject::invokeMethod(dlg, "accept");  // protected in QFileDialog, a slot all the same
        if (dlg->isVisible())
            refuse(QStringLiteral("the file dialog did not take %1").arg(choice));
    };
    waitForModal(std::move(wait), where);
}

void onModal(const QString& objectName, std::function<void(QWidget*)> act, int deadlineMs, std::source_location where)
{
    ModalWait wait;
    wait.what = objectName;
    wait.matches = [objectName](QWidget* w) { return w->objectName() == objectName; };
    wait.act = std::move(act);
    wait.deadlineMs = deadlineMs;
    waitForModal(std::move(wait), where);
}

namespace {

ModalWait anyDialog(std::function<void(QDialog*)> act)
{
    ModalWait wait;
    wait.what = QStringLiteral("a dialog");
    wait.matches = [](QWidget* w) { return qobject_cast<QDialog*>(w) != nullptr; };
    wait.act = [act = std::move(act)](QWidget* w) { act(static_cast<QDialog*>(w)); };
    wait.cancelLeftOpen = true;
    return wait;
}

}  // namespace

void whenModal(std::function<void(QDialog*)> act, std::source_location where)
{
    waitForModal(anyDialog(std::move(act)), where);
}

void whenModal(std::function<void(QDialog*)> act, QObject* owner, std::source_location where)
{
    waitForModalWhile(anyDialog(std::move(act)), owner, where);
}

void waitForModalWhile(ModalWait wait, QObject* owner, std::source_location where)
{
    wait.deadlineMs = kUntilOwnerGone;
    wait.mustComeUp = false;
    wait.owner = owner;
    waitForModal(std::move(wait), where);
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

int callEntry(const QString& library, const char* entry)
{
    brix::Library lib(library, QStringLiteral("Unable to Load ") + library);
    auto fn = lib.entry<int (*)()>(entry);
    return fn ? fn() : 0;
}

QString offscreenPlatform()
{
    const QString own = qEnvironmentVariable("QT_QPA_PLATFORM");
    return own.startsWith(QLatin1String("offscreen")) ? own : QStringLiteral("offscreen");
}

void keepShot(QWidget* w, const QString& name)
{
    const QString shots = qEnvironmentVariable("BRIX_SHOTS");
    if (shots.isEmpty())
        return;
    // The window manager maps and paints the window a moment after it is shown.
    if (!QTest::qWaitForWindowExposed(w->window()))
        return;
    QTest::qWait(400);
    const QPixmap shot = QGuiApplication::platformName() == QLatin1String("xcb")
                             ? QGuiApplication::primaryScreen()->grabWindow(0)
                             : w->window()->grab();
    shot.save(shots + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void keepShotsOpenAndSmallest(QWidget* window, const QString& name)
{
    if (qEnvironmentVariableIsEmpty("BRIX_SHOTS"))
        return;
    keepShot(window, name + QStringLiteral("-open"));
    const QSize opened = window->size();
    window->resize(window->minimumSizeHint().expandedTo(window->minimumSize()));
    QTest::qWait(100);
    keepShot(window, name + QStringLiteral("-smallest"));
    window->resize(opened);
    QApplication::processEvents();
}

void rowButtonKeyRows(const QString& field, const QString& edit, const QString& del)
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("edits");
    QTest::newRow("F2") << field << int(Qt::Key_F2) << 0 << true;
    QTest::newRow("Enter on Edit") << edit << int(Qt::Key_Return) << 0 << true;
    QTest::newRow("Space on Edit") << edit << int(Qt::Key_Space) << 0 << true;
    QTest::newRow("Ctrl+Enter on Edit") << edit << int(Qt::Key_Enter) << int(Qt::ControlModifier) << true;
    QTest::newRow("Delete") << field << int(Qt::Key_Delete) << 0 << false;
    QTest::newRow("Enter on Delete") << del << int(Qt::Key_Return) << 0 << false;
    QTest::newRow("Space on Delete") << del << int(Qt::Key_Space) << 0 << false;
}

// Alt and the key of `button`, pressed where the focus is in its window; the button answers its key with a
// short press of its own, which is over when this returns.
void pressKeyOf(QPushButton* button)
{
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    const QKeySequence key = QKeySequence::mnemonic(button->text());
    QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : button->window();
    QTest::keyClick(at, key[0].key(), key[0].keyboardModifiers());
    if (clicked.isEmpty())
        clicked.wait(kModalDeadlineMs);
}

}  // namespace brixtest
