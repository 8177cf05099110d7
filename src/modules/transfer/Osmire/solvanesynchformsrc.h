#pragma once
// The quarterly update: when the reference tables were last refreshed, which national server and
// database will be used, and the button that runs the update and records its date. CLOSE is the only
// way out: Escape and the close box do nothing.

#include "platform/ui/editwindow.h"

#include <memory>

namespace Ui {
class TSolvaneSynchForm;
}

class TSolvaneSynchForm : public brix::ui::EditWindow {
    Q_OBJECT

public:
    explicit TSolvaneSynchForm(QWidget* parent = nullptr);  // FormCreate
    ~TSolvaneSynchForm() override;

    // Without a server and database the settings are asked for first.
    void promptForSettingsIfEmpty();
    bool closeok() const { return m_closeok; }

public slots:
    void btYarbSYNCClick();
    void BtConnSettingsClick();
    void btCloseClick();

private:
    void readServerSettings();
    void refreshUpdateInfo();

    std::unique_ptr<Ui::TSolvaneSynchForm> ui;
    QString m_iniFileName;
    bool m_closeok = false;
};
