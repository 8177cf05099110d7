#pragma once
// The Gran titration window: the table of pH and titrant readings, the sample volume, the titrator, the
// track bar that chooses how many of the last readings are fitted, and the Gran plot with the
// bicarbonate end point. CLOSE is the only way out and hands back what the window shows.

#include "GranPlotSrc.h"
#include "TitrationWindowSrc.h"

#include <memory>

class QChart;
class QChartView;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace Ui {
class Tgrantitrationform;
}

class Tgrantitrationform : public titration::TitrationWindow {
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
    void clearform() override;
    void calc_gran_plot();
    void trim_trailing_rows();
    void empty_gran_table();

    QString phstart() const { return m_phstart; }
    QString phend() const { return m_phend; }
    QChartView* chartView() const { return m_chartView; }

protected:
    void refreshTable() override { calc_gran_plot(); }
    void finishTable() override;
    void tableImported() override;

private:
    void TrackBar1Change(int position);
    void sampleVolButtonClick();
    void titratorChanged();
    void setTrackBar(int maximum, int position);
    void showResultColour(gran::FitColour colour);

    std::unique_ptr<Ui::Tgrantitrationform> ui;
    QChart* m_chart;
    QChartView* m_chartView;
    QLineSeries* m_dataLine;
    QScatterSeries* m_marks;
    QLineSeries* m_fitLine;
    QValueAxis* m_axisX;
    QValueAxis* m_axisY;
    double m_xHigh = 0.005;
    double m_yHigh = 0.000001;
    QString m_phstart;
    QString m_phend;
    bool m_fillingVol = false;  // the caller's volume is being put in, not typed
};
