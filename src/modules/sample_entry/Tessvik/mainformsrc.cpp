#include "mainformsrc.h"

#include "ui_mainformsrc.h"

#include "dmmainsrc.h"
#include "meastypeformsrc.h"
#include "printformsrc.h"

#include "common/DeleteUtilitySrc.h"
#include "common/TimeUtilitySrc.h"
#include "common/entries/Eskelin.h"
#include "common/entries/Harrodel.h"
#include "common/entries/Merrowick.h"
#include "common/entries/Quandel.h"
#include "common/entries/Varnholt.h"
#include "platform/loader/entry.h"
#include "platform/loader/library.h"
#include "platform/logging.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/gridkit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"
#include "platform/ui/windowkit.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTime>

using brix::EDLLLoadError;
using brix::Library;
using brix::ui::MessageBox;

namespace {

// The most lines one message box lists; a box taller than the screen could not be closed.
constexpr int kMaxListedLines = 40;

// The time of day an edit shows, as a TDateTime fraction.
double timeOfDay(const QTimeEdit* edit)
{
    const QTime t = edit->time();
    return (t.hour() * 60 + t.minute()) / 1440.0;
}

// A date field's day (0 when it holds no date) with the time of day of `time`, cut to the minute.
double dateTimeOf(const DateField* date, const QTimeEdit* time)
{
    double day = 0;
    if (!check_date_str(date->text(), &day))
        return 0;
    return combine_date_time(date_only(day), time_only(timeOfDay(time)));
}

// Tab leaves a time filter at once, as it leaves every other field: a time edit of its own would walk its
// hours and minutes first, so that Tab seemed to stop there.
class TabLeavesTimeEdit : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool back = key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if (!back && key->key() != Qt::Key_Tab)
            return false;
        auto* edit = static_cast<QWidget*>(watched);
        QWidget* next = back ? edit->previousInFocusChain() : edit->nextInFocusChain();
        // The edit's own parts follow it in the chain; they pass the focus back to it.
        while (next && next != edit
               && (edit->isAncestorOf(next) || !next->isVisible() || !next->isEnabled() || !(next->focusPolicy() & Qt::TabFocus)
                   || next->window() != edit->window()))
            next = back ? next->previousInFocusChain() : next->nextInFocusChain();
        if (next && next != edit)
            next->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return true;
    }
};

// One header library: how it is loaded and called.
struct HeaderLibrary {
    const char* library;
    const char* entry;
    const char* loadFailure;
    const char* missingEntry;
};

const HeaderLibrary* headerLibrary(const QString& kind)
{
    static const HeaderLibrary sw{"Merrowick.dll", "SWQWFORM", "Unable to Load qwforms DLL", "@SWQWFORM is nill! "};
    static const HeaderLibrary gw{"Varnholt.dll", "GWQWFORM", "Unable to Load GWQW DLL", "@GWQWFORM is nill! "};
    static const HeaderLibrary lake{"Eskelin.dll", "EskelinFORM", "Unable to Load Eskelin DLL", "@EskelinFORM is nill! "};
    if (kind == QLatin1String("SWQW"))
        return &sw;
    if (kind == QLatin1String("GWQW"))
        return &gw;
    if (kind == QLatin1String("Eskelin"))
        return &lake;
    return nullptr;
}

// Opens the header of `kind` on a copy of `id` in `mode`; true when the entry returned non-zero.
bool callHeader(const QString& kind, int id, const QString& mode)
{
    const HeaderLibrary* h = headerLibrary(kind);
    if (!h)
        return false;
    Library lib(QString::fromLatin1(h->library), QString::fromLatin1(h->loadFailure));
    // The three entries share one type (the static_asserts of the header libraries hold them to it).
    static_assert(std::is_same_v<SWQWFORM_t, GWQWFORM_t> && std::is_same_v<SWQWFORM_t, EskelinFORM_t>);
    auto fn = lib.entry<SWQWFORM_t>(h->entry);
    if (!fn) {
        MessageBox::confirm(nullptr, QString::fromLatin1(h->missingEntry));
        return false;
    }
    int copy = id;
    return fn(&copy, mode) != 0;
}

QString limitedLines(const QStringList& lines)
{
    if (lines.size() <= kMaxListedLines)
        return lines.join(QLatin1Char('\n'));
    return lines.mid(0, kMaxListedLines).join(QLatin1Char('\n'))
           + QStringLiteral("\n... and %1 more.").arg(lines.size() - kMaxListedLines);
}

}  // namespace

Tmainform::Tmainform(Tdmmain* dm, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::Tmainform>()), m_dm(dm)
{
    ui->setupUi(this);
    // In the middle of the screen, not over the launcher that called it.
    brix::ui::opensCentredOnScreen(this);
    setObjectName(QStringLiteral("Tmainform"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    buildMenu();

    QTableView* grid = ui->CVXSampleView;
    grid->setModel(dm->list());
    setupListGrid(grid, [this] { btEditClick(); });
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { brix::guardHandler([this] { currentChanged(); }); });
    connect(dm->list(), &SampleListModel::rowsArrived, this, &Tmainform::placeCurrent);
    connect(dm->list(), &SampleListModel::readFailed, this, [this](const QString& message) {
        showListState();
        MessageBox::error(this, QStringLiteral("The sample list could not be read in full:\n") + message);
    });

    QTableView* asrs = ui->GVASR1;
    asrs->setModel(dm->asrs());
    setupListGrid(asrs, [this] { btEditASRClick(); });
    ui->listSplitter->setStretchFactor(0, 4);
    ui->listSplitter->setStretchFactor(1, 1);

    connectButtons(this, {{ui->btNew, &Tmainform::btNewClick},
                          {ui->btEdit, &Tmainform::btEditClick},
                          {ui->btDelete, &Tmainform::btDeleteClick},
                          {ui->btDataPump, &Tmainform::btDataPumpClick},
                          {ui->btHarvBatchOut, &Tmainform::btHarvBatchOutClick},
                          {ui->btFNSprint, &Tmainform::btFNSprintClick},
                          {ui->BtASRprint, &Tmainform::BtASRprintClick},
                          {ui->WLSPrint, &Tmainform::WLSPrintClick},
                          {ui->btPrintALL, &Tmainform::btPrintALLClick},
                          {ui->btEditASR, &Tmainform::btEditASRClick}});
    connect(ui->btClose, &QPushButton::clicked, this, &QDialog::accept);

    const auto apply = [this] { brix::guardHandler([this] { ApplySampleFilter(); }); };
    for (QCheckBox* box : {ui->cbSWQW, ui->cbGWQW, ui->cbLAKE})
        connect(box, &QCheckBox::toggled, this, apply);
    auto* tabLeaves = new TabLeavesTimeEdit(this);
    for (QTimeEdit* time : {ui->esbegintime, ui->esendtime}) {
        connect(time, &QTimeEdit::timeChanged, this, apply);
        time->installEventFilter(tabLeaves);
    }
    m_panel = std::make_unique<FilterPanel>(this, apply);
    ui->btHarvBatchOut->hide();

    ApplySampleFilter();
    grid->setFocus();

    ui->listSplitter->setSizes({480, 140});
    brix::ui::centreOver(this, parent);
}

QSize Tmainform::sizeHint() const
{
    return controlCentreSize(QDialog::sizeHint(), QSize(1180, 720), screen());
}

Tmainform::~Tmainform() = default;

void Tmainform::buildMenu()
{
    m_menu = new QMenuBar(this);
    QMenu* file = m_menu->addMenu(QStringLiteral("&FILE"));
    file->addAction(QStringLiteral("&CLOSE"), this, &QDialog::accept);
    QMenu* sample = m_menu->addMenu(QStringLiteral("SA&MPLE"));
    const auto guarded = [this](void (Tmainform::*handler)()) { return guardedSlot(this, handler); };
    sample->addAction(QStringLiteral("&New.."), this, guarded(&Tmainform::btNewClick));
    sample->addAction(QStringLiteral("&Edit.."), this, guarded(&Tmainform::btEditClick));
    sample->addAction(QStringLiteral("&Delete"), this, guarded(&Tmainform::btDeleteClick));
    // A blank item keeps PRINT apart from the sample's own work; it holds nothing.
    m_menu->addMenu(QStringLiteral(" "));
    QMenu* print = m_menu->addMenu(QStringLiteral("P&RINT"));
    // These three print nothing from the menu; the buttons print the current sample.
    for (const char* caption : {"FIELD NOTE SHEET", "POMVIST", "Zell Analytical Service Request (ASR)"})
        print->addAction(QString::fromLatin1(caption))->setEnabled(false);
    print->addAction(QStringLiteral("&ALL  FORMS(FIELD SHEET,POMVIST, and ASR)"), this,
                     guarded(&Tmainform::btPrintALLClick));
    layout()->setMenuBar(m_menu);
}

SampleFilter Tmainform::filter() const
{
    SampleFilter f;
    static_cast<ListFilter&>(f) = m_panel->filter();
    f.swqw = ui->cbSWQW->isChecked();
    f.gwqw = ui->cbGWQW->isChecked();
    f.beginTime = timeOfDay(ui->esbegintime);
    f.endTime = timeOfDay(ui->esendtime);
    return f;
}

void Tmainform::ApplySampleFilter()
{
    const SampleListSql list = buildSampleListSql(filter());
    // The date field is red and says why; the list stays as it was until the date is one.
    if (!list.problem.isEmpty())
        return;
    // A list read under a filter stands on its first row (the newest start), whichever sample was
    // current before; only EDIT brings its sample back.
    reloadAt(0, [&] { m_dm->applyFilter(list); });
}

int Tmainform::currentSampleId() const
{
    const int row = ui->CVXSampleView->currentIndex().row();
    return row >= 0 ? m_dm->list()->sampleId(row) : 0;
}

void Tmainform::reloadAt(int key, const std::function<void()>& reload)
{
    const int before = m_wantedKey;
    m_wantedKey = key;
    try {
        reload();
    } catch (...) {
        m_wantedKey = before;
        throw;
    }
}

void Tmainform::postRefresh()
{
    // Once the handler that asked for it has ended, as the grid's own events may still be running.
    QMetaObject::invokeMethod(
        this, [this] { brix::guardHandler([this] { reloadAt(0, [this] { m_dm->refreshtables(); }); }); },
        Qt::QueuedConnection);
}

void Tmainform::placeCurrent()
{
    SampleListModel* list = m_dm->list();
    QTableView* grid = ui->CVXSampleView;
    if (!m_columnsSized && list->rowCount() > 0) {
        // One long station name elides (its whole text the tooltip) rather than widening the list.
        grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        brix::ui::sizeColumnsToUsualContent(grid);
        m_columnsSized = true;
    }
    m_placing = true;
    const auto done = qScopeGuard([this] { m_placing = false; });
    const int wanted = m_wantedKey != 0 ? list->rowOfSample(m_wantedKey) : -1;
    if (wanted >= 0) {
        const QModelIndex index = list->index(wanted, SampleListModel::cType);
        grid->setCurrentIndex(index);
        grid->scrollTo(index);
        m_wantedKey = 0;
    } else {
        if (!grid->currentIndex().isValid() && list->rowCount() > 0) {
            grid->setCurrentIndex(list->index(0, SampleListModel::cType));
            grid->scrollToTop();
        }
        if (list->isComplete())
            m_wantedKey = 0;
    }
    if (!grid->currentIndex().isValid())
        currentChanged();
    showListState();
}

void Tmainform::currentChanged()
{
    if (!m_placing)
        m_wantedKey = 0;
    m_dm->loadAsrs(currentSampleId());
    if (m_dm->asrs()->rowCount() > 0)
        ui->GVASR1->setCurrentIndex(m_dm->asrs()->index(0, 0));
}

void Tmainform::showListState()
{
    SampleListModel* list = m_dm->list();
    ui->btHarvBatchOut->setVisible(list->hasGroundWaterSample());
    if (list->isComplete())
        ui->lbCount->setText(list->rowCount() == 1 ? QStringLiteral("1 sample listed")
                                                   : QStringLiteral("%L1 samples listed").arg(list->rowCount()));
    else
        ui->lbCount->setText(QStringLiteral("The newest %L1 samples listed; reading the others...").arg(list->rowCount()));
}

bool Tmainform::hiddenCall(const std::function<void()>& call, const std::function<void(std::exception_ptr)>& onError)
{
    std::exception_ptr error;
    {
        brix::ui::HideWhileModal hide(this);
        try {
            call();
        } catch (...) {
            error = std::current_exception();
        }
    }
    if (!error)
        return true;
    if (onError)
        onError(error);
    else
        brix::reportException(error);
    return false;
}

void Tmainform::btNewClick()
{
    hiddenCall([this] {
        QString kind;
        if (choose_new_sample_kind(this, kind))
            callHeader(kind, -10, QStringLiteral("NEW"));
    });
    // The header does not hand the new sample's id back, so the list, read again, stands on its first row
    // (the newest start), also when no kind was chosen.
    ApplySampleFilter();
}

void Tmainform::btEditClick()
{
    const int row = ui->CVXSampleView->currentIndex().row();
    if (row < 0)
        return;
    const QString kind = m_dm->list()->value(row, fTypeDs).toString().trimmed();
    const int id = m_dm->list()->sampleId(row);
    bool saved = false;
    hiddenCall([&] { saved = callHeader(kind, id, QStringLiteral("EDIT")); },
               [this](std::exception_ptr e) {
                   MessageBox::information(this, QStringLiteral("error selecting SWQW  measurments\n")
                                                     + brix::exceptionText(e));
               });
    reloadAt(id, [this] { m_dm->refreshtables(); });
    // A ground-water header that reports a change has the list read once more after this handler,
    // and that reading stands on the first row.
    if (saved && kind == QLatin1String("GWQW"))
        postRefresh();
}

void Tmainform::btDeleteClick()
{
    const int row = ui->CVXSampleView->currentIndex().row();
    if (row < 0)
        return;
    const int id = m_dm->list()->sampleId(row);
    // Whatever the answer, and also when the delete fails, the list is read again on its first row.
    const auto reload = qScopeGuard([this] { postRefresh(); });
    if (MessageBox::question(this, QStringLiteral("Permanently delete this record from BRIX?  ")))
        delete_qw_sample(id);
}

void Tmainform::btDataPumpClick()
{
    const SampleListSql list = m_dm->listSql();
    const QStringList errors = dataPumpErrors(m_dm->db(), list);
    if (!errors.isEmpty()) {
        MessageBox::information(this, QStringLiteral("ERRORS FOUND - CANNOT SEND TO DATA PUMP\n") + limitedLines(errors));
        return;
    }
    double start = 0;
    double end = 0;
    if (ui->cbDateRange->isChecked()) {
        start = dateTimeOf(ui->esbegindate, ui->esbegintime);
        end = dateTimeOf(ui->esEndDate, ui->esendtime);
    }
    int result = 0;
    hiddenCall([&] {
        Library lib(QStringLiteral("Harrodel.dll"), QStringLiteral("Unable to Load Harrodel DLL"));
        if (auto fn = lib.entry<qwupload_t>("qwupload"))
            result = fn(start, end, list.text());
        else
            MessageBox::confirm(nullptr, QStringLiteral("@qwupload is nill! "));
    });
    if (result != 0)
        ApplySampleFilter();
}

void Tmainform::btHarvBatchOutClick()
{
    const QString sql = harvBatchListSql(m_dm->db(), m_dm->listSql());
    int result = 0;
    hiddenCall([&] { result = openWaterLevelBatch(sql); });
    if (result != 0)
        ApplySampleFilter();
}

void Tmainform::btFNSprintClick()
{
    const int row = ui->CVXSampleView->currentIndex().row();
    if (row < 0)
        return;
    const QString kind = m_dm->list()->value(row, fTypeDs).toString().trimmed();
    if (kind == QLatin1String("SWQW"))
        printSWQWFNS(m_dm->list()->sampleId(row));
    else if (kind == QLatin1String("GWQW"))
        printGWQWFNS(m_dm->list()->sampleId(row));
}

void Tmainform::BtASRprintClick()
{
    if (const int id = currentSampleId())
        printASR(this, id);
    // The check stores each lab request's status.
    m_dm->loadAsrs(currentSampleId());
}

void Tmainform::WLSPrintClick()
{
    if (const int id = currentSampleId())
        printPomvist(id);
}

void Tmainform::btPrintALLClick()
{
    const bool dateMode = ui->cbDateRange->isChecked();
    const SampleListSql& list = m_dm->listSql();
    ShowPrintDialog(this, m_dm, dateMode, dateMode ? list.start : 0, dateMode ? list.end : 0);
    m_dm->loadAsrs(currentSampleId());
}

void Tmainform::btEditASRClick()
{
    const int row = ui->GVASR1->currentIndex().row();
    if (row < 0)
        return;
    const int asrIndex = m_dm->asrs()->rows().value(row, QStringLiteral("ASRIndex")).toInt();
    hiddenCall([&] {
        Library lib(QStringLiteral("Quandel.dll"), QStringLiteral("Unable to Load Quandel DLL"));
        if (auto fn = lib.entry<EditASR_t>("EditASR"))
            fn(asrIndex);
        else
            MessageBox::confirm(nullptr, QStringLiteral("@EditASR is nill! "));
    });
    postRefresh();
}

#include "moc_mainformsrc.cpp"
