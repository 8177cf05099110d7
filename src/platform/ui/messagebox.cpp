#include "platform/ui/messagebox.h"

#include "platform/ui/modalguard.h"
#include "platform/ui/windowkit.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLayout>
#include <QShowEvent>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace brix::ui {
namespace {

MessageBox::Answerer& answerer()
{
    static MessageBox::Answerer a;
    return a;
}

QMessageBox::Icon iconOf(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Information:
        return QMessageBox::Information;
    case MsgKind::Warning:
        return QMessageBox::Warning;
    case MsgKind::Error:
        return QMessageBox::Critical;
    case MsgKind::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Unattended runs (BRIX_AUTO_ANSWER set, no one at the screen): the box goes to standard error and is
// answered with its cautious button, so a question never says yes on its own.
QMessageBox::StandardButton autoAnswer(const MessageRecord& r)
{
    std::fprintf(stderr, "[message] %s: %s\n", qPrintable(r.title), qPrintable(r.text));
    for (auto b : {QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Close})
        if (r.buttons.testFlag(b))
            return b;
    return QMessageBox::NoButton;
}

// A box sizes itself to its text only as it is shown, and again each time it lays itself out (as the
// window manager first places it); it is widened for its title (a short text under a long title would
// cut the title in the bar), and placed over the window the user works in, also when its parent is
// hidden for a library call (left alone, it would open at the screen's corner).
class PlacedBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* e) override
    {
        if (!e->spontaneous())
            keepRoomForTitle();
        QMessageBox::showEvent(e);
        if (e->spontaneous())
            return;
        placeOver(this, parentWidget());
    }

private:
    // The box takes the width its layout asks for, whatever width it was given before: the room for the
    // title is asked for by the row of buttons, which spans the box.
    void keepRoomForTitle()
    {
        auto* buttons = findChild<QDialogButtonBox*>();
        const int title = titleBarWidth(this);
        if (!buttons || !layout() || title <= 0)
            return;
        const QMargins margins = layout()->contentsMargins();
        buttons->setMinimumWidth(std::max(0, title - margins.left() - margins.right()));
    }
};

}  // namespace

QString MessageBox::defaultTitle(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Information:
        return QStringLiteral("Information");
    case MsgKind::Warning:
        return QStringLiteral("Warning");
    case MsgKind::Error:
        return QStringLiteral("Error");
    case MsgKind::Confirmation:
        return QStringLiteral("Confirm");
    }
    return QString();
}

QMessageBox::StandardButton MessageBox::show(QWidget* parent, MsgKind kind, const QString& text,
                                             QMessageBox::StandardButtons buttons, const QString& title,
                                             QMessageBox::StandardButton defaultButton)
{
    const MessageRecord record{kind, title.isEmpty() ? defaultTitle(kind) : title, text, buttons, defaultButton};
    if (answerer())
        return answerer()(record);
    if (qEnvironmentVariableIsSet("BRIX_AUTO_ANSWER"))
        return autoAnswer(record);
    PlacedBox box(iconOf(kind), record.title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // A box under a window that stays on top could be neither read nor answered.
    openAboveTopmost(&box);
    const KeyboardReturn opener(parent);
    const auto answer = QMessageBox::StandardButton(box.exec());
    opener.giveBack(&box);
    return answer;
}

void MessageBox::information(QWidget* parent, const QString& text, const QString& title)
{
    show(parent, MsgKind::Information, text, QMessageBox::Ok, title);
}

void MessageBox::warning(QWidget* parent, const QString& text, const QString& title)
{
    show(parent, MsgKind::Warning, text, QMessageBox::Ok, title);
}

void MessageBox::error(QWidget* parent, const QString& text, const QString& title)
{
    show(parent, MsgKind::Error, text, QMessageBox::Ok, title);
}

void MessageBox::confirm(QWidget* parent, const QString& text, const QString& title)
{
    show(parent, MsgKind::Confirmation, text, QMessageBox::Ok, title);
}

bool MessageBox::question(QWidget* parent, const QString& text, const QString& title)
{
    return show(parent, MsgKind::Confirmation, text, QMessageBox::Yes | QMessageBox::No, title, QMessageBox::No)
           == QMessageBox::Yes;
}


void MessageBox::setAnswerer(Answerer a)
{
    answerer() = std::move(a);
}

}  // namespace brix::ui
