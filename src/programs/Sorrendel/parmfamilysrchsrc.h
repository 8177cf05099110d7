#pragma once
// Pick form of the parameter families.

#include "platform/db/database.h"

#include <QDialog>

class QStandardItemModel;
class QTableView;

namespace Ui {
class Tparmfamilysrch;
}

class Tparmfamilysrch : public QDialog {
    Q_OBJECT

public:
    // Lists every family; throws what the database layer throws.
    explicit Tparmfamilysrch(const brix::db::Connection& db, QWidget* parent = nullptr);
    ~Tparmfamilysrch() override;

    // The trimmed family code of the row that was current when Select was pressed.
    QString selectedCode() const { return m_selected; }
    QTableView* grid() const;
    QStandardItemModel* rows() const { return m_rows; }

private slots:
    void parm_fam_cd_descChange();
    void btSelectClick();

private:
    void openQuery();

    Ui::Tparmfamilysrch* ui;
    brix::db::Connection m_db;
    QStandardItemModel* m_rows;
    QString m_selected;
};

// Runs the pick form; -1 with the picked family code in `parm_fam_cd` when the user pressed Select on a
// row, 0 (and `parm_fam_cd` untouched) otherwise.
int pick_parm_family(QWidget* parent, const brix::db::Connection& db, QString& parm_fam_cd);
