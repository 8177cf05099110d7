#pragma once
// The barometric-pressure form: the field-parameter frame reduced to one value typed by hand (with the
// number pad), its meter, the date the meter was last checked, parameter, remark, qualifier and comment.
// No "Final Value From" choice, no readings and no subsample values; the dissolved-oxygen form reads
// the stored value back. CLOSE writes nothing.

#include "fieldparmframe.h"

class Tqw_bpform : public fieldparm::FieldParmFrame {
    Q_OBJECT

public:
    explicit Tqw_bpform(QWidget* parent = nullptr);

protected:
    void loadDetail(const brix::db::RowSet& row, bool cloning) override;
};
