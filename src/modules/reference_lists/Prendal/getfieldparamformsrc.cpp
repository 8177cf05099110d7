/*
 * Picks a parameter and one of its methods from two linked lists. The parameter model reads
 * dictionary parameters filtered by code pattern, name pattern, family and exclusion list; the
 * method model reads the methods of the code held in m_methodsOf. Each re-read of parameters goes
 * through reopen, which sets a current row and then calls openMethods, and moving the parameter
 * row calls openMethods too, so the lower list follows the upper one. Callers run setform_type,
 * then loadform, then optionally goToPair; Select copies the current pair before accepting.
 */
#include "getfieldparamformsrc.h"

#include "ui_getfieldparamformsrc.h"

#include "platform/ui/checkcolumn.h"
#include "platform/ui/gridkit.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyle>

using brix::db::Params;
using brix::ui::CheckColumnModel;

namespace {
const QString kAll = QStringLiteral("ALL");
// Columns of the parameter list and of the method list.
enum { pCode = 0, pDescription = 1 };
// Indices follow the SELECT column order: parm_cd then Description in the parameter query, meth_cd
// then meth_nm in the method query.
enum { mCode = 0, mName = 1 };
}  // namespace

// Both models get -1 as the tick column, so neither list shows favourites; their keys are the code
// columns.
Tgetfieldparamform::Tgetfieldparamform(const brix::db::Connection& db, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::Tgetfieldparamform>()), m_db(db), m_qparm(new CheckColumnModel(-1, pCode, this)),
      m_qmeth(new CheckColumnModel(-1, mCode, this))
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->ParamCd->setValidator(new brix::ui::UpperCaseValidator(ui->ParamCd, true));
    ui->OSFdescription->setValidator(new brix::ui::UpperCaseValidator(ui->OSFdescription));
    ui->qparmGrid->setModel(m_qparm);
    ui->qmethGrid->setModel(m_qmeth);

    // Each reload binds the current filters. An empty m_family makes `:parm_fam_cd = ''` true, so
    // every family is listed; IFNULL lets a parameter without a name still match the name pattern;
    // the inner join lists only codes present in the dictionary. likeEscape fills each %1 after a
    // LIKE, and the exclusion text built from exclude_params fills %2.
    m_qparm->setReader([this] {
        Params params{{QStringLiteral("parm_cd"), m_codePattern},
                      {QStringLiteral("parm_nm"), m_namePattern},
                      {QStringLiteral("parm_fam_cd"), m_family}};
        const QString excluded = prendal::exclusion_clause(QStringLiteral("p.parm_cd"), exclude_params, params);
        return m_db.select(
            QStringLiteral("SELECT p.parm_cd AS parm_cd, d.description AS Description, p.parm_nm AS parm_nm, "
                           "p.parm_unt_tx AS parm_unt_tx, p.parm_seq_nu AS parm_seq_nu "
                           "FROM FLU_ParamCodeDictionary d INNER JOIN parm p ON d.parm_cd = p.parm_cd "
                           "WHERE p.parm_cd LIKE :parm_cd%1 AND IFNULL(p.parm_nm, '') LIKE :parm_nm%1 "
                           "AND (:parm_fam_cd = '' OR d.parm_fam_cd = :parm_fam_cd)%2 "
                           "ORDER BY p.parm_cd, p.parm_seq_nu")
                .arg(prendal::likeEscape(), excluded),
            params);
    });
    // Bound to m_methodsOf, not to the grid's current row, so openMethods must set it before
    // reloading; the left join keeps a method code that has no row in meth, with an empty name.
    m_qmeth->setReader([this] {
        return m_db.select(QStringLiteral("SELECT pm.meth_cd AS meth_cd, m.meth_nm AS meth_nm, pm.parm_cd AS parm_cd "
                                          "FROM parm_meth pm LEFT JOIN meth m ON pm.meth_cd = m.meth_cd "
                                          "WHERE pm.parm_cd = :parm_cd AND pm.meth_cd IS NOT NULL "
                                          "ORDER BY pm.meth_cd, pm.parm_meth_index"),
                           {{QStringLiteral("parm_cd"), m_methodsOf}});
    });
    // The parameter list takes most of a taller window; the methods of the current parameter keep room
    // for half a dozen rows beneath it, and both grids their column captions, however small the window
    // is made.
    const auto keepRows = [](QTableView* view, int rows) {
        // Minimum height is the header, the given number of default-height rows and both frame
        // edges: a 24-pixel header, 8 rows of 30 and a 1-pixel frame give 24 + 240 + 2 = 266.
        // Minimum width adds the size hints of the visible columns to both frame edges and one
        // scroll bar.
        const QHeaderView* header = view->horizontalHeader();
        view->setMinimumHeight(header->sizeHint().height() + rows * view->verticalHeader()->defaultSectionSize()
                               + 2 * view->frameWidth());
        int captions = 2 * view->frameWidth() + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
        for (int c = 0; c < header->count(); ++c)
            if (!header->isSectionHidden(c))
                captions += header->sectionSizeHint(c);
        view->setMinimumWidth(captions);
    };
    connect(m_qparm, &QAbstractItemModel::modelReset, this, [this, keepRows] {
        brix::ui::arrangeColumns(ui->qparmGrid, m_qparm,
                                {{QStringLiteral("parm_cd"), QStringLiteral("P Code")},
                                 {QStringLiteral("Description"), QStringLiteral("Description")}});
        keepRows(ui->qparmGrid, 8);
    });
    connect(m_qmeth, &QAbstractItemModel::modelReset, this, [this, keepRows] {
        brix::ui::arrangeColumns(ui->qmethGrid, m_qmeth,
                                {{QStringLiteral("meth_cd"), QStringLiteral("method Code")},
                                 {QStringLiteral("meth_nm"), QStringLiteral("Method Description")}});
        keepRows(ui->qmethGrid, 6);
    });
    // The method list follows the current parameter.
    connect(ui->qparmGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { openMethods(QString()); });
    connect(ui->ParamCd, &QLineEdit::textChanged, this, &Tgetfieldparamform::codeChanged);
    connect(ui->OSFdescription, &QLineEdit::textChanged, this, &Tgetfieldparamform::descriptionChanged);
    connect(ui->parm_fam_cd_desc, &QComboBox::currentIndexChanged, this, &Tgetfieldparamform::family_change);
    connect(ui->btSelect, &QPushButton::clicked, this, &Tgetfieldparamform::btSelectClick);
    connect(ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->qparmGrid, &QAbstractItemView::doubleClicked, this, &Tgetfieldparamform::btSelectClick);
    connect(ui->qmethGrid, &QAbstractItemView::doubleClicked, this, &Tgetfieldparamform::btSelectClick);
    // An empty list has nothing to choose: Select waits for a parameter.
    connect(m_qparm, &QAbstractItemModel::modelReset, this, [this] { ui->btSelect->setEnabled(m_qparm->rowCount() > 0); });
    // The page shown is the search the user types into.
    connect(ui->PageControl1, &QTabWidget::currentChanged, this,
            [this](int page) { (page == 0 ? ui->ParamCd : ui->OSFdescription)->setFocus(); });
    prendal::arrowsMoveRow(ui->ParamCd, ui->qparmGrid);
    prendal::arrowsMoveRow(ui->OSFdescription, ui->qparmGrid);
    ui->ParamCd->setFocus();
}

Tgetfieldparamform::~Tgetfieldparamform() = default;

// The box is filled with signals blocked, so clearing and adding items do not run family_change;
// the family and both patterns are then reset by hand and the list read once, with no parameter
// requested.
void Tgetfieldparamform::setform_type()
{
    {
        const QSignalBlocker block(ui->parm_fam_cd_desc);
        ui->parm_fam_cd_desc->clear();
        ui->parm_fam_cd_desc->addItem(kAll);
        prendal::quietly([this] {
            // Only families used by some dictionary parameter are offered; the box shows the long
            // description, which family_change maps back to a code, while the short one only
            // orders the items.
            const auto rows = m_db.select(QStringLiteral(
                "SELECT DISTINCT FAM_CD.parm_fam_cd_desc_short, FAM_CD.parm_fam_cd_desc FROM FAM_CD "
                "INNER JOIN FLU_ParamCodeDictionary ON FAM_CD.parm_fam_cd = FLU_ParamCodeDictionary.parm_fam_cd "
                "ORDER BY FAM_CD.parm_fam_cd_desc_short, FAM_CD.parm_fam_cd_desc"));
            for (int r = 0; r < rows.count(); ++r)
                ui->parm_fam_cd_desc->addItem(rows.text(r, QStringLiteral("parm_fam_cd_desc")).trimmed());
        });
        ui->parm_fam_cd_desc->setCurrentIndex(0);
    }
    m_family.clear();
    m_codePattern = m_namePattern = brix::db::likeContains(QString());
    reopen(QString());
}

void Tgetfieldparamform::loadform(const QString& exclusions)
{
    exclude_params = exclusions.trimmed();
    reopen(currentParm());
}

QString Tgetfieldparamform::currentParm() const
{
    const int row = brix::ui::currentRow(ui->qparmGrid);
    return row < 0 ? QString() : m_qparm->value(row, pCode).toString().trimmed();
}

// Reads the parameters again and goes back to `parm_cd` (else the first row).
void Tgetfieldparamform::reopen(const QString& parm_cd)
{
    // A failed read empties the list instead of leaving rows that no longer match the filters.
    if (!prendal::quietly([this] { m_qparm->reload(); }))
        m_qparm->setRows({});
    const bool back = !parm_cd.isEmpty() && brix::ui::goToRow(ui->qparmGrid, [this, parm_cd](int r) {
        return m_qparm->value(r, pCode).toString().trimmed().compare(parm_cd, Qt::CaseInsensitive) == 0;
    });
    if (!back)
        brix::ui::goToFirstRow(ui->qparmGrid);
    openMethods(QString());
}

// Lists the methods of the current parameter and makes `meth_cd` current (else the first).
void Tgetfieldparamform::openMethods(const QString& meth_cd)
{
    const QString parm = currentParm();
    // Methods are read again only when the current parameter changed or there is none: after a
    // family change that keeps parameter 00010 current, m_methodsOf is already 00010, so the
    // method list and its current row stay as they were.
    if (parm != m_methodsOf || parm.isEmpty()) {
        m_methodsOf = parm;
        if (parm.isEmpty() || !prendal::quietly([this] { m_qmeth->reload(); }))
            m_qmeth->setRows({});
    }
    // When `meth_cd` is empty or not listed, an existing current method row is kept and only a
    // list without one goes to its first row.
    const bool found = !meth_cd.isEmpty() && brix::ui::goToRow(ui->qmethGrid, [this, meth_cd](int r) {
        return m_qmeth->value(r, mCode).toString().trimmed().compare(meth_cd, Qt::CaseInsensitive) == 0;
    });
    if (!found && brix::ui::currentRow(ui->qmethGrid) < 0)
        brix::ui::goToFirstRow(ui->qmethGrid);
}

void Tgetfieldparamform::goToPair(const QString& parm_cd, const QString& meth_cd)
{
    const QString parm = parm_cd.trimmed();
    if (parm.isEmpty())
        return;
    brix::ui::goToRow(ui->qparmGrid, [this, parm](int r) {
        return m_qparm->value(r, pCode).toString().trimmed().compare(parm, Qt::CaseInsensitive) == 0;
    });
    openMethods(meth_cd.trimmed());
}

void Tgetfieldparamform::setCodeSearch(const QString& code)
{
    ui->PageControl1->setCurrentIndex(0);
    // setText emits textChanged when the text differs, so codeChanged re-reads the list with the
    // first parameter current; a pair wanted afterwards must be sought after this call.
    ui->ParamCd->setText(code.trimmed());
}

// What is typed reads the list again from its top: the first parameter is the current one.
void Tgetfieldparamform::codeChanged()
{
    // Unlike the code searches, the code and description patterns both stay in force, so the two
    // boxes narrow the list together.
    m_codePattern = brix::db::likeContains(ui->ParamCd->text());
    reopen(QString());
}

void Tgetfieldparamform::descriptionChanged()
{
    m_namePattern = brix::db::likeContains(ui->OSFdescription->text());
    reopen(QString());
}

// Narrows the list to the family chosen by its description; "ALL" (or a description without a family)
// lists every family. The family is compared whole: "CARBONATE" must not also list the bicarbonates.
void Tgetfieldparamform::family_change()
{
    const QString description = ui->parm_fam_cd_desc->currentText().trimmed();
    QString family;
    // With no description or ALL, the family stays empty and every family is listed; a lookup that
    // fails or finds nothing also leaves it empty.
    if (!description.isEmpty() && description != kAll) {
        prendal::quietly([&] {
            family = m_db.scalar(QStringLiteral("SELECT parm_fam_cd FROM FAM_CD WHERE parm_fam_cd_desc = :description"),
                                 {{QStringLiteral("description"), description}})
                         .toString()
                         .trimmed();
        });
    }
    m_family = family;
    reopen(currentParm());
}

void Tgetfieldparamform::btSelectClick()
{
    const int row = brix::ui::currentRow(ui->qparmGrid);
    if (row < 0)
        return;  // nothing listed: there is nothing to choose
    m_parm_cd = m_qparm->value(row, pCode).toString().trimmed();
    // The method list shows only the methods of the current parameter.
    const int methRow = m_methodsOf.compare(m_parm_cd, Qt::CaseInsensitive) == 0 ? brix::ui::currentRow(ui->qmethGrid) : -1;
    m_meth_cd = methRow < 0 ? QString() : m_qmeth->value(methRow, mCode).toString().trimmed();
    accept();
}

#include "moc_getfieldparamformsrc.cpp"
