#include "listselparmsrc.h"

#include "ui_listselparmsrc.h"

#include "addselparmssrc.h"
#include "sorrendelutils.h"

#include "common/conndbsrc.h"
#include "platform/loader/entry.h"
#include "platform/ui/checkcolumn.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>


using brix::ui::CheckColumnModel;

namespace {

const QString kAll = QStringLiteral("ALL");

// The visible columns first, in the grid's order; unit and sequence are read for whoever needs them.
const QString kQ2 = QStringLiteral(
    "SELECT DISTINCT '' AS bt_showparminfo, FAM_CD.parm_fam_cd_desc, parm.parm_nm, FLU_ParamCodeDictionary.parm_cd, "
    "FLU_ParamCodeDictionary.favorite, parm.parm_unt_tx, parm.parm_seq_nu\n"
    "FROM (FLU_ParamCodeDictionary INNER JOIN FAM_CD ON FLU_ParamCodeDictionary.parm_fam_cd = FAM_CD.parm_fam_cd) "
    "INNER JOIN parm ON FLU_ParamCodeDictionary.parm_cd = parm.parm_cd\n"
    "WHERE TRIM(IFNULL(FAM_CD.parm_fam_cd_desc, '')) LIKE :parm_fam_cd_desc ESCAPE '\\' "
    "AND IFNULL(FLU_ParamCodeDictionary.parm_cd, '') LIKE :parm_cd ESCAPE '\\' "
    "AND IFNULL(parm.parm_nm, '') LIKE :parm_nm ESCAPE '\\' "
    "AND (FLU_ParamCodeDictionary.favorite = -1 OR FLU_ParamCodeDictionary.favorite = :favorite) "
    "AND FLU_ParamCodeDictionary.Fixed = 0\n"
    "ORDER BY FAM_CD.parm_fam_cd_desc, FLU_ParamCodeDictionary.parm_cd");

// Draws the glyph button of the first column; the click itself is the view's.
class ShowInfoDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        Q_UNUSED(index);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        QStyleOptionButton button;
        button.rect = option.rect.adjusted(1, 1, -1, -1);
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        button.text = QStringLiteral("...");
        style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
    }
};

}  // namespace

Tlistselparmform::Tlistselparmform(QWidget* parent)
    : QWidget(parent), ui(new Ui::Tlistselparmform), m_q2(new CheckColumnModel(colFavorite, colParmCd, this))
{
    ui->setupUi(this);
    m_q2params = {{QStringLiteral("parm_fam_cd_desc"), QStringLiteral("%%")},
                  {QStringLiteral("parm_cd"), QStringLiteral("%%")},
                  {QStringLiteral("parm_nm"), QStringLiteral("%%")},
                  {QStringLiteral("favorite"), 0}};
    m_q2->setMessageParent(this);
    m_q2->setHeaderData(colShowInfo, Qt::Horizontal, QString());
    m_q2->setHeaderData(colFamilyDesc, Qt::Horizontal, QStringLiteral("Parameter Family"));
    m_q2->setHeaderData(colParmCd, Qt::Horizontal, QStringLiteral("Parm Code"));
    brix::ui::attachCheckColumn(ui->fldParmView, m_q2);
    ui->fldParmView->setItemDelegateForColumn(colShowInfo, new ShowInfoDelegate(ui->fldParmView));
    sorrendel::digitsOnly(ui->ParamCd);
    sorrendel::keepUpperCase(ui->OSFdescription);

    connect(m_q2, &QAbstractItemModel::modelReset, this, &Tlistselparmform::arrangeGrid);
    // Queued: the dialog runs after the view has finished with the click, since closing it reads the
    // rows again.
    connect(ui->fldParmView, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == colShowInfo)
            QMetaObject::invokeMethod(this, [this, row = index.row()] { bt_showparminfoClick(row); },
                                      Qt::QueuedConnection);
    });
    connect(ui->btNEW, &QPushButton::clicked, this, &Tlistselparmform::btNEWClick);
    connect(ui->ParamCd, &QLineEdit::textChanged, this, &Tlistselparmform::ParamCdChange);
    connect(ui->OSFdescription, &QLineEdit::textChanged, this, &Tlistselparmform::OSFdescriptionChange);
    connect(ui->parm_fam_cd_desc, &QComboBox::currentIndexChanged, this, &Tlistselparmform::parm_fam_cd_descChange);
    connect(ui->CBShowFavorite, &QCheckBox::toggled, this, &Tlistselparmform::CBShowFavoriteClick);

    FormCreate();
}

Tlistselparmform::~Tlistselparmform()
{
    delete ui;
}

QTableView* Tlistselparmform::fldParmView() const
{
    return ui->fldParmView;
}

void Tlistselparmform::FormCreate()
{
    try {
        qwtest_conn = open_local_db();
    } catch (...) {
        brix::ui::MessageBox::error(this, brix::exceptionText(std::current_exception()));
        return;
    }
    const brix::db::Connection db = qwtest_conn;
    m_q2->setReader([this, db] { return db.select(kQ2, m_q2params); });
    m_q2->setWriter(CheckColumnModel::updateWriter([db] { return db; }, QStringLiteral("FLU_ParamCodeDictionary"),
                                                   QStringLiteral("favorite"), QStringLiteral("parm_cd")));
    try {
        fillFamilies();
    } catch (...) {
        brix::reportException(std::current_exception());
    }
    reopenQ2();
}

void Tlistselparmform::fillFamilies()
{
    const brix::db::RowSet rows = qwtest_conn.select(QStringLiteral(
        "SELECT DISTINCT FAM_CD.parm_fam_cd_desc_short, FAM_CD.parm_fam_cd_desc FROM FAM_CD "
        "INNER JOIN FLU_ParamCodeDictionary ON FAM_CD.parm_fam_cd = FLU_ParamCodeDictionary.parm_fam_cd "
        "WHERE FLU_ParamCodeDictionary.Fixed = 0 "
        "ORDER BY FAM_CD.parm_fam_cd_desc_short, FAM_CD.parm_fam_cd_desc"));
    m_fillingFamilies = true;
    ui->parm_fam_cd_desc->clear();
    ui->parm_fam_cd_desc->addItem(kAll);
    for (int r = 0; r < rows.count(); ++r) {
        const QString desc = rows.text(r, QStringLiteral("parm_fam_cd_desc")).trimmed();
        if (ui->parm_fam_cd_desc->findText(desc, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
            ui->parm_fam_cd_desc->addItem(desc);
    }
    ui->parm_fam_cd_desc->setCurrentIndex(0);
    m_fillingFamilies = false;
}

void Tlistselparmform::reopenQ2()
{
    if (!qwtest_conn.isOpen())
        return;
    const QString code = currentParmCd();
    try {
        m_q2->reload();
    } catch (...) {
        brix::reportException(std::current_exception());
        return;
    }
    if (!code.isEmpty())
        locate(code);
    if (!ui->fldParmView->currentIndex().isValid() && m_q2->rowCount() > 0)
        ui->fldParmView->setCurrentIndex(m_q2->index(0, colFamilyDesc));
}

void Tlistselparmform::arrangeGrid()
{
    QTableView* grid = ui->fldParmView;
    grid->setColumnHidden(colUnit, true);
    grid->setColumnHidden(colSeq, true);
    QHeaderView* header = grid->horizontalHeader();
    header->setSectionResizeMode(colShowInfo, QHeaderView::Fixed);
    header->resizeSection(colShowInfo, 28);
    header->setSectionResizeMode(colParmNm, QHeaderView::Stretch);
}

QString Tlistselparmform::currentParmCd() const
{
    const QModelIndex i = ui->fldParmView->currentIndex();
    return i.isValid() ? m_q2->key(i.row()).toString().trimmed() : QString();
}

bool Tlistselparmform::locate(const QString& parm_cd)
{
    const QString code = parm_cd.trimmed();
    for (int r = 0; r < m_q2->rowCount(); ++r) {
        if (m_q2->key(r).toString().trimmed() == code) {
            const QModelIndex i = m_q2->index(r, colFamilyDesc);
            ui->fldParmView->setCurrentIndex(i);
            ui->fldParmView->scrollTo(i);
            return true;
        }
    }
    return false;
}

void Tlistselparmform::ParamCdChange()
{
    m_q2params[QStringLiteral("parm_cd")] = brix::db::likeContains(ui->ParamCd->text());
    reopenQ2();
}

void Tlistselparmform::OSFdescriptionChange()
{
    m_q2params[QStringLiteral("parm_nm")] = brix::db::likeContains(ui->OSFdescription->text());
    reopenQ2();
}

// The list holds whole family descriptions: a pick shows that family only, not every family whose
// description contains it (CARBONATE is part of BICARBONATE).
void Tlistselparmform::parm_fam_cd_descChange()
{
    if (m_fillingFamilies || ui->parm_fam_cd_desc->count() == 0)
        return;
    const QString text = ui->parm_fam_cd_desc->currentText().trimmed();
    m_q2params[QStringLiteral("parm_fam_cd_desc")] = text == kAll ? QStringLiteral("%%") : brix::db::likeEscape(text);
    reopenQ2();
}

void Tlistselparmform::CBShowFavoriteClick()
{
    m_q2params[QStringLiteral("favorite")] = ui->CBShowFavorite->isChecked() ? -1 : 0;
    reopenQ2();
}

void Tlistselparmform::btNEWClick()
{
    brix::ui::HideWhileModal hidden(this);
    try {
        QString code;
        int confirmed = 0;
        {
            TaddSelParmsForm dialog(this);
            confirmed = dialog.runNew(code);
        }
        // Read again also when not confirmed: a row may have been saved before the dialog was left.
        reopenQ2();
        if (confirmed == -1)
            locate(code);
    } catch (...) {
        brix::reportException(std::current_exception());
    }
}

void Tlistselparmform::bt_showparminfoClick(int row)
{
    if (row < 0 || row >= m_q2->rowCount())
        return;
    const QString code = m_q2->key(row).toString().trimmed();
    ui->fldParmView->setCurrentIndex(m_q2->index(row, colFamilyDesc));
    brix::ui::HideWhileModal hidden(this);
    try {
        {
            TaddSelParmsForm dialog(this);
            dialog.runEdit(code);
        }
        reopenQ2();
        locate(code);
    } catch (...) {
        brix::reportException(std::current_exception());
    }
}
