#pragma once
// The launcher's main form: the database path, its connection state and one button per module.

#include "platform/db/database.h"

#include <QMainWindow>

#include <functional>

namespace Ui {
class TBrix7MainForm;
}

class TBrix7MainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TBrix7MainForm(QWidget* parent = nullptr);
    ~TBrix7MainForm() override;

    bool localDBconnected() const { return m_localDBconnected; }
    bool formchanged() const { return m_formchanged; }
    // Why the database did not open (empty while connected).
    QString connectionError() const { return m_connectionError; }
    // The file the lamp's connection has open (empty while disconnected).
    QString connectedPath() const { return ADOConnection2.isOpen() ? ADOConnection2.path() : QString(); }
    QString iniFileName() const { return FIniFileName; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private slots:
    void BRIXdbpathChange();
    void BRIXdbpathButtonClick();
    void btSaveClick();
    void btCancelClick();
    void btbackupClick();
    void btQWClick();
    void btWaterLevelClick();
    void btconfiguremetersClick();
    void btconfiguresitesClick();
    void btLotNumbersClick();
    void btConfigureClick();
    void PerformQuarterlyUpdate1Click();
    void About1Click();

private:
    struct ModuleCall {
        const char* library;
        const char* entry;
        const char* loadFailure;
        const char* missingEntry;  // nullptr: a missing entry does nothing
    };
    void FormShow();
    void connectDb();
    void updateControls();
    // Saves the path box; false (the user told) when an unsaved edit could not be saved.
    bool writePath();
    // Before anything that works on the saved database: true when no edit is pending, or the user let
    // it go ("Cancel Changes?"); false keeps the edit and nothing is started.
    bool settleEdit();
    // Loads the library, calls the entry once through `invoke` and frees it; the form is hidden for the
    // call and shown again afterwards, also when the load fails.
    void callModule(const ModuleCall& m, const std::function<void(void*)>& invoke,
                    const std::function<void()>& before = {}, const std::function<void()>& after = {});

    Ui::TBrix7MainForm* ui;
    brix::db::Connection ADOConnection2;
    bool formloading = false;
    bool m_localDBconnected = false;
    bool m_formchanged = false;
    QString FIniFileName;
    QString m_connectionError;
};
