// Opening a file of a shared folder only when the entry itself is a regular file: every other kind of entry
// is refused at once, named for the user, and left as it was.

#include "platform/file/regularfile.h"
#include "support/brixtest.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

class TestRegularFile : public QObject {
    Q_OBJECT

private slots:
    void kinds_data();
    void kinds();
};

void TestRegularFile::kinds_data()
{
    QTest::addColumn<QString>("entry");  // what the row puts at the name
    QTest::addColumn<QString>("why");    // the reason given, empty when the file opens
    QTest::newRow("regular file") << "file" << "";
    QTest::newRow("regular file in a linked folder") << "file in linked folder" << "";
    QTest::newRow("named pipe") << "fifo" << "it is a named pipe, not a regular file";
    QTest::newRow("folder") << "folder" << "it is a folder, not a regular file";
    QTest::newRow("symbolic link to a regular file") << "link" << "it is a symbolic link, not a regular file";
    QTest::newRow("symbolic link leading nowhere") << "dangling link" << "it is a symbolic link, not a regular file";
    QTest::newRow("device") << "device" << "it is a device, not a regular file";
    QTest::newRow("socket") << "socket" << "it is a socket, not a regular file";
    QTest::newRow("nothing of that name") << "missing" << "No such file or directory";
}

// A regular file opens for reads that wait as usual, its descriptor closed on exec; any other entry is refused
// without waiting for anybody, nothing of it opened, and stays as it was.
void TestRegularFile::kinds()
{
    QFETCH(QString, entry);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QByteArray bytes = "NATIONAL BATCH LOADER\r\n";
    const QString report = dir.filePath(QStringLiteral("report.txt"));
    {
        QFile f(report);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    QString path = dir.filePath(QStringLiteral("pomvist.txt"));
    const QByteArray name = QFile::encodeName(path);
    int socketFd = -1;
    const auto closeSocket = qScopeGuard([&socketFd] {
        if (socketFd >= 0)
            ::close(socketFd);
    });
    if (entry == QLatin1String("file")) {
        QVERIFY(QFile::copy(report, path));
    } else if (entry == QLatin1String("file in linked folder")) {
        QVERIFY(QFile::link(dir.path(), dir.filePath(QStringLiteral("linked"))));
        path = dir.filePath(QStringLiteral("linked/report.txt"));
    } else if (entry == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else if (entry == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else if (entry == QLatin1String("link")) {
        QVERIFY(QFile::link(report, path));
    } else if (entry == QLatin1String("dangling link")) {
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.txt")), path));
    } else if (entry == QLatin1String("device")) {
        path = QStringLiteral("/dev/null");
    } else if (entry == QLatin1String("socket")) {
        socketFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un at{};
        at.sun_family = AF_UNIX;
        QVERIFY(std::size_t(name.size()) < sizeof at.sun_path);
        std::memcpy(at.sun_path, name.constData(), std::size_t(name.size()));
        QCOMPARE(::bind(socketFd, reinterpret_cast<const sockaddr*>(&at), sizeof at), 0);
    }
    struct stat before {};
    const bool existed = ::lstat(QFile::encodeName(path).constData(), &before) == 0;

    QString reason = QStringLiteral("<not set>");
    errno = 0;
    const int fd = brix::file::openRegularFile(path, &reason);
    const int error = errno;

    if (why.isEmpty()) {
        QVERIFY2(fd >= 0, qPrintable(reason));
        QVERIFY(!(::fcntl(fd, F_GETFL) & O_NONBLOCK));
        QVERIFY(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
        QFile f;
        QVERIFY(f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        QCOMPARE(f.readAll(), bytes);
        return;
    }
    QCOMPARE(fd, -1);
    QCOMPARE(reason, why);
    QCOMPARE(error == ENOENT, entry == QLatin1String("missing"));
    if (entry == QLatin1String("fifo")) {
        // Nobody holds the pipe open for reading: a writer that will not wait finds no reader.
        const int writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        const int writerError = errno;
        if (writer >= 0)
            ::close(writer);
        QCOMPARE(writer, -1);
        QCOMPARE(writerError, ENXIO);
    }
    struct stat after {};
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &after) == 0, existed);
    if (existed) {
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
    }
    QCOMPARE(brixtest::fileBytes(report), bytes);
}

QTEST_GUILESS_MAIN(TestRegularFile)
#include "test_regularfile.moc"
