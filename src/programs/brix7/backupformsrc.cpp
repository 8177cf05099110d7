#include "backupformsrc.h"

#include "ui_backupformsrc.h"

#include "common/conndbsrc.h"
#include "platform/db/database.h"
#include "platform/db/passwordcipher.h"
#include "platform/logging.h"
#include "platform/ui/messagebox.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStyle>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using brix::ui::MessageBox;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// target + a folder that starts with "/", without a doubled "/" when the target is a root.
QString below(const QString& target, const QString& folder)
{
    return QDir::cleanPath(target + folder);
}

// Gives the finished copy its final name, never over a file that is there. Empty, or why it cannot.
QString moveIntoPlace(const QString& from, const QString& to)
{
    const QByteArray f = QFile::encodeName(from);
    const QByteArray t = QFile::encodeName(to);
    int err = ::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0 ? 0 : errno;
    if (err == EINVAL || err == ENOSYS) {
        // A file system without the no-replace rename (some removable and network volumes). The folder
        // was made by this backup a moment ago, so looking first is enough.
        struct stat st {};
        if (::lstat(t.constData(), &st) == 0)
            err = EEXIST;
        else
            err = ::rename(f.constData(), t.constData()) == 0 ? 0 : errno;
    }
    if (err == 0)
        return QString();
    return QStringLiteral("The finished copy cannot be named %1: %2").arg(to, QString::fromLocal8Bit(std::strerror(err)));
}

// Removes `path`; true also when it is gone already.
bool removeFile(const QString& path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

}  // namespace

TBackupForm::TBackupForm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TBackupForm>())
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
    // The root of the disk is seldom a place a user may write to; the home folder always is, and is
    // where the user looks for it again.
    const QString home = QDir::homePath();
    if (QFileInfo(home).isDir())
        setTarget(home);

    freeBytes = [](const QString& folder) { return QStorageInfo(folder).bytesAvailable(); };

    // The standard button's text has no key of its own.
    if (QPushButton* close = ui->buttonBox->button(QDialogButtonBox::Close))
        close->setText(QStringLiteral("&Close"));
    connect(ui->bb_all, &QPushButton::clicked, this, &TBackupForm::bb_allClick);
    connect(ui->btFolder, &QToolButton::clicked, this, &TBackupForm::chooseFolderClick);
}

TBackupForm::~TBackupForm() = default;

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
    const QString source = QFileInfo(local_db_path()).absoluteFilePath();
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

    // Looked at once the folder is made; a backup that does not fit leaves it there, empty.
    const qint64 free = freeBytes ? freeBytes(d) : -1;
    if (size > free) {
        MessageBox::error(this, QStringLiteral("Not enough space on  the Drive!") + kCrLf + folder + kCrLf
                                    + QStringLiteral("  size of data = ") + QString::number(size)
                                    + QStringLiteral(" bytes") + kCrLf + backupDir
                                    + QStringLiteral(" free space  = ") + QString::number(free)
                                    + QStringLiteral(" bytes") + kCrLf + kCrLf + QStringLiteral("BACKUP NOT MADE!"));
        return false;
    }

    // The copy is written under a name of its own and takes the database's name only once it is whole
    // and opens with the password: a backup cut off part-way (a full disk, a pulled drive, a killed
    // program) never leaves a file under the database's name that could be taken for a backup. Nothing
    // else on the backup volume is ever removed: a failed copy takes away only what it wrote itself.
    const QString partial = targetFile + QStringLiteral(".part");
    QString password;
    QString error;
    bool copied = false;
    try {
        brix::db::Connection db = open_local_db();
        access_db_password(password);
        brix::db::backupTo(db, partial, password);  // reopens the finished copy with the password; removes a failed one
        brix::db::burn(password);
        copied = true;
        error = moveIntoPlace(partial, targetFile);
    } catch (const brix::db::DbError& e) {
        error = e.message();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    brix::db::burn(password);
    if (!error.isEmpty()) {
        if (copied && !removeFile(partial))
            qCWarning(brix::log::programs) << "The unfinished backup stays:" << partial << std::strerror(errno);
        failed(targetFile, error);
        return false;
    }
    m_lastBackupFile = targetFile;
    MessageBox::information(this, QStringLiteral("Backup sucessfully created at : ") + kCrLf + targetFile);
    return true;
}

#include "moc_backupformsrc.cpp"
