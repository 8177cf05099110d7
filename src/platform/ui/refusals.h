#pragma once
// What a form says when it refuses Save: every field it refuses, one line each in one message, and the
// user taken to the first of them (the tab or page that holds it brought up, scrolled into view, the
// focus in it with its whole text selected, so that what is typed next replaces it). A cell of a grid is
// refused as a field is: its row and column are made current and opened for typing over. A form refuses
// only what the user can correct in it; a value it cannot show or correct (one another form keeps, one its
// layout hides) is at most a warning that says where it is corrected, and Save goes on.

#include "platform/ui/messagebox.h"

#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAbstractItemView;

namespace brix::ui {

class Refusals {
public:
    // Refuses `field` with `line`, which names it and says what is wrong. `field` may be null for a rule
    // of the form as a whole; the user is taken to the first field refused.
    void refuse(QWidget* field, const QString& line);
    // Refuses the cell `cell` of the grid `view` with `line`.
    void refuseCell(QAbstractItemView* view, const QModelIndex& cell, const QString& line);
    // As refuse, for a number field: the message ends, once, with how a number is typed.
    void refuseNumber(QWidget* field, const QString& line);
    // Not refused: told in a warning when Save goes ahead.
    void warn(const QString& line);

    bool refused() const { return !m_lines.isEmpty(); }
    // The refusal lines, then (for number fields) how a number is typed.
    QStringList lines() const;
    const QStringList& warnings() const { return m_warnings; }
    // The first refused field that is still there (null when none was given); for a cell, its grid.
    QWidget* first() const;
    void clear();

    // Takes the user to the first refused field or cell that is still there (goToField, goToCell).
    void goToFirst() const;

    // The answer to Save. With refusals: one error box naming them all, `closing` (when given) as its
    // last line, then the user is taken to the first refused field; false. Without: the warnings, if
    // any, in one warning box; true.
    bool allowSave(QWidget* window, const QString& closing = QString()) const;

    // "<caption>: "<typed>" is not a number." (a pasted page of text named by its first 40 characters).
    static QString notANumber(const QString& caption, const QString& typed);

private:
    // A refused field, or a refused cell of the grid `field`.
    struct Place {
        QPointer<QWidget> field;
        QPersistentModelIndex cell;
    };
    QStringList m_lines;
    QList<Place> m_places;
    QStringList m_warnings;
    int m_numbers = 0;
};

// Takes the user to `field`: every tab, tool-box or stacked page that holds it is made current, every
// scroll area around it scrolls it into view, and it takes the focus (a field made of an edit and its
// buttons, in its edit) with its whole text selected, so that the keys typed next replace it rather than
// joining what is there. A field its form hides stays hidden.
void goToField(QWidget* field);

// Takes the user to the cell `cell` of `view` as goToField does to a field: the grid's page brought up,
// the cell scrolled into view and made current, the focus in the grid, and the cell opened for typing
// with its whole text selected (where the grid lets the user type into it).
void goToCell(QAbstractItemView* view, const QModelIndex& cell);

// One box of `kind` with `message` over `window`, then goToField(`field`) when one is given.
void showRefusal(QWidget* window, const QString& message, QWidget* field, MsgKind kind = MsgKind::Error);
// One box of `kind` with `message` over `window`, then goToCell(`view`, `cell`).
void showRefusal(QWidget* window, const QString& message, QAbstractItemView* view, const QModelIndex& cell,
                 MsgKind kind = MsgKind::Error);

}  // namespace brix::ui
