#pragma once
// What the two control centres (samples and ground-water levels) share: the filter panel with its
// transfer-status, date-range and partial-station groups, the conditions those groups put on a list, the
// look and keys of the list grids, and the window's size.

#include "platform/loader/entry.h"

#include <QAbstractButton>
#include <QList>
#include <QSize>
#include <QString>

#include <array>
#include <functional>
#include <initializer_list>
#include <utility>

class QCheckBox;
class QLineEdit;
class QScreen;
class QTableView;
class QWidget;

// What the panel's three groups hold.
struct ListFilter {
    bool statusOn = false;      // "... Transfer Status"
    bool newSamples = false;    // 1
    bool updated = false;       // 2
    bool uploaded = false;      // 3
    bool uploadErrors = false;  // 4
    bool batchFiles = false;    // 5
    bool emailed = false;       // 6

    bool dateRange = false;  // "Date Range"
    QString beginDate;       // as typed, "mm/dd/yyyy"
    QString endDate;

    bool stationOn = false;  // "Partial Station Number"
    QString station;         // as typed: blanks count

    // The transfer statuses ticked, in the order of the boxes on the panel ("SENT VIA EMAIL" before
    // "GENERATED BATCH FILES"); none when the group is off.
    QList<int> statuses() const;
    // True when the range narrows the list: the group is on and both dates are typed.
    bool hasDates() const;
    // The two days of the range (TDateTime, with the time of day they were typed with); an empty text,
    // or the message naming the date that is no date.
    QString readDates(double* begin, double* end) const;
    // The partial station number as a quoted LIKE literal matching it anywhere (its wildcards escaped,
    // for ESCAPE '\'); empty when the group does not narrow the list.
    QString stationPattern() const;
};

// Shows each group while its box is ticked and runs `apply` on every change of the panel. The panel
// keeps the width it needs with every group open, so opening one never widens the window. Its widgets
// are found in `owner` by the names both control centres give them (filterPanel, cbMeasStatus, ...).
class FilterPanel {
public:
    FilterPanel(QWidget* owner, std::function<void()> apply);

    ListFilter filter() const;

private:
    struct Widgets {
        QWidget* panel;
        QCheckBox* statusOn;
        QWidget* statusGroup;
        // new, updated, uploaded, upload errors, batch files, e-mailed
        std::array<QCheckBox*, 6> statusBoxes;
        QCheckBox* dateOn;
        QWidget* dateGroup;
        QLineEdit* beginDate;
        QLineEdit* endDate;
        QCheckBox* stationOn;
        QWidget* stationGroup;
        QLineEdit* station;
    };
    static void showGroups(const Widgets& w);

    Widgets m_w;
};

// A list grid of a control centre: no row numbers, rows of one fixed height (a list of many thousand rows
// is never measured row by row), the last column stretched; a double-click and Enter run `open`.
void setupListGrid(QTableView* grid, std::function<void()> open);

// A slot running `handler` of `form`, a failure shown and the window kept usable.
template <typename Form>
auto guardedSlot(Form* form, void (Form::*handler)())
{
    return [form, handler] { brix::guardHandler([form, handler] { (form->*handler)(); }); };
}

// Each button runs its handler of `form` as guardedSlot does.
template <typename Form>
void connectButtons(Form* form, std::initializer_list<std::pair<QAbstractButton*, void (Form::*)()>> buttons)
{
    for (const auto& [button, handler] : buttons)
        QObject::connect(button, &QAbstractButton::clicked, form, guardedSlot(form, handler));
}

// The water-level batch (its form writes and e-mails the batch cards of the levels `sql` lists); what it
// returns, non-zero when it wrote or sent, 0 also when it cannot be called (the user is told).
int openWaterLevelBatch(const QString& sql);

// Room for the list (at least `least`) within the screen.
QSize controlCentreSize(QSize hint, QSize least, const QScreen* screen);
