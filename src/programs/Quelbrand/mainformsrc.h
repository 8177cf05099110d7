#pragma once
// The import's main form: the folder of the previous version's tables with its light, the current
// database in the shared path panel, and the button that runs the import. One Save/Cancel row serves
// both paths.

#include <QDialog>
#include <QString>

class QLabel;

#include <functional>
#include <memory>

namespace Ui {
class Tmainform;
}

class Tmainform : public QDialog {
    Q_OBJECT

public:
    // The old folder until one is saved: the user's home folder.
    static QString defaultBrix6Path();

    explicit Tmainform(QWidget* parent = nullptr);
    ~Tmainform() override;

    // Wide enough for both paths as they are, so that neither opens cut off (a window opens at most
    // two thirds of the screen wide).
    QSize sizeHint() const override;

    // The import's pauses (milliseconds), on the GUI thread while the splash stays painted; replaceable
    // for tests.
    std::function<void(int ms)> pause;

public slots:
    void FormCreate();
    // Opens a folder chooser; the folder chosen goes into the box.
    void BRIX6DBpathPropertiesButtonClick();
    // The old folder's box changed.
    void BRIX7dbpathPropertiesChange();
    void btImportClick();
    void btCloseClick();

    // Escape: Cancel while a path edit is unsaved, else CLOSE.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void loadOldFolder();
    void connectionCheck();
    void formUpdate();
    // The height the form's rows need, and no more.
    void fitHeight();

    std::unique_ptr<Ui::Tmainform> ui;
    QString FIniFileName;
    bool formloading = false;
    bool DB6connected = false;
    QString m_db6Error;
    QLabel* m_db6Problem = nullptr;
    QLabel* m_db7Problem = nullptr;
};
