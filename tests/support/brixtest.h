#pragma once
// What the tests share: a program folder of their own with a fresh database, and message boxes that
// answer themselves.

#include "platform/db/database.h"
#include "platform/ui/messagebox.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <QTemporaryDir>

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

    // Runs the real upgrade entry; true when it reported success.
    bool makeDatabase() const;
    brix::db::Connection db() const;

private:
    QTemporaryDir m_dir;
    QString m_program;
};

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

// Answers the next modal file dialog with `choice` (empty: cancels it).
void answerFileDialog(const QString& choice);

// Runs `act` on the modal dialog named `objectName` as soon as it is the active modal widget (polls the
// event loop; gives up after 10 s so a test fails instead of hanging).
void onModal(const QString& objectName, std::function<void(QWidget*)> act);

// Runs `act` on whatever modal dialog comes up next; a dialog `act` leaves open is cancelled, so a
// failing test never hangs.
void whenModal(std::function<void(QDialog*)> act, int tries = 500);

// A file's bytes (empty when it cannot be read).
QByteArray fileBytes(const QString& path);

// Loads `library` from the program folder and calls its no-argument int entry.
int callEntry(const QString& library, const char* entry);

}  // namespace brixtest
