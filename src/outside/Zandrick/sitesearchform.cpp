/*
 * Shows the rows of sitefile that match a search text and lets the user pick one, add one, edit
 * one or delete one. A CheckColumnModel is given a reader lambda that runs the query again on each
 * reload. fillList reloads the model, keeps the current row on a given site_id, and then refreshes
 * the count label and the buttons. Adding and editing go through Tsiteeditform, after which the
 * list is reloaded on the saved site. Deletion is refused while other tables still refer to the
 * site. m_chosen is set only by Select, just before the dialog is accepted.
 */
#include "sitesearchform.h"

#include "ui_sitesearchform.h"

#include "siteeditform.h"

#include "platform/loader/entry.h"
#include "platform/ui/checkcolumn.h"
#include "platform/ui/gridkit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkit.h"

using brix::db::Params;
using brix::ui::CheckColumnModel;
using brix::ui::MessageBox;

namespace {
// The list has no tick column; the site key is its first column.
enum { colNoCheck = -1, colSiteId = 0 };
}  // namespace

Tsitesearchform::Tsitesearchform(const brix::db::Connection& db, const QString& search, const QString& station,
                                 int siteId, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::Tsitesearchform>()), m_db(db),
      m_sites(new CheckColumnModel(colNoCheck, colSiteId, this))
{
    // Must run before any ui member is used; each later line reads or wires widgets that setupUi
    // creates.
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    if (!station.trimmed().isEmpty()) {
        ui->current_station->setText(QStringLiteral("Current station: %1").arg(station.trimmed()));
        ui->current_station->setVisible(true);
    }
    // The reader runs on every reload and reads the search box at that moment. An empty search
    // matches every row through `:search = ''`. Otherwise site_no or station_nm must contain the
    // text, with LIKE wildcards escaped by likeContains, e.g. "10_5" becomes "%10\_5%".
    m_sites->setReader([this] {
        const QString text = ui->search_tx->text().trimmed();
        // Station name last: it is the long one and takes the room that is left.
        return m_db.select(
            QStringLiteral("SELECT site_id, trim(agency_cd) AS agency_cd, trim(site_no) AS site_no, "
                           "trim(FieldID) AS FieldID, trim(station_nm) AS station_nm FROM sitefile "
                           "WHERE :search = '' OR site_no LIKE :pattern ESCAPE '\\' OR station_nm LIKE :pattern ESCAPE '\\' "
                           "ORDER BY agency_cd, site_no, site_id"),
            {{QStringLiteral("search"), text}, {QStringLiteral("pattern"), brix::db::likeContains(text)}});
    });
    ui->site_list->setModel(m_sites);
    // Connected before the first fillList, so the titles and layout of the four shown columns are
    // applied on the first reset and again on every later one.
    connect(m_sites, &QAbstractItemModel::modelReset, this, [this] {
        brix::ui::arrangeColumns(ui->site_list, m_sites,
                                 {{QStringLiteral("agency_cd"), QStringLiteral("Agency")},
                                  {QStringLiteral("site_no"), QStringLiteral("Site Number")},
                                  {QStringLiteral("FieldID"), QStringLiteral("Field ID")},
                                  {QStringLiteral("station_nm"), QStringLiteral("Station Name")}});
    });
    // Set before textChanged is connected at the next connect block, so this text does not start a
    // second reload and the first list lands on siteId.
    ui->search_tx->setText(search.trimmed());
    fillList(siteId);

    // Each edit of the search text reloads the list and stays on the site that was current, if it
    // still matches.
    connect(ui->search_tx, &QLineEdit::textChanged, this, [this] { brix::guardHandler([this] { fillList(currentSiteId()); }); });
    // Select, Edit and Delete follow whether a row is current.
    connect(ui->site_list->selectionModel(), &QItemSelectionModel::currentChanged, this, &Tsitesearchform::updateButtons);
    // A double-click on a row acts the same as the Select button.
    connect(ui->site_list, &QAbstractItemView::doubleClicked, this, &Tsitesearchform::btSelectClick);
    connect(ui->btSelect, &QPushButton::clicked, this, &Tsitesearchform::btSelectClick);
    connect(ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btAdd, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { btAddClick(); }); });
    connect(ui->btEdit, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { btEditClick(); }); });
    connect(ui->btDelete, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { btDeleteClick(); }); });
    ui->search_tx->setFocus();
    brix::ui::centreOver(this, parent);
}

Tsitesearchform::~Tsitesearchform() = default;

// The key column is colSiteId, so siteId is looked up among the site_id values of the reloaded
// rows.
void Tsitesearchform::fillList(int siteId)
{
    brix::ui::reloadAtKey(ui->site_list, colSiteId, qlonglong(siteId), [this] { m_sites->reload(); });
    const int n = m_sites->rowCount();
    // Gives "1 site" for one row and "%1 sites" otherwise, so zero rows read "0 sites".
    ui->site_count->setText(n == 1 ? QStringLiteral("1 site") : QStringLiteral("%1 sites").arg(n));
    updateButtons();
}

int Tsitesearchform::currentSiteId() const
{
    // Callers take 0 as "no site selected" and return early on it.
    return m_sites->key(brix::ui::currentRow(ui->site_list)).toInt();
}

QString Tsitesearchform::currentText(const char* column) const
{
    // The column is found by its name in the query result, so renaming a selected column in the
    // reader changes what this reads.
    return m_sites->value(brix::ui::currentRow(ui->site_list), m_sites->columnIndex(QLatin1String(column))).toString();
}

void Tsitesearchform::updateButtons()
{
    // Add is not touched here, so it stays enabled with an empty list.
    const bool any = brix::ui::currentRow(ui->site_list) >= 0;
    ui->btSelect->setEnabled(any);
    ui->btEdit->setEnabled(any);
    ui->btDelete->setEnabled(any);
}

void Tsitesearchform::btSelectClick()
{
    // An id of 0 leaves the dialog open and m_chosen unchanged.
    const int id = currentSiteId();
    if (id == 0)
        return;
    m_chosen = id;
    accept();
}

void Tsitesearchform::openEditor(int siteId)
{
    // siteId 0 opens the editor for a new site; the editor reports the id it saved through
    // siteId().
    int saved = 0;
    {
        // The editor is scoped to this block, so it is destroyed before the list is reloaded.
        Tsiteeditform editor(m_db, siteId, this);
        if (editor.exec() != QDialog::Accepted)
            return;
        saved = editor.siteId();
    }
    fillList(saved);
    // Example: the search is "Creek" and the station is renamed "River". The saved site is no
    // longer listed, so the search is cleared and the full list is shown on that site.
    if (currentSiteId() != saved && !ui->search_tx->text().isEmpty()) {
        // The saved site does not match the search: show every site rather than lose sight of it.
        const QSignalBlocker block(ui->search_tx);
        ui->search_tx->clear();
        fillList(saved);
    }
}

void Tsitesearchform::btAddClick()
{
    // 0 asks the editor for a new site.
    openEditor(0);
}

void Tsitesearchform::btEditClick()
{
    if (const int id = currentSiteId())
        openEditor(id);
}

void Tsitesearchform::btDeleteClick()
{
    // The row is taken before the delete, so the neighbour can still be found in the old rows.
    const int row = brix::ui::currentRow(ui->site_list);
    const int id = currentSiteId();
    if (id == 0)
        return;
    // The label reads "(agency) site number", and the station name is added to it for the
    // question.
    const QString site = QStringLiteral("(%1) %2").arg(currentText("agency_cd"), currentText("site_no"));
    const QString station = currentText("station_nm");

    // Measurements and well records keep their site; the site goes only when nothing refers to it.
    static const QList<QPair<const char*, const char*>> users{{"qw_sample", "water-quality samples"},
                                                              {"gw_level", "water levels"},
                                                              {"gw_mpnt", "measuring points"},
                                                              {"gw_csng_01", "casing records"},
                                                              {"gw_hole_01", "hole records"},
                                                              {"gw_open", "open-interval records"}};
    // One parameter set serves every count query and both deletes.
    const Params key{{QStringLiteral("site_id"), id}};
    QStringList usedBy;
    // Table names are put into the SQL text, since only values can be bound. Example of a result:
    // "used by 3 water levels, 1 measuring points".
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
    const QString name = station.isEmpty() ? site : site + QLatin1Char(' ') + station;
    if (!MessageBox::question(this, QStringLiteral("Delete site %1?").arg(name)))
        return;
    try {
        // Both deletes commit together. On a DbError the Transaction goes out of scope uncommitted
        // and its destructor rolls both back.
        brix::db::Transaction tx(m_db);
        // Rows of gw_lvl_default do not block the delete; they are removed along with the site.
        m_db.exec(QStringLiteral("DELETE FROM gw_lvl_default WHERE site_id = :site_id"), key);
        m_db.exec(QStringLiteral("DELETE FROM sitefile WHERE site_id = :site_id"), key);
        tx.commit();
    } catch (const brix::db::DbError& e) {
        MessageBox::warning(this, e.message(), QStringLiteral("Site not deleted"));
        return;
    }
    // The user goes on from the neighbour of the deleted site.
    const int next = row + 1 < m_sites->rowCount() ? row + 1 : row - 1;
    fillList(m_sites->key(next).toInt());
}

#include "moc_sitesearchform.cpp"
