#include "common/getcodesrc.h"

#include "ui_getcodesrc.h"

#include "common/conndbsrc.h"
#include "common/looklistfunctionsrc.h"
#include "platform/loader/entry.h"
#include "platform/ui/checkcolumn.h"
#include "platform/ui/gridkit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkit.h"

#include <QApplication>

using brix::db::DbError;
using brix::ui::CheckColumnModel;

namespace {
// Columns of the list's rows as read: the tick first, as the grid shows it.
enum { colSelFg = 0, colQlstNm = 1, colQlstId = 2, colSortIndex = 3 };
}  // namespace

Tgetcodesform::Tgetcodesform(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::Tgetcodesform>()), m_qlst(new CheckColumnModel(colSelFg, colQlstId, this))
{
    ui->setupUi(this);
    // A quick list opens in the middle of the screen, whichever form asked for it.
    brix::ui::opensCentredOnScreen(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_qlst->setMessageParent(this);
    brix::ui::attachCheckColumn(ui->cxGrid1, m_qlst);
    connect(ui->btClose, &QPushButton::clicked, this, &Tgetcodesform::btCloseClick);
    connect(ui->btCancel, &QPushButton::clicked, this, &Tgetcodesform::btCancelClick);
    // A double click picks the entry, as SELECT does; on the tick box it only ticks.
    connect(ui->cxGrid1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() != colSelFg)
            btCloseClick();
    });
    connect(m_qlst, &QAbstractItemModel::modelReset, this, &Tgetcodesform::arrangeGrid);
    ui->cxGrid1->setFocus();
    quicklist_connect = open_local_db();
}

Tgetcodesform::~Tgetcodesform() = default;

QTableView* Tgetcodesform::cxGrid1() const
{
    return ui->cxGrid1;
}

bool Tgetcodesform::loadform(const QString& ql_name)
{
    // The list name comes from a control's name; it becomes part of a table name, so it must name
    // one of the quick lists and nothing else.
    const QString table = QStringLiteral("qlst_") + ql_name;
    if (!is_known_table(quicklist_connect, table))
        throw DbError(QStringLiteral("The quick list %1 does not exist.").arg(table));

    quicklist_connect.exec(QStringLiteral("UPDATE [%1] SET sel_fg = 0").arg(table));

    const QString select = QStringLiteral("SELECT sel_fg, qlst_nm, qlst_id, sort_index FROM [%1] "
                                          "ORDER BY sort_index, qlst_id")
                               .arg(table);
    const brix::db::Connection db = quicklist_connect;
    m_qlst->setReader([db, select] { return db.select(select); });
    m_qlst->setWriter(CheckColumnModel::updateWriter([db] { return db; }, table, QStringLiteral("sel_fg"),
                                                     QStringLiteral("qlst_id")));
    try {
        m_qlst->reload();
    } catch (...) {
        // An empty picker would let the user pick nothing without knowing why.
        brix::ui::MessageBox::error(this, brix::exceptionText(std::current_exception()));
        return false;
    }

    return true;
}

// After every full read (also the one that follows a failed tick), as a reopened list starts on its
// first entry.
void Tgetcodesform::arrangeGrid()
{
    brix::ui::arrangeColumns(ui->cxGrid1, m_qlst,
                             {{QStringLiteral("sel_fg"), QStringLiteral("Selected")},
                              {QStringLiteral("qlst_nm"), QStringLiteral("Entry")}});
    brix::ui::goToFirstRow(ui->cxGrid1);
}

QString Tgetcodesform::selectedCodes() const
{
    const int current = brix::ui::currentRow(ui->cxGrid1);
    const QString currentName = m_qlst->value(current, colQlstNm).toString().trimmed();
    QStringList ticked;
    for (int r = 0; r < m_qlst->rowCount(); ++r)
        if (m_qlst->isChecked(r))
            ticked << m_qlst->value(r, colQlstNm).toString().trimmed();
    const QString joined = ticked.join(QLatin1Char(','));
    return joined.trimmed().isEmpty() ? currentName : joined;
}

void Tgetcodesform::btCloseClick()
{
    accept();
}

void Tgetcodesform::btCancelClick()
{
    reject();
}

void get_codes(const QString& ql_name, QString& codes)
{
    codes.clear();
    try {
        Tgetcodesform form(QApplication::activeWindow());
        if (!form.loadform(ql_name))
            return;
        brix::ui::centreOver(&form, form.parentWidget());
        if (form.exec() != QDialog::Accepted)
            return;
        codes = form.selectedCodes();
    } catch (...) {
        brix::reportException(std::current_exception());
    }
}

#include "moc_getcodesrc.cpp"
