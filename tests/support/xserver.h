#pragma once
// An X display of a test's own for a child process that has to run on a real window system (Qt's xcb
// platform), where the offscreen platform cannot show what an X client sees: an in-memory X server
// (Xvfb) on the first free display number, ended with the object.

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <algorithm>

namespace brixtest {

struct XServer {
    QProcess process;
    QString display;  // ":N" once the server takes clients; empty when it did not start

    static QString program() { return QStandardPaths::findExecutable(QStringLiteral("Xvfb")); }

    XServer()
    {
        if (program().isEmpty())
            return;
        // The server picks the display number itself and writes it once it takes clients: no number
        // that another server (a developer's own, another test's) could hold at the same time.
        process.setProgram(program());
        process.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                              QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start();
        if (!process.waitForStarted(30000))
            return;
        QByteArray out;
        const QDeadlineTimer deadline(60000);
        while (!out.contains('\n') && process.state() == QProcess::Running && !deadline.hasExpired()) {
            process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
            out += process.readAllStandardOutput();
        }
        bool ok = false;
        const int number = out.trimmed().toInt(&ok);
        if (ok && out.contains('\n'))
            display = QStringLiteral(":%1").arg(number);
    }
    ~XServer()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(20000)) {
            process.kill();
            process.waitForFinished();
        }
    }
};

}  // namespace brixtest
