#pragma once
// The microbiology picker: a parameter and method pair of the microbiology definitions.

#include "pairpickersrc.h"

#include <memory>

namespace Ui {
class TloadMBparamsform;
}

class TloadMBparamsform : public prendal::PairPickerDialog {
    Q_OBJECT

public:
    explicit TloadMBparamsform(const brix::db::Connection& db, QWidget* parent = nullptr);
    ~TloadMBparamsform() override;

    // Lists every valid pair of the definitions, favourites or not ("Favorites Only" starts cleared);
    // the codes of the exclusion list are left out of the code box and of the list.
    void loadform(const QString& exclusions);

private:
    void cbParamcodeChange();
    void favoritesStep();

    std::unique_ptr<Ui::TloadMBparamsform> ui;
    QString paramfamily = QStringLiteral("mb");
    QString exclude_params;
    QString m_parm_cd = QStringLiteral("%%");
};
