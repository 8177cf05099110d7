/*
 * Implements the database-path panel around one state record: the lamp (m_lamp with m_error) and
 * whether the box holds an unsaved edit (m_changed). Every change of that state ends in
 * showLamp(), the one place that redraws the lamp, caption and hint, shows or hides the Save row,
 * and emits stateChanged. Text the program loads goes in through setLoadedText(), whose m_loading
 * flag keeps pathChanged() from counting it as an edit. Hooks are called only when set, so a panel
 * without them stays Disconnected.
 */
#include "platform/ui/dbpathpanel.h"

#include "ui_dbpathpanel.h"

#include "platform/logging.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/lamp.h"
#include "platform/ui/messagebox.h"

#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

namespace brix::ui {

DbPathPanel::DbPathPanel(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::DbPathPanel>())
{
    ui->setupUi(this);
    ui->BRIXdbpath->addButton(QString(), QIcon(), QStringLiteral("Select the local database"));
    // The chooser is reached from the keyboard too: Tab from the box, Space opens it.
    QToolButton* chooser = ui->BRIXdbpath->button(0);
    chooser->setFocusPolicy(Qt::TabFocus);
    setTabOrder(ui->BRIXdbpath->lineEdit(), chooser);
    setTabOrder(chooser, ui->btSave);
    setTabOrder(ui->btSave, ui->btCancel);
    ui->SavebtnPanel->setHidden(true);
    // Disconnected with no error. Since m_changed starts false, this also hides the Save row again
    // and emits stateChanged before any hooks are set.
    showLamp(Lamp::Disconnected, QString());

    connect(ui->BRIXdbpath, &ButtonEdit::textChanged, this, &DbPathPanel::pathChanged);
    connect(ui->BRIXdbpath, &ButtonEdit::buttonClicked, this, &DbPathPanel::chooseClicked);
    connect(ui->BRIXdbpath->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        // Enter on an unedited box does nothing, so it neither rewrites the settings nor emits
        // saved().
        if (m_changed)
            save();
    });
    connect(ui->btSave, &QPushButton::clicked, this, &DbPathPanel::save);
    connect(ui->btCancel, &QPushButton::clicked, this, &DbPathPanel::cancel);
}

DbPathPanel::~DbPathPanel() = default;

void DbPathPanel::setHooks(Hooks hooks)
{
    m_hooks = std::move(hooks);
}

void DbPathPanel::setLabel(const QString& text)
{
    ui->Label3->setText(text);
}

void DbPathPanel::setLampCaptions(const QString& connected, const QString& disconnected, const QString& connecting)
{
    // The array is indexed by the enum's values: Disconnected 0, Connected 1, Connecting 2.
    m_captions[int(Lamp::Connected)] = connected;
    m_captions[int(Lamp::Disconnected)] = disconnected;
    m_captions[int(Lamp::Connecting)] = connecting;
    // Redraws the current state so the new captions show, keeping the last error.
    showLamp(m_lamp, m_error);
}

void DbPathPanel::load(bool connectNow)
{
    setLoadedText(m_hooks.savedPath ? m_hooks.savedPath() : QString());
    // Cleared after the text is in place, so a load also drops an edit left pending from before.
    m_changed = false;
    if (connectNow)
        reconnect();
    else
        setConnecting();
}

void DbPathPanel::reconnect()
{
    QString error;
    try {
        // A missing hook gives a non-empty error, so the lamp shows Disconnected with that text as
        // its hint.
        error = m_hooks.connect ? m_hooks.connect(text()) : QStringLiteral("No connection test is set.");
    } catch (...) {
        error = brix::log::currentExceptionText();
    }
    showLamp(error.isEmpty() ? Lamp::Connected : Lamp::Disconnected, error);
}

void DbPathPanel::setConnecting()
{
    showLamp(Lamp::Connecting, QString());
}

void DbPathPanel::setConnectionResult(const QString& error)
{
    showLamp(error.isEmpty() ? Lamp::Connected : Lamp::Disconnected, error);
}

bool DbPathPanel::save()
{
    try {
        if (m_hooks.save)
            m_hooks.save(text());
    } catch (...) {
        // Not saved: the edit stays, so the user can try again or cancel.
        MessageBox::error(window(), brix::log::currentExceptionText());
        // m_changed stays true, so the Save row stays visible.
        return false;
    }
    m_changed = false;
    // Redraws the same lamp only to hide the Save row now that m_changed is false.
    showLamp(m_lamp, m_error);
    emit saved();
    return true;
}

void DbPathPanel::cancel()
{
    setLoadedText(m_hooks.savedPath ? m_hooks.savedPath() : QString());
    m_changed = false;
    // The lamp still shows the edited path's outcome; this tries the restored path. m_changed is
    // already false, so the Save row hides here.
    reconnect();
    emit cancelled();
}

bool DbPathPanel::settle()
{
    if (!m_changed)
        return true;
    // What follows works on the saved database, and the saved path comes back into the box on the next
    // show: an unsaved edit would be gone without a word.
    if (!MessageBox::question(window(), QStringLiteral("Cancel Changes?")))
        return false;
    cancel();
    return true;
}

bool DbPathPanel::saveOnClose()
{
    try {
        if (m_hooks.save)
            m_hooks.save(text());
    } catch (...) {
        // Closing does not fail over the settings file, except where an edit would be lost unsaid.
        if (!m_changed) {
            qCWarning(brix::log::platform()) << "writing the unedited database path on close:"
                                             << brix::log::currentExceptionText();
            return true;
        }
        MessageBox::error(window(), brix::log::currentExceptionText());
        return false;
    }
    // With nothing edited the state is unchanged, so no stateChanged is emitted.
    if (m_changed) {
        m_changed = false;
        showLamp(m_lamp, m_error);
    }
    return true;
}

void DbPathPanel::markChanged()
{
    m_changed = true;
    // Redraws so the Save row appears for an edit the panel does not hold itself.
    showLamp(m_lamp, m_error);
}

void DbPathPanel::closeOnEscape(QWidget* window)
{
    // The shortcut is parented to `window`, so it is destroyed with that window.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    connect(escape, &QShortcut::activated, this, [this, window] {
        if (m_changed)
            settle();
        else
            window->close();
    });
}

QString DbPathPanel::text() const
{
    return ui->BRIXdbpath->text();
}

void DbPathPanel::setText(const QString& path)
{
    ui->BRIXdbpath->setText(path);
}

ButtonEdit* DbPathPanel::pathEdit() const
{
    return ui->BRIXdbpath;
}

QWidget* DbPathPanel::saveRow() const
{
    return ui->SavebtnPanel;
}

QPushButton* DbPathPanel::saveButton() const
{
    return ui->btSave;
}

QPushButton* DbPathPanel::cancelButton() const
{
    return ui->btCancel;
}

QLabel* DbPathPanel::lampLight() const
{
    return ui->dbconnectedLight;
}

void DbPathPanel::pathChanged()
{
    if (m_loading)
        return;
    // The path is tried at once; whatever works on the saved database waits for Save.
    m_changed = true;
    // Each text change runs the connect hook on the GUI thread, so each keystroke tries the path.
    reconnect();
}

void DbPathPanel::chooseClicked()
{
    if (!m_hooks.choose)
        return;
    QString path = text();
    // The hook gets the current text in `path` and may overwrite it; a false answer leaves the box
    // untouched.
    if (m_hooks.choose(window(), path))
        setText(path);
}

void DbPathPanel::setLoadedText(const QString& path)
{
    // pathChanged() returns at once while this is set.
    m_loading = true;
    ui->BRIXdbpath->setText(path);
    m_loading = false;
}

void DbPathPanel::showLamp(Lamp lamp, const QString& error)
{
    m_lamp = lamp;
    // Only a Disconnected lamp keeps its error. Connected or Connecting clears it, so
    // connectionError() is then empty.
    m_error = lamp == Lamp::Disconnected ? error : QString();
    static const QColor grey(150, 150, 150);
    ui->dbconnectedLight->setPixmap(lamp == Lamp::Connecting ? lampPixmap(grey) : lampPixmap(lamp == Lamp::Connected));
    ui->dbconnectedLight->setProperty("lit", lamp == Lamp::Connected);
    const QString caption = m_captions[int(lamp)];
    ui->dbconnected->setText(caption);
    // An empty caption hides its label, leaving the lamp alone.
    ui->dbconnected->setHidden(caption.isEmpty());
    // The cause of a failed connection, for whoever looks.
    const QString hint = lamp == Lamp::Disconnected && !m_error.isEmpty() ? m_error : QStringLiteral("LOCAL DB STATUS");
    ui->dbconnectedLight->setToolTip(hint);
    ui->dbconnected->setToolTip(hint);
    // The Save row follows m_changed, so each change of m_changed must be followed by a call here.
    ui->SavebtnPanel->setHidden(!m_changed);
    emit stateChanged();
}

}  // namespace brix::ui

#include "moc_dbpathpanel.cpp"
