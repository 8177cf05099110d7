#include "ulvestonsrc.h"

#include "ui_ulvestonsrc.h"

#include "common/entries/Yelverton.h"
#include "common/loadnumpadutilssrc.h"
#include "platform/loader/entry.h"
#include "platform/loader/library.h"
#include "platform/text/cp1252.h"
#include "platform/text/numtext.h"
#include "platform/ui/messagebox.h"

#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QLineSeries>
#include <QMenuBar>
#include <QScatterSeries>
#include <QSignalBlocker>
#include <QValueAxis>

using titration::TitrationModel;

namespace {

constexpr double kXHighStart = 0.005;
constexpr double kYHighStart = 0.000001;

}  // namespace

Tgrantitrationform::Tgrantitrationform(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint),
      ui(std::make_unique<Ui::Tgrantitrationform>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("Tgrantitrationform"));
    ui->SampleVol->addButton(QStringLiteral("\u2026"), QIcon(), QStringLiteral("Number pad"));

    m_dxt1 = new TitrationModel(false, this);
    m_dxt1->setObjectName(QStringLiteral("dxt1"));
    m_grid = new titration::TitrationGrid(ui->tqtGrid, m_dxt1, {false, true}, this);
    m_grid->setRefresh([this] { calc_gran_plot(); });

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
    m_axisY->setLabelFormat(QStringLiteral("%.2g"));
    m_chart->addAxis(m_axisX, Qt::AlignBottom);
    m_chart->addAxis(m_axisY, Qt::AlignLeft);
    for (QAbstractSeries* s : m_chart->series()) {
        s->attachAxis(m_axisX);
        s->attachAxis(m_axisY);
    }
    m_chartView = new QChartView(m_chart, ui->chartHolder);
    m_chartView->setObjectName(QStringLiteral("RChart1"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setMinimumSize(480, 360);
    ui->chartHolder->layout()->addWidget(m_chartView);

    // DONE, CANCEL AND CLOSE and EXPORT do nothing in this window, so they are not offered: CLOSE is the
    // only way out.
    auto* menu = new QMenuBar(this);
    QMenu* tools = menu->addMenu(QStringLiteral("&TOOLS"));
    QAction* actImport = tools->addAction(QStringLiteral("&IMPORT"));
    actImport->setObjectName(QStringLiteral("IMPORT1"));
    QAction* clear = tools->addAction(QStringLiteral("C&LEAR"));
    clear->setObjectName(QStringLiteral("CLEAR1"));
    layout()->setMenuBar(menu);

    connect(actImport, &QAction::triggered, this, [this] { brix::guardHandler([this] { IMPORT1Click(); }); });
    connect(clear, &QAction::triggered, this, [this] { brix::guardHandler([this] { CLEAR1Click(); }); });
    connect(ui->btClose, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { btCloseClick(); }); });
    connect(ui->TrackBar1, &QSlider::valueChanged, this,
            [this](int p) { brix::guardHandler([this, p] { TrackBar1Change(p); }); });
    connect(ui->SampleVol, &brix::ui::ButtonEdit::textChanged, this,
            [this] { brix::guardHandler([this] { calc_gran_plot(); }); });
    connect(ui->SampleVol, &brix::ui::ButtonEdit::buttonClicked, this,
            [this] { brix::guardHandler([this] { sampleVolButtonClick(); }); });
    connect(ui->rbDigital, &QRadioButton::toggled, this, [this] { brix::guardHandler([this] { titratorChanged(); }); });

    titratorChanged();
    clearform();
}

Tgrantitrationform::~Tgrantitrationform() = default;

void Tgrantitrationform::setTitrator(const QString& titrator)
{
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
    ui->SampleVol->setText(text);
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
    const QSignalBlocker block(ui->TrackBar1);
    ui->TrackBar1->setMaximum(maximum);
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
    empty_gran_table();
    titration::TitrationRow first;
    first.vol = 0.0;
    m_dxt1->appendRow(first);
    if (isVisible())
        m_grid->focusCell(0, TitrationModel::ColVol);
    m_sgalk = titration::WorkingTable{QStringList(2)};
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
    while (m_dxt1->rowCount() > 1 && !m_dxt1->row(m_dxt1->rowCount() - 1).ph)
        m_dxt1->removeRowAt(m_dxt1->rowCount() - 1);
}

void Tgrantitrationform::loadform(const QString& titration_in, int /*carbcounter*/, int bicarbcounter)
{
    clearform();
    titration::WorkingTable rows = titration::unpack_titration_table(titration_in, 2);
    empty_gran_table();
    if (rows.isEmpty())
        rows.append({QString(), QStringLiteral("0")});
    for (const QStringList& cells : rows) {
        const QString ph = cells.value(0).trimmed();
        const QString vol = cells.value(1).trimmed();
        titration::TitrationRow row;
        row.ph = TitrationModel::parseValue(ph);
        row.vol = TitrationModel::parseValue(vol);
        if ((!ph.isEmpty() && !row.ph) || (!vol.isEmpty() && !row.vol))
            continue;
        m_dxt1->appendRow(row);
    }
    if (m_dxt1->rowCount() == 0) {
        titration::TitrationRow first;
        first.vol = 0.0;
        m_dxt1->appendRow(first);
    }
    trim_trailing_rows();
    m_phstart = TitrationModel::valueText(m_dxt1->row(0).ph);
    m_phend = TitrationModel::valueText(m_dxt1->row(m_dxt1->rowCount() - 1).ph);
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
    if (m_formloading)
        return;
    const int n = m_dxt1->rowCount();
    if (n == 0)
        return;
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
    setTrackBar(n, -1);
    in.position = ui->TrackBar1->value();
    in.xHigh = m_xHigh;
    in.yHigh = m_yHigh;
    const gran::PlotResult res = gran::calc_gran_plot(in);

    m_xHigh = res.xHigh;
    m_yHigh = res.yHigh;
    m_dataLine->replace(res.dataLine);
    m_marks->replace(res.marks);
    m_fitLine->clear();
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
            ui->edBC_va->clear();
        }
    }
    m_axisX->setRange(0, m_xHigh);
    m_axisY->setRange(0, m_yHigh);
}

void Tgrantitrationform::TrackBar1Change(int position)
{
    double v0 = 0;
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
    if (call_numberpad(text))
        ui->SampleVol->setText(text);
}

void Tgrantitrationform::btCloseClick()
{
    // What is typed last counts, and a deleted row is gone: the working table is refreshed first.
    m_grid->post();
    trim_trailing_rows();
    calc_gran_plot();
    m_phstart = TitrationModel::valueText(m_dxt1->row(0).ph);
    m_phend = TitrationModel::valueText(m_dxt1->row(m_dxt1->rowCount() - 1).ph);
    m_formdone = true;
    accept();
}

QString Tgrantitrationform::saveform(int& /*carbcounter*/, int& bicarbcounter)
{
    trim_trailing_rows();
    QString text = titration::pack_titration_table(m_sgalk);
    if (text.isEmpty())
        text = QStringLiteral(" ");
    bicarbcounter = ui->TrackBar1->value();
    return text;
}

void Tgrantitrationform::CLEAR1Click()
{
    if (brix::ui::MessageBox::question(this, QStringLiteral("Clear All Fields?")))
        clearform();
}

void Tgrantitrationform::IMPORT1Click()
{
    QString path;
    bool chosen = false;
    {
        brix::Library lib(QStringLiteral("Yelverton.dll"), QStringLiteral("Unable to Load Yelverton DLL"));
        // A library without the entry is no choice; the entry itself lets no failure out.
        if (auto getPath = lib.entry<get_path_t>("get_path"))
            chosen = getPath(QStringLiteral("UlvestonTitrationForm"), path) != 0;
    }
    if (chosen) {
        m_formloading = true;
        clearform();
        empty_gran_table();
        QString text;
        QString error;
        const bool read = brix::text::readCp1252File(path, &text, &error);
        if (read) {
            for (const titration::ImportedReading& reading : titration::read_titration_import(text)) {
                titration::TitrationRow row;
                row.ph = reading.ph;
                row.vol = reading.vol;
                m_dxt1->appendRow(row);
            }
        }
        m_formloading = false;
        if (!read)
            brix::ui::MessageBox::error(this, error.isEmpty() ? QStringLiteral("Unable to read ") + path : error);
        setTrackBar(qMax(0, m_dxt1->rowCount() - 1), -1);
    }
    if (m_dxt1->rowCount() > 0)
        m_grid->focusCell(0, TitrationModel::ColPh);
    calc_gran_plot();
}

void Tgrantitrationform::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_formdone = false;
    QDialog::changeEvent(event);
}

void Tgrantitrationform::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_grid->focusCell(0, TitrationModel::ColPh);
}

void Tgrantitrationform::reject()
{
    // Escape does not close: CLOSE is the only way out.
}

void Tgrantitrationform::closeEvent(QCloseEvent* event)
{
    if (!m_formdone) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
