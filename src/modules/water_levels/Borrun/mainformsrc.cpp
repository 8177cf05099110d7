/*
 * Shows the levels of the data module in a grid and keeps it in step with the filter panel, the
 * edit dialogs and the batch. Each filter change passes through the free ApplyLevelFilter, which
 * builds the SQL; the data module reads it, and reloadAt picks the current row and updates the
 * count. New, edit and print call entries of separately loaded libraries while this window is
 * hidden, then read the list again. A one-millisecond timer calls the data module's warm-up in
 * stretches until it reports that it is done.
 */
#include "mainformsrc.h"

#include "ui_mainformsrc.h"

#include "dmmainsrc.h"

#include "common/TimeUtilitySrc.h"
#include "common/entries/Rinshaw.h"
#include "common/entries/Tobrin.h"
#include "common/typeddatetimesrc.h"
#include "platform/loader/entry.h"
#include "platform/loader/library.h"
#include "platform/ui/colors.h"
#include "platform/ui/datetimetyping.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"
#include "platform/ui/windowkit.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTimer>

using brix::Library;
using brix::ui::MessageBox;

namespace {

// Shown alone when nothing is listed; for any other failure the exception text follows it on a new
// line.
const QString kEditError = QStringLiteral("error selecting Water Level measurments");

}  // namespace

Tmainform::Tmainform(Tdmmain* dm, QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::Tmainform>()), m_dm(dm)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("Tmainform"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    ui->Memo1->hide();
    buildMenu();

    QTableView* grid = ui->wellLevelView;
    // The grid shows the data module's list model directly, so every reload through the data
    // module appears here without copying rows.
    grid->setModel(dm->list());
    setupListGrid(grid, [this] { btEditItemClick(); });
    // Lets eventFilter catch the Delete key before the grid handles it.
    grid->installEventFilter(this);

    connectButtons(this, {{ui->BtNewItem, &Tmainform::BtNewItemClick},
                          {ui->btEditItem, &Tmainform::btEditItemClick},
                          {ui->btDelete, &Tmainform::btDeleteClick},
                          {ui->btHARVBatch, &Tmainform::btHARVBatchClick},
                          {ui->btFNSprint, &Tmainform::btFNSprintClick}});
    connect(ui->btClose, &QPushButton::clicked, this, &QDialog::accept);

    // A date is marked before the list is read under it.
    for (QLineEdit* date : {ui->esbegindate, ui->esEndDate}) {
        brix::ui::typeDateTime(date, brix::text::DateTimeShape::Date);
        showTypedDateFixed(date);
        // Marking runs on every keystroke, so a bad date is shown before the filter ever reads it.
        connect(date, &QLineEdit::textChanged, this, [this, date] { markDate(date); });
    }
    // The panel calls back into ApplyLevelFilter whenever a filter box changes.
    m_panel = std::make_unique<FilterPanel>(this, [this] { ApplyLevelFilter(); });

    // The first read, under the empty filter, so the grid is filled before the window appears.
    ApplyLevelFilter();
    grid->setFocus();
    brix::ui::centreOver(this, parent);
    // Once the window is up, a stretch at a time, so that the window keeps answering meanwhile.
    m_warmTimer = new QTimer(this);
    // Each timeout warms a single stretch and returns to the event loop, so input is handled
    // between stretches.
    m_warmTimer->setInterval(1);
    connect(m_warmTimer, &QTimer::timeout, this, &Tmainform::warmUp);
    m_warmTimer->start();
}

void Tmainform::warmUp()
{
    try {
        // warmUp returns where the next stretch starts; a negative value means the table is done,
        // and the timer stops below.
        m_warmFrom = m_dm->warmUp(m_warmFrom);
    } catch (const brix::db::DbError&) {
        // Only the speed of the first filter depends on it.
        m_warmFrom = -1;
    }
    if (m_warmFrom < 0)
        m_warmTimer->stop();
}

Tmainform::~Tmainform() = default;

QSize Tmainform::sizeHint() const
{
    return controlCentreSize(QDialog::sizeHint(), QSize(960, 620), screen());
}

void Tmainform::buildMenu()
{
    auto* menu = new QMenuBar(this);
    const auto guarded = [this](void (Tmainform::*handler)()) { return guardedSlot(this, handler); };
    QMenu* file = menu->addMenu(QStringLiteral("&FILE"));
    file->addAction(QStringLiteral("&CLOSE"), this, &QDialog::accept);
    QMenu* sample = menu->addMenu(QStringLiteral("&SAMPLE"));
    sample->addAction(QStringLiteral("&New.."), this, guarded(&Tmainform::BtNewItemClick));
    sample->addAction(QStringLiteral("&Edit.."), this, guarded(&Tmainform::btEditItemClick));
    sample->addAction(QStringLiteral("&Delete"), this, guarded(&Tmainform::btDeleteClick));
    QMenu* print = menu->addMenu(QStringLiteral("&PRINT"));
    print->addAction(QStringLiteral("&WATER LEVEL NOTE SHEET"), this, guarded(&Tmainform::btFNSprintClick));
    layout()->setMenuBar(menu);
}

void Tmainform::markDate(QLineEdit* edit)
{
    double d = 0;
    // An empty field is not bad: it leaves its end of the range open. Text such as "13/40/2020"
    // fails check_date_str and turns the field light red.
    const bool bad = !edit->text().trimmed().isEmpty() && !check_date_str(edit->text(), &d);
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, bad ? QColor(brix::ui::winColor(brix::ui::colors::Red)).lighter(170)
                                   : QApplication::palette(edit).color(QPalette::Base));
    edit->setPalette(p);
    edit->setToolTip(bad ? QStringLiteral("Not a date: type it as mm/dd/yyyy.") : QString());
}

LevelFilter Tmainform::filter() const
{
    return m_panel->filter();
}

void Tmainform::ApplyLevelFilter()
{
    // The leading :: calls the free function that builds the SQL, not this member of the same
    // name.
    const LevelListSql list = ::ApplyLevelFilter(filter());
    if (!list.problem.isEmpty())
        return;
    // A list read under a filter stands on its first row, whichever level was current before.
    reloadAt(0, [&] { m_dm->applyFilter(list); });
    // The hidden memo keeps the SQL text of the list currently shown.
    ui->Memo1->setPlainText(list.text());
}

int Tmainform::currentLevel() const
{
    return m_dm->list()->levelKey(ui->wellLevelView->currentIndex().row());
}

void Tmainform::reloadAt(int key, const std::function<void()>& reload)
{
    reload();
    LevelListModel* list = m_dm->list();
    QTableView* grid = ui->wellLevelView;
    // Columns are sized once, at the first reload that has rows. An empty first list leaves sizing
    // to a later reload.
    if (!m_columnsSized && list->rowCount() > 0) {
        // From the rows in view only: the list may hold many thousand.
        grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        // The last column is left out of the sizing.
        for (int c = 0; c < LevelListModel::ColumnCount - 1; ++c)
            grid->resizeColumnToContents(c);
        m_columnsSized = true;
    }
    // Key 0, or a level no longer in the list (rowOfLevel gives -1), falls back to row 0. An empty
    // list gives an invalid index, and the grid is left untouched.
    const int row = key != 0 ? list->rowOfLevel(key) : -1;
    const QModelIndex index = list->index(row >= 0 ? row : 0, LevelListModel::cXfer);
    if (index.isValid()) {
        grid->setCurrentIndex(index);
        grid->scrollTo(index);
    }
    showCount();
}

void Tmainform::showCount()
{
    const int n = m_dm->list()->rowCount();
    // %L1 groups the digits by locale: 1234 shows as "1,234 water levels listed" in an English
    // locale.
    ui->lbCount->setText(n == 1 ? QStringLiteral("1 water level listed") : QStringLiteral("%L1 water levels listed").arg(n));
}

bool Tmainform::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->wellLevelView && event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            brix::guardHandler([this] { btDeleteClick(); });
            // Returning true consumes the key, so the grid itself never sees the Delete press.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tmainform::BtNewItemClick()
{
    {
        // The window stays hidden while the scope lasts and reappears when the block closes,
        // before the list is read again.
        brix::ui::HideWhileModal hide(this);
        Library lib(QStringLiteral("Tobrin.dll"), QStringLiteral("Unable to Load Tobrin DLL"));
        if (auto fn = lib.entry<NewWaterLevel_t>("NewWaterLevel"))
            fn();
        else
            MessageBox::confirm(nullptr, QStringLiteral("@NewWaterLevel is nill! "));
    }
    // The list read again holds the new level where the filters let it in, and stands on its first row.
    ApplyLevelFilter();
}

void Tmainform::btEditItemClick()
{
    try {
        const int n = currentLevel();
        // Thrown so that the catch below shows kEditError alone for an empty list.
        if (n == 0)
            throw std::runtime_error("no level listed");
        int result = 0;
        {
            brix::ui::HideWhileModal hide(this);
            Library lib(QStringLiteral("Tobrin.dll"), QStringLiteral("Unable to Load Tobrin DLL"));
            // A level a ground-water sample uses is changed only from that sample.
            const std::optional<LinkedSample> linked = m_dm->linkedSample(n);
            if (linked)
                MessageBox::information(
                    nullptr, QStringLiteral("NOTE - this level is associated with the QW SAMPLE :") + linked->site_info
                                 + QStringLiteral("@") + linked->sample_dt
                                 + QStringLiteral("\n The Level cannot be Changed in from here!  \n If you wish to make changes "
                                                  "to the water level, you must do that by editing the sample referenced "
                                                  "above in the QW SAMPLE section of the program!"));
            // A linked level opens the view entry, which shows the level read-only, instead of the
            // edit entry.
            auto fn = linked ? lib.entry<ViewWaterLevel_t>("ViewWaterLevel") : lib.entry<EditWaterLevel_t>("EditWaterLevel");
            if (fn)
                result = fn(n);
            else
                MessageBox::confirm(nullptr, QStringLiteral("@ function is nill! "));
        }
        // Only a non-zero result reads the list again, keeping the edited level current.
        if (result != 0)
            reloadAt(n, [this] { m_dm->refresh(); });
    } catch (...) {
        const QString why = brix::exceptionText(std::current_exception());
        MessageBox::information(this, why == QLatin1String("no level listed") ? kEditError : kEditError + QLatin1Char('\n') + why);
    }
}

void Tmainform::btDeleteClick()
{
    const int row = ui->wellLevelView->currentIndex().row();
    const int n = m_dm->list()->levelKey(row);
    // A key of 0, as for an empty list or no current row, deletes nothing and asks nothing.
    if (n == 0)
        return;
    if (!MessageBox::question(this, QStringLiteral("Permanently delete this Water level record from BRIX?  ")))
        return;
    QString message;
    bool deleted = false;
    try {
        deleted = m_dm->deletewaterlevel(n, message);
    } catch (...) {
        // After a failure the list is read again on the same level so the grid matches the
        // database, then the exception goes on to the caller.
        reloadAt(n, [this] { m_dm->refresh(); });
        throw;
    }
    if (!deleted)
        MessageBox::error(this, message);
    // Read again from the top, the level gone or refused.
    reloadAt(0, [this] { m_dm->refresh(); });
}

void Tmainform::btHARVBatchClick()
{
    // The batch gets the SQL of the panel as it stands now, not of the last list read.
    ApplyLevelFilter();
    const QString sql = m_dm->listSql().text();
    int result = 0;
    {
        brix::ui::HideWhileModal hide(this);
        // A non-zero result reads the list again after the window reappears, so the changed
        // statuses show.
        result = openWaterLevelBatch(sql);
    }
    // The transfer statuses the batch changed show at once.
    if (result != 0)
        ApplyLevelFilter();
}

void Tmainform::btFNSprintClick()
{
    const int n = currentLevel();
    // Nothing is printed when the list is empty.
    if (n == 0)
        return;
    Library lib(QStringLiteral("Rinshaw.dll"), QStringLiteral("Unable to Load Rinshaw.dll"));
    if (auto fn = lib.entry<PrintGWLNS_t>("PrintGWLNS"))
        fn(n);
}

#include "moc_mainformsrc.cpp"
