#pragma once
// Alt+letter keys of a window as it is shown: what clashes among the controls a user sees, and where a
// key puts the focus.

#include "support/brixtest.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QMenuBar>
#include <QPointer>
#include <QShortcutEvent>
#include <QTabBar>
#include <QTest>

#include <algorithm>

namespace brixtest {

namespace detail {

// Holds back every shortcut event while it lives, noting the control that would have had it: a key
// pressed to read who answers it clicks nothing and moves no focus.
class ShortcutCatcher : public QObject {
public:
    struct Hit {
        QPointer<QObject> owner;
        int id = 0;
        bool ambiguous = false;
    };
    QList<Hit> hits;

    ShortcutCatcher() { qApp->installEventFilter(this); }
    ~ShortcutCatcher() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::Shortcut)
            return false;
        const auto* se = static_cast<const QShortcutEvent*>(e);
        hits.append({watched, se->shortcutId(), se->isAmbiguous()});
        return true;
    }
};

// The control that answered `key`, as "text" (name): for a tab bar or a menu bar the tabs or entries
// on that key.
inline QString keyOwner(const QObject* owner, const QKeySequence& key)
{
    if (!owner)
        return QStringLiteral("<gone>");
    const auto named = [owner](const QString& text) { return QStringLiteral("\"%1\" (%2)").arg(text, owner->objectName()); };
    if (const auto* l = qobject_cast<const QLabel*>(owner))
        return named(l->text());
    if (const auto* b = qobject_cast<const QAbstractButton*>(owner))
        return named(b->text());
    if (const auto* g = qobject_cast<const QGroupBox*>(owner))
        return named(g->title());
    if (const auto* a = qobject_cast<const QAction*>(owner))
        return named(a->text());
    QStringList texts;
    if (const auto* t = qobject_cast<const QTabBar*>(owner))
        for (int i = 0; i < t->count(); ++i)
            if (QKeySequence::mnemonic(t->tabText(i)) == key)
                texts << t->tabText(i);
    if (const auto* m = qobject_cast<const QMenuBar*>(owner))
        for (const QAction* a : m->actions())
            if (QKeySequence::mnemonic(a->text()) == key)
                texts << a->text();
    if (!texts.isEmpty())
        return named(texts.join(QStringLiteral(" / ")));
    return QStringLiteral("%1 (%2)").arg(QLatin1String(owner->metaObject()->className()), owner->objectName());
}

}  // namespace detail

// The Alt+letter and Alt+digit keys `window` answers twice, read from Qt's own dispatch as a user meets
// it: each key is pressed on the shown window with the shortcut events held back (nothing is clicked,
// the focus stays), and pressed again while Qt says another control shares it, until the controls come
// round. Where two controls answer one key Qt hands it to them in turn, so neither is reached by one
// press and a button is no longer pressed by its key. Every control that takes a key counts as it is
// shown now: labels, buttons, boxes, tabs, menus, actions, whichever way their text was set. Also the
// labels `window` shows with a key that reaches no field: without a field (the '&' shows as it is), or
// with one hidden or disabled while the label is not (the key is taken and leads nowhere).
inline QStringList mnemonicClashes(QWidget* window)
{
    QWidget* top = window->window();
    if (!top->isVisible())
        return {QStringLiteral("%1 is not shown: its keys cannot be walked").arg(top->objectName())};
    // The captions first, so that a control shown but disabled for now counts with the key it will
    // answer once enabled.
    QMap<QString, QStringList> owners;
    const auto note = [&](const QKeySequence& key, const QString& owner) {
        if (!key.isEmpty() && !owners[key.toString()].contains(owner))
            owners[key.toString()].append(owner);
    };
    const auto noteText = [&](const QWidget* w, const QString& text) {
        if (w->isVisibleTo(top))
            note(QKeySequence::mnemonic(text), QStringLiteral("\"%1\" (%2)").arg(text, w->objectName()));
    };
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>())
        noteText(b, b->text());
    for (const QLabel* l : window->findChildren<QLabel*>())
        if (l->buddy())
            noteText(l, l->text());
    for (const QGroupBox* g : window->findChildren<QGroupBox*>())
        noteText(g, g->title());
    for (const QTabBar* t : window->findChildren<QTabBar*>())
        for (int i = 0; i < t->count(); ++i)
            if (t->isTabVisible(i))
                noteText(t, t->tabText(i));
    QApplication::setActiveWindow(top);
    {
        detail::ShortcutCatcher catcher;
        for (const QChar c : QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
            const QKeySequence key(QStringLiteral("Alt+") + c);
            QList<int> ids;
            for (int press = 0; press < 40; ++press) {
                catcher.hits.clear();
                QTest::keyClick(top, key[0].key(), key[0].keyboardModifiers());
                if (catcher.hits.isEmpty() || ids.contains(catcher.hits.constFirst().id))
                    break;
                const detail::ShortcutCatcher::Hit hit = catcher.hits.constFirst();
                ids << hit.id;
                note(key, detail::keyOwner(hit.owner, key));
                if (!hit.ambiguous)
                    break;
            }
        }
    }
    QStringList problems;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        if (it.value().size() > 1)
            problems << QStringLiteral("%1: %2").arg(it.key(), it.value().join(QStringLiteral(" and ")));
    for (const QLabel* l : window->findChildren<QLabel*>()) {
        // A label disabled with its field takes no key.
        if (!l->isVisibleTo(top) || !l->isEnabled() || QKeySequence::mnemonic(l->text()).isEmpty())
            continue;
        const QWidget* buddy = l->buddy();
        const QString what = QStringLiteral("\"%1\" (%2)").arg(l->text(), l->objectName());
        if (!buddy)
            problems << what + QStringLiteral(" has a key but no field");
        else if (!buddy->isVisibleTo(top))
            problems << what + QStringLiteral(" leads to %1, which is hidden").arg(buddy->objectName());
        else if (!buddy->isEnabled())
            problems << what + QStringLiteral(" leads to %1, which is disabled").arg(buddy->objectName());
    }
    return problems;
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
