#include "backupformsrc.h"

#include "ui_backupformsrc.h"

#include "common/conndbsrc.h"
#include "platform/db/database.h"
#include "platform/db/passwordcipher.h"
#include "platform/ui/messagebox.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStyle>

using brix::ui::MessageBox;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// target + a folder that starts with "/", without a doubled "/" when the target is a root.
QString below(const QString& target, const QString& folder)
{
    return QDir::cleanPath(target + folder);
}

}  // namespace

TBackupForm::TBackupForm(QWidget* parent) : QDialog(parent), ui(new Ui::TBackupForm)
{
    ui->setupUi(this);
    ui->Image1->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(48, 48));
    ui->cxLabel3->setText(backupRoot());

    // No drive letters here: every mounted volume the system reports is offered, and any folder
    // can be picked as well.
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady())
            continue;
        const QString root = v.rootPath();
        if (ui->backupdrive->findData(root) < 0)
            ui->backupdrive->addItem(root, root);
    }

    freeBytes = [](const QString& folder) { return QStorageInfo(folder).bytesAvailable(); };

    connect(ui->bb_all, &QPushButton::clicked, this, &TBackupForm::bb_allClick);
    connect(ui->btFolder, &QToolButton::clicked, this, &TBackupForm::chooseFolderClick);
}

TBackupForm::~TBackupForm()
{
    delete ui;
}

QString TBackupForm::timeStamp(const QDateTime& when)
{
    return when.toString(QStringLiteral("MMddyyyyHHmmss"));
}

QString TBackupForm::target() const
{
    return ui->backupdrive->currentData().toString();
}

void TBackupForm::setTarget(const QString& folder)
{
    int i = ui->backupdrive->findData(folder);
    if (i < 0) {
        ui->backupdrive->addItem(folder, folder);
        i = ui->backupdrive->count() - 1;
    }
    ui->backupdrive->setCurrentIndex(i);
}

void TBackupForm::chooseFolderClick()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Backup Folder"), target());
    if (!folder.isEmpty())
        setTarget(QDir::cleanPath(folder));
}

void TBackupForm::bb_allClick()
{
    backup();
    accept();
}

void TBackupForm::failed(const QString& targetFile, const QString& reason)
{
    QString text = QStringLiteral("Backup failed - database not backed up ") + kCrLf + targetFile;
    if (!reason.isEmpty())
        text += kCrLf + reason;
    MessageBox::information(this, text);
}

bool TBackupForm::backup()
{
    m_backupDir.clear();
    m_lastBackupFile.clear();
    const QString source = QFileInfo(local_db_path().trimmed()).absoluteFilePath();
    const QString d = target();
    const QString stamp = timeStamp(now());
    const QString backupDir = backupRoot() + QLatin1Char('/') + stamp;
    const QString targetFile = below(d, backupDir) + QLatin1Char('/') + QFileInfo(source).fileName();

    // Ready: a folder that exists and may be written to.
    const QFileInfo t(d);
    if (d.isEmpty() || !t.isDir() || !t.isWritable()) {
        MessageBox::error(this, d + QStringLiteral(": drive not ready. Place a Good Disk in the drive and try again"));
        return false;
    }

    const QFileInfo src(source);
    if (!src.isFile() || !src.isReadable()) {
        failed(targetFile, QStringLiteral("The database file %1 cannot be read.").arg(source));
        return false;
    }
    const qint64 size = src.size();

    const QString root = below(d, backupRoot());
    if (!QFileInfo(root).isDir() && !QDir().mkpath(root)) {
        failed(targetFile, QStringLiteral("Cannot create directory ") + root);
        return false;
    }
    const QString folder = below(d, backupDir);
    if (QFileInfo::exists(folder) || QFileInfo(folder).isSymLink()) {
        // Two backups within one second would share a folder: the second is refused, not merged.
        failed(targetFile, QStringLiteral("Cannot create directory ") + folder
                               + QStringLiteral(": it already exists (a backup was made in this same second)."));
        return false;
    }
    if (!QDir().mkdir(folder)) {
        failed(targetFile, QStringLiteral("Cannot create directory ") + folder);
        return false;
    }
    m_backupDir = backupDir;

    const qint64 free = freeBytes ? freeBytes(d) : -1;
    if (size > free) {
        MessageBox::error(this, QStringLiteral("Not enough space on  the Drive!") + kCrLf + folder + kCrLf
                                    + QStringLiteral("  size of data = ") + QString::number(size)
                                    + QStringLiteral(" bytes") + kCrLf + m_backupDir
                                    + QStringLiteral(" free space  = ") + QString::number(free)
                                    + QStringLiteral(" bytes") + kCrLf + kCrLf + QStringLiteral("BACKUP NOT MADE!"));
        return false;
    }

    QString password;
    try {
        brix::db::Connection db = open_local_db();
        access_db_password(password);
        brix::db::backupTo(db, targetFile, password);
        brix::db::burn(password);
    } catch (const brix::db::DbError& e) {
        brix::db::burn(password);
        failed(targetFile, e.message());
        return false;
    } catch (const std::exception& e) {
        brix::db::burn(password);
        failed(targetFile, QString::fromUtf8(e.what()));
        return false;
    }
    m_lastBackupFile = targetFile;
    MessageBox::information(this, QStringLiteral("Backup sucessfully created at : ") + kCrLf + targetFile);
    return true;
}
