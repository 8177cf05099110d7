#include "sitesearchform.h"

#include "ui_sitesearchform.h"

#include "siteeditform.h"

#include "platform/loader/entry.h"
#include "platform/ui/messagebox.h"

#include <QHeaderView>

using brix::db::Params;
using brix::ui::MessageBox;

namespace {

QString siteText(const QTreeWidgetItem* item)
{
    return QStringLiteral("(%1) %2").arg(item->text(0), item->text(1));
}

}  // namespace

Tsitesearchform::Tsitesearchform(const brix::db::Connection& db, const QString& search, const QString& station,
                                 int siteId, QWidget* parent)
    : QDialog(parent), ui(new Ui::Tsitesearchform), m_db(db)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->site_list->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    ui->site_list->header()->setStretchLastSection(false);
    if (!station.trimmed().isEmpty()) {
        ui->current_station->setText(QStringLiteral("Current station: %1").arg(station.trimmed()));
        ui->current_station->setVisible(true);
    }
    ui->search_tx->setText(search.trimmed());
    fillList(siteId);

    connect(ui->search_tx, &QLineEdit::textChanged, this, [this] { brix::guardHandler([this] { fillList(currentSiteId()); }); });
    connect(ui->site_list, &QTreeWidget::currentItemChanged, this, &Tsitesearchform::updateButtons);
    connect(ui->site_list, &QTreeWidget::itemDoubleClicked, this, &Tsitesearchform::btSelectClick);
    connect(ui->btSelect, &QPushButton::clicked, this, &Tsitesearchform::btSelectClick);
    connect(ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btAdd, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { btAddClick(); }); });
    connect(ui->btEdit, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { btEditClick(); }); });
    connect(ui->btDelete, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { btDeleteClick(); }); });
    ui->search_tx->setFocus();
}

Tsitesearchform::~Tsitesearchform()
{
    delete ui;
}

void Tsitesearchform::fillList(int siteId)
{
    const QString search = ui->search_tx->text().trimmed();
    const auto rows = m_db.select(
        QStringLiteral("SELECT site_id, agency_cd, site_no, station_nm, FieldID FROM sitefile "
                       "WHERE :search = '' OR site_no LIKE :pattern ESCAPE '\\' OR station_nm LIKE :pattern ESCAPE '\\' "
                       "ORDER BY agency_cd, site_no, site_id"),
        {{QStringLiteral("search"), search}, {QStringLiteral("pattern"), brix::db::likeContains(search)}});

    ui->site_list->clear();
    QTreeWidgetItem* current = nullptr;
    for (int r = 0; r < rows.count(); ++r) {
        auto* item = new QTreeWidgetItem(ui->site_list,
                                         {rows.text(r, QStringLiteral("agency_cd")).trimmed(),
                                          rows.text(r, QStringLiteral("site_no")).trimmed(),
                                          rows.text(r, QStringLiteral("station_nm")).trimmed(),
                                          rows.text(r, QStringLiteral("FieldID")).trimmed()});
        const int id = rows.value(r, QStringLiteral("site_id")).toInt();
        item->setData(0, Qt::UserRole, id);
        if (id == siteId)
            current = item;
    }
    if (!current)
        current = ui->site_list->topLevelItem(0);
    ui->site_list->setCurrentItem(current);
    if (current)
        ui->site_list->scrollToItem(current);
    ui->site_count->setText(rows.count() == 1 ? QStringLiteral("1 site") : QStringLiteral("%1 sites").arg(rows.count()));
    updateButtons();
}

int Tsitesearchform::currentSiteId() const
{
    const auto* item = ui->site_list->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

void Tsitesearchform::updateButtons()
{
    const bool any = ui->site_list->currentItem() != nullptr;
    ui->btSelect->setEnabled(any);
    ui->btEdit->setEnabled(any);
    ui->btDelete->setEnabled(any);
}

void Tsitesearchform::btSelectClick()
{
    const int id = currentSiteId();
    if (id == 0)
        return;
    m_chosen = id;
    accept();
}

void Tsitesearchform::openEditor(int siteId)
{
    int saved = 0;
    {
        Tsiteeditform editor(m_db, siteId, this);
        if (editor.exec() != QDialog::Accepted)
            return;
        saved = editor.siteId();
    }
    fillList(saved);
    if (currentSiteId() != saved && !ui->search_tx->text().isEmpty()) {
        // The saved site does not match the search: show every site rather than lose sight of it.
        const QSignalBlocker block(ui->search_tx);
        ui->search_tx->clear();
        fillList(saved);
    }
}

void Tsitesearchform::btAddClick()
{
    openEditor(0);
}

void Tsitesearchform::btEditClick()
{
    if (const int id = currentSiteId())
        openEditor(id);
}

void Tsitesearchform::btDeleteClick()
{
    const auto* item = ui->site_list->currentItem();
    if (!item)
        return;
    const int id = currentSiteId();
    const QString site = siteText(item);

    // Measurements and well records keep their site; the site goes only when nothing refers to it.
    static const QList<QPair<const char*, const char*>> users{{"qw_sample", "water-quality samples"},
                                                              {"gw_level", "water levels"},
                                                              {"gw_mpnt", "measuring points"},
                                                              {"gw_csng_01", "casing records"},
                                                              {"gw_hole_01", "hole records"},
                                                              {"gw_open", "open-interval records"}};
    const Params key{{QStringLiteral("site_id"), id}};
    QStringList usedBy;
    for (const auto& [table, what] : users) {
        const int n = m_db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE site_id = :site_id").arg(QLatin1String(table)), key)
                          .toInt();
        if (n > 0)
            usedBy << QStringLiteral("%1 %2").arg(n).arg(QLatin1String(what));
    }
    if (!usedBy.isEmpty()) {
        MessageBox::warning(this, QStringLiteral("Site %1 cannot be deleted: it is used by %2.")
                                      .arg(site, usedBy.join(QStringLiteral(", "))));
        return;
    }
    const QString name = item->text(2).isEmpty() ? site : site + QLatin1Char(' ') + item->text(2);
    if (!MessageBox::question(this, QStringLiteral("Delete site %1?").arg(name)))
        return;
    try {
        brix::db::Transaction tx(m_db);
        m_db.exec(QStringLiteral("DELETE FROM gw_lvl_default WHERE site_id = :site_id"), key);
        m_db.exec(QStringLiteral("DELETE FROM sitefile WHERE site_id = :site_id"), key);
        tx.commit();
    } catch (const brix::db::DbError& e) {
        MessageBox::warning(this, e.message(), QStringLiteral("Site not deleted"));
        return;
    }
    const int index = ui->site_list->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item));
    const auto* next = ui->site_list->topLevelItem(index + 1);
    if (!next && index > 0)
        next = ui->site_list->topLevelItem(index - 1);
    fillList(next ? next->data(0, Qt::UserRole).toInt() : 0);
}
