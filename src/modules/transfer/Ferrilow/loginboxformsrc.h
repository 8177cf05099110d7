#pragma once
// The login box of the national-server transfer: server, user id, password and connection speed. Server,
// user id and speed are kept in the host program's settings file; the password is never stored.

#include <QDialog>

#include <memory>

namespace Ui {
class Tloginbox;
}

class Tloginbox : public QDialog {
    Q_OBJECT
public:
    explicit Tloginbox(QWidget* parent = nullptr);
    ~Tloginbox() override;

    QString server() const;    // trimmed
    QString userId() const;    // trimmed
    QString password() const;  // as typed
    QString speed() const;

    // The settings file and section the box shares with the national-server settings form.
    static QString settingsSection() { return QStringLiteral("SolvaneDataPump"); }

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    void BitBtn1Click();

    std::unique_ptr<Ui::Tloginbox> ui;
    QString m_iniFile;
    bool m_loaded = false;
};
