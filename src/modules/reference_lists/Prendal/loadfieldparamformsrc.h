#pragma once
// The picker of one parameter family: a national parameter code with one of its valid methods.

#include "pairpickersrc.h"

#include <memory>

namespace Ui {
class Tloadparamsform;
}

class Tloadparamsform : public prendal::PairPickerDialog {
    Q_OBJECT

public:
    explicit Tloadparamsform(const brix::db::Connection& db, QWidget* parent = nullptr);
    ~Tloadparamsform() override;

    // Lists the parameters of the family with their valid methods; the codes of the exclusion list
    // (codes separated by commas) are left out of the code box and of the list.
    void loadform(const QString& family, const QString& exclusions);

private:
    void cbParamcodeChange();
    void cbReportingUnitsChange();

    std::unique_ptr<Ui::Tloadparamsform> ui;
    QString paramfamily;
    QString exclude_params;
    QString m_parm_cd = QStringLiteral("%%");
    QString m_r_u = QStringLiteral("%%");
};
