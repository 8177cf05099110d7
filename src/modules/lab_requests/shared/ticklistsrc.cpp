#include "ticklistsrc.h"

#include "ui_ticklistsrc.h"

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
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScreen>

using brix::ui::CheckColumnModel;
using brix::ui::MessageBox;

namespace labreq {

namespace {

constexpr int kKeyColumn = 0;   // the row's rowid, read first and never shown
constexpr int kTickColumn = 1;  // the tick comes next, shown first

}  // namespace

TickPickListForm::TickPickListForm(const TickListSpec& spec, QWidget* parent)
    : EditWindow(parent), ui(std::make_unique<Ui::TTickPickListForm>()), m_spec(spec)
{
    ui->setupUi(this);
    setObjectName(spec.objectName);
    setWindowTitle(spec.caption);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->listGrid->setObjectName(spec.gridName);

    QStringList read{QStringLiteral("rowid AS picklist_key"), spec.tickColumn};
    for (const auto& c : spec.columns)
        read << c.first;
    if (!read.contains(spec.codeColumn, Qt::CaseInsensitive))
        read << spec.codeColumn;
    m_editColumn = read.size();
    read << QStringLiteral("'' AS btEdit");
    m_select = QStringLiteral("SELECT %1 FROM %2 ORDER BY %3%4")
                   .arg(read.join(QStringLiteral(", ")), spec.table,
                        spec.orderBy.isEmpty() ? QString() : spec.orderBy + QStringLiteral(", "), QStringLiteral("rowid"));

    q1 = new CheckColumnModel(kTickColumn, kKeyColumn, this);
    q1->setMessageParent(this);
    q1->setReader([this] { return open_local_db().select(m_select); });
    q1->setWriter(CheckColumnModel::updateWriter([] { return open_local_db(); }, spec.table, spec.tickColumn,
                                                 QStringLiteral("rowid")));
    brix::ui::attachCheckColumn(ui->listGrid, q1);
    ui->listGrid->setItemDelegateForColumn(m_editColumn, new brix::ui::ButtonColumnDelegate(QStringLiteral("Edit"), this));
    connect(q1, &QAbstractItemModel::modelReset, this, [this] {
        QList<QPair<QString, QString>> captions{qMakePair(m_spec.tickColumn, m_spec.tickCaption)};
        captions << m_spec.columns;
        captions << qMakePair(QStringLiteral("btEdit"), m_spec.editCaption);
        brix::ui::arrangeColumns(ui->listGrid, q1, captions);
        // The spare width goes to the last column of text, not to the buttons.
        const int stretch = m_spec.columns.isEmpty() ? -1 : q1->columnIndex(m_spec.columns.last().first);
        if (stretch >= 0) {
            ui->listGrid->horizontalHeader()->setStretchLastSection(false);
            ui->listGrid->horizontalHeader()->setSectionResizeMode(stretch, QHeaderView::Stretch);
        }
        ui->DeleteBtn->setEnabled(q1->rowCount() > 0);
    });
    connect(q1, &CheckColumnModel::checkWritten, this, [this] {
        if (isLoading())
            return;
        setModified();
        setform();
    });

    connect(ui->newbtn, &QPushButton::clicked, this, &TickPickListForm::newbtnClick);
    connect(ui->DeleteBtn, &QPushButton::clicked, this, &TickPickListForm::DeleteBtnClick);
    connect(ui->btSaveReadings, &QPushButton::clicked, this, &TickPickListForm::btSaveReadingsClick);
    setCancelButton(ui->btCancel);
    connect(ui->btClose, &QPushButton::clicked, this, &TickPickListForm::btCloseClick);
    connect(ui->listGrid, &QTableView::clicked, this, &TickPickListForm::gridClicked);
    // The keyboard reaches the row's Edit button too: F2.
    ui->listGrid->installEventFilter(this);
    setform();
    ui->listGrid->setFocus();
}

TickPickListForm::~TickPickListForm() = default;

QVariantMap TickPickListForm::rowValues(int row) const
{
    QVariantMap values;
    if (row < 0 || row >= q1->rowCount())
        return values;
    const QStringList& names = q1->columnNames();
    for (int c = 0; c < names.size(); ++c)
        values.insert(names.at(c), q1->value(row, c));
    return values;
}

void TickPickListForm::loadform(int asrindex)
{
    m_asrindex = asrindex;
    std::exception_ptr failure;
    try {
        const Loading loading(*this);
        // Untick and tick together: ticks left over from another request never meet this one's.
        const brix::db::Connection db = open_local_db();
        brix::db::Transaction tx(db);
        for (const QString& s : m_spec.resetStatements)
            db.exec(s);
        db.exec(m_spec.markStatement);
        tx.commit();
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        brix::ui::reloadKeepingRow(ui->listGrid, kKeyColumn, [this] { q1->reload(); });
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    setModified(false);
    setform();
    if (failure)
        std::rethrow_exception(failure);
}

void TickPickListForm::setform()
{
    ui->editBtnPanel->setVisible(isModified());
    ui->CloseBtnPanel->setVisible(!isModified());
    // Enter presses the button that shows: Save after a tick, CLOSE otherwise (a hidden default does nothing).
    (isModified() ? ui->btSaveReadings : ui->btClose)->setDefault(true);
}

bool TickPickListForm::saveform()
{
    const QString* step = &m_spec.deleteFailure;
    int ticked = 0;
    try {
        const brix::db::Connection db = open_local_db();
        brix::db::Transaction tx(db);
        db.exec(QStringLiteral("DELETE FROM %1").arg(m_spec.workingTable));
        step = &m_spec.insertFailure;
        ticked = db.exec(m_spec.insertStatement, {{QStringLiteral("asrindex"), m_asrindex}});
        tx.commit();
    } catch (...) {
        // Nothing of the save is kept: the working table holds the request's list as before.
        MessageBox::error(this, *step + QStringLiteral("\n\n") + brix::exceptionText(std::current_exception()));
        return false;
    }
    m_saved = true;
    if (m_spec.capacity > 0 && ticked > m_spec.capacity)
        MessageBox::warning(this, QStringLiteral("%1 %2 are ticked, but a lab request holds at most %3: only the first %3 in "
                                                 "code order are kept when the request is saved.")
                                      .arg(ticked)
                                      .arg(m_spec.itemsName)
                                      .arg(m_spec.capacity));
    return true;
}

void TickPickListForm::placeOver(QWidget* parent)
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

void TickPickListForm::report(const std::exception_ptr& failure)
{
    const QString text = brix::exceptionText(failure);
    if (text == m_lastFailure)
        return;
    m_lastFailure = text;
    brix::reportException(failure);
}

void TickPickListForm::reloadList(const QVariant& positionOn)
{
    try {
        brix::ui::reloadAtKey(ui->listGrid, kKeyColumn, positionOn, [this] { q1->reload(); });
        m_lastFailure.clear();
    } catch (...) {
        report(std::current_exception());
    }
}

QVariant TickPickListForm::currentKey() const
{
    const int row = brix::ui::currentRow(ui->listGrid);
    return row < 0 ? QVariant() : q1->key(row);
}

void TickPickListForm::openEntry(bool adding)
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

void TickPickListForm::newbtnClick()
{
    openEntry(true);
}

void TickPickListForm::DeleteBtnClick()
{
    const int row = brix::ui::currentRow(ui->listGrid);
    if (row < 0)
        return;
    const QVariant key = q1->key(row);
    if (!MessageBox::question(this, m_spec.deleteQuestion(rowValues(row))))
        return;
    const QVariant next = row + 1 < q1->rowCount() ? q1->key(row + 1) : row > 0 ? q1->key(row - 1) : QVariant();
    try {
        open_local_db().exec(QStringLiteral("DELETE FROM %1 WHERE rowid = :key").arg(m_spec.table), {{QStringLiteral("key"), key}});
    } catch (...) {
        // The entry stays; the user learns why.
        report(std::current_exception());
        reloadList(key);
        return;
    }
    reloadList(next);
}

void TickPickListForm::btSaveReadingsClick()
{
    if (!saveform())
        return;
    setModified(false);
    setform();
    ui->listGrid->setFocus();
}

void TickPickListForm::cancelEdit()
{
    if (!confirmDiscard())
        return;
    brix::guardHandler([this] { loadform(m_asrindex); });
    ui->listGrid->setFocus();
}

void TickPickListForm::btCloseClick()
{
    const QScopedValueRollback<bool> closing(m_closedWithClose, true);
    closeClicked();
}

void TickPickListForm::done(int)
{
    EditWindow::done(m_closedWithClose || m_saved ? QDialog::Accepted : QDialog::Rejected);
}

bool TickPickListForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->listGrid && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2 && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        openEntry(false);
        return true;
    }
    return EditWindow::eventFilter(watched, event);
}

void TickPickListForm::gridClicked(const QModelIndex& index)
{
    if (index.isValid() && index.column() == m_editColumn)
        openEntry(false);
}

int runTickPicker(const TickListSpec& spec, int asrindex)
{
    QWidget* parent = QApplication::activeWindow();
    TickPickListForm form(spec, parent);
    form.loadform(asrindex);
    form.placeOver(parent);
    return brix::ui::runModal(form) == QDialog::Accepted ? -1 : 0;
}

}  // namespace labreq
