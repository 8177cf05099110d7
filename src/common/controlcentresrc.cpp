/*
 * Turns the filter panel's ticks and texts into the conditions a control centre's list query uses,
 * and gives the list grids their shared look and keys. FilterPanel finds its widgets by name in
 * the owner form and runs the form's apply callback through guardHandler on every tick or
 * keystroke. On demand it copies the widgets' state into a ListFilter, which the form reads
 * through statuses, hasDates, readDates and stationPattern. controlCentreSize fits the window to
 * its list and screen.
 */
#include "controlcentresrc.h"

#include "common/TimeUtilitySrc.h"
#include "common/entries/Sunnevar.h"
#include "platform/db/database.h"
#include "platform/loader/entry.h"
#include "platform/loader/library.h"
#include "platform/ui/messagebox.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>

#include <stdexcept>
#include <string>
#include <utility>

QList<int> ListFilter::statuses() const
{
    QList<int> on;
    if (!statusOn)
        return on;
    // The statuses are listed in panel order, so the e-mailed status 6 comes before the batch-file
    // status 5 in the result.
    const std::pair<bool, int> boxes[] = {{newSamples, 1}, {updated, 2},   {uploaded, 3},
                                          {uploadErrors, 4}, {emailed, 6}, {batchFiles, 5}};
    for (const auto& [ticked, status] : boxes)
        if (ticked)
            on << status;
    return on;
}

bool ListFilter::hasDates() const
{
    return dateRange && !beginDate.trimmed().isEmpty() && !endDate.trimmed().isEmpty();
}

QString ListFilter::readDates(double* begin, double* end) const
{
    const QString b = beginDate.trimmed();
    const QString e = endDate.trimmed();
    // Read as the fields mark them, month first: "7/4/24" and "7/4" are days, "31/12/2024" is none.
    if (!check_date_str(b, begin))
        return QStringLiteral("Begin Date: \"%1\" is not a date (mm/dd/yyyy).").arg(b);
    if (!check_date_str(e, end))
        return QStringLiteral("End Date: \"%1\" is not a date (mm/dd/yyyy).").arg(e);
    return QString();
}

QString ListFilter::stationPattern() const
{
    if (!stationOn || station.isEmpty())
        return QString();
    // The station text is not trimmed: a text of blanks alone still gives a pattern, and those
    // blanks take part in the match.
    return brix::db::sqlQuote(QLatin1Char('%') + brix::db::likeEscape(station) + QLatin1Char('%'));
}

namespace {

template <typename T>
T* named(QWidget* owner, const char* name)
{
    // Every widget the panel needs is looked up through here, so a form lacking one fails with
    // logic_error while the panel is being built.
    T* w = owner->findChild<T*>(QLatin1String(name));
    if (!w)
        throw std::logic_error(std::string("the filter panel has no ") + name);
    return w;
}

// A date field: an edit of its own, or one inside a field with a calendar button.
QLineEdit* dateEdit(QWidget* owner, const char* name)
{
    QWidget* field = named<QWidget>(owner, name);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        return edit;
    if (auto* edit = field->findChild<QLineEdit*>())
        return edit;
    throw std::logic_error(std::string("the date field has no edit: ") + name);
}

}  // namespace

void FilterPanel::showGroups(const Widgets& w)
{
    w.statusGroup->setVisible(w.statusOn->isChecked());
    w.dateGroup->setVisible(w.dateOn->isChecked());
    w.stationGroup->setVisible(w.stationOn->isChecked());
    // Focus moves to the station edit only when its own box holds the focus, as it does right
    // after the user ticks it.
    if (w.stationOn->isChecked() && w.stationOn->hasFocus())
        w.station->setFocus();
}

FilterPanel::FilterPanel(QWidget* owner, std::function<void()> apply)
    : m_w{named<QWidget>(owner, "filterPanel"),
          named<QCheckBox>(owner, "cbMeasStatus"),
          named<QWidget>(owner, "GBMeasStatus"),
          {named<QCheckBox>(owner, "cbNEW"), named<QCheckBox>(owner, "CBUpdated"), named<QCheckBox>(owner, "CBProcessed"),
           named<QCheckBox>(owner, "CbError"), named<QCheckBox>(owner, "CBGENBATCH"), named<QCheckBox>(owner, "CBEMAIL")},
          named<QCheckBox>(owner, "cbDateRange"),
          named<QWidget>(owner, "GBDateRange"),
          dateEdit(owner, "esbegindate"),
          dateEdit(owner, "esEndDate"),
          named<QCheckBox>(owner, "cbStationSearch"),
          named<QWidget>(owner, "GBStationSearch"),
          named<QLineEdit>(owner, "edStationSearch")}
{
    auto run = [apply] { brix::guardHandler(apply); };
    for (QCheckBox* box : m_w.statusBoxes)
        QObject::connect(box, &QCheckBox::toggled, owner, run);
    for (QCheckBox* box : {m_w.statusOn, m_w.dateOn, m_w.stationOn})
        QObject::connect(box, &QCheckBox::toggled, owner, [w = m_w, run] {
            showGroups(w);
            run();
        });
    for (QLineEdit* edit : {m_w.beginDate, m_w.endDate, m_w.station})
        QObject::connect(edit, &QLineEdit::textChanged, owner, run);

    // All three groups are shown before the width is fixed, so the size hint covers every group
    // open. showGroups then hides the groups whose boxes are off.
    for (QWidget* group : {m_w.statusGroup, m_w.dateGroup, m_w.stationGroup})
        group->setVisible(true);
    m_w.panel->setFixedWidth(m_w.panel->sizeHint().width());
    showGroups(m_w);
}

ListFilter FilterPanel::filter() const
{
    ListFilter f;
    f.statusOn = m_w.statusOn->isChecked();
    // The pointer order matches statusBoxes: index 4 (CBGENBATCH) fills batchFiles and index 5
    // (CBEMAIL) fills emailed.
    bool* boxes[] = {&f.newSamples, &f.updated, &f.uploaded, &f.uploadErrors, &f.batchFiles, &f.emailed};
    for (std::size_t i = 0; i < m_w.statusBoxes.size(); ++i)
        *boxes[i] = m_w.statusBoxes[i]->isChecked();
    f.dateRange = m_w.dateOn->isChecked();
    f.beginDate = m_w.beginDate->text();
    f.endDate = m_w.endDate->text();
    f.stationOn = m_w.stationOn->isChecked();
    f.station = m_w.station->text();
    return f;
}

namespace {

// Enter on a grid does what a double-click does.
class EnterOpens : public QObject {
public:
    EnterOpens(QTableView* grid, std::function<void()> open) : QObject(grid), m_open(std::move(open))
    {
        grid->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                brix::guardHandler(m_open);
                // The key press is consumed so the grid does not also act on Enter. Every other
                // event goes on to the grid.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_open;
};

}  // namespace

void setupListGrid(QTableView* grid, std::function<void()> open)
{
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows get a fixed height of the font's height plus 8 pixels, so a 16-pixel font gives
    // 24-pixel rows.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    grid->horizontalHeader()->setStretchLastSection(true);
    QObject::connect(grid, &QAbstractItemView::doubleClicked, grid, [open] { brix::guardHandler(open); });
    new EnterOpens(grid, std::move(open));
}

int openWaterLevelBatch(const QString& sql)
{
    const brix::Library lib(QStringLiteral("Sunnevar.dll"), QStringLiteral("Unable to Load Harv Batch DLL(Sunnevar.dll)"));
    // A missing entry gives a message and 0, the same result as a batch that wrote and sent
    // nothing.
    if (const auto fn = lib.entry<HARVBATCHOUT_t>("HARVBATCHOUT"))
        return fn(sql);
    brix::ui::MessageBox::confirm(nullptr, QStringLiteral("@HARVBATCHOUT is nill! "));
    return 0;
}

QSize controlCentreSize(QSize hint, QSize least, const QScreen* screen)
{
    // least is applied first and the cap of 95% of the available area second, so the screen wins.
    // For example, hint 800x600 with least 1000x500 gives 1000x600, which fits within a 1280x720
    // area whose cap is 1216x684.
    hint = hint.expandedTo(least);
    if (screen)
        hint = hint.boundedTo(screen->availableGeometry().size() * 0.95);
    return hint;
}
