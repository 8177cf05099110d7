#pragma once
// The microbiology picker: a parameter and method pair of the microbiology definitions.

#include "prendalutilsrc.h"

#include <QDialog>

namespace Ui {
class TloadMBparamsform;
}

class TloadMBparamsform : public QDialog {
    Q_OBJECT

public:
    explicit TloadMBparamsform(const brix::db::Connection& db, QWidget* parent = nullptr);
    ~TloadMBparamsform() override;

    // Lists every valid pair of the definitions, favourites or not ("Favorites Only" starts cleared);
    // the codes of the exclusion list are left out of the code box and of the list.
    void loadform(const QString& exclusions);
    // Makes the pair current (else the first row).
    void goToPair(const QString& parm_cd, const QString& meth_cd);
    // The pair of the current row; false when the list is empty.
    bool currentPair(QString& parm_cd, QString& meth_cd) const;

    brix::ui::CheckColumnModel* q2() const { return m_q2; }

private:
    void reopen();
    void cbParamcodeChange();
    void favoritesStep();
    void btSelectClick();

    Ui::TloadMBparamsform* ui;
    brix::db::Connection m_db;
    brix::ui::CheckColumnModel* m_q2;
    QString paramfamily = QStringLiteral("mb");
    QString exclude_params;
    QString m_parm_cd = QStringLiteral("%%");
};
