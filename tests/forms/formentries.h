#pragma once
// What the window-rule tests of this folder share: a library's entry called by name, and the whole
// database as text, to show that a way out of a window stored nothing.

#include "platform/db/database.h"
#include "platform/loader/library.h"

#include <QtTest>

#include <type_traits>
#include <utility>

namespace formtest {

// What call() gives when the library has no such entry (the test has failed already).
constexpr int kNoEntry = 1234;

// Calls `entry` of `library` with `args`, as the launcher does; its result (0 for an entry without one).
template <typename Fn, typename... Args>
int call(const QString& library, const char* entry, Args&&... args)
{
    const brix::Library lib(library, QStringLiteral("Unable to Load ") + library);
    const auto fn = lib.entry<Fn>(entry);
    if (!fn) {
        QTest::qFail(qPrintable(library + QStringLiteral(" has no ") + QLatin1String(entry)), __FILE__, __LINE__);
        return kNoEntry;
    }
    if constexpr (std::is_void_v<decltype(fn(std::forward<Args>(args)...))>) {
        fn(std::forward<Args>(args)...);
        return 0;
    } else {
        return fn(std::forward<Args>(args)...);
    }
}

// Every row of every table as text, table by table.
inline QStringList everything(const brix::db::Connection& db)
{
    QStringList out;
    const brix::db::RowSet tables =
        db.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    for (int t = 0; t < tables.count(); ++t) {
        const QString table = tables.text(t, QStringLiteral("name"));
        const brix::db::RowSet rows = db.select(QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(table));
        for (int r = 0; r < rows.count(); ++r) {
            QStringList cells;
            for (const QVariant& v : rows.row(r))
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            out << table + QLatin1Char(':') + cells.join(QLatin1Char('|'));
        }
    }
    return out;
}

}  // namespace formtest
