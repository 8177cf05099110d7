#pragma once
// The search over the fixed values of one coded parameter.

#include "codesearchsrc.h"

#include <memory>

namespace Ui {
class Tfxdparmsrchform;
}

class Tfxdparmsrchform : public prendal::CodeSearchDialog {
    Q_OBJECT

public:
    // `value`: the caller's current fixed value, made current when listed.
    Tfxdparmsrchform(const brix::db::Connection& db, const QString& parm_cd, const QString& value,
                     QWidget* parent = nullptr);
    ~Tfxdparmsrchform() override;

    // The chosen trimmed value and name (valid after Select).
    const QString& st_fxd_va() const { return m_st_fxd_va; }
    const QString& st_fxd_nm() const { return m_st_fxd_nm; }

protected:
    brix::db::RowSet readRows(const brix::db::Params& filters) const override;
    bool goToCodeText(const QString& codeText) override;
    void storeChoice(int row) override;

private:
    std::unique_ptr<Ui::Tfxdparmsrchform> ui;
    QString m_parm_cd;
    QString m_st_fxd_va;
    QString m_st_fxd_nm;
};
