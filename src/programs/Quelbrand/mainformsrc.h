#pragma once
// The import's main form: the folder of the previous version's tables, the current database, a light
// for each, and the button that runs the import.

#include <QMainWindow>
#include <QMap>

namespace Ui {
class Tmainform;
}

class QLabel;

class Tmainform : public QMainWindow {
    Q_OBJECT

public:
    // The old folder until one is saved: the user's home folder.
    static QString defaultBrix6Path();

    explicit Tmainform(QWidget* parent = nullptr);
    ~Tmainform() override;

    bool db6connected() const { return DB6connected; }
    bool db7connected() const { return DB7connected; }
    bool formchanged() const { return m_formchanged; }
    // The pauses that let the user read the progress (800 ms; tests set 0).
    void setPauseMs(int ms) { m_pauseMs = ms; }
    // Rows of the old tables the last import left out, per table.
    const QMap<QString, int>& lastSkipped() const { return m_lastSkipped; }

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

private:
    void connectionCheck();
    void formUpdate();
    void pauseNow() const;
    static void setLight(QLabel* light, bool lit);

    Ui::Tmainform* ui;
    QString FIniFileName;
    bool m_formchanged = false;
    bool formloading = false;
    bool DB7connected = false;
    bool DB6connected = false;
    int m_pauseMs = 800;
    QMap<QString, int> m_lastSkipped;
};
