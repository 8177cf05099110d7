#pragma once
// The inflection-point (incremental) titration window: one row per reading with the pH and the titrant
// (burette millilitres or digital-titrator counts), the differences of each row, and on DONE or CLOSE
// the packed table, the two end points and the first and last pH for the alkalinity form.

#include "IEendpointsrc.h"
#include "TitrationWindowSrc.h"

#include <memory>

namespace Ui {
class TIETitrationform;
}

class TIETitrationform : public titration::TitrationWindow {
    Q_OBJECT
public:
    explicit TIETitrationform(QWidget* parent = nullptr);
    ~TIETitrationform() override;

    void loadform(const QString& titration);
    // The packed table of the working table; pHStart and pHend are taken from it afterwards.
    QString saveform();
    void clearform() override;
    void getendpoint(ietitration::endpointtype ep, const QString& wt, const QString& sc, QString& pHst,
                     QString& volst);
    // The refresh of the working table from the grid's rows.
    void calc_titration_deltas();

    QString pHStart() const { return m_pHStart; }
    QString pHend() const { return m_pHend; }

protected:
    void refreshTable() override { calc_titration_deltas(); }
    void finishTable() override;

private:
    std::unique_ptr<Ui::TIETitrationform> ui;
    bool m_calculating = false;
    QString m_pHStart;
    QString m_pHend;
};
