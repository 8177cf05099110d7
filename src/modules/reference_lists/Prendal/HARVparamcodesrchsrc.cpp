/*
 * Lists the detail codes of one site-inventory item from FLU_HARV_PARAMCODES_DETAIL, filtered by a
 * contains-pattern on either the code or the label and optionally by favourites. The model's
 * reader builds its query from m_labelPage, m_pattern and m_favoritesOnly, which pageStep and
 * filterStep set before each reload; ticks in the Favorite column are written straight to the
 * detail table by rowid. The first non-spontaneous show restores the saved favourite box and page,
 * and done saves them again. OK keeps the current row's code and label before accepting.
 */
#include "HARVparamcodesrchsrc.h"

#include "ui_HARVparamcodesrchsrc.h"

#include "platform/ui/checkcolumn.h"
#include "platform/ui/gridkit.h"

#include <QShowEvent>

using brix::ui::CheckColumnModel;

namespace {
// One settings key for reading and writing, so the page and favourite box carry over between
// openings.
const QString kSection = QStringLiteral("HARVCodeSearch");
// Columns of the list.
enum { colCode = 0, colLabel = 1, colFavorite = 2, colMethod = 3, colKey = 4 };
}  // namespace

Tharvcodesrch::Tharvcodesrch(const brix::db::Connection& db, const QString& param_cd, const QString& caption,
                             QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::Tharvcodesrch>()), m_db(db), m_model(new CheckColumnModel(colFavorite, colKey, this)),
      m_param_cd(param_cd)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    if (!caption.trimmed().isEmpty())
        setWindowTitle(caption);
    ui->HARVParamCd->setValidator(new brix::ui::UpperCaseValidator(ui->HARVParamCd, true));
    ui->HARVParamLabel->setValidator(new brix::ui::UpperCaseValidator(ui->HARVParamLabel));

    m_model->setMessageParent(this);
    // The writer lambda captures its own Connection object by value rather than this.
    const brix::db::Connection conn = m_db;
    m_model->setWriter(CheckColumnModel::updateWriter([conn] { return conn; }, QStringLiteral("FLU_HARV_PARAMCODES_DETAIL"),
                                                      QStringLiteral("Favorite"), QStringLiteral("rowid")));
    m_model->setReader([this] {
        // Tab 1 filters on the label, otherwise on the code; only the column name is spliced into
        // the SQL, the search text is bound as :pattern.
        const QString column = m_labelPage ? QStringLiteral("Label") : QStringLiteral("HARVCODE");
        return m_db.select(
            QStringLiteral("SELECT d.HARVCODE AS HARVCODE, d.Label AS Label, d.Favorite AS Favorite, "
                           "d.YARBMETHOD AS YARBMETHOD, d.rowid AS row_key "
                           "FROM FLU_HARV_PARAMCODES h LEFT JOIN FLU_HARV_PARAMCODES_DETAIL d "
                           "ON h.HARVPARAMCODE = d.HARVPARAMCODE "
                           "WHERE h.HARVPARAMCODE = :parm_cd AND d.%1 LIKE :pattern%2 AND %3 "
                           "ORDER BY d.Label, d.rowid")
                .arg(column, prendal::likeEscape(), prendal::favoriteClause(QStringLiteral("d.Favorite"))),
            {{QStringLiteral("parm_cd"), m_param_cd.trimmed()},
             {QStringLiteral("pattern"), m_pattern},
             {QStringLiteral("favorite"), prendal::favoriteParam(m_favoritesOnly)}});
    });
    brix::ui::attachCheckColumn(ui->cxGrid1, m_model);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        brix::ui::arrangeColumns(ui->cxGrid1, m_model,
                                 {{QStringLiteral("HARVCODE"), QStringLiteral("Code")},
                                  {QStringLiteral("Label"), QStringLiteral("Label")},
                                  {QStringLiteral("Favorite"), QStringLiteral("Favorite")}});
        // OK is offered only while rows are listed; okClick also returns when there is no current
        // row.
        ui->btOK->setEnabled(m_model->rowCount() > 0);
    });

    prendal::arrowsMoveRow(ui->HARVParamCd, ui->cxGrid1);
    prendal::arrowsMoveRow(ui->HARVParamLabel, ui->cxGrid1);
    connect(ui->HARVParamCd, &QLineEdit::textChanged, this, &Tharvcodesrch::filterStep);
    connect(ui->HARVParamLabel, &QLineEdit::textChanged, this, &Tharvcodesrch::filterStep);
    connect(ui->CBShowFavorite, &QCheckBox::toggled, this, &Tharvcodesrch::filterStep);
    connect(ui->PageControl1, &QTabWidget::currentChanged, this, &Tharvcodesrch::pageStep);
    connect(ui->btOK, &QPushButton::clicked, this, &Tharvcodesrch::okClick);
    connect(ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->cxGrid1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double-click on the Favorite column only toggles the tick; anywhere else it chooses
        // the row.
        if (index.column() != colFavorite)
            okClick();
    });

    // First read with the default pattern and no favourite filter; showEvent reads again once the
    // saved settings are applied.
    prendal::quietly([this] { m_model->reload(); });
    brix::ui::goToFirstRow(ui->cxGrid1);
}

Tharvcodesrch::~Tharvcodesrch() = default;

void Tharvcodesrch::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Runs once: later shows, and spontaneous ones from the window system, keep the user's current
    // page and box.
    if (m_shown || e->spontaneous())
        return;
    m_shown = true;
    const prendal::SearchSettings settings = prendal::readSearchSettings(kSection, ui->PageControl1->count());
    {
        // Signals blocked so restoring the box and page does not reload the list for each;
        // pageStep below reloads once.
        const QSignalBlocker blockBox(ui->CBShowFavorite);
        const QSignalBlocker blockPages(ui->PageControl1);
        ui->CBShowFavorite->setChecked(settings.showFavorites);
        ui->PageControl1->setCurrentIndex(settings.page);
    }
    pageStep();
}

void Tharvcodesrch::pageStep()
{
    // Any index other than 1 searches by code.
    m_labelPage = ui->PageControl1->currentIndex() == 1;
    filterStep();
    (m_labelPage ? ui->HARVParamLabel : ui->HARVParamCd)->setFocus();
}

void Tharvcodesrch::filterStep()
{
    m_favoritesOnly = ui->CBShowFavorite->isChecked();
    // Only the active page's box filters; text typed on the other page is ignored until that page
    // is shown again.
    m_pattern = brix::db::likeContains((m_labelPage ? ui->HARVParamLabel : ui->HARVParamCd)->text());
    prendal::quietly([this] { m_model->reload(); });
    // When the reload left no current row, the first row is made current.
    if (brix::ui::currentRow(ui->cxGrid1) < 0)
        brix::ui::goToFirstRow(ui->cxGrid1);
}

void Tharvcodesrch::okClick()
{
    const int row = brix::ui::currentRow(ui->cxGrid1);
    if (row < 0)
        return;  // nothing listed: there is nothing to choose
    m_param_cd = m_model->value(row, colCode).toString().trimmed();
    m_param_label = m_model->value(row, colLabel).toString().trimmed();
    accept();
}

void Tharvcodesrch::done(int r)
{
    // OK, Cancel and Escape all end in done, so the settings are saved however the dialog closes.
    prendal::writeSearchSettings(kSection, {ui->CBShowFavorite->isChecked(), ui->PageControl1->currentIndex()});
    QDialog::done(r);
}

#include "moc_HARVparamcodesrchsrc.cpp"
