#include "IEtitrationsrc.h"

#include "ui_IEtitrationsrc.h"

#include "common/entries/Yelverton.h"
#include "platform/loader/entry.h"
#include "platform/loader/library.h"
#include "platform/text/cp1252.h"
#include "platform/ui/messagebox.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QTableView>

using titration::TitrationModel;

TIETitrationform::TIETitrationform(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::TIETitrationform>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TIETitrationform"));
    m_dxt1 = new TitrationModel(true, this);
    m_dxt1->setObjectName(QStringLiteral("dxt1"));
    m_dxt1->setTitrantHeader(QStringLiteral("Vol acid / Digital Count"),
                             QStringLiteral("\u0394Vol acid / \u0394Digital Count"),
                             QStringLiteral("\u0394pH / \u0394Vol acid"));
    m_grid = new titration::TitrationGrid(ui->tqtGrid, m_dxt1, {true, false}, this);
    m_grid->setRefresh([this] { calc_titration_deltas(); });

    auto* menu = new QMenuBar(this);
    QMenu* closeMenu = menu->addMenu(QStringLiteral("&CLOSE"));
    QAction* done = closeMenu->addAction(QStringLiteral("&DONE"));
    done->setObjectName(QStringLiteral("DONE1"));
    QAction* cancel = closeMenu->addAction(QStringLiteral("C&ANCEL AND CLOSE"));
    cancel->setObjectName(QStringLiteral("CANCELANDCLOSE1"));
    QMenu* tools = menu->addMenu(QStringLiteral("&TOOLS"));
    QAction* actImport = tools->addAction(QStringLiteral("&IMPORT"));
    actImport->setObjectName(QStringLiteral("IMPORT1"));
    QAction* clear = tools->addAction(QStringLiteral("C&LEAR"));
    clear->setObjectName(QStringLiteral("CLEAR1"));
    layout()->setMenuBar(menu);

    connect(done, &QAction::triggered, this, [this] { brix::guardHandler([this] { DONE1Click(); }); });
    connect(ui->btClose, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { DONE1Click(); }); });
    connect(cancel, &QAction::triggered, this, [this] { brix::guardHandler([this] { CANCELANDCLOSE1Click(); }); });
    connect(actImport, &QAction::triggered, this, [this] { brix::guardHandler([this] { IMPORT1Click(); }); });
    connect(clear, &QAction::triggered, this, [this] { brix::guardHandler([this] { CLEAR1Click(); }); });

    clearform();
}

TIETitrationform::~TIETitrationform() = default;

void TIETitrationform::clearform()
{
    m_dxt1->clear();
    titration::TitrationRow first;
    first.vol = 0.0;
    m_dxt1->appendRow(first);
    if (isVisible())
        m_grid->focusCell(0, TitrationModel::ColVol);
    m_sgalk = titration::WorkingTable{QStringList(ietitration::kColumns)};
}

void TIETitrationform::loadform(const QString& titration)
{
    clearform();
    titration::WorkingTable rows = titration::unpack_titration_table(titration, ietitration::kColumns);
    rows.append(QStringList(ietitration::kColumns));
    ietitration::trim_working_table(rows);
    // Rows are numbered by their position: a row whose texts are not numbers is left out.
    int r = 0;
    for (const QStringList& cells : rows) {
        const QString ph = cells.value(0).trimmed();
        const QString vol = cells.value(1).trimmed();
        const auto phv = TitrationModel::parseValue(ph);
        const auto volv = TitrationModel::parseValue(vol);
        if ((!ph.isEmpty() && !phv) || (!vol.isEmpty() && !volv))
            continue;
        if (r >= m_dxt1->rowCount())
            m_dxt1->appendRow();
        m_dxt1->setValue(r, TitrationModel::ColPh, phv);
        m_dxt1->setValue(r, TitrationModel::ColVol, volv);
        ++r;
    }
    m_pHStart = rows.first().value(0);
    m_pHend = rows.last().value(0);
    calc_titration_deltas();
}

void TIETitrationform::calc_titration_deltas()
{
    if (m_calculating)
        return;
    m_calculating = true;
    m_sgalk.clear();
    for (const titration::TitrationRow& row : m_dxt1->rows()) {
        m_sgalk.append({TitrationModel::valueText(row.ph), TitrationModel::valueText(row.vol), QString(), QString(),
                        QString()});
    }
    ietitration::calc_deltas(m_sgalk);
    for (int r = 0; r < m_sgalk.size(); ++r)
        m_dxt1->setDifferences(r, m_sgalk[r][2], m_sgalk[r][3], m_sgalk[r][4]);
    m_calculating = false;
}

void TIETitrationform::getendpoint(ietitration::endpointtype ep, const QString& wt, const QString& sc, QString& pHst,
                                   QString& volst)
{
    ietitration::getendpoint(m_sgalk, ep, wt, sc, pHst, volst);
}

QString TIETitrationform::saveform()
{
    const QString text = ietitration::saveform_text(m_sgalk);
    m_pHStart = m_sgalk.isEmpty() ? QString() : m_sgalk.first().value(0);
    m_pHend = m_sgalk.isEmpty() ? QString() : m_sgalk.last().value(0);
    return text;
}

void TIETitrationform::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_grid->focusCell(0, TitrationModel::ColPh);
}

void TIETitrationform::DONE1Click()
{
    // What is typed last counts, and a deleted row is gone: the working table is refreshed first.
    m_grid->post();
    calc_titration_deltas();
    ietitration::trim_working_table(m_sgalk);
    // The differences of the rows handed back: a trailing row without a pH (the next reading not typed
    // yet) leaves none while it is there.
    ietitration::calc_deltas(m_sgalk);
    m_pHStart = m_sgalk.isEmpty() ? QString() : m_sgalk.first().value(0);
    m_pHend = m_sgalk.isEmpty() ? QString() : m_sgalk.last().value(0);
    m_closing = true;
    accept();
}

void TIETitrationform::CANCELANDCLOSE1Click()
{
    if (!brix::ui::MessageBox::question(this, QStringLiteral("Close Table without saving changes?")))
        return;
    m_closing = true;
    QDialog::reject();
}

void TIETitrationform::reject()
{
    // Escape asks as CANCEL AND CLOSE does.
    brix::guardHandler([this] { CANCELANDCLOSE1Click(); });
}

void TIETitrationform::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
    reject();
}

void TIETitrationform::CLEAR1Click()
{
    if (brix::ui::MessageBox::question(this, QStringLiteral("Are you sure you wish to empty this titration table?")))
        clearform();
}

void TIETitrationform::IMPORT1Click()
{
    QString path;
    bool chosen = false;
    {
        brix::Library lib(QStringLiteral("Yelverton.dll"), QStringLiteral("Unable to Load Yelverton DLL"));
        // A library without the entry is no choice; the entry itself lets no failure out.
        if (auto getPath = lib.entry<get_path_t>("get_path"))
            chosen = getPath(QStringLiteral("TorvickFilePath"), path) != 0;
    }
    if (chosen) {
        clearform();
        m_dxt1->clear();
        QString text;
        QString error;
        if (!brix::text::readCp1252File(path, &text, &error)) {
            brix::ui::MessageBox::error(this, error.isEmpty() ? QStringLiteral("Unable to read ") + path : error);
        } else {
            for (const titration::ImportedReading& reading : titration::read_titration_import(text)) {
                titration::TitrationRow row;
                row.ph = reading.ph;
                row.vol = reading.vol;
                m_dxt1->appendRow(row);
            }
        }
    }
    if (m_dxt1->rowCount() > 0)
        m_grid->focusCell(0, m_grid->colName() == QLatin1String("vol_va") ? TitrationModel::ColVol
                                                                          : TitrationModel::ColPh);
    calc_titration_deltas();
}
