#pragma once
// The search over the codes of one site-inventory item (water-level status, method, reference ...).

#include "prendalutilsrc.h"

#include <QDialog>

#include <memory>

namespace Ui {
class Tharvcodesrch;
}

class Tharvcodesrch : public QDialog {
    Q_OBJECT

public:
    // Lists the codes of item `param_cd` (its HARVPARAMCODE).
    Tharvcodesrch(const brix::db::Connection& db, const QString& param_cd, const QString& caption,
                  QWidget* parent = nullptr);
    ~Tharvcodesrch() override;

    brix::ui::CheckColumnModel* model() const { return m_model; }
    // After OK: the chosen trimmed code and its trimmed label.
    const QString& param_cd() const { return m_param_cd; }
    const QString& param_label() const { return m_param_label; }

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void pageStep();
    void filterStep();
    void okClick();

    std::unique_ptr<Ui::Tharvcodesrch> ui;
    brix::db::Connection m_db;
    brix::ui::CheckColumnModel* m_model;
    QString m_param_cd;
    QString m_param_label;
    bool m_labelPage = false;        // which column the page's search box filters
    QString m_pattern = QStringLiteral("%%");
    bool m_favoritesOnly = false;
    bool m_shown = false;
};
