/*
 * Lists the valid parameter and method pairs of one family for the pair picker whose base supplies
 * m_q2, m_db, wire, reopen and goToText. loadform stores the exclusions and the family, fills a
 * code box and a units box from that family's dictionary rows, resets both patterns and reads the
 * list. Choosing in one box clears the other and narrows the list to that code or unit, then seeks
 * it with goToText.
 */
#include "loadfieldparamformsrc.h"

#include "ui_loadfieldparamformsrc.h"

#include "platform/ui/checkcolumn.h"

using brix::db::Params;

namespace {
// Columns of the list; it has no tick column.
enum { colInfo = 0, colParm = 1, colMeth = 2, colUnits = 3, colKey = 4 };
}  // namespace

// The base gets -1 for the tick column, so no favourites are shown, and colKey 4, the position of
// parm_meth_index in the query below.
Tloadparamsform::Tloadparamsform(const brix::db::Connection& db, QWidget* parent)
    : PairPickerDialog(db, -1, colKey, parent), ui(std::make_unique<Ui::Tloadparamsform>())
{
    ui->setupUi(this);
    m_q2->setReader([this] {
        Params params{{QStringLiteral("parm_fam_cd"), paramfamily},
                      {QStringLiteral("r_u"), m_r_u},
                      {QStringLiteral("parm_cd"), m_parm_cd},
                      {QStringLiteral("meth_cd"), QStringLiteral("%%")}};
        const QString excluded = prendal::exclusion_clause(QStringLiteral("d.parm_cd"), exclude_params, params);
        // meth_info joins the trimmed description and method name, so "pH" with "Electrode" reads
        // "(pH) Electrode". Although both joins are outer, the WHERE conditions on pm.meth_cd and
        // pm.parm_meth_vld_fg = 'Y' keep only parameters with a method flagged 'Y'; the method
        // pattern is always the fixed "%%".
        return m_db.select(
            QStringLiteral("SELECT DISTINCT '(' || IFNULL(TRIM(d.description), '') || ') ' || IFNULL(TRIM(m.meth_nm), '') "
                           "AS meth_info, d.parm_cd AS parm_cd, pm.meth_cd AS meth_cd, d.ReportingUnits AS ReportingUnits, "
                           "pm.parm_meth_index AS parm_meth_index, d.parm_fam_cd AS parm_fam_cd, d.Fixed AS Fixed, "
                           "pm.parm_meth_vld_fg AS parm_meth_vld_fg "
                           "FROM (FLU_ParamCodeDictionary d LEFT JOIN parm_meth pm ON d.parm_cd = pm.parm_cd) "
                           "LEFT JOIN meth m ON pm.meth_cd = m.meth_cd "
                           "WHERE d.parm_fam_cd = :parm_fam_cd AND IFNULL(d.ReportingUnits, '') LIKE :r_u%1 "
                           "AND d.parm_cd LIKE :parm_cd%1 AND pm.meth_cd LIKE :meth_cd%1 AND pm.parm_meth_vld_fg = 'Y'%2 "
                           "ORDER BY d.parm_cd, pm.meth_cd")
                .arg(prendal::likeEscape(), excluded),
            params);
    });
    wire(ui->fldparmGrid, ui->btSelect, ui->btCancel,
         {{QStringLiteral("meth_info"), QStringLiteral("Description")},
          {QStringLiteral("parm_cd"), QStringLiteral("P Code")},
          {QStringLiteral("meth_cd"), QStringLiteral("Method")},
          {QStringLiteral("ReportingUnits"), QStringLiteral("Units")}});
    connect(ui->cbParamcode, &QComboBox::currentIndexChanged, this, &Tloadparamsform::cbParamcodeChange);
    connect(ui->cbReportingUnits, &QComboBox::currentIndexChanged, this, &Tloadparamsform::cbReportingUnitsChange);
    // The code and unit boxes are filters: the arrows belong to the list.
    ui->fldparmGrid->setFocus();
}

Tloadparamsform::~Tloadparamsform() = default;

void Tloadparamsform::loadform(const QString& family, const QString& exclusions)
{
    // Exclusions and family are stored first, because the box query below and the list reader both
    // read them.
    exclude_params = exclusions.trimmed();
    paramfamily = family.trimmed();
    setWindowTitle(paramfamily + QStringLiteral(" parameters"));

    {
        // Blocking both boxes keeps clearing, filling and deselecting them from running the change
        // handlers before the patterns are reset.
        const QSignalBlocker blockCodes(ui->cbParamcode);
        const QSignalBlocker blockUnits(ui->cbReportingUnits);
        ui->cbParamcode->clear();
        ui->cbReportingUnits->clear();
        prendal::quietly([this] {
            Params params{{QStringLiteral("parm_fam_cd"), paramfamily}};
            const QString excluded = prendal::exclusion_clause(QStringLiteral("parm_cd"), exclude_params, params);
            // Both boxes are filled from the same rows in rowid order, so item i of each belongs
            // to the same dictionary row; a unit shared by several codes appears once per code.
            const auto rows = m_db.select(QStringLiteral("SELECT parm_cd, ReportingUnits FROM FLU_ParamCodeDictionary "
                                                         "WHERE parm_fam_cd = :parm_fam_cd%1 ORDER BY rowid")
                                              .arg(excluded),
                                          params);
            for (int r = 0; r < rows.count(); ++r) {
                ui->cbParamcode->addItem(rows.text(r, QStringLiteral("parm_cd")).trimmed());
                ui->cbReportingUnits->addItem(rows.text(r, QStringLiteral("ReportingUnits")).trimmed());
            }
        });
        // No item is selected at first; the handlers ignore index -1, so the list starts
        // unfiltered by code or unit.
        ui->cbParamcode->setCurrentIndex(-1);
        ui->cbReportingUnits->setCurrentIndex(-1);
    }
    m_parm_cd = m_r_u = brix::db::likeContains(QString());
    reopen();
}

void Tloadparamsform::cbParamcodeChange()
{
    if (ui->cbParamcode->currentIndex() < 0)
        return;
    const QString code = ui->cbParamcode->currentText().trimmed();
    {
        // Choosing a code clears the units choice and pattern, so only the code filters;
        // cbReportingUnitsChange does the reverse.
        const QSignalBlocker block(ui->cbReportingUnits);
        ui->cbReportingUnits->setCurrentIndex(-1);
    }
    m_parm_cd = brix::db::likeContains(code);
    m_r_u = brix::db::likeContains(QString());
    reopen();
    // An empty code skips the search, leaving the row reopen chose.
    if (!code.isEmpty())
        goToText(colParm, code);
}

void Tloadparamsform::cbReportingUnitsChange()
{
    if (ui->cbReportingUnits->currentIndex() < 0)
        return;
    const QString unit = ui->cbReportingUnits->currentText().trimmed();
    {
        const QSignalBlocker block(ui->cbParamcode);
        ui->cbParamcode->setCurrentIndex(-1);
    }
    m_r_u = brix::db::likeContains(unit);
    m_parm_cd = brix::db::likeContains(QString());
    reopen();
    goToText(colUnits, unit);
}

#include "moc_loadfieldparamformsrc.cpp"
