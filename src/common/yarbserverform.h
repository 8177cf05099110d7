#pragma once
// The national server's name, database and user, kept in the settings file. The password typed here
// is never written anywhere.

#include <QDialog>

#include <memory>

namespace Ui {
class Tyarbserverform;
}

class Tyarbserverform : public QDialog {
    Q_OBJECT

public:
    explicit Tyarbserverform(QWidget* parent = nullptr);  // FormCreate
    ~Tyarbserverform() override;

    QString ingres_connection_string() const;
    bool closeok() const { return m_closeok; }

public slots:
    void btCloseClick();
    void reject() override;  // Escape and the close box: only after OK, else it says so

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;

private:
    void FormShow();
    void FormClose();
    void sayWhyOpen();

    std::unique_ptr<Ui::Tyarbserverform> ui;
    QString m_iniFileName;
    bool m_closeok = false;
    bool m_closed = false;
};
