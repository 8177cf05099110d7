#pragma once
// The generic field parameter: any parameter without a form of its own, chosen from the family the
// caller names, with one value typed by hand, its remark, qualifier and comment. No meter, no readings,
// no "Final Value From" choice and no detail row.

#include "fieldparmframe.h"

class TqwGenform : public fieldparm::FieldParmFrame {
    Q_OBJECT

public:
    explicit TqwGenform(QWidget* parent = nullptr);

    void setFamilyArgument(const QString& parm_fam_cd_in) override { parm_fam_cd = parm_fam_cd_in.trimmed(); }
    // The frame's load with the family before the location.
    void loadform(int qw_sample_id_in, int clone_qw_sample_id_in, const QString& parm_fam_cd_in,
                  const QString& parm_form_loc_in);
    using FieldParmFrame::loadform;

protected:
    QString pickerFamily() const override { return parm_fam_cd; }
    void show_parm_info() override;

private:
    QString parm_fam_cd;
};
