#pragma once
// The national database's user and password, asked for at every quarterly update and kept nowhere.

#include <QDialog>

#include <memory>

namespace Ui {
class TYarbLoginForm;
}

class TYarbLoginForm : public QDialog {
    Q_OBJECT

public:
    TYarbLoginForm(const QString& server, const QString& database, QWidget* parent = nullptr);
    ~TYarbLoginForm() override;

    QString user() const;
    QString password() const;

public slots:
    void accept() override;  // OK: only with a user name

private:
    std::unique_ptr<Ui::TYarbLoginForm> ui;
};
