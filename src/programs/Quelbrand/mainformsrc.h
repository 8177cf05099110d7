#pragma once
// The import's main form: the folder of the previous version's tables, the current database, a light
// for each, and the button that runs the import.

#include <QDialog>
#include <QMap>

#include <memory>

namespace Ui {
class Tmainform;
}

class QLabel;

class Tmainform : public QDialog {
    Q_OBJECT

public:
    // The old folder until one is saved: the user's home folder.
    static QString defaultBrix6Path();

    explicit Tmainform(QWidget* parent = nullptr);
    ~Tmainform() override;

    bool db6connected() const { return DB6connected; }
    bool db7connected() const { return DB7connected; }
    bool formchanged() const { return m_formchanged; }
    // Rows of the old tables the last import left out, per table.
    const QMap<QString, int>& lastSkipped() const { return m_lastSkipped; }

    // Wide enough for both paths as they are, so that neither opens cut off (a window opens at most
    // two thirds of the screen wide).
    QSize sizeHint() const override;

public slots:
    void FormCreate();
    // Opens a folder chooser; the folder chosen goes into the box.
    void BRIX6DBpathPropertiesButtonClick();
    void BRIX7dbpathPropertiesButtonClick();
    void BRIX7dbpathPropertiesChange();
    void btImportClick();
    void btSaveClick();
    void btCancelClick();
    void btCloseClick();

    // Escape: Cancel while a path edit is unsaved, else CLOSE.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void connectionCheck();
    void formUpdate();
    // Whether an unsaved path edit may go: asks "Cancel Changes?" when there is one.
    bool mayDropEdit();
    static void setLight(QLabel* light, bool lit);

    std::unique_ptr<Ui::Tmainform> ui;
    QString FIniFileName;
    bool m_formchanged = false;
    bool formloading = false;
    bool DB7connected = false;
    bool DB6connected = false;
    QMap<QString, int> m_lastSkipped;
};
