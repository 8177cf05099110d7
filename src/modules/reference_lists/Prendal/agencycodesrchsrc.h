#pragma once
// The agency-code locator.

#include "prendalutilsrc.h"

#include <QDialog>

#include <memory>

namespace Ui {
class Tagencycodesrch;
}

class Tagencycodesrch : public QDialog {
    Q_OBJECT

public:
    // `current`: the caller's agency, made current when listed.
    Tagencycodesrch(const brix::db::Connection& db, const QString& caption, const QString& current,
                    QWidget* parent = nullptr);
    ~Tagencycodesrch() override;

    brix::ui::CheckColumnModel* model() const { return m_model; }
    // The chosen trimmed agency (after OK).
    const QString& agency() const { return m_agency; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void filterStep();
    void okClick();
    void cancelClick();

    std::unique_ptr<Ui::Tagencycodesrch> ui;
    brix::db::Connection m_db;
    brix::ui::CheckColumnModel* m_model;
    QString m_current;
    QString m_agency;
    bool m_shown = false;
};
