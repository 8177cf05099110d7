#pragma once
// One site of `sitefile` and its water-level defaults (`gw_lvl_default`), added or edited.

#include "platform/db/database.h"

#include <QDialog>

#include <memory>

namespace Ui {
class Tsiteeditform;
}

class QLineEdit;

class Tsiteeditform : public QDialog {
    Q_OBJECT

public:
    // siteId 0 adds a new site; otherwise the site is loaded for editing.
    Tsiteeditform(const brix::db::Connection& db, int siteId, QWidget* parent = nullptr);
    ~Tsiteeditform() override;

    // The key of the site as saved (the new key after an add).
    int siteId() const { return m_siteId; }

public slots:
    void reject() override;  // Cancel, Escape and the close box: asks before changes are dropped

private slots:
    void btSaveClick();

private:
    void loadAgencies();
    void loadSite();
    bool checkForm();
    void saveSite();  // throws DbError; the caller keeps the form open
    QString agencyText() const;
    // Every entry of the form, to tell whether the user changed anything since it was loaded.
    QStringList entries() const;

    std::unique_ptr<Ui::Tsiteeditform> ui;
    brix::db::Connection m_db;
    int m_siteId;
    QList<QPair<QString, QLineEdit*>> m_defaults;  // gw_lvl_default column -> field
    QStringList m_loaded;                          // entries() as loaded
};
