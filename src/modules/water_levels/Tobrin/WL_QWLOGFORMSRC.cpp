/*
 * Lists the water levels at the site of one QW sample that fall on the sample's start day, newest
 * first, so the user can pick one, add one or edit one. loadform must run first: it reads the
 * sample's start date, keeps the sample id and the day's bounds, and fills the grid through
 * requery. Each row's first item carries the level's WLSAMPLEINDEX under kKeyRole, which
 * currentLevel and editLevel read back. Adding or editing runs its entry with the dialog hidden,
 * and the list is read again only when the entry returns nonzero.
 */
#include "WL_QWLOGFORMSRC.h"

#include "ui_WL_QWLOGFORMSRC.h"

#include "tobrinentries.h"

#include "common/TimeUtilitySrc.h"
#include "common/conndbsrc.h"
#include "platform/loader/entry.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/gridkit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>

namespace {

// The grid's columns in order; ColumnCount also sizes the model and bounds the width sum in
// requery.
enum Column { EditButton, Site, FieldID, LevelDate, ColumnCount };
// The role under which each row's Edit item holds the level's WLSAMPLEINDEX.
constexpr int kKeyRole = Qt::UserRole + 1;

}  // namespace

TWL_QWLOGFORM::TWL_QWLOGFORM(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TWL_QWLOGFORM>()), qwWellLevelsConn(open_local_db()),
      m_model(new QStandardItemModel(0, ColumnCount, this))
{
    ui->setupUi(this);
    m_model->setHorizontalHeaderLabels({QString(), QStringLiteral("Site"), QStringLiteral("Field ID"),
                                        QStringLiteral("Level Date")});
    ui->cxGrid1->setModel(m_model);
    ui->cxGrid1->verticalHeader()->hide();
    ui->cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    ui->cxGrid1->horizontalHeader()->setStretchLastSection(true);
    ui->cxGrid1->setWordWrap(false);
    connect(ui->btSelect, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btAdd, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { addLevel(); }); });
    // Only a click in the Edit column opens the level for editing; a double click on any other
    // column accepts the dialog with that row current.
    connect(ui->cxGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (i.column() == EditButton)
            brix::guardHandler([this, row = i.row()] { editLevel(row); });
    });
    connect(ui->cxGrid1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.column() != EditButton)
            accept();
    });
}

TWL_QWLOGFORM::~TWL_QWLOGFORM() = default;

bool TWL_QWLOGFORM::loadform(int qw_sample_id)
{
    const brix::db::RowSet rs = qwWellLevelsConn.select(
        QStringLiteral("SELECT qw_sample_id, sample_start_dt FROM qw_sample WHERE qw_sample_id = :id"),
        {{QStringLiteral("id"), qw_sample_id}});
    // No such sample: false, and the grid and kept bounds are left as they were.
    if (rs.isEmpty())
        return false;
    bool ok = false;
    const double start = brix::text::isoToTDateTime(rs.text(0, QStringLiteral("sample_start_dt")).trimmed(), &ok);
    // A start date that cannot be read stops the load before anything is kept.
    if (!ok) {
        brix::ui::MessageBox::information(
            parentWidget(), QStringLiteral("ERROR - QW Sample must have a start date before a Water Level can be imported!"
                                           "\n\n\nTO FIX: Set the QW Sample start date and try again."));
        return false;
    }
    m_sample = qw_sample_id;
    // Both bounds exclusive: a level at midnight of the start day is not listed.
    m_begin = brix::text::tdatetimeToIso(date_only(start));
    // The day after the start day's date, so the window covers exactly that one calendar day.
    m_end = brix::text::tdatetimeToIso(date_only(start) + 1);
    requery();
    ui->cxGrid1->setFocus();
    return true;
}

void TWL_QWLOGFORM::requery()
{
    // Levels are joined to the sample through the site only, so every level of the sample's site
    // within the window is listed; a sample whose type name is not GWQW gives no rows.
    const brix::db::RowSet rs = qwWellLevelsConn.select(
        QStringLiteral("SELECT '(' || trim(sitefile.agency_cd) || ') ' || trim(sitefile.site_no) AS site_info, "
                       "gw_level.well_lvl_dt, gw_level.FieldID, gw_level.WLSAMPLEINDEX, qw_sample.qw_sample_id "
                       "FROM sitefile INNER JOIN qw_sample ON sitefile.site_id = qw_sample.site_id "
                       "INNER JOIN gw_level ON sitefile.site_id = gw_level.site_id "
                       "INNER JOIN qw_samp_ty_cd ON qw_sample.qw_samp_ty_cd = qw_samp_ty_cd.qw_samp_ty_cd "
                       "WHERE qw_sample.qw_sample_id = :qw_sample_id AND gw_level.well_lvl_dt > :begindate "
                       "AND gw_level.well_lvl_dt < :enddate AND qw_samp_ty_cd.qw_samp_ty_nm = 'GWQW' "
                       "ORDER BY gw_level.well_lvl_dt DESC"),
        {{QStringLiteral("qw_sample_id"), m_sample},
         {QStringLiteral("begindate"), m_begin},
         {QStringLiteral("enddate"), m_end}});
    m_model->setRowCount(0);
    for (int r = 0; r < rs.count(); ++r) {
        bool ok = false;
        // A level date that cannot be read leaves its Level Date cell empty, but the row is still
        // listed.
        const double when = brix::text::isoToTDateTime(rs.text(r, QStringLiteral("well_lvl_dt")), &ok);
        auto* edit = new QStandardItem(QStringLiteral("Edit"));
        edit->setToolTip(QStringLiteral("EDIT WATER LEVEL"));
        edit->setData(rs.value(r, QStringLiteral("WLSAMPLEINDEX")).toInt(), kKeyRole);
        m_model->appendRow({edit, new QStandardItem(rs.text(r, QStringLiteral("site_info"))),
                            new QStandardItem(rs.text(r, QStringLiteral("FieldID"))),
                            new QStandardItem(ok ? date_time_to_str(when, when) : QString())});
    }
    // Stretch is off while measuring, so the last column takes its content width; it is turned
    // back on afterwards to fill the grid.
    ui->cxGrid1->horizontalHeader()->setStretchLastSection(false);
    ui->cxGrid1->resizeColumnsToContents();
    // Wide enough for every column whole.
    int width = ui->cxGrid1->frameWidth() * 2 + ui->cxGrid1->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < ColumnCount; ++c)
        width += ui->cxGrid1->columnWidth(c);
    ui->cxGrid1->setMinimumWidth(width);
    ui->cxGrid1->horizontalHeader()->setStretchLastSection(true);
    // Read again, the list stands on its first (newest) level, whichever was current before.
    brix::ui::goToFirstRow(ui->cxGrid1);
}

int TWL_QWLOGFORM::rowCount() const
{
    return m_model->rowCount();
}

int TWL_QWLOGFORM::currentLevel() const
{
    const int row = brix::ui::currentRow(ui->cxGrid1);
    // When there is no current row, or the index is past the model, the result is 0.
    if (row < 0 || row >= m_model->rowCount())
        return 0;
    return m_model->item(row, EditButton)->data(kKeyRole).toInt();
}

void TWL_QWLOGFORM::addLevel()
{
    int result = 0;
    {
        // The list stays hidden for the whole entry, and this scope closes before requery runs.
        const brix::ui::HideWhileModal hidden(this);
        result = NewWaterLevel();
    }
    // A zero result means nothing changed, so the grid keeps its rows and its current row.
    if (result != 0)
        requery();
}

void TWL_QWLOGFORM::editLevel(int row)
{
    // A row index outside the model does nothing, and no entry is opened.
    if (row < 0 || row >= m_model->rowCount())
        return;
    const int key = m_model->item(row, EditButton)->data(kKeyRole).toInt();
    int result = 0;
    {
        const brix::ui::HideWhileModal hidden(this);
        result = EditWaterLevel(key);
    }
    if (result != 0)
        requery();
}

#include "moc_WL_QWLOGFORMSRC.cpp"
