#pragma once
// Pick form of the national parameter table `parm`.

#include "platform/db/database.h"

#include <QDialog>

class QStandardItemModel;
class QTableView;

namespace Ui {
class TsrchYarbParams;
}

class TsrchYarbParams : public QDialog {
    Q_OBJECT

public:
    // Lists every parameter; throws what the database layer throws.
    explicit TsrchYarbParams(const brix::db::Connection& db, QWidget* parent = nullptr);
    ~TsrchYarbParams() override;

    // The trimmed code of the row that was current when SELECT was pressed.
    QString selectedCode() const { return m_selected; }
    QTableView* grid() const;
    QStandardItemModel* rows() const { return m_rows; }

private slots:
    void filterChange();
    void btSelectClick();

private:
    void openQuery();

    Ui::TsrchYarbParams* ui;
    brix::db::Connection m_db;
    QStandardItemModel* m_rows;
    QString m_selected;
};

// Runs the pick form; -1 with the picked code in `parm_cd` when the user pressed SELECT on a row, 0 (and
// `parm_cd` untouched) otherwise.
int pick_yarb_parm(QWidget* parent, const brix::db::Connection& db, QString& parm_cd);
