/*
 * Runs the Gran titration window on top of the table of readings that the base window keeps in
 * m_dxt1. loadform unpacks the caller's packed table into rows and sets the track bar. Changes to
 * the table, the sample volume, the titrator and the track bar lead to calc_gran_plot. It copies
 * the rows as texts into m_sgalk and a gran::PlotInput, hands them to gran::calc_gran_plot, and
 * draws the result into three chart series, two axes and the r and end-point boxes. m_xHigh and
 * m_yHigh carry the scales from one plot to the next until clearform resets them. saveform packs
 * m_sgalk, so it hands back the rows as the last plot saw them.
 */
#include "ulvestonsrc.h"

#include "ui_ulvestonsrc.h"

#include "common/loadnumpadutilssrc.h"
#include "platform/loader/entry.h"
#include "platform/text/numtext.h"
#include "platform/ui/colors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkit.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QScatterSeries>
#include <QSignalBlocker>
#include <QValueAxis>

using titration::TitrationModel;

namespace {

// The upper ends of the scales after a clear, the same as PlotInput's defaults. Each plot passes
// the current ends to gran::calc_gran_plot and keeps the ends it returns.
constexpr double kXHighStart = 0.005;
constexpr double kYHighStart = 0.000001;

}  // namespace

Tgrantitrationform::Tgrantitrationform(QWidget* parent)
    : TitrationWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint),
      ui(std::make_unique<Ui::Tgrantitrationform>())
{
    ui->setupUi(this);
    // In the middle of the screen, not over the alkalinity form.
    brix::ui::opensCentredOnScreen(this);
    setObjectName(QStringLiteral("Tgrantitrationform"));
    ui->SampleVol->addButton(QStringLiteral("\u2026"), QIcon(), QStringLiteral("Number pad"));

    // DONE, CANCEL AND CLOSE and EXPORT do nothing in this window, so they are not offered: CLOSE, the
    // only way out, hands the table back.
    Frame frame;
    frame.grid = {false, true};
    frame.clearQuestion = QStringLiteral("Clear All Fields?");
    frame.importKey = QStringLiteral("UlvestonTitrationForm");
    buildFrame(frame, ui->tqtGrid, ui->btClose);

    m_chart = new QChart();
    m_chart->legend()->hide();
    m_chart->setMargins(QMargins(4, 4, 4, 4));
    m_dataLine = new QLineSeries(m_chart);
    m_dataLine->setPen(QPen(Qt::black, 1));
    m_marks = new QScatterSeries(m_chart);
    m_marks->setMarkerSize(9);
    m_fitLine = new QLineSeries(m_chart);
    m_chart->addSeries(m_dataLine);
    m_chart->addSeries(m_marks);
    m_chart->addSeries(m_fitLine);
    m_axisX = new QValueAxis(m_chart);
    m_axisY = new QValueAxis(m_chart);
    m_axisX->setTitleText(QStringLiteral("Titrant (mL)"));
    m_axisY->setTitleText(QStringLiteral("(V0 + v) \u00b7 10^-pH"));
    // The Gran values are small (the scale starts at 0.000001), so the labels use two significant
    // digits, in exponent form when %g calls for it.
    m_axisY->setLabelFormat(QStringLiteral("%.2g"));
    m_chart->addAxis(m_axisX, Qt::AlignBottom);
    m_chart->addAxis(m_axisY, Qt::AlignLeft);
    // Every series is attached to both axes, which is possible only once the series and the axes
    // have been added to the chart above.
    for (QAbstractSeries* s : m_chart->series()) {
        s->attachAxis(m_axisX);
        s->attachAxis(m_axisY);
    }
    m_chartView = new QChartView(m_chart, ui->chartHolder);
    m_chartView->setObjectName(QStringLiteral("RChart1"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setMinimumSize(480, 360);
    ui->chartHolder->layout()->addWidget(m_chartView);

    connect(ui->TrackBar1, &QSlider::valueChanged, this,
            [this](int p) { brix::guardHandler([this, p] { TrackBar1Change(p); }); });
    // Marked as it is typed; the alkalinity form it goes back to refuses to save it.
    brix::ui::markWhileNotNumber(ui->SampleVol);
    connect(ui->SampleVol, &brix::ui::ButtonEdit::textChanged, this, [this] {
        // A volume typed (or set on the number pad) goes back with the table: held like a reading.
        if (!m_fillingVol)
            setModified();
        // The plot follows every change of the volume, the caller's too, since the volume enters
        // every plotted value.
        brix::guardHandler([this] { calc_gran_plot(); });
    });
    connect(ui->SampleVol, &brix::ui::ButtonEdit::buttonClicked, this,
            [this] { brix::guardHandler([this] { sampleVolButtonClick(); }); });
    connect(ui->rbDigital, &QRadioButton::toggled, this, [this] { brix::guardHandler([this] { titratorChanged(); }); });

    // titratorChanged first sets the titrant column's header to match the radio button already
    // checked; clearform then empties the table and sets the scales to their start.
    titratorChanged();
    clearform();
}

Tgrantitrationform::~Tgrantitrationform() = default;

void Tgrantitrationform::setTitrator(const QString& titrator)
{
    // Any other text leaves the radio buttons as the form file set them; titrator() reports
    // anything but a checked burette as digital.
    if (titrator == QLatin1String("digital"))
        ui->rbDigital->setChecked(true);
    else if (titrator == QLatin1String("burette"))
        ui->rbburette->setChecked(true);
}

QString Tgrantitrationform::titrator() const
{
    return ui->rbburette->isChecked() ? QStringLiteral("burette") : QStringLiteral("digital");
}

void Tgrantitrationform::setSampleVol(const QString& text)
{
    // Not under Loading: the plot follows the volume at once.
    m_fillingVol = true;
    // m_fillingVol stops the textChanged handler from calling setModified, so a volume handed in
    // is not taken for one that was typed; the plot still follows it.
    ui->SampleVol->setText(text);
    m_fillingVol = false;
}

QString Tgrantitrationform::sampleVol() const
{
    return ui->SampleVol->text();
}

QString Tgrantitrationform::endpointText() const
{
    return ui->edBC_va->text();
}

void Tgrantitrationform::setTrackBar(int maximum, int position)
{
    // Blocked so that moving the slider here does not reach TrackBar1Change, which would check the
    // volume and replot while calc_gran_plot or loadform is already running.
    const QSignalBlocker block(ui->TrackBar1);
    ui->TrackBar1->setMaximum(maximum);
    // A negative position keeps the value, though setMaximum has already pulled it into the new
    // range: a value of 8 with a maximum of 5 becomes 5, and Label4 shows 5.
    if (position >= 0)
        ui->TrackBar1->setValue(position);
    ui->Label4->setText(QString::number(ui->TrackBar1->value()));
}

void Tgrantitrationform::empty_gran_table()
{
    m_dxt1->clear();
}

void Tgrantitrationform::clearform()
{
    clearTable(2);
    m_xHigh = kXHighStart;
    m_yHigh = kYHighStart;
    m_dataLine->clear();
    m_marks->clear();
    m_fitLine->clear();
    m_axisX->setRange(0, m_xHigh);
    m_axisY->setRange(0, m_yHigh);
}

void Tgrantitrationform::trim_trailing_rows()
{
    // Rows whose pH holds no value are dropped from the end, keeping at least the first row: pH
    // 7.1, none, none leaves one row.
    while (m_dxt1->rowCount() > 1 && !m_dxt1->row(m_dxt1->rowCount() - 1).ph)
        m_dxt1->removeRowAt(m_dxt1->rowCount() - 1);
}

void Tgrantitrationform::loadform(const QString& titration_in, int /*carbcounter*/, int bicarbcounter)
{
    clearform();
    titration::WorkingTable rows = titration::unpack_titration_table(titration_in, 2);
    // The table is emptied after clearform, so only the unpacked rows follow.
    empty_gran_table();
    // An empty packed text still gives one row, with no pH and titrant 0.
    if (rows.isEmpty())
        rows.append({QString(), QStringLiteral("0")});
    for (const QStringList& cells : rows) {
        const QString ph = cells.value(0).trimmed();
        const QString vol = cells.value(1).trimmed();
        titration::TitrationRow row;
        row.ph = TitrationModel::parseValue(ph);
        row.vol = TitrationModel::parseValue(vol);
        // A cell with text that does not parse drops its whole row, for example ("7.2", "abc"); an
        // empty cell stays in as no value.
        if ((!ph.isEmpty() && !row.ph) || (!vol.isEmpty() && !row.vol))
            continue;
        m_dxt1->appendRow(row);
    }
    // Every row may have been dropped; one row with titrant 0 is put back, since row(0) is read
    // below.
    if (m_dxt1->rowCount() == 0) {
        titration::TitrationRow first;
        first.vol = 0.0;
        m_dxt1->appendRow(first);
    }
    trim_trailing_rows();
    m_phstart = TitrationModel::valueText(m_dxt1->row(0).ph);
    m_phend = TitrationModel::valueText(m_dxt1->row(m_dxt1->rowCount() - 1).ph);
    // The caller's bicarbcounter puts the track bar back where it was saved; a negative one leaves
    // it where it is.
    setTrackBar(m_dxt1->rowCount(), bicarbcounter);
    calc_gran_plot();
}

void Tgrantitrationform::showResultColour(gran::FitColour colour)
{
    const QString sheet = QStringLiteral("QLineEdit { background-color: %1; color: black; }")
                              .arg(gran::fit_qcolor(colour).name());
    ui->edR->setStyleSheet(sheet);
    ui->edBC_va->setStyleSheet(sheet);
}

void Tgrantitrationform::calc_gran_plot()
{
    if (isLoading())
        return;
    // An empty table leaves the plot, the boxes and m_sgalk as they were.
    const int n = m_dxt1->rowCount();
    if (n == 0)
        return;
    // m_sgalk is rebuilt here from the rows as texts, and saveform packs it, so the packed table
    // is the one this plot was drawn from.
    m_sgalk.clear();
    gran::PlotInput in;
    for (const titration::TitrationRow& row : m_dxt1->rows()) {
        const QString ph = TitrationModel::valueText(row.ph);
        const QString vol = TitrationModel::valueText(row.vol);
        m_sgalk.append({ph, vol});
        in.rows.append({ph, vol});
    }
    in.sampleVol = ui->SampleVol->text().trimmed();
    in.digital = ui->rbDigital->isChecked();
    // The maximum follows the row count first, so the position handed on is never above n.
    setTrackBar(n, -1);
    in.position = ui->TrackBar1->value();
    in.xHigh = m_xHigh;
    in.yHigh = m_yHigh;
    const gran::PlotResult res = gran::calc_gran_plot(in);

    m_xHigh = res.xHigh;
    m_yHigh = res.yHigh;
    m_dataLine->replace(res.dataLine);
    m_marks->replace(res.marks);
    // The fit line is cleared every time and drawn again only for a fit with an end point.
    m_fitLine->clear();
    // With fewer than two fitted rows, the r and end-point boxes and all the colours keep what the
    // last fit gave.
    if (res.fitted) {
        ui->edR->setText(gran::r_text(res.r));
        showResultColour(res.colour);
        const QColor c = gran::fit_qcolor(res.colour);
        m_marks->setColor(c);
        m_marks->setBorderColor(Qt::black);
        m_fitLine->setPen(QPen(c.darker(120), 2));
        ui->Label9->setText(gran::endpoint_label(in.digital));
        if (res.endpoint) {
            ui->edBC_va->setText(gran::endpoint_text(*res.endpoint));
            m_fitLine->append(res.fitLine->p1());
            m_fitLine->append(res.fitLine->p2());
        } else {
            // A fit without an end point empties the box, so endpointText hands back nothing.
            ui->edBC_va->clear();
        }
    }
    m_axisX->setRange(0, m_xHigh);
    m_axisY->setRange(0, m_yHigh);
}

void Tgrantitrationform::TrackBar1Change(int position)
{
    double v0 = 0;
    // The volume must parse and be above zero, and !(v0 > 0) also refuses a NaN. With "0", "-1" or
    // "abc" the slider stays where it was moved, but Label4 and the plot are not updated.
    if (!brix::text::parseFloat(ui->SampleVol->text(), &v0) || !(v0 > 0)) {
        brix::ui::MessageBox::show(this, brix::ui::MsgKind::Error, QStringLiteral("Sample Volume must be greater than zero!"));
        return;
    }
    ui->Label4->setText(QString::number(position));
    trim_trailing_rows();
    calc_gran_plot();
}

void Tgrantitrationform::titratorChanged()
{
    const bool digital = ui->rbDigital->isChecked();
    m_dxt1->setTitrantHeader(digital ? QStringLiteral("Digital Count") : QStringLiteral("Vol acid"), QString(), QString());
    // The end point and its label follow the titrator at once.
    calc_gran_plot();
}

void Tgrantitrationform::sampleVolButtonClick()
{
    QString text = ui->SampleVol->text();
    // The text is set only when call_numberpad returns true; setText then marks the window
    // modified and replots through the textChanged handler.
    if (call_numberpad(text))
        ui->SampleVol->setText(text);
}

void Tgrantitrationform::finishTable()
{
    // The working table is refreshed from the rows as they show.
    trim_trailing_rows();
    calc_gran_plot();
    // pH start and end come from the first and last rows left after trimming, which keeps at least
    // one row.
    m_phstart = TitrationModel::valueText(m_dxt1->row(0).ph);
    m_phend = TitrationModel::valueText(m_dxt1->row(m_dxt1->rowCount() - 1).ph);
}

QString Tgrantitrationform::saveform(int& /*carbcounter*/, int& bicarbcounter)
{
    trim_trailing_rows();
    // m_sgalk holds the rows as calc_gran_plot last copied them.
    QString text = titration::pack_titration_table(m_sgalk);
    // An empty pack goes back as a single blank.
    if (text.isEmpty())
        text = QStringLiteral(" ");
    // loadform restores the bar from this value; carbcounter is not written.
    bicarbcounter = ui->TrackBar1->value();
    return text;
}

void Tgrantitrationform::tableImported()
{
    // After an import the maximum is one less than the row count, never below 0; setMaximum pulls
    // the position into that range.
    setTrackBar(qMax(0, m_dxt1->rowCount() - 1), -1);
}

#include "moc_ulvestonsrc.cpp"
