#pragma once
// The picker of one parameter family: a national parameter code with one of its valid methods.

#include "prendalutilsrc.h"

#include <QDialog>

namespace Ui {
class Tloadparamsform;
}

class Tloadparamsform : public QDialog {
    Q_OBJECT

public:
    explicit Tloadparamsform(const brix::db::Connection& db, QWidget* parent = nullptr);
    ~Tloadparamsform() override;

    // Lists the parameters of the family with their valid methods; the codes of the exclusion list
    // (codes separated by commas) are left out of the code box and of the list.
    void loadform(const QString& family, const QString& exclusions);
    // Makes the pair current (else the parameter's first row, else the first row).
    void goToPair(const QString& parm_cd, const QString& meth_cd);
    // The pair of the current row; false when the list is empty.
    bool currentPair(QString& parm_cd, QString& meth_cd) const;

    brix::ui::CheckColumnModel* q2() const { return m_q2; }

private:
    void reopen();
    void cbParamcodeChange();
    void cbReportingUnitsChange();
    void btSelectClick();

    Ui::Tloadparamsform* ui;
    brix::db::Connection m_db;
    brix::ui::CheckColumnModel* m_q2;
    QString paramfamily;
    QString exclude_params;
    QString m_parm_cd = QStringLiteral("%%");
    QString m_r_u = QStringLiteral("%%");
};
