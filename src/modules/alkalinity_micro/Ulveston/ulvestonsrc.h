#pragma once
// The Gran titration window: the table of pH and titrant readings, the sample volume, the titrator, the
// track bar that chooses how many of the last readings are fitted, and the Gran plot with the
// bicarbonate end point. CLOSE is its only way out; it always hands everything back.

#include "GranPlotSrc.h"
#include "PackedTitrationSrc.h"
#include "TitrationGridSrc.h"

#include <QDialog>

#include <memory>

class QChart;
class QChartView;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace Ui {
class Tgrantitrationform;
}

class Tgrantitrationform : public QDialog {
    Q_OBJECT
public:
    explicit Tgrantitrationform(QWidget* parent = nullptr);
    ~Tgrantitrationform() override;

    void setTitrator(const QString& titrator);
    QString titrator() const;
    void setSampleVol(const QString& text);
    QString sampleVol() const;
    QString endpointText() const;

    void loadform(const QString& titration_in, int carbcounter, int bicarbcounter);
    // The packed table (a blank for none); bicarbcounter receives the track-bar position.
    QString saveform(int& carbcounter, int& bicarbcounter);
    void clearform();
    void calc_gran_plot();
    void trim_trailing_rows();
    void empty_gran_table();

    QString phstart() const { return m_phstart; }
    QString phend() const { return m_phend; }
    titration::TitrationGrid* grid() const { return m_grid; }
    const titration::WorkingTable& workingTable() const { return m_sgalk; }
    QChartView* chartView() const { return m_chartView; }

    void reject() override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void btCloseClick();
    void TrackBar1Change(int position);
    void IMPORT1Click();
    void CLEAR1Click();
    void sampleVolButtonClick();
    void titratorChanged();
    void setTrackBar(int maximum, int position);
    void showResultColour(gran::FitColour colour);

    std::unique_ptr<Ui::Tgrantitrationform> ui;
    titration::TitrationModel* m_dxt1;
    titration::TitrationGrid* m_grid;
    titration::WorkingTable m_sgalk;
    QChart* m_chart;
    QChartView* m_chartView;
    QLineSeries* m_dataLine;
    QScatterSeries* m_marks;
    QLineSeries* m_fitLine;
    QValueAxis* m_axisX;
    QValueAxis* m_axisY;
    double m_xHigh = 0.005;
    double m_yHigh = 0.000001;
    bool m_formdone = false;
    bool m_formloading = false;
    QString m_phstart;
    QString m_phend;
};
