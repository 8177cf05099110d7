#pragma once
// The national-server settings: tnsnames.ora's place, the server chosen from its list and the database,
// kept in the settings file and written into the file DSN the quarterly update connects with.

#include <QDialog>
#include <QHash>

#include <memory>

namespace Ui {
class TYarbConnForm;
}

class TYarbConnForm : public QDialog {
    Q_OBJECT

public:
    explicit TYarbConnForm(QWidget* parent = nullptr);  // FormCreate
    ~TYarbConnForm() override;

    static QString settingsSection() { return QStringLiteral("SOLVANEMAIN"); }
    bool changed() const { return m_changed; }

public slots:
    void btSaveStillingWellClick();
    void btCanceStillingWelllClick();
    void reject() override;  // Escape, the close box: an unsaved change is asked about first

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void loadServerList();
    void readSettings();
    void setChanged(bool changed);
    void tnsfilepathBrowse();
    void YARBSERVERPropertiesChange();
    bool mayLeave();

    std::unique_ptr<Ui::TYarbConnForm> ui;
    QString m_iniFileName;
    QHash<QString, QString> m_tServer;  // server -> its database (tServer)
    bool m_loading = false;
    bool m_changed = false;
};
