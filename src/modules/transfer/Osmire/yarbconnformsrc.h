#pragma once
// The national-server settings: tnsnames.ora's place, the server chosen from its list and the database,
// kept in the settings file and written into the file DSN the quarterly update connects with.

#include "platform/ui/editwindow.h"

#include <QHash>

#include <memory>

namespace Ui {
class TYarbConnForm;
}

class TYarbConnForm : public brix::ui::EditWindow {
    Q_OBJECT

public:
    explicit TYarbConnForm(QWidget* parent = nullptr);  // FormCreate
    ~TYarbConnForm() override;

    static QString settingsSection() { return QStringLiteral("SOLVANEMAIN"); }

public slots:
    void btSaveStillingWellClick();

protected:
    // Cancel puts the stored settings back and leaves the window open.
    void cancelEdit() override;

private:
    void loadServerList();
    void readSettings();
    void showButtons();
    void tnsfilepathBrowse();
    void YARBSERVERPropertiesChange();

    std::unique_ptr<Ui::TYarbConnForm> ui;
    QString m_iniFileName;
    QHash<QString, QString> m_tServer;  // server -> its database (tServer)
};
