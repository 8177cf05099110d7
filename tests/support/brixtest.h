#pragma once
// What the tests share: a program folder of their own with a fresh database, and message boxes that
// answer themselves.

#include "platform/db/database.h"
#include "platform/ui/messagebox.h"

#include <QDialog>
#include <QList>

#include <QTemporaryDir>

class QPushButton;

#include <functional>
#include <source_location>

namespace brixtest {

// The settings file and the default database of the process live in a temporary folder for the life
// of this object, as if the program file were <folder>/<programName>.
class TempProgram {
public:
    explicit TempProgram(const QString& programName = QStringLiteral("brix7"));
    ~TempProgram();

    QString folder() const;  // with a trailing "/"
    QString file(const QString& name) const { return folder() + name; }
    QString dbPath() const { return file(QStringLiteral("brix7_db.accdb")); }
    QString iniPath() const;
    void writeIni(const QString& text) const;
    QString readIni() const;

    // makeProgramDatabase() for this folder.
    bool makeDatabase() const;
    brix::db::Connection db() const;

    // Libraries are loaded from this folder from now on, as from a program's own folder: the shipped
    // libraries linked in, and the libraries only tests load (brix_add_test_module) by these names. False
    // when one of them cannot be linked in.
    bool installTestLibraries(const QStringList& names);

private:
    QTemporaryDir m_dir;
    QString m_program;
    QString m_shippedLibraries;  // the library folder before installTestLibraries
};

// Runs the real upgrade entry on the program folder of the moment; true when it reported success. A folder
// the upgrade already made once in this process is given a copy of what it wrote then.
bool makeProgramDatabase();

// Records every message box and answers it with `answer` (Yes for questions when answer is Ok).
class MessageRecorder {
public:
    explicit MessageRecorder(QMessageBox::StandardButton answer = QMessageBox::Ok);
    ~MessageRecorder();
    void setAnswer(QMessageBox::StandardButton a) { m_answer = a; }
    QList<brix::ui::MessageRecord> messages;
    QStringList texts() const;

private:
    QMessageBox::StandardButton m_answer;
};

// How long a test waits for a dialog it expects: long enough for a slow machine, short enough that a
// dialog that never comes (or a wrong one in front) fails the test in seconds instead of at the CTest
// timeout.
inline constexpr int kModalDeadlineMs = 5000;

// The one way the tests play the user on a modal dialog; onModal, whenModal, answerFileDialog and
// DialogDriver are spellings of it. `act` runs on the active modal widget as soon as `matches` accepts
// it. When the deadline passes first, the wait ends: a modal widget in front instead (a wrong dialog) is
// cancelled so that nothing hangs, and `giveUp` is told why; with no modal widget in front it is told
// only when the dialog had to come up. The default `giveUp` fails the test function that asked. A wait
// whose test function (or data row) is over, or whose `owner` is gone, ends without a word.
// A test that looks whether a dialog comes up at all, during a step of its own, gives no deadline
// (kUntilOwnerGone) and an `owner` that lives as long as the step: the step's end, not a clock, proves
// that none came, and a slow machine neither misses a late dialog nor has its window in front cancelled.
inline constexpr int kUntilOwnerGone = -1;
struct ModalWait {
    QString what;                                // how a failure names the awaited dialog
    std::function<bool(QWidget*)> matches;
    std::function<void(QWidget*)> act;
    int deadlineMs = kModalDeadlineMs;           // kUntilOwnerGone: none (then `owner` is needed)
    bool mustComeUp = true;                      // false: a test that looks whether a dialog comes up at all
    bool cancelLeftOpen = false;                 // a dialog `act` leaves open is cancelled afterwards
    QObject* owner = nullptr;
    std::function<void(const QString& why)> giveUp = {};
};
void waitForModal(ModalWait wait, std::source_location where = std::source_location::current());
// Watches for `wait`'s dialog for as long as `owner` lives; a dialog that never comes is no failure (how a
// test sees whether a step of its own brings one up).
void waitForModalWhile(ModalWait wait, QObject* owner, std::source_location where = std::source_location::current());

// Cancels a modal widget as Escape would (reject() for a dialog, ended all the same where it refuses Escape; close()
// for any other window).
void cancelModal(QWidget* w);

// Alt and the key of `button`, pressed where the focus is in its window; the button answers its key with a
// short press of its own, which is over when this returns.
void pressKeyOf(QPushButton* button);

// Answers the next modal file dialog with `choice` (empty: cancels it).
void answerFileDialog(const QString& choice, std::source_location where = std::source_location::current());

// Runs `act` on the modal dialog named `objectName` as soon as it is the active modal widget.
void onModal(const QString& objectName, std::function<void(QWidget*)> act, int deadlineMs = kModalDeadlineMs,
             std::source_location where = std::source_location::current());

// Runs `act` on whatever modal dialog comes up next; a dialog `act` leaves open is cancelled.
void whenModal(std::function<void(QDialog*)> act, std::source_location where = std::source_location::current());
// The same for as long as `owner` lives, and a dialog that never comes is no failure: that is how a test
// sees that a step of its own brings no dialog up (the owner lives across the step).
void whenModal(std::function<void(QDialog*)> act, QObject* owner,
               std::source_location where = std::source_location::current());

// A file's bytes (empty when it cannot be read).
QByteArray fileBytes(const QString& path);

// The platform a child process of a test runs on: the test's own offscreen platform with its screen
// (QT_QPA_PLATFORM, "offscreen:configfile=..." under CTest), plain "offscreen" when the test has none.
QString offscreenPlatform();

// Loads `library` from the program folder and calls its no-argument int entry.
int callEntry(const QString& library, const char* entry);

// Where BRIX_SHOTS names a folder, the screen (under a window manager) or, offscreen, the window of `w` is
// kept there as `name`.png to be looked at.
void keepShot(QWidget* w, const QString& name);
// With BRIX_SHOTS set, shots of `window` as it opened and shrunk to its smallest (keepShot, as
// name-open and name-smallest); the window is given its opening size again afterwards.
void keepShotsOpenAndSmallest(QWidget* window, const QString& name);

// The rows of a test over the keys that work a list row's Edit and Delete cells: columns cell, key,
// modifiers and edits (true where the key edits, false where it deletes). F2 and Delete on the row's
// `field`; Enter, Space and Ctrl+Enter on the `edit` cell; Enter and Space on the `del` cell.
void rowButtonKeyRows(const QString& field, const QString& edit, const QString& del);

}  // namespace brixtest
