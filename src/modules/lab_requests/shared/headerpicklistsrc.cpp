#include "headerpicklistsrc.h"

#include "ui_headerpicklistsrc.h"

#include "platform/ui/buttoncolumn.h"

#include "common/conndbsrc.h"
#include "platform/db/database.h"
#include "platform/loader/entry.h"
#include "platform/ui/checkcolumn.h"
#include "platform/ui/gridkit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/windowkit.h"

#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QKeyEvent>

using brix::ui::CheckColumnModel;
using brix::ui::MessageBox;

namespace labreq {

namespace {

constexpr int kKeyColumn = 0;  // the key is read first, and never shown

}  // namespace

HeaderPickListForm::HeaderPickListForm(const PickListSpec& spec, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::THeaderPickListForm>()), m_spec(spec)
{
    ui->setupUi(this);
    setObjectName(spec.objectName);
    setWindowTitle(spec.caption);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->listGrid->setObjectName(spec.gridName);
    ui->btSelect->setText(QLatin1Char('&') + spec.selectCaption);
    ui->btcancel->setText(spec.cancelCaption);
    ui->Editbtn->setVisible(spec.editButton);
    ui->CBShowFavorite->setVisible(spec.favorites);

    // The columns read: the key, the shown ones, the ones handed back, the tick, the button column.
    QStringList read{spec.keyColumn + QStringLiteral(" AS picklist_key")};
    QStringList names;
    for (const auto& c : spec.columns)
        names << c.first;
    for (const QString& r : spec.returned)
        if (!names.contains(r, Qt::CaseInsensitive))
            names << r;
    read << names;
    if (spec.favorites) {
        m_favoriteColumn = read.size();
        read << QStringLiteral("favorite");
    }
    if (spec.editColumn) {
        m_editColumn = read.size();
        read << QStringLiteral("'' AS btEdit");
    }
    m_select = QStringLiteral("SELECT %1 FROM %2").arg(read.join(QStringLiteral(", ")), spec.table);
    if (spec.favorites)
        m_select += QStringLiteral(" WHERE (IFNULL(favorite, 0) <> 0 OR :all <> 0)");
    m_select += QStringLiteral(" ORDER BY %1%2").arg(spec.orderBy.isEmpty() ? QString() : spec.orderBy + QStringLiteral(", "),
                                                     spec.keyColumn);

    q1 = new CheckColumnModel(m_favoriteColumn, kKeyColumn, this);
    q1->setMessageParent(this);
    q1->setReader([this] {
        brix::db::Params p;
        if (m_spec.favorites)
            p.insert(QStringLiteral("all"), m_favoritesOnly ? 0 : 1);
        return open_local_db().select(m_select, p);
    });
    if (spec.favorites) {
        q1->setWriter(CheckColumnModel::updateWriter([] { return open_local_db(); }, spec.table, QStringLiteral("favorite"),
                                                     spec.keyColumn));
        brix::ui::attachCheckColumn(ui->listGrid, q1);
    } else {
        ui->listGrid->setModel(q1);
    }
    if (spec.editColumn)
        ui->listGrid->setItemDelegateForColumn(m_editColumn, new brix::ui::ButtonColumnDelegate(QStringLiteral("Edit"), this));
    connect(q1, &QAbstractItemModel::modelReset, this, [this] {
        QList<QPair<QString, QString>> captions = m_spec.columns;
        if (m_spec.favorites)
            captions << qMakePair(QStringLiteral("favorite"), QStringLiteral("Favorite"));
        if (m_spec.editColumn)
            captions << qMakePair(QStringLiteral("btEdit"), QStringLiteral("Edit"));
        brix::ui::arrangeColumns(ui->listGrid, q1, captions);
        // The spare width goes to a column of text, not to the tick or the buttons.
        const QString stretch = m_spec.stretch.isEmpty() && !m_spec.columns.isEmpty() ? m_spec.columns.last().first : m_spec.stretch;
        const int stretchColumn = q1->columnIndex(stretch);
        if (stretchColumn >= 0 && (m_spec.favorites || m_spec.editColumn)) {
            ui->listGrid->horizontalHeader()->setStretchLastSection(false);
            ui->listGrid->horizontalHeader()->setSectionResizeMode(stretchColumn, QHeaderView::Stretch);
        }
        const bool any = q1->rowCount() > 0;
        ui->btSelect->setEnabled(any);
        ui->Editbtn->setEnabled(any);
        ui->DeleteBtn->setEnabled(any);
    });

    connect(ui->CBShowFavorite, &QCheckBox::toggled, this, &HeaderPickListForm::CBShowFavoriteClick);
    connect(ui->newbtn, &QPushButton::clicked, this, &HeaderPickListForm::newbtnClick);
    connect(ui->Editbtn, &QPushButton::clicked, this, &HeaderPickListForm::EditbtnClick);
    connect(ui->DeleteBtn, &QPushButton::clicked, this, &HeaderPickListForm::DeleteBtnClick);
    connect(ui->btSelect, &QPushButton::clicked, this, &HeaderPickListForm::btSelectClick);
    connect(ui->btcancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->listGrid, &QTableView::clicked, this, &HeaderPickListForm::gridClicked);
    connect(ui->listGrid, &QTableView::doubleClicked, this, &HeaderPickListForm::gridDoubleClicked);
    // The keyboard reaches the row's Edit button too (a list may have no EDIT button of its own): F2.
    ui->listGrid->installEventFilter(this);

    // A database that cannot be read fails the call at once rather than offering an empty list.
    brix::ui::reloadAtKey(ui->listGrid, kKeyColumn, QVariant(), [this] { q1->reload(); });
    ui->listGrid->setFocus();
}

HeaderPickListForm::~HeaderPickListForm() = default;

QVariantMap HeaderPickListForm::rowValues(int row) const
{
    QVariantMap values;
    if (row < 0 || row >= q1->rowCount())
        return values;
    const QStringList& names = q1->columnNames();
    for (int c = 0; c < names.size(); ++c)
        values.insert(names.at(c), q1->value(row, c));
    return values;
}

void HeaderPickListForm::positionOn(const std::function<bool(const QVariantMap& row)>& match)
{
    if (!brix::ui::goToRow(ui->listGrid, [&](int row) { return match(rowValues(row)); }))
        brix::ui::goToFirstRow(ui->listGrid);
}

void HeaderPickListForm::placeOver(QWidget* parent)
{
    const QTableView* table = ui->listGrid;
    const QAbstractItemView* grid = table;
    int width = 2 * grid->frameWidth() + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    for (int c = 0; c < q1->columnCount(); ++c)
        if (!table->isColumnHidden(c))
            width += qMax(table->horizontalHeader()->sectionSizeHint(c), grid->sizeHintForColumn(c));
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int widest = screen ? screen->availableGeometry().width() * 9 / 10 : 1200;
    // The grid holds the window open for the first size only; afterwards the user may narrow it.
    const int held = ui->listGrid->minimumWidth();
    ui->listGrid->setMinimumWidth(qMin(width, widest));
    brix::ui::centreOver(this, parent);
    ui->listGrid->setMinimumWidth(held);
}

void HeaderPickListForm::report(const std::exception_ptr& failure)
{
    const QString text = brix::exceptionText(failure);
    if (text == m_lastFailure)
        return;
    m_lastFailure = text;
    brix::reportException(failure);
}

void HeaderPickListForm::reloadList(const QVariant& positionOn)
{
    try {
        brix::ui::reloadAtKey(ui->listGrid, kKeyColumn, positionOn, [this] { q1->reload(); });
        m_lastFailure.clear();
    } catch (...) {
        q1->setRows(brix::db::RowSet());
        report(std::current_exception());
    }
}

QVariant HeaderPickListForm::currentKey() const
{
    const int row = brix::ui::currentRow(ui->listGrid);
    return row < 0 ? QVariant() : q1->key(row);
}

void HeaderPickListForm::CBShowFavoriteClick()
{
    m_favoritesOnly = ui->CBShowFavorite->isChecked();
    reloadList(currentKey());
}

void HeaderPickListForm::openEntry(bool adding)
{
    const QVariant before = currentKey();
    if (!adding && !before.isValid())
        return;
    QVariant after = before;
    try {
        after = runEntryWindow(m_spec.entry, this, adding, before,
                               adding ? QVariantMap() : rowValues(brix::ui::currentRow(ui->listGrid)));
    } catch (...) {
        report(std::current_exception());
    }
    reloadList(after);
}

void HeaderPickListForm::newbtnClick()
{
    openEntry(true);
}

void HeaderPickListForm::EditbtnClick()
{
    openEntry(false);
}

void HeaderPickListForm::DeleteBtnClick()
{
    const int row = brix::ui::currentRow(ui->listGrid);
    if (row < 0)
        return;
    const QVariant key = q1->key(row);
    if (!MessageBox::question(this, m_spec.deleteQuestion(rowValues(row))))
        return;
    const QVariant next = row + 1 < q1->rowCount() ? q1->key(row + 1) : row > 0 ? q1->key(row - 1) : QVariant();
    try {
        const brix::db::Connection db = open_local_db();
        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = :key").arg(m_spec.table, m_spec.keyColumn),
                {{QStringLiteral("key"), key}});
    } catch (...) {
        // The entry stays; the user learns why.
        report(std::current_exception());
        reloadList(key);
        return;
    }
    reloadList(next);
}

bool HeaderPickListForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->listGrid && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2 && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        openEntry(false);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void HeaderPickListForm::gridClicked(const QModelIndex& index)
{
    if (index.isValid() && index.column() == m_editColumn)
        openEntry(false);
}

void HeaderPickListForm::gridDoubleClicked(const QModelIndex& index)
{
    // The tick and the buttons answer clicks of their own.
    if (index.isValid() && index.column() != m_favoriteColumn && index.column() != m_editColumn)
        btSelectClick();
}

void HeaderPickListForm::btSelectClick()
{
    const int row = brix::ui::currentRow(ui->listGrid);
    if (row < 0)
        return;
    const QVariantMap values = rowValues(row);
    m_values.clear();
    for (const QString& r : m_spec.returned) {
        QString v;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (it.key().compare(r, Qt::CaseInsensitive) == 0)
                v = it.value().toString().trimmed();
        m_values << v;
    }
    m_chosen = true;
    accept();
}

bool HeaderPickListForm::runModal(QStringList* values)
{
    m_chosen = false;
    if (brix::ui::runModal(*this) != QDialog::Accepted || !m_chosen)
        return false;
    if (values)
        *values = m_values;
    return true;
}

int runHeaderPicker(const PickListSpec& spec, QString& first, QString& second, QString& third,
                    const std::function<bool(const QVariantMap& row)>& match)
{
    QWidget* parent = QApplication::activeWindow();
    HeaderPickListForm form(spec, parent);
    if (match)
        form.positionOn(match);
    form.placeOver(parent);
    QStringList values;
    if (!form.runModal(&values) || values.size() < 3)
        return 0;
    first = values.at(0);
    second = values.at(1);
    third = values.at(2);
    return -1;
}

}  // namespace labreq
