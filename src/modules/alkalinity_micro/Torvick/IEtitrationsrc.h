#pragma once
// The inflection-point (incremental) titration window: one row per reading with the pH and the titrant
// (burette millilitres or digital-titrator counts), the differences of each row, and on DONE or CLOSE
// the packed table, the two end points and the first and last pH for the alkalinity form.

#include "IEendpointsrc.h"
#include "TitrationGridSrc.h"

#include <QDialog>

#include <memory>

class QAction;

namespace Ui {
class TIETitrationform;
}

class TIETitrationform : public QDialog {
    Q_OBJECT
public:
    explicit TIETitrationform(QWidget* parent = nullptr);
    ~TIETitrationform() override;

    void loadform(const QString& titration);
    // The packed table of the working table; pHStart and pHend are taken from it afterwards.
    QString saveform();
    void clearform();
    void getendpoint(ietitration::endpointtype ep, const QString& wt, const QString& sc, QString& pHst,
                     QString& volst);
    // The refresh of the working table from the grid's rows.
    void calc_titration_deltas();

    QString pHStart() const { return m_pHStart; }
    QString pHend() const { return m_pHend; }
    const titration::WorkingTable& workingTable() const { return m_sgalk; }
    titration::TitrationGrid* grid() const { return m_grid; }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void DONE1Click();
    void CANCELANDCLOSE1Click();
    void IMPORT1Click();
    void CLEAR1Click();

    std::unique_ptr<Ui::TIETitrationform> ui;
    titration::TitrationModel* m_dxt1;
    titration::TitrationGrid* m_grid;
    titration::WorkingTable m_sgalk;
    bool m_calculating = false;
    bool m_closing = false;
    QString m_pHStart;
    QString m_pHend;
};
