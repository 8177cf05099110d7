#pragma once
// The launcher's database backup: a copy of the local database in a new, time-stamped folder under
// BRIX_BACKUPS on a volume or folder the user picks (the home folder at first), after checking that it
// is ready and has room.

#include <QDateTime>
#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class TBackupForm;
}

class TBackupForm : public QDialog {
    Q_OBJECT

public:
    explicit TBackupForm(QWidget* parent = nullptr);
    ~TBackupForm() override;

    // The folder every backup goes under, below the chosen target.
    static QString backupRoot() { return QStringLiteral("/BRIX_BACKUPS"); }
    // The folder name of a backup made at `when`: month, day, four-digit year, hours, minutes, seconds.
    static QString timeStamp(const QDateTime& when);

    // The chosen target folder (a mounted volume or a folder picked with the chooser).
    QString target() const;
    // Selects `folder`, adding it to the list when it is not there yet.
    void setTarget(const QString& folder);
    // The backup folder below the target ("/BRIX_BACKUPS/<time stamp>") once it has been made (it stays
    // when the backup then fails: the folder is left there, empty).
    QString BACKUPDIR() const { return m_backupDir; }
    // The database file of the last successful backup (empty otherwise).
    QString lastBackupFile() const { return m_lastBackupFile; }

    // The clock and the free-space figure, replaceable for tests.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    std::function<qint64(const QString& folder)> freeBytes;

public slots:
    void bb_allClick();
    void chooseFolderClick();

private:
    // Runs the backup; false when it was not made (the user has been told why).
    bool backup();
    void failed(const QString& targetFile, const QString& reason);

    std::unique_ptr<Ui::TBackupForm> ui;
    QString m_backupDir;
    QString m_lastBackupFile;
};
