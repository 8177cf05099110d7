#include "support/brixtest.h"

#include "common/conndbsrc.h"
#include "platform/loader/library.h"
#include "platform/process.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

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

bool TempProgram::makeDatabase() const
{
    return callEntry(QStringLiteral("Abernel"), "update_db") != 0;
}

brix::db::Connection TempProgram::db() const
{
    return open_local_db();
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

void answerFileDialog(const QString& choice)
{
    QTimer::singleShot(0, [choice] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dlg) {
            answerFileDialog(choice);
            return;
        }
        if (choice.isEmpty()) {
            dlg->reject();
            return;
        }
        dlg->setDirectory(QFileInfo(choice).absolutePath());
        dlg->selectFile(choice);
        QMetaObject::invokeMethod(dlg, "accept");  // protected in QFileDialog, a slot all the same
    });
}

namespace {
void pollModal(const QString& objectName, std::function<void(QWidget*)> act, int triesLeft)
{
    QTimer::singleShot(10, [=] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->objectName() == objectName) {
            act(w);
            return;
        }
        if (triesLeft > 0)
            pollModal(objectName, act, triesLeft - 1);
        else if (w)
            QMetaObject::invokeMethod(w, "reject");  // the wrong dialog: let the test fail, not hang
    });
}
}  // namespace

void onModal(const QString& objectName, std::function<void(QWidget*)> act)
{
    pollModal(objectName, std::move(act), 1000);
}

void whenModal(std::function<void(QDialog*)> act, int tries)
{
    QTimer::singleShot(10, [act, tries] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dlg) {
            if (tries > 0)
                whenModal(act, tries - 1);
            return;
        }
        act(dlg);
        if (dlg->isVisible())
            dlg->reject();
    });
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

}  // namespace brixtest
