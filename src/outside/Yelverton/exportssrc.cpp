// File and folder choosers. Each key remembers the folder last chosen for it in the host program's
// settings file, so a user lands where they were the time before.

#include "common/conndbsrc.h"
#include "common/entries/Yelverton.h"
#include "platform/ini/inifile.h"
#include "platform/loader/entry.h"
#include "platform/logging.h"
#include "platform/ui/windowkit.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>

#include <type_traits>

namespace {

const QString kSection = QStringLiteral("Yelverton");

// Keys whose callers want a folder; every other key chooses a file.
bool choosesFolder(const QString& key)
{
    return key.compare(QLatin1String("YARBPUMPPATH"), Qt::CaseInsensitive) == 0
           || key.compare(QLatin1String("WLBATCHPATH"), Qt::CaseInsensitive) == 0;
}

QString remembered(const QString& key)
{
    return brix::IniFile(settings_file_name()).readString(kSection, key);
}

void remember(const QString& key, const QString& folder)
{
    try {
        brix::IniFile(settings_file_name()).writeString(kSection, key, folder);
    } catch (...) {
        // Forgetting the folder is no reason to lose the user's choice.
        qCWarning(brix::log::outside()) << "folder of" << key << "not remembered:" << brix::log::currentExceptionText();
    }
}

QString startFolder(const QString& current, const QString& key)
{
    const QFileInfo fi(current.trimmed());
    if (!current.trimmed().isEmpty()) {
        if (fi.isDir())
            return fi.absoluteFilePath();
        if (fi.absoluteDir().exists())
            return fi.absolutePath();
    }
    const QString r = remembered(key);
    return !r.isEmpty() && QFileInfo(r).isDir() ? r : QString();
}

QString runDialog(QFileDialog& dlg)
{
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setWindowModality(Qt::ApplicationModal);
    // The size, type and date columns fit what they show, and the dialog opens wide enough for them.
    if (auto* files = dlg.findChild<QTreeView*>(QStringLiteral("treeView")))
        for (int c = 1; c < files->header()->count(); ++c)
            files->header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    dlg.setMinimumWidth(dlg.fontMetrics().averageCharWidth() * 130);
    brix::ui::centreOver(&dlg, dlg.parentWidget());
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}

}  // namespace

BRIX_ENTRY int getdbfilepath(QString& path)
{
    return brix::guardEntry(0, [&] {
        QFileDialog dlg(QApplication::activeWindow(), QStringLiteral("Select the BRIX database"),
                        startFolder(path, QStringLiteral("getdbfilepath")),
                        QStringLiteral("BRIX databases (*.accdb *.db);;All files (*)"));
        dlg.setObjectName(QStringLiteral("getdbfilepath"));
        dlg.setFileMode(QFileDialog::ExistingFile);
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        if (!path.trimmed().isEmpty())
            dlg.selectFile(QFileInfo(path.trimmed()).fileName());
        const QString chosen = runDialog(dlg);
        if (chosen.isEmpty())
            return 0;
        remember(QStringLiteral("getdbfilepath"), QFileInfo(chosen).absolutePath());
        path = chosen;
        return -1;
    });
}

BRIX_ENTRY int get_path(const QString& key, QString& path)
{
    return brix::guardEntry(0, [&] {
        const bool folder = choosesFolder(key);
        QFileDialog dlg(QApplication::activeWindow(), folder ? QStringLiteral("Select a folder") : QStringLiteral("Select a file"),
                        startFolder(path, key));
        dlg.setObjectName(QStringLiteral("get_path"));
        dlg.setFileMode(folder ? QFileDialog::Directory : QFileDialog::ExistingFile);
        if (folder)
            dlg.setOption(QFileDialog::ShowDirsOnly);
        const QString chosen = runDialog(dlg);
        if (chosen.isEmpty())
            return 0;
        const QFileInfo fi(chosen);
        // A folder comes back as a path inside it: callers keep the text up to its last "/".
        remember(key, folder ? fi.absoluteFilePath() : fi.absolutePath());
        path = folder ? QDir(chosen).absolutePath() + QLatin1Char('/') : chosen;
        return -1;
    });
}

// The entry types above must stay the ones callers are built against.
static_assert(std::is_same_v<decltype(&getdbfilepath), getdbfilepath_t>);
static_assert(std::is_same_v<decltype(&get_path), get_path_t>);
