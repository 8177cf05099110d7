#pragma once
// Pick form of the parameter families.

#include "sorrendelutils.h"

#include <memory>

namespace Ui {
class Tparmfamilysrch;
}

class Tparmfamilysrch : public sorrendel::PickForm {
    Q_OBJECT

public:
    // Lists every family; throws what the database layer throws.
    explicit Tparmfamilysrch(const brix::db::Connection& db, QWidget* parent = nullptr);
    ~Tparmfamilysrch() override;

private:
    void openQuery() override;

    std::unique_ptr<Ui::Tparmfamilysrch> ui;
};

// Runs the pick form over `parent`, which hides meanwhile; -1 with the picked family code in
// `parm_fam_cd` when the user pressed Select on a row, 0 (and `parm_fam_cd` untouched) otherwise.
int pick_parm_family(QWidget* parent, const brix::db::Connection& db, QString& parm_fam_cd);
