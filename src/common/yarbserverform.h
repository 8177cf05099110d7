#pragma once
// The national server's name, database and user, kept in the settings file. The password typed here
// is never written anywhere. OK (or Enter) is the only way out: Escape and the close box do nothing.

#include "platform/ui/editwindow.h"

#include <memory>

namespace Ui {
class Tyarbserverform;
}

class Tyarbserverform : public brix::ui::EditWindow {
    Q_OBJECT

public:
    explicit Tyarbserverform(QWidget* parent = nullptr);  // FormCreate
    ~Tyarbserverform() override;

    QString ingres_connection_string() const;
    bool closeok() const { return m_closeok; }

public slots:
    void btCloseClick();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void FormShow();
    void FormClose();

    std::unique_ptr<Ui::Tyarbserverform> ui;
    QString m_iniFileName;
    bool m_closeok = false;
    bool m_closed = false;
};
