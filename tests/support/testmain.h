#pragma once
// BRIX_TEST_MAIN(TestClass): QTEST_MAIN for a test program that CTest runs in parts side by side
// (brix_add_test ... PARTS n). Each part is an entry of its own with BRIX_TEST_PART=<i>/<n> in its
// environment and runs every n-th of the program's test rows (a data row, or a function without data),
// starting at the i-th, in the order QtTest lists them (-datatags). The rows are taken from the program
// itself, so a function or row added later runs in one of the parts without a list to keep up to date.
// Names given on the command line run as with QTEST_MAIN.

#include <QApplication>
#include <QtTest>

namespace brixtest {

// What QtTest's -datatags prints ("Class function" or "Class function tag", one a line) as the names
// QTest::qExec takes: "function" or "function:tag". A function with global data runs whole.
QStringList testRows(const QString& dataTags);

// Every n-th of the rows, starting at the part-th (1-based). Empty where the part is past the last row.
QStringList partRows(const QStringList& rows, int part, int parts);

// QTest::qExec on the part BRIX_TEST_PART names, or on what argv names where it names functions or
// there is no part.
int execPart(QObject* test, int argc, char** argv);

}  // namespace brixtest

#define BRIX_TEST_MAIN(TestObject)                                                    \
    int main(int argc, char* argv[])                                                  \
    {                                                                                 \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();            \
        QTEST_MAIN_SETUP()                                                            \
        TestObject tc;                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                    \
        return brixtest::execPart(&tc, argc, argv);                                   \
    }
