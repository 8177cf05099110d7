#include "support/testmain.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace brixtest {

QStringList testRows(const QString& dataTags)
{
    QStringList rows;
    const QStringList lines = dataTags.split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const int afterClass = line.indexOf(u' ');
        if (afterClass < 0)
            continue;
        const int afterFunction = line.indexOf(u' ', afterClass + 1);
        const QString function = line.mid(afterClass + 1, afterFunction < 0 ? -1 : afterFunction - afterClass - 1);
        QString row = function;
        if (afterFunction >= 0) {
            const QString tag = line.mid(afterFunction + 1);
            if (!tag.contains(QLatin1String("__global__")))
                row += u':' + tag;
        }
        if (!rows.contains(row))
            rows << row;
    }
    return rows;
}

QStringList partRows(const QStringList& rows, int part, int parts)
{
    QStringList mine;
    for (qsizetype i = part - 1; i >= 0 && i < rows.size(); i += parts)
        mine << rows.at(i);
    return mine;
}

int execPart(QObject* test, int argc, char** argv)
{
    // QtTest's options that take the next argument as their value (-o file,txt; -maxwarnings n).
    static const QSet<QString> withValue{"-o", "-maxwarnings", "-eventdelay", "-keydelay", "-mousedelay",
                                         "-seed", "-platform", "-repeat", "-iterations", "-median",
                                         "-minimumvalue", "-minimumtotal"};
    QStringList args;
    bool namesFunctions = false;
    for (int i = 0; i < argc; ++i) {
        args << QString::fromLocal8Bit(argv[i]);
        if (i > 0 && !args.last().startsWith(u'-') && !withValue.contains(args.at(i - 1)))
            namesFunctions = true;
    }
    const QByteArray given = qgetenv("BRIX_TEST_PART");
    if (given.isEmpty() || namesFunctions)
        return QTest::qExec(test, args);

    const QList<QByteArray> split = given.split('/');
    bool partOk = false, partsOk = false;
    const int part = split.value(0).toInt(&partOk);
    const int parts = split.value(1).toInt(&partsOk);
    if (split.size() != 2 || !partOk || !partsOk || parts < 1 || part < 1 || part > parts) {
        std::fprintf(stderr, "BRIX_TEST_PART=%s: expected <part>/<parts>, as 2/3\n", given.constData());
        return 2;
    }

    // The rows as QtTest itself lists them: this program once more, asked only for its data tags.
    QProcess lister;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("BRIX_TEST_PART"));
    // QtTest ends a listing with exit(), past the test object's destructor: the temporary folders the
    // object holds would stay behind, one for every part of every run. The lister makes them in a
    // folder of ours, removed when the part ends.
    QTemporaryDir listerTemp;
    if (listerTemp.isValid())
        env.insert(QStringLiteral("TMPDIR"), listerTemp.path());
    lister.setProcessEnvironment(env);
    lister.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lister.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-datatags")});
    if (!lister.waitForFinished(-1) || lister.exitStatus() != QProcess::NormalExit || lister.exitCode() != 0) {
        std::fprintf(stderr, "part %d of %d: the program could not list its test rows (-datatags)\n", part, parts);
        return 2;
    }
    const QStringList mine = partRows(testRows(QString::fromUtf8(lister.readAllStandardOutput())), part, parts);
    if (mine.isEmpty()) {
        // qExec without names would run every function.
        std::printf("part %d of %d: no test rows\n", part, parts);
        return 0;
    }
    return QTest::qExec(test, args + mine);
}

}  // namespace brixtest
