#pragma once
// The launcher's main form: the database path, its connection state and one button per module.

#include "platform/db/database.h"

#include <QMainWindow>

#include <functional>
#include <memory>

namespace Ui {
class TBrix7MainForm;
}

namespace brix {
class Library;
}

namespace brix::ui {
class DbPathPanel;
}

class TBrix7MainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TBrix7MainForm(QWidget* parent = nullptr);
    ~TBrix7MainForm() override;

    // Starts the start-up's worker (the key derivation) at once, before the application object and the
    // window exist, so that it runs beside all of their making; the next form made adopts it. A form
    // made without it starts its own.
    static void startEarly();
    // The application object's names and style, once it is made: before the window.
    static void setUpApplication();

    bool localDBconnected() const;
    bool formchanged() const;
    // Why the database did not open (empty while connected).
    QString connectionError() const;
    // The file the lamp's connection has open (empty while disconnected).
    QString connectedPath() const { return ADOConnection2.isOpen() ? ADOConnection2.path() : QString(); }
    QString iniFileName() const { return FIniFileName; }
    // True once the start-up (key derivation, upgrade, first connect) is over.
    bool startupFinished() const { return m_started; }
    brix::ui::DbPathPanel* dbPanel() const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private slots:
    void btbackupClick();
    void btQWClick();
    void btWaterLevelClick();
    void btconfiguremetersClick();
    void btconfiguresitesClick();
    void btLotNumbersClick();
    void btConfigureClick();
    void PerformQuarterlyUpdate1Click();
    void About1Click();
    // The start-up's second half, on the GUI thread once the worker has derived the key: the upgrade,
    // then the connect. Anything the user starts earlier waits for it here.
    void finishStartup();

private:
    struct ModuleCall {
        const char* library;
        const char* loadFailure;
        const char* missingEntry;  // nullptr: a missing entry does nothing
    };
    QString connectTo(const QString& typed);
    void updateControls();
    // Before anything that works on the saved database: the start-up is over, and no unsaved path edit
    // is left behind unasked.
    bool readyToRun();
    // Loads the library, lets `call` look its entry up (typed, through Library::entry) and call it, and
    // frees it; `call` returns false when the entry is missing. The form is hidden for the call and
    // shown again afterwards, also when the load fails.
    void callModule(const ModuleCall& m, const std::function<bool(const brix::Library&)>& call,
                    const std::function<void()>& before = {}, const std::function<void()>& after = {});

    std::unique_ptr<Ui::TBrix7MainForm> ui;
    brix::db::Connection ADOConnection2;
    struct Startup;
    static std::unique_ptr<Startup>& earlyStartup();
    std::unique_ptr<Startup> m_startup;
    bool m_started = false;
    QString FIniFileName;
};
