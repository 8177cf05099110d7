/*
 * A picker for one microbiology parameter and method pair. The list joins FLU_MicroBioParamCodes
 * to parm_meth and meth, keeps only pairs whose parm_meth row is flagged 'Y', and filters them by
 * the code box, the "Favorites Only" box and the exclusion list. loadform fills the code box and
 * lists every pair. Choosing a code narrows the list through m_parm_cd and reopen. A favourite
 * tick is written by the row's Index and the list is then filtered again on the same pair. The
 * reader reads m_parm_cd and exclude_params at each reload, so both must be set before reopen
 * runs.
 */
#include "loadmbparamformsrc.h"

#include "ui_loadmbparamformsrc.h"

#include "platform/ui/checkcolumn.h"
#include "platform/ui/gridkit.h"

using brix::db::Params;
using brix::ui::CheckColumnModel;

namespace {
// Columns of the list.
enum { colInfo = 0, colParm = 1, colMeth = 2, colFavorite = 3, colParmMethIndex = 4, colKey = 5 };
}  // namespace

// colFavorite (3) is the tick column and colKey (5) the key the writer uses; colParm and colMeth
// match columns 1 and 2, which the base class reads.
TloadMBparamsform::TloadMBparamsform(const brix::db::Connection& db, QWidget* parent)
    : PairPickerDialog(db, colFavorite, colKey, parent), ui(std::make_unique<Ui::TloadMBparamsform>())
{
    ui->setupUi(this);
    m_q2->setMessageParent(this);
    // The writer's lambda captures its own copy of the connection, not the dialog's member.
    const brix::db::Connection conn = m_db;
    // A tick is written to the favorite column of FLU_MicroBioParamCodes, on the row whose Index
    // equals the list's key column.
    m_q2->setWriter(CheckColumnModel::updateWriter([conn] { return conn; }, QStringLiteral("FLU_MicroBioParamCodes"),
                                                   QStringLiteral("favorite"), QStringLiteral("Index")));
    // This runs on every reload. It rebuilds the filter from the current code pattern, the box's
    // state and the exclusion list, so a change to any of them takes effect only at the next
    // reopen.
    m_q2->setReader([this] {
        Params params{{QStringLiteral("parm_cd"), m_parm_cd},
                      {QStringLiteral("favorite"), prendal::favoriteParam(ui->CBShowFavorite->isChecked())}};
        // For the exclusions "12,34" this appends " AND mb.Paramcode <> :excl_0 AND mb.Paramcode
        // <> :excl_1" and binds 12 and 34 into the same params.
        const QString excluded = prendal::exclusion_clause(QStringLiteral("mb.Paramcode"), exclude_params, params);
        // The order of the SELECT columns is the enum's order: meth_info 0, Paramcode 1,
        // MethodCode 2, favorite 3, parm_meth_index 4, Index 5.
        return m_db.select(
            QStringLiteral("SELECT DISTINCT meth.meth_nm AS meth_info, mb.Paramcode AS Paramcode, mb.MethodCode AS MethodCode, "
                           "mb.favorite AS favorite, pm.parm_meth_index AS parm_meth_index, mb.[Index] AS [Index] "
                           "FROM (FLU_MicroBioParamCodes mb INNER JOIN parm_meth pm "
                           "ON mb.Paramcode = pm.parm_cd AND mb.MethodCode = pm.meth_cd) "
                           "INNER JOIN meth ON pm.meth_cd = meth.meth_cd "
                           "WHERE mb.Paramcode LIKE :parm_cd%1 AND %2 AND pm.parm_meth_vld_fg = 'Y'%3 "
                           "ORDER BY mb.Paramcode, mb.MethodCode, mb.[Index]")
                .arg(prendal::likeEscape(), prendal::favoriteClause(QStringLiteral("mb.favorite")), excluded),
            params);
    });
    // Only these four columns get captions; the two index columns carry no caption.
    wire(ui->fldparmGrid, ui->btSelect, ui->btCancel,
         {{QStringLiteral("meth_info"), QStringLiteral("Description")},
          {QStringLiteral("Paramcode"), QStringLiteral("P Code")},
          {QStringLiteral("MethodCode"), QStringLiteral("Method")},
          {QStringLiteral("favorite"), QStringLiteral("Favorite")}});
    // currentIndexChanged also fires on clear and setCurrentIndex(-1), which is why the handler
    // returns early on -1.
    connect(ui->cbParamcode, &QComboBox::currentIndexChanged, this, &TloadMBparamsform::cbParamcodeChange);
    // Toggling the box refilters and keeps the user's pair where it is still listed.
    connect(ui->CBShowFavorite, &QCheckBox::toggled, this, &TloadMBparamsform::favoritesStep);
    // A tick is stored at once; the list is then filtered again, after the click has been handled.
    connect(m_q2, &CheckColumnModel::checkWritten, this, &TloadMBparamsform::favoritesStep, Qt::QueuedConnection);
    // The code box is a filter: the arrows belong to the list.
    ui->fldparmGrid->setFocus();
}

TloadMBparamsform::~TloadMBparamsform() = default;

// The exclusions are stored before the code box is filled, because the fill query and the list
// reader both read them.
void TloadMBparamsform::loadform(const QString& exclusions)
{
    exclude_params = exclusions.trimmed();
    // paramfamily is fixed at "mb", so the title reads "mb parameters".
    setWindowTitle(paramfamily + QStringLiteral(" parameters"));
    {
        // Blocking the box's signals keeps clear and addItem from calling cbParamcodeChange
        // part-way through the fill.
        const QSignalBlocker block(ui->cbParamcode);
        ui->cbParamcode->clear();
        // If the read fails, the box stays empty, because it was already cleared; the error goes
        // to the log.
        prendal::quietly([this] {
            Params params{{QStringLiteral("parm_fam_cd"), paramfamily}};
            const QString excluded = prendal::exclusion_clause(QStringLiteral("d.parm_cd"), exclude_params, params);
            // Codes come in the dictionary's rowid order and then in the order of their
            // microbiology Index.
            const auto rows = m_db.select(
                QStringLiteral("SELECT d.parm_cd AS parm_cd FROM FLU_ParamCodeDictionary d "
                               "INNER JOIN FLU_MicroBioParamCodes mb ON d.parm_cd = mb.Paramcode "
                               "WHERE d.parm_fam_cd = :parm_fam_cd%1 ORDER BY d.rowid, mb.[Index]")
                    .arg(excluded),
                params);
            for (int r = 0; r < rows.count(); ++r)
                ui->cbParamcode->addItem(rows.text(r, QStringLiteral("parm_cd")).trimmed());
        });
        // No code is selected, so the box shows blank and does not narrow the list.
        ui->cbParamcode->setCurrentIndex(-1);
    }
    // The code filter is reset to the pattern built from no text, so the new list is not narrowed
    // by an earlier choice.
    m_parm_cd = brix::db::likeContains(QString());
    reopen();
}

// A box with no selection (index -1) leaves the filter and the list as they were.
void TloadMBparamsform::cbParamcodeChange()
{
    if (ui->cbParamcode->currentIndex() < 0)
        return;
    m_parm_cd = brix::db::likeContains(ui->cbParamcode->currentText());
    reopen();
    // reopen moves only a list with no current row, so here the first row is made current so that
    // the chosen code's rows are shown from the top.
    brix::ui::goToFirstRow(ui->fldparmGrid);
}

// The pair is read before the reload, because reopen replaces the rows. If "Favorites Only" now
// hides the pair, goToPair falls back to the parameter's first row, and otherwise to the first
// row.
void TloadMBparamsform::favoritesStep()
{
    QString parm, meth;
    const bool had = currentPair(parm, meth);
    reopen();
    if (had)
        goToPair(parm, meth);
}

#include "moc_loadmbparamformsrc.cpp"
