#pragma once
// The water-level batch form: the levels of the caller's list, written as batch cards to HARVBATCH.txt
// in a chosen folder (appended or replaced) and, on the e-mail tab, sent by e-mail. Writing marks the
// levels 5 once the file is written, a send 6 once the relay accepted it.

#include <QDialog>

#include <memory>
#include <optional>

namespace Ui {
class Tharvbatchform;
}
class QStandardItemModel;

class Tharvbatchform : public QDialog {
    Q_OBJECT

public:
    // `sql`: the list of levels (it must yield WLSAMPLEINDEX); empty for every level that has a site.
    explicit Tharvbatchform(const QString& sql, QWidget* parent = nullptr);
    ~Tharvbatchform() override;

    void dxButton1Click();  // WRITE TO FILE
    void dxButton2Click();  // SEND VIA EMAIL
    void outfilepathButtonClick();

    // The batch file in the folder the form holds.
    QString batchFilePath() const;

    void done(int r) override;

private:
    struct Written {
        QString path;
        QList<int> levels;  // the levels whose cards the file holds: written now, or already there
    };
    // Asks how an existing file is treated, writes the cards of the listed levels and marks them 5;
    // nothing when the user stops, the folder is empty or the work fails (each says why).
    std::optional<Written> writeBatch();
    void reopenList();
    void loadSettings();
    void saveSettings();

    std::unique_ptr<Ui::Tharvbatchform> ui;
    QStandardItemModel* m_model;
    QString m_sql;
    bool m_saved = false;
};
