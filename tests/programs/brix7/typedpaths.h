#pragma once
// The texts a path box must read as one file below the program folder, whatever the working folder:
// shared by the tests of the launcher and of the emptying tool, whose boxes follow the same rule.

#include "support/brixtest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace typedpaths {

inline void addRows()
{
    QTest::addColumn<QString>("typed");  // "@" stands for the program folder
    QTest::addColumn<QString>("file");   // where the database lies, below the program folder
    QTest::newRow("bare name") << "Field.ACCDB" << "Field.ACCDB";
    QTest::newRow("./ name") << "./Field.ACCDB" << "Field.ACCDB";
    QTest::newRow("sub folder") << "sub/Field.ACCDB" << "sub/Field.ACCDB";
    QTest::newRow("mixed case") << "./fIELD.AccDb" << "fIELD.AccDb";
    QTest::newRow("with blanks") << "  Field.ACCDB " << "Field.ACCDB";
    QTest::newRow("absolute") << "@sub/Field.ACCDB" << "sub/Field.ACCDB";
}

// Puts a copy of the program's database (or the database itself, moved) where the row says and returns
// that file; `typed` gets the program folder in place of "@".
inline QString place(const brixtest::TempProgram& program, QString& typed, const QString& file, bool keepDefault)
{
    const QString expected = program.file(file);
    QDir().mkpath(QFileInfo(expected).path());
    brix::db::closeAllConnections();
    if (keepDefault ? !QFile::copy(program.dbPath(), expected) : !QFile::rename(program.dbPath(), expected))
        return QString();
    typed.replace(QLatin1Char('@'), program.folder());
    return expected;
}

}  // namespace typedpaths
