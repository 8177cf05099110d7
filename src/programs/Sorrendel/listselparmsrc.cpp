#include "listselparmsrc.h"

#include "ui_listselparmsrc.h"

#include "addselparmssrc.h"
#include "sorrendelutils.h"

#include "common/conndbsrc.h"
#include "platform/loader/entry.h"
#include "platform/ui/checkcolumn.h"
#include "platform/ui/gridkit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"
#include "platform/ui/windowkit.h"

#include <QApplication>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>
#include <QStyledItemDelegate>

using brix::ui::CheckColumnModel;
using brix::ui::MessageBox;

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
        button.text = kGlyph;
        style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        Q_UNUSED(index);
        return {option.fontMetrics.horizontalAdvance(kGlyph) + 16, option.fontMetrics.height() + 6};
    }

private:
    static inline const QString kGlyph = QStringLiteral("...");
};

}  // namespace

Tlistselparmform::Tlistselparmform(QWidget* parent)
    : QWidget(parent),
      ui(std::make_unique<Ui::Tlistselparmform>()),
      m_q2(new CheckColumnModel(colFavorite, colParmCd, this))
{
    ui->setupUi(this);
    m_q2params = {{QStringLiteral("parm_fam_cd_desc"), QStringLiteral("%%")},
                  {QStringLiteral("parm_cd"), QStringLiteral("%%")},
                  {QStringLiteral("parm_nm"), QStringLiteral("%%")},
                  {QStringLiteral("favorite"), 0}};
    m_q2->setMessageParent(this);
    QTableView* grid = ui->fldParmView;
    brix::ui::attachCheckColumn(grid, m_q2);
    sorrendel::setUpGrid(grid);
    grid->setItemDelegateForColumn(colShowInfo, new ShowInfoDelegate(grid));
    ui->ParamCd->setValidator(new brix::ui::UpperCaseValidator(ui->ParamCd, true));
    ui->OSFdescription->setValidator(new brix::ui::UpperCaseValidator(ui->OSFdescription));

    connect(m_q2, &QAbstractItemModel::modelReset, this, &Tlistselparmform::arrangeGrid);
    // Queued: the dialog runs after the view has finished with the click or key, since closing it reads
    // the rows again.
    auto editLater = [this](int row) {
        QMetaObject::invokeMethod(this, [this, row] { bt_showparminfoClick(row); }, Qt::QueuedConnection);
    };
    connect(grid, &QAbstractItemView::clicked, this, [editLater](const QModelIndex& index) {
        if (index.column() == colShowInfo)
            editLater(index.row());
    });
    // Enter and a double-click (the favourite box takes its own clicks).
    connect(grid, &QAbstractItemView::activated, this, [editLater](const QModelIndex& index) { editLater(index.row()); });
    connect(ui->btNEW, &QPushButton::clicked, this, &Tlistselparmform::btNEWClick);
    connect(ui->btClose, &QPushButton::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    connect(ui->ParamCd, &QLineEdit::textChanged, this, &Tlistselparmform::ParamCdChange);
    connect(ui->OSFdescription, &QLineEdit::textChanged, this, &Tlistselparmform::OSFdescriptionChange);
    connect(ui->parm_fam_cd_desc, &QComboBox::currentIndexChanged, this, &Tlistselparmform::parm_fam_cd_descChange);
    connect(ui->CBShowFavorite, &QCheckBox::toggled, this, &Tlistselparmform::CBShowFavoriteClick);
    // A page picked goes straight to its search box.
    connect(ui->PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        (page == 0 ? ui->ParamCd : ui->OSFdescription)->setFocus();
    });

    FormCreate();
    ui->ParamCd->setFocus();
}

Tlistselparmform::~Tlistselparmform() = default;

QTableView* Tlistselparmform::fldParmView() const
{
    return ui->fldParmView;
}

void Tlistselparmform::FormCreate()
{
    try {
        qwtest_conn = open_local_db();
    } catch (...) {
        MessageBox::error(this, brix::exceptionText(std::current_exception()));
        return;
    }
    const brix::db::Connection db = qwtest_conn;
    m_q2->setReader([this, db] { return db.select(kQ2, m_q2params); });
    m_q2->setWriter(CheckColumnModel::updateWriter([db] { return db; }, QStringLiteral("FLU_ParamCodeDictionary"),
                                                   QStringLiteral("favorite"), QStringLiteral("parm_cd")));
    // A database that cannot be read fails both readings alike: it is reported once.
    readQ2([this] {
        fillFamilies();
        brix::ui::reloadKeepingRow(ui->fldParmView, colParmCd, [this] { m_q2->reload(); });
    });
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
    readQ2([this] { brix::ui::reloadKeepingRow(ui->fldParmView, colParmCd, [this] { m_q2->reload(); }); });
}

void Tlistselparmform::reopenQ2At(const QString& parm_cd)
{
    const QVariant key = parm_cd.isEmpty() ? QVariant() : QVariant(parm_cd);
    readQ2([this, &key] { brix::ui::reloadAtKey(ui->fldParmView, colParmCd, key, [this] { m_q2->reload(); }); });
}

void Tlistselparmform::readQ2(const std::function<void()>& read)
{
    if (!qwtest_conn.isOpen())
        return;
    try {
        read();
        m_readFailures.succeeded();
    } catch (...) {
        m_readFailures.failed(this);
    }
}

void Tlistselparmform::arrangeGrid()
{
    brix::ui::arrangeColumns(ui->fldParmView, m_q2,
                             {{QStringLiteral("bt_showparminfo"), QString()},
                              {QStringLiteral("parm_fam_cd_desc"), QStringLiteral("Parameter Family")},
                              {QStringLiteral("parm_nm"), QStringLiteral("Parameter name")},
                              {QStringLiteral("parm_cd"), QStringLiteral("Parm Code")},
                              {QStringLiteral("favorite"), QStringLiteral("Favorite")}},
                             QStringLiteral("parm_nm"));
    sorrendel::fitLastColumn(ui->fldParmView);
    // The names take the spare width, so the list asks for no width of its own for them: until the form
    // first shows, the list holds it open at its columns' usual widths.
    if (!m_shown) {
        const QScreen* screen = this->screen();
        const int widest = screen ? screen->availableGeometry().width() * 9 / 10 : 1200;
        ui->fldParmView->setMinimumWidth(qMin(brix::ui::usualListWidth(ui->fldParmView), widest));
    }
}

void Tlistselparmform::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_shown)
        return;
    // Opened at that width; from now on the user may narrow it (the names then elide).
    m_shown = true;
    ui->fldParmView->setMinimumWidth(0);
}

QString Tlistselparmform::currentParmCd() const
{
    const int row = brix::ui::currentRow(ui->fldParmView);
    return row >= 0 ? m_q2->key(row).toString().trimmed() : QString();
}

// Each filter reads the list again from its top: the first row is the current one, whichever was before.
void Tlistselparmform::ParamCdChange()
{
    m_q2params[QStringLiteral("parm_cd")] = brix::db::likeContains(ui->ParamCd->text());
    reopenQ2At(QString());
}

void Tlistselparmform::OSFdescriptionChange()
{
    m_q2params[QStringLiteral("parm_nm")] = brix::db::likeContains(ui->OSFdescription->text());
    reopenQ2At(QString());
}

// The list holds whole family descriptions: a pick shows that family only, not every family whose
// description contains it (CARBONATE is part of BICARBONATE).
void Tlistselparmform::parm_fam_cd_descChange()
{
    if (m_fillingFamilies || ui->parm_fam_cd_desc->count() == 0)
        return;
    const QString text = ui->parm_fam_cd_desc->currentText().trimmed();
    m_q2params[QStringLiteral("parm_fam_cd_desc")] = text == kAll ? QStringLiteral("%%") : brix::db::likeEscape(text);
    reopenQ2At(QString());
}

void Tlistselparmform::CBShowFavoriteClick()
{
    m_q2params[QStringLiteral("favorite")] = ui->CBShowFavorite->isChecked() ? -1 : 0;
    reopenQ2At(QString());
}

void Tlistselparmform::btNEWClick()
{
    try {
        QString code;
        int confirmed = 0;
        {
            TaddSelParmsForm dialog(this);
            // Placed while this window still shows, so that the dialog lands over it.
            brix::ui::centreOver(&dialog, this);
            brix::ui::HideWhileModal hidden(this);
            confirmed = dialog.runNew(code);
        }
        // Read again also when not confirmed: a row may have been saved before the dialog was left.
        if (confirmed == -1)
            reopenQ2At(code);
        else
            reopenQ2();
    } catch (...) {
        MessageBox::error(this, brix::exceptionText(std::current_exception()));
    }
}

void Tlistselparmform::bt_showparminfoClick(int row)
{
    // A second click or key press queued while the dialog is up finds it already open.
    if (m_editing || row < 0 || row >= m_q2->rowCount())
        return;
    const QString code = m_q2->key(row).toString().trimmed();
    const QScopedValueRollback editing(m_editing, true);
    try {
        {
            TaddSelParmsForm dialog(this);
            brix::ui::centreOver(&dialog, this);
            brix::ui::HideWhileModal hidden(this);
            dialog.runEdit(code);
        }
        reopenQ2At(code);
    } catch (...) {
        MessageBox::error(this, brix::exceptionText(std::current_exception()));
    }
}

#include "moc_listselparmsrc.cpp"
