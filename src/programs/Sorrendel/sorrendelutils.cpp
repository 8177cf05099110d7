#include "sorrendelutils.h"

#include "platform/loader/entry.h"
#include "platform/logging.h"
#include "platform/ui/gridkit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"
#include "platform/ui/windowkit.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace sorrendel {
namespace {

// Keeps the last column inside the view: once the columns are wider than the view, the last one gives
// up its room (down to its caption) and elides, so the rows never scroll sideways. Stretching the last
// column over the room left is the header's own.
class LastColumnFits : public QObject {
public:
    explicit LastColumnFits(QTableView* view) : QObject(view), m_view(view) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            fitLastColumn(m_view);
        return QObject::eventFilter(watched, event);
    }

private:
    QTableView* m_view;
};

}  // namespace

void fitLastColumn(QTableView* view)
{
    if (!view->isVisible())
        return;  // sized to the content until the view has a width of its own
    QHeaderView* header = view->horizontalHeader();
    int last = -1;
    for (int v = header->count() - 1; v >= 0 && last < 0; --v)
        if (!header->isSectionHidden(header->logicalIndex(v)))
            last = header->logicalIndex(v);
    if (last < 0)
        return;
    const int others = header->length() - header->sectionSize(last);
    const int room = qMax(view->viewport()->width() - others, header->sectionSizeHint(last));
    if (header->sectionSize(last) > room)
        header->resizeSection(last, room);
}

void setUpGrid(QTableView* view)
{
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideRight);
    view->verticalHeader()->setMinimumSectionSize(view->fontMetrics().height() + 4);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 8);
    brix::ui::tipElidedCells(view);
    view->viewport()->installEventFilter(new LastColumnFits(view));
}

void ReadFailures::failed(QWidget* parent)
{
    // The cause is the message's first line; the statement that met it may differ from reading to reading.
    const QString text = brix::exceptionText(std::current_exception());
    const QString cause = text.section(QLatin1Char('\n'), 0, 0);
    if (cause == m_last) {
        qCWarning(brix::log::programs()) << "reading the list failed again:" << brix::log::currentExceptionText();
        return;
    }
    m_last = cause;
    brix::ui::MessageBox::error(parent, text);
}

QStandardItem* textItem(const QString& text)
{
    auto* item = new QStandardItem(text.trimmed());
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

QStandardItem* flagItem(const QVariant& value)
{
    auto* item = new QStandardItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setCheckState(value.toInt() != 0 ? Qt::Checked : Qt::Unchecked);
    return item;
}

PickForm::PickForm(const brix::db::Connection& db, QWidget* parent)
    : QDialog(parent), m_db(db), m_rows(new QStandardItemModel(this))
{
}

void PickForm::attach(QTableView* grid, QPushButton* select, QPushButton* cancel, QLineEdit* search, int codeColumn,
                      const QStringList& captions)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_grid = grid;
    m_codeColumn = codeColumn;
    m_rows->setHorizontalHeaderLabels(captions);
    grid->setModel(m_rows);
    setUpGrid(grid);
    select->setDefault(true);
    connect(select, &QPushButton::clicked, this, &PickForm::select);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter reaches Select as the default button; a double-click picks the row clicked.
    connect(grid, &QAbstractItemView::doubleClicked, this, &PickForm::select);
    search->setFocus();
}

void PickForm::showRows(const QList<QList<QStandardItem*>>& rows)
{
    m_rows->removeRows(0, m_rows->rowCount());
    for (const QList<QStandardItem*>& row : rows)
        m_rows->appendRow(row);
    // Sized once, to the rows' usual texts (a longer one elides): the columns keep their widths while the
    // user narrows the list.
    if (!m_sized) {
        m_grid->horizontalHeader()->setStretchLastSection(true);
        brix::ui::sizeColumnsToUsualContent(m_grid);
        fitLastColumn(m_grid);
        m_sized = true;
    }
    brix::ui::goToFirstRow(m_grid);
}

void PickForm::refresh()
{
    try {
        openQuery();
        m_readFailures.succeeded();
    } catch (...) {
        m_readFailures.failed(this);
    }
}

void PickForm::select()
{
    const int row = brix::ui::currentRow(m_grid);
    if (row < 0)
        return;  // nothing listed: there is nothing to pick
    m_selected = m_rows->index(row, m_codeColumn).data().toString().trimmed();
    accept();
}

int runPick(PickForm& form, QWidget* parent, QString& code)
{
    // Placed while the caller still shows, so that the form lands over it.
    brix::ui::centreOver(&form, parent);
    brix::ui::HideWhileModal hidden(parent);
    if (form.exec() != QDialog::Accepted || form.selectedCode().isEmpty())
        return 0;
    code = form.selectedCode();
    return -1;
}

}  // namespace sorrendel

#include "moc_sorrendelutils.cpp"
