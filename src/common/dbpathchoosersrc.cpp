/*
 * Runs the chooser from the Yelverton library and hands back the picked path. A missing entry, a
 * cancel or any exception returns false and leaves path unchanged.
 */
#include "common/dbpathchoosersrc.h"

#include "common/entries/Yelverton.h"
#include "platform/loader/entry.h"
#include "platform/loader/library.h"
#include "platform/ui/messagebox.h"

bool choose_db_path(QWidget* parent, QString& path)
{
    try {
        brix::Library lib(QStringLiteral("Yelverton"), QStringLiteral("Unable to Load  Yelverton.dll"));
        auto getdbfilepath = lib.entry<getdbfilepath_t>("getdbfilepath");
        if (!getdbfilepath) {
            brix::ui::MessageBox::confirm(parent, QStringLiteral("@getdbfilepath nill! "));
            return false;
        }
        QString chosen = path.trimmed();
        // Zero from the chooser means nothing was picked.
        if (getdbfilepath(chosen) == 0)
            return false;
        path = chosen.trimmed();
        return true;
    } catch (...) {
        brix::reportException(std::current_exception());
        return false;
    }
}
