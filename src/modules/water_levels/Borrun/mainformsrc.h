#pragma once
// The ground-water-level control centre: the levels of the local database newest first, narrowed by
// the filter panel; new, edit (read-only for a level a ground-water sample uses), delete, the batch
// cards of the listed levels and the note sheet of the current one.

#include "levelfiltersrc.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class Tmainform;
}
class Tdmmain;
class QLineEdit;
class QTimer;

class Tmainform : public QDialog {
    Q_OBJECT

public:
    // Reads the list under the empty filter; throws DbError when it cannot.
    explicit Tmainform(Tdmmain* dm, QWidget* parent = nullptr);
    ~Tmainform() override;

    // Builds the list SQL from the filter panel and reads the list again, standing on its first row. A
    // date that is no date leaves the list as it is (the field says why).
    void ApplyLevelFilter();
    LevelFilter filter() const;
    // The level of the current row; 0 when the list is empty.
    int currentLevel() const;

    void BtNewItemClick();
    void btEditItemClick();
    void btDeleteClick();
    void btHARVBatchClick();
    void btFNSprintClick();

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    void reloadAt(int key, const std::function<void()>& reload);
    void showCount();
    void markDate(QLineEdit* edit);
    // Fills the page cache with the next stretch of the level table.
    void warmUp();

    std::unique_ptr<Ui::Tmainform> ui;
    std::unique_ptr<FilterPanel> m_panel;
    Tdmmain* m_dm;
    bool m_columnsSized = false;
    QTimer* m_warmTimer = nullptr;
    int m_warmFrom = 0;
};
