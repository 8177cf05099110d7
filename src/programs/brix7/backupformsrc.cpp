#include "backupformsrc.h"

#include "ui_backupformsrc.h"

#include "common/conndbsrc.h"
#include "platform/db/database.h"
#include "platform/db/passwordcipher.h"
#include "platform/file/filelock.h"
#include "platform/logging.h"
#include "platform/ui/messagebox.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QStyle>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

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

// While a backup writes into its time-stamped folder it keeps a marker there, ".writing", and holds a
// lock on it from before the copy is begun until the copy has its final name. Two backups may run at
// once into one BRIX_BACKUPS: from two program folders, or from two machines sharing a volume. A later
// backup tells a folder whose writer is gone from one still being written by that lock, which dies with
// its process however the process ends. docs/BACKUP.md lists the states a folder can be left in.
const QString kWritingMark = QStringLiteral(".writing");
const QByteArray kMarkFirstLine = "brix7 backup writer";

// Where the writer's lock cannot be relied on (a volume that takes no locks, a writer on another machine
// whose locks may not reach this one, a folder without a marker), only a folder left unchanged this long
// is taken for a leftover: a live copy is written without pause, and the margin also covers clocks that
// differ between machines.
constexpr qint64 kUnchangedSecondsBeforeRemoval = 12 * 3600;

// This machine as a marker names it: the machine id where there is one (two machines may share a host
// name), the host name otherwise.
QByteArray thisMachine()
{
    const QByteArray id = QSysInfo::machineUniqueId();
    return id.isEmpty() ? QByteArrayLiteral("host:") + QSysInfo::machineHostName().toUtf8() : id;
}

using brix::file::Lock;
using brix::file::tryLock;

struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Removes `path`; true also when it is gone already (a second backup removing the same leftover).
bool removeFile(const QString& path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

// The marker of a backup being written, made in its own new folder before anything else is written
// there. It goes once the copy has its final name or has been given up: closed before it is removed,
// since a network volume keeps a file removed while open under a hidden name until it is closed, and
// the folder could not be removed meanwhile. A backup looking in between finds either the finished copy
// beside the marker, which it leaves alone, or nothing but the marker, which it may remove.
class WritingMark {
public:
    // Empty, or why the marker could not be made.
    QString make(const QString& folder)
    {
        m_path = folder + QLatin1Char('/') + kWritingMark;
        m_fd.fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        int err = m_fd.fd < 0 ? errno : 0;
        if (err == 0) {
            // Locked before it is filled: a later backup takes a filled marker whose lock is free for the
            // leftover of a writer that has gone.
            const Lock lock = tryLock(m_fd.fd);
            const int lockErr = errno;
            if (lock == Lock::Held)
                err = lockErr;
            else if (lock == Lock::Unavailable)
                qCInfo(brix::log::programs) << "No lock on the backup's marker in" << folder << ":" << std::strerror(lockErr)
                                            << "- a later backup leaves the folder alone while it changes";
        }
        if (err == 0) {
            const QByteArray text = kMarkFirstLine + "\nmachine=" + thisMachine() + "\nhost="
                                    + QSysInfo::machineHostName().toUtf8() + "\npid=" + QByteArray::number(::getpid())
                                    + "\nstarted=" + QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8() + '\n';
            const ssize_t n = ::write(m_fd.fd, text.constData(), size_t(text.size()));
            err = n == ssize_t(text.size()) ? 0 : n < 0 ? errno : ENOSPC;
        }
        if (err == 0)
            return QString();
        remove();
        return QStringLiteral("The backup folder %1 cannot be written: %2").arg(folder, QString::fromLocal8Bit(std::strerror(err)));
    }

    void remove()
    {
        if (m_fd.fd < 0)
            return;
        ::close(m_fd.fd);
        m_fd.fd = -1;
        if (!removeFile(m_path))
            qCWarning(brix::log::programs) << "The backup's marker stays:" << m_path << std::strerror(errno);
    }

    ~WritingMark() { remove(); }

private:
    QString m_path;
    Fd m_fd;
};

// What a folder holds, when every entry is one of our files (none of them a link); nullopt otherwise.
std::optional<QStringList> onlyOurFiles(const QDir& folder, const QStringList& ours)
{
    const QStringList inside = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& f : inside) {
        const QFileInfo fi(folder.filePath(f));
        if (!ours.contains(f) || !fi.isFile() || fi.isSymLink())
            return std::nullopt;
    }
    return inside;
}

// True when neither the folder nor anything in it has changed for kUnchangedSecondsBeforeRemoval.
bool unchangedLong(const QDir& folder, const QStringList& inside)
{
    const QDateTime limit = QDateTime::currentDateTimeUtc().addSecs(-kUnchangedSecondsBeforeRemoval);
    if (QFileInfo(folder.path()).lastModified().toUTC() > limit)
        return false;
    return std::none_of(inside.cbegin(), inside.cend(),
                        [&](const QString& f) { return QFileInfo(folder.filePath(f)).lastModified().toUTC() > limit; });
}

// A backup that ended without finishing (killed, the machine switched off, the volume pulled) leaves its
// copy under the database's name plus ".part", the copy's journal and its marker in its own time-stamped
// folder. The next backup to the same place removes such a folder when its writer is gone, and only
// then: a live writer's files are never touched, nor a folder holding anything but those files.
void removeKilledBackups(const QString& root, const QString& databaseName)
{
    static const QRegularExpression stampName(QStringLiteral("^[0-9]{14}$"));
    const QString partName = databaseName + QStringLiteral(".part");
    const QString journalName = partName + QStringLiteral("-journal");  // the copy's own rollback journal
    const QStringList ours{partName, journalName, kWritingMark};
    const QDir dir(root);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks)) {
        if (!stampName.match(name).hasMatch())
            continue;
        const QDir folder(dir.filePath(name));
        const std::optional<QStringList> inside = onlyOurFiles(folder, ours);
        // An empty folder holds nothing to win back, and may be a backup that is just beginning.
        if (!inside || inside->isEmpty())
            continue;

        bool writerGone = false;
        Fd mark;  // held while the copy goes: a second backup looking meanwhile sees a live writer
        if (inside->contains(kWritingMark)) {
            mark.fd = ::open(QFile::encodeName(folder.filePath(kWritingMark)).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
            if (mark.fd < 0)
                continue;  // gone meanwhile (its writer finished) or not ours to open
            char text[512];
            const ssize_t n = ::pread(mark.fd, text, sizeof text, 0);
            const QList<QByteArray> lines = QByteArray(text, n > 0 ? qsizetype(n) : 0).split('\n');
            // Filled only after its writer took the lock: a marker still empty may belong to a writer about
            // to take it, which must not find it taken.
            const bool filled = lines.value(0) == kMarkFirstLine;
            if (!filled && !unchangedLong(folder, *inside))
                continue;
            const Lock lock = tryLock(mark.fd);
            if (lock == Lock::Held)
                continue;  // its writer is alive
            // A lock is sure only between processes of one machine; the writer may be on another.
            writerGone = lock == Lock::Taken && filled && lines.contains("machine=" + thisMachine());
        }
        if (!writerGone && !unchangedLong(folder, *inside))
            continue;

        // Looked at again now that no writer can be busy there: it may have finished in the meantime.
        const std::optional<QStringList> now = onlyOurFiles(folder, ours);
        if (!now || now->isEmpty())
            continue;
        bool removed = true;
        for (const QString& f : {partName, journalName}) {
            if (now->contains(f))
                removed = removeFile(folder.filePath(f)) && removed;
        }
        // The marker last, and closed first (see WritingMark).
        ::close(mark.fd);
        mark.fd = -1;
        if (now->contains(kWritingMark))
            removed = removeFile(folder.filePath(kWritingMark)) && removed;
        if (!removed || !dir.rmdir(name))
            qCWarning(brix::log::programs) << "The leftover of a broken-off backup stays:" << folder.path();
    }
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
    removeKilledBackups(root, QFileInfo(source).fileName());
    const QString folder = below(d, backupDir);
    if (QFileInfo::exists(folder) || QFileInfo(folder).isSymLink()) {
        // Two backups within one second would share a folder: the second is refused, not merged.
        failed(targetFile, QStringLiteral("Cannot create directory ") + folder
                               + QStringLiteral(": it already exists (a backup was made in this same second)."));
        return false;
    }

    // Before the folder is made: a backup that cannot be made leaves no empty folder that looks like one.
    const qint64 free = freeBytes ? freeBytes(d) : -1;
    if (size > free) {
        MessageBox::error(this, QStringLiteral("Not enough space on  the Drive!") + kCrLf + folder + kCrLf
                                    + QStringLiteral("  size of data = ") + QString::number(size)
                                    + QStringLiteral(" bytes") + kCrLf + backupDir
                                    + QStringLiteral(" free space  = ") + QString::number(free)
                                    + QStringLiteral(" bytes") + kCrLf + kCrLf + QStringLiteral("BACKUP NOT MADE!"));
        return false;
    }

    if (!QDir().mkdir(folder)) {
        failed(targetFile, QStringLiteral("Cannot create directory ") + folder);
        return false;
    }
    m_backupDir = backupDir;
    WritingMark mark;
    if (const QString why = mark.make(folder); !why.isEmpty()) {
        QDir().rmdir(folder);
        m_backupDir.clear();
        failed(targetFile, why);
        return false;
    }

    // The copy is written under a name of its own and takes the database's name only once it is whole
    // and opens with the password: a backup cut off part-way (a full disk, a pulled drive, a killed
    // program) never leaves a file under the database's name that could be taken for a backup.
    const QString partial = targetFile + QStringLiteral(".part");
    QString password;
    QString error;
    try {
        brix::db::Connection db = open_local_db();
        access_db_password(password);
        brix::db::backupTo(db, partial, password);  // reopens the finished copy with the password
        brix::db::burn(password);
        error = moveIntoPlace(partial, targetFile);
        if (error.isEmpty())
            mark.remove();
    } catch (const brix::db::DbError& e) {
        error = e.message();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    brix::db::burn(password);
    if (!error.isEmpty()) {
        QFile::remove(partial);
        mark.remove();
        QDir().rmdir(folder);  // only while empty: nothing but our own copy is ever removed
        m_backupDir.clear();
        failed(targetFile, error);
        return false;
    }
    m_lastBackupFile = targetFile;
    MessageBox::information(this, QStringLiteral("Backup sucessfully created at : ") + kCrLf + targetFile);
    return true;
}

#include "moc_backupformsrc.cpp"
