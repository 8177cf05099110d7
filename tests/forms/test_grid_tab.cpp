// Every grid of every form lets Tab go: a QTableView/QTableWidget walks its cells on Tab unless told not
// to, and with rows listed that keeps the user from the buttons below it. The .ui files say
// tabKeyNavigation false for each; a grid typed row by row is the exception, made so by its form's code
// (makeTypingGrid, or the "brixTypingGrid" mark where the form walks its cells itself).

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

struct Grid {
    QString name;
    bool tabLetGo = false;
};

// The table grids of a .ui file, each with whether it sets tabKeyNavigation false.
QList<Grid> gridsOf(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return {};
    }
    QList<Grid> grids;
    QList<int> open;  // for each <widget> open: its index in grids, or -1
    QString property;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto tag = xml.name();
            if (tag == QLatin1String("widget")) {
                const QString cls = xml.attributes().value(QLatin1String("class")).toString();
                if (cls == QLatin1String("QTableView") || cls == QLatin1String("QTableWidget")) {
                    grids << Grid{xml.attributes().value(QLatin1String("name")).toString()};
                    open << int(grids.size()) - 1;
                } else {
                    open << -1;
                }
            } else if (tag == QLatin1String("property")) {
                property = xml.attributes().value(QLatin1String("name")).toString();
            } else if (tag == QLatin1String("bool") && property == QLatin1String("tabKeyNavigation") && !open.isEmpty() &&
                       open.last() >= 0) {
                grids[open.last()].tabLetGo = xml.readElementText().trimmed() == QLatin1String("false");
            }
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("widget") && !open.isEmpty())
                open.removeLast();
            else if (xml.name() == QLatin1String("property"))
                property.clear();
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return grids;
}

// Whether the code beside the form makes `grid` a grid typed row by row.
bool typedInCode(const QString& uiPath, const QString& grid)
{
    QDirIterator it(QFileInfo(uiPath).absolutePath(), {QStringLiteral("*.cpp")}, QDir::Files);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString code = QString::fromUtf8(f.readAll());
        if (!code.contains(grid))
            continue;
        if (code.contains(QStringLiteral("makeTypingGrid(ui->%1)").arg(grid)) || code.contains(QLatin1String("\"brixTypingGrid\"")))
            return true;
    }
    return false;
}

}  // namespace

class TestGridTab : public QObject {
    Q_OBJECT

private slots:
    void everyGridLetsTabGo()
    {
        const QString root = qEnvironmentVariable("BRIX_SOURCE_DIR") + QStringLiteral("/src/");
        QDirIterator it(root, {QStringLiteral("*.ui")}, QDir::Files, QDirIterator::Subdirectories);
        QStringList trapping;
        int grids = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            QString error;
            const QList<Grid> found = gridsOf(path, &error);
            QVERIFY2(error.isEmpty(), qPrintable(path + QStringLiteral(": ") + error));
            for (const Grid& g : found) {
                ++grids;
                if (!g.tabLetGo && !typedInCode(path, g.name))
                    trapping << path.mid(root.size()) + QLatin1Char(' ') + g.name;
            }
        }
        QVERIFY(grids > 20);
        QVERIFY2(trapping.isEmpty(), qPrintable(QStringLiteral("grids that walk their cells on Tab:\n") + trapping.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestGridTab)
#include "test_grid_tab.moc"
