#pragma once
// Pick form of the national parameter table `parm`.

#include "sorrendelutils.h"

#include <memory>

namespace Ui {
class TsrchYarbParams;
}

class TsrchYarbParams : public sorrendel::PickForm {
    Q_OBJECT

public:
    // Lists every parameter; throws what the database layer throws.
    explicit TsrchYarbParams(const brix::db::Connection& db, QWidget* parent = nullptr);
    ~TsrchYarbParams() override;

private:
    void openQuery() override;

    std::unique_ptr<Ui::TsrchYarbParams> ui;
};

// Runs the pick form over `parent`, which hides meanwhile; -1 with the picked code in `parm_cd` when
// the user pressed SELECT on a row, 0 (and `parm_cd` untouched) otherwise.
int pick_yarb_parm(QWidget* parent, const brix::db::Connection& db, QString& parm_cd);
