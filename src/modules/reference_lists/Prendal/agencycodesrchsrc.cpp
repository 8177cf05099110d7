/*
 * Lists agency codes containing the typed text, optionally favourites only, and keeps the chosen
 * code trimmed in m_agency. Filter changes, stored ticks, OK and Cancel all go through filterStep,
 * which reloads the list from its top row. The first non-spontaneous show reloads and moves to the
 * caller's current code, matched without regard to case. Ticks in the favourite column are written
 * to the agency table by rowid.
 */
#include "agencycodesrchsrc.h"

#include "ui_agencycodesrchsrc.h"

#include "platform/ui/checkcolumn.h"
#include "platform/ui/gridkit.h"

#include <QShowEvent>

using brix::ui::CheckColumnModel;

namespace {
// Columns of the list.
enum { colAgency = 0, colFavorite = 1, colKey = 2 };
}  // namespace

Tagencycodesrch::Tagencycodesrch(const brix::db::Connection& db, const QString& caption, const QString& current,
                                 QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::Tagencycodesrch>()), m_db(db), m_model(new CheckColumnModel(colFavorite, colKey, this)),
      m_current(current.trimmed())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    if (!caption.trimmed().isEmpty())
        setWindowTitle(caption);

    m_model->setMessageParent(this);
    const brix::db::Connection conn = m_db;
    m_model->setWriter(CheckColumnModel::updateWriter([conn] { return conn; }, QStringLiteral("agency"),
                                                      QStringLiteral("favorite"), QStringLiteral("rowid")));
    // The reader takes the box text and the checkbox at each reload, so filterStep needs no state
    // of its own.
    m_model->setReader([this] {
        return m_db.select(QStringLiteral("SELECT agency.agency_cd AS agency_cd, agency.favorite AS favorite, "
                                          "agency.rowid AS row_key FROM agency "
                                          "WHERE IFNULL(agency.agency_cd, '') LIKE :agency_cd%1 AND %2 "
                                          "ORDER BY agency.rowid")
                               .arg(prendal::likeEscape(), prendal::favoriteClause(QStringLiteral("agency.favorite"))),
                           {{QStringLiteral("agency_cd"), brix::db::likeContains(ui->agency_cd->text())},
                            {QStringLiteral("favorite"), prendal::favoriteParam(ui->CBShowFavorite->isChecked())}});
    });
    brix::ui::attachCheckColumn(ui->cxGrid1, m_model);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        brix::ui::arrangeColumns(ui->cxGrid1, m_model,
                                 {{QStringLiteral("agency_cd"), QStringLiteral("Agency")},
                                  {QStringLiteral("favorite"), QStringLiteral("Favorite")}});
        ui->btOK->setEnabled(m_model->rowCount() > 0);
    });

    prendal::arrowsMoveRow(ui->agency_cd, ui->cxGrid1);
    connect(ui->agency_cd, &QLineEdit::textChanged, this, &Tagencycodesrch::filterStep);
    connect(ui->CBShowFavorite, &QCheckBox::toggled, this, &Tagencycodesrch::filterStep);
    // A tick is stored at once; the list is then filtered again, after the click has been handled.
    connect(m_model, &CheckColumnModel::checkWritten, this, &Tagencycodesrch::filterStep, Qt::QueuedConnection);
    connect(ui->btOK, &QPushButton::clicked, this, &Tagencycodesrch::okClick);
    connect(ui->btCancel, &QPushButton::clicked, this, &Tagencycodesrch::cancelClick);
    connect(ui->cxGrid1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() != colFavorite)
            okClick();
    });
    // First read in the constructor; showEvent reads again before placing the current agency.
    filterStep();
}

Tagencycodesrch::~Tagencycodesrch() = default;

void Tagencycodesrch::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown || e->spontaneous())
        return;
    m_shown = true;
    filterStep();
    // Both sides are trimmed and compared without case, so a current code of " abc " finds a
    // stored "ABC".
    if (!m_current.isEmpty())
        brix::ui::goToRow(ui->cxGrid1, [this](int row) {
            return m_model->value(row, colAgency).toString().trimmed().compare(m_current, Qt::CaseInsensitive) == 0;
        });
    ui->agency_cd->setFocus();
}

void Tagencycodesrch::filterStep()
{
    // Read again from the top: the first agency is the current one, whichever was before.
    prendal::quietly([this] { brix::ui::reloadAtKey(ui->cxGrid1, colKey, QVariant(), [this] { m_model->reload(); }); });
}

void Tagencycodesrch::okClick()
{
    const int row = brix::ui::currentRow(ui->cxGrid1);
    if (row < 0)
        return;  // nothing listed: there is nothing to choose
    m_agency = m_model->value(row, colAgency).toString().trimmed();
    // The code is read before this reload, which moves the current row back to the top.
    filterStep();
    accept();
}

void Tagencycodesrch::cancelClick()
{
    filterStep();
    reject();
}

#include "moc_agencycodesrchsrc.cpp"
