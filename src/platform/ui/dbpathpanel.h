#pragma once
// The database-path panel of the launcher and the maintenance programs: the "Local Database:" label with
// the connection lamp, the path box whose glyph button opens the path chooser, and the Save/Cancel row
// that shows while the path is edited and not yet saved.
//
// The panel knows no settings file and no database: the form hands it its Hooks. What it owns are the
// rules every path box shares:
//   - an edit is tried at once (the lamp shows whether the edited path opens) and leaves the panel
//     changed until Save or Cancel; Enter in the box while it is changed is Save;
//   - Save writes the path as typed; when it cannot, the user is told and the edit stays;
//   - Cancel puts the saved path back and tries it again;
//   - settle(): before anything that works on the saved database, an unsaved edit is let go only when
//     "Cancel Changes?" is answered Yes; No keeps the edit and the caller starts nothing;
//   - saveOnClose(): closing writes the box, edited or not; when an edit cannot be written the user is
//     told and the form must stay open (rewriting an unedited path that fails is only logged).
//
// Use (a QWidget promoted to brix::ui::DbPathPanel in the form's .ui, header platform/ui/dbpathpanel.h):
//
//   ui->dbPanel->setHooks({
//       [] { return local_db_path(); },                                  // savedPath
//       [](const QString& typed) { set_local_db_path(typed); },          // save (throws std::exception)
//       [](QWidget* parent, QString& path) { return choose_db_path(parent, path); },   // choose
//       [this](const QString& typed) { return connectTo(typed); },       // connect: "" or why not
//   });
//   connect(ui->dbPanel, &brix::ui::DbPathPanel::stateChanged, this, &Form::updateControls);
//   showEvent:  ui->dbPanel->load();
//   closeEvent: if (!ui->dbPanel->saveOnClose()) { e->ignore(); return; }
//   a button that works on the saved database: if (!ui->dbPanel->settle()) return;
//   Escape: ui->dbPanel->closeOnEscape(this);
//
// The children keep the names the forms have always used, so a form's tests find them: "Label3" (the
// label), "dbconnectedLight" (the lamp; property "lit"), "dbconnected" (the lamp's caption),
// "BRIXdbpath" (the path box), "SavebtnPanel" with "btSave" and "btCancel". A form may rename them.
// A form whose Save/Cancel row stands elsewhere moves saveRow() into its own layout (addWidget
// re-parents it); the panel still shows, hides and answers it. A form with further edits under the
// same Save/Cancel (a second path) calls markChanged() for them and saves them in its save hook.

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace Ui {
class DbPathPanel;
}

namespace brix::ui {

class ButtonEdit;

class DbPathPanel : public QWidget {
    Q_OBJECT

public:
    struct Hooks {
        // The saved path (the settings); read by load() and Cancel.
        std::function<QString()> savedPath;
        // Writes the path as typed (untrimmed); throws std::exception whose what() is shown when it cannot.
        std::function<void(const QString& typed)> save;
        // The path chooser: true when the user picked a file, which is then in `path`.
        std::function<bool(QWidget* parent, QString& path)> choose;
        // Tries the typed path (resolving it the way the system does) and keeps whatever the form needs of
        // the connection; returns an empty text when it connected, else why it did not (shown as the
        // lamp's hint). Runs on the GUI thread.
        std::function<QString(const QString& typed)> connect;
    };

    enum class Lamp { Disconnected, Connected, Connecting };

    explicit DbPathPanel(QWidget* parent = nullptr);
    ~DbPathPanel() override;

    void setHooks(Hooks hooks);
    // The label's text ("Local Database:" unless set; a "&" gives the path box a mnemonic).
    void setLabel(const QString& text);
    // Texts beside the lamp for each state (none unless set: the lamp alone, with its hint).
    void setLampCaptions(const QString& connected, const QString& disconnected, const QString& connecting = QString());

    // Box := the saved path, not changed, connected (a form's show). With `connectNow` false the lamp
    // shows Connecting until reconnect() or setConnectionResult() (a connection opened on a worker).
    void load(bool connectNow = true);
    // Tries the box's path again through the connect hook and shows the outcome.
    void reconnect();
    // Shows that a connection is being opened elsewhere (a worker at start-up); not connected until
    // reconnect() or setConnectionResult() says otherwise.
    void setConnecting();
    // Shows the outcome of a connection made elsewhere: an empty `error` is connected.
    void setConnectionResult(const QString& error);

    // Save and Cancel as their buttons do. save() is true when the path was written.
    bool save();
    void cancel();
    // True when nothing is edited, or the user let the edit go ("Cancel Changes?" answered Yes).
    bool settle();
    // Writes the box on the way out; false (the user was told) when an edit could not be written.
    bool saveOnClose();
    // Marks the panel changed for an edit the form holds under the same Save/Cancel.
    void markChanged();
    // Escape in `window` lets an unsaved path edit go (after "Cancel Changes?") or, with nothing edited,
    // closes the window (whose closeEvent then calls saveOnClose()).
    void closeOnEscape(QWidget* window);

    QString text() const;
    // Puts a path into the box as the user would: changed, connected at once.
    void setText(const QString& path);
    bool isChanged() const { return m_changed; }
    bool isConnected() const { return m_lamp == Lamp::Connected; }
    Lamp lamp() const { return m_lamp; }
    QString connectionError() const { return m_error; }

    ButtonEdit* pathEdit() const;
    QWidget* saveRow() const;
    QPushButton* saveButton() const;
    QPushButton* cancelButton() const;
    QLabel* lampLight() const;

signals:
    // After any change of the connected or changed state: the form updates its buttons.
    void stateChanged();
    // After Save wrote the path, and after Cancel put the saved one back.
    void saved();
    void cancelled();

private:
    void pathChanged();
    void chooseClicked();
    void setLoadedText(const QString& path);
    void showLamp(Lamp lamp, const QString& error);

    std::unique_ptr<Ui::DbPathPanel> ui;
    Hooks m_hooks;
    bool m_loading = false;
    bool m_changed = false;
    Lamp m_lamp = Lamp::Disconnected;
    QString m_error;
    QString m_captions[3];
};

}  // namespace brix::ui
