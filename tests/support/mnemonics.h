#pragma once
// Alt+letter keys of a window as it is shown: what clashes among the controls a user sees, and where a
// key puts the focus.

#include "support/brixtest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QTabBar>
#include <QTest>

#include <algorithm>

namespace brixtest {

// The Alt+letter clashes among the controls `window` shows (buttons, labels leading to a field, group
// boxes, tabs), read from the texts they carry now: those set in code as much as the form's own.
inline QStringList mnemonicClashes(QWidget* window)
{
    QHash<QKeySequence, QStringList> owners;
    const auto note = [&](const QWidget* w, const QString& text) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty() && w->isVisibleTo(window))
            owners[key].append(QStringLiteral("\"%1\" (%2)").arg(text, w->objectName()));
    };
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>())
        note(b, b->text());
    for (const QLabel* l : window->findChildren<QLabel*>())
        if (l->buddy())
            note(l, l->text());
    for (const QGroupBox* g : window->findChildren<QGroupBox*>())
        note(g, g->title());
    for (const QTabBar* t : window->findChildren<QTabBar*>())
        for (int i = 0; i < t->count(); ++i)
            if (t->isTabVisible(i))
                note(t, t->tabText(i));
    QStringList clashes;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        if (it.value().size() > 1)
            clashes.append(QStringLiteral("%1: %2").arg(it.key().toString(), it.value().join(QStringLiteral(" and "))));
    clashes.sort();
    return clashes;
}

// The buttons and boxes `window` shows whose caption has no key, named "text" (name): the captions a form
// gives them in code from its data as much as its own. A caption of signs only ("...", "+") needs none.
inline QStringList buttonsWithoutKey(QWidget* window)
{
    QStringList keyless;
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        const QString text = b->text();
        if (!b->isVisibleTo(window) || !QKeySequence::mnemonic(text).isEmpty())
            continue;
        if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); }))
            keyless.append(QStringLiteral("\"%1\" (%2)").arg(text, b->objectName()));
    }
    keyless.sort();
    return keyless;
}

// Presses `key` (an Alt+letter) where the focus is in `window` (the window itself when nothing there has
// it) and names the field that has the focus then: an edit with picker buttons by its own name. An empty
// key is not pressed.
inline QString focusAfterAlt(QWidget* window, const QKeySequence& key)
{
    QApplication::setActiveWindow(window);
    QWidget* at = QApplication::focusWidget();
    if (!at || at->window() != window)
        at = window;
    if (!key.isEmpty())
        QTest::keyClick(at, key[0].key(), key[0].keyboardModifiers());
    const QWidget* f = QApplication::focusWidget();
    if (!f)
        return QStringLiteral("<none>");
    for (const QWidget* w = f; w && w != window; w = w->parentWidget())
        if (w->inherits("brix::ui::ButtonEdit"))
            return w->objectName();
    // The edit inside a combo box or spin box is the control's own.
    for (const QWidget* w = f; w && w != window; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            return w->objectName();
    return f->objectName();
}

inline QString focusAfterAlt(QWidget* window, char letter)
{
    return focusAfterAlt(window, QKeySequence(QStringLiteral("Alt+") + QLatin1Char(letter)));
}

// Every label `window` shows beside a field a user types or picks in: one without a key, and one whose
// key does not put the focus in its field (pressed one after the other). A read-only field without a
// picker only shows a value, and its label needs no key.
inline QStringList labelKeyProblems(QWidget* window)
{
    QStringList problems;
    for (QLabel* l : window->findChildren<QLabel*>()) {
        QWidget* buddy = l->buddy();
        if (!buddy || !l->isVisibleTo(window) || !buddy->isVisibleTo(window) || !buddy->isEnabled())
            continue;
        if (buddy->property("readOnly").toBool()) {
            bool picker = false;
            for (const QAbstractButton* b : buddy->findChildren<QAbstractButton*>())
                picker = picker || b->isVisibleTo(window);
            if (!picker)
                continue;
        }
        const QKeySequence key = QKeySequence::mnemonic(l->text());
        if (key.isEmpty()) {
            problems << QStringLiteral("\"%1\" (%2) has no key").arg(l->text(), l->objectName());
            continue;
        }
        focusAfterAlt(window, key);
        const QWidget* f = QApplication::focusWidget();
        if (!f || !(f == buddy || buddy->isAncestorOf(f)))
            problems << QStringLiteral("%1 of \"%2\" leads to %3, not to %4")
                            .arg(key.toString(), l->text(), f ? f->objectName() : QStringLiteral("nothing"), buddy->objectName());
    }
    return problems;
}

}  // namespace brixtest
