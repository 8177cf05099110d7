#pragma once
// Every message box and question of the system goes through here, so that a test can read and answer
// it, and so that the texts stay the system's own.

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace brix::ui {

enum class MsgKind { Information, Warning, Error, Confirmation };

struct MessageRecord {
    MsgKind kind;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    // The button Enter presses; NoButton leaves the choice to the box.
    QMessageBox::StandardButton defaultButton;
};

class MessageBox {
public:
    // Shows the box modally and returns the button pressed.
    static QMessageBox::StandardButton show(QWidget* parent, MsgKind kind, const QString& text,
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                            const QString& title = QString(),
                                            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    static void information(QWidget* parent, const QString& text, const QString& title = QString());
    static void warning(QWidget* parent, const QString& text, const QString& title = QString());
    static void error(QWidget* parent, const QString& text, const QString& title = QString());
    // A confirmation box with an OK button only (the "@entry nill! " notices of the earlier Windows release).
    static void confirm(QWidget* parent, const QString& text, const QString& title = QString());
    // Yes/No; true for Yes. Every question of the system comes before letting something go (an edit, a
    // row, a database), so Enter answers No.
    static bool question(QWidget* parent, const QString& text, const QString& title = QString());

    // Tests answer boxes here instead of on screen: the answerer gets each box and returns the button.
    // An empty function restores real boxes.
    using Answerer = std::function<QMessageBox::StandardButton(const MessageRecord&)>;
    static void setAnswerer(Answerer answerer);

    static QString defaultTitle(MsgKind kind);
};

}  // namespace brix::ui
