#pragma once
// Finds a site of `sitefile` by site number or station name; adds, edits and deletes sites.

#include "platform/db/database.h"

#include <QDialog>

#include <memory>

namespace Ui {
class Tsitesearchform;
}
namespace brix::ui {
class CheckColumnModel;
}

class Tsitesearchform : public QDialog {
    Q_OBJECT

public:
    // `search` starts the filter; `station` is the caller's current station text, shown for reference;
    // the list starts on `siteId` when it names a listed site.
    Tsitesearchform(const brix::db::Connection& db, const QString& search, const QString& station, int siteId,
                    QWidget* parent = nullptr);
    ~Tsitesearchform() override;

    // The site chosen with Select (valid after the dialog was accepted).
    int chosenSiteId() const { return m_chosen; }

private slots:
    void btSelectClick();
    void btAddClick();
    void btEditClick();
    void btDeleteClick();
    void updateButtons();

private:
    // Lists the sites that match the search text, on `siteId` when it is listed (else on the first row).
    void fillList(int siteId);
    int currentSiteId() const;
    QString currentText(const char* column) const;
    void openEditor(int siteId);

    std::unique_ptr<Ui::Tsitesearchform> ui;
    brix::db::Connection m_db;
    brix::ui::CheckColumnModel* m_sites;
    int m_chosen = 0;
};
