/*
 * Fits the shared titration window to the inflection-point method: the grid shows pH and titrant
 * per row with three difference columns, and the working table m_sgalk mirrors it as texts. Each
 * refresh rebuilds m_sgalk from the grid's rows, lets ietitration fill the differences and writes
 * them back to the grid. End points and the packed text are then read from m_sgalk. getendpoint
 * must run before saveform, because saving cuts the working table to three columns with the slope
 * in place of dpH.
 */
#include "IEtitrationsrc.h"

#include "ui_IEtitrationsrc.h"

#include "platform/ui/windowkit.h"

#include <QTableView>

using titration::TitrationModel;

TIETitrationform::TIETitrationform(QWidget* parent)
    : TitrationWindow(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::TIETitrationform>())
{
    ui->setupUi(this);
    // In the middle of the screen, not over the alkalinity form.
    brix::ui::opensCentredOnScreen(this);
    setObjectName(QStringLiteral("TIETitrationform"));
    Frame frame;
    // The difference columns are asked for here, so the titrant header below takes three texts:
    // the titrant, its difference and the slope.
    frame.withDifferences = true;
    frame.grid = {true};
    frame.cancelMenu = true;
    frame.clearQuestion = QStringLiteral("Are you sure you wish to empty this titration table?");
    frame.importKey = QStringLiteral("TorvickFilePath");
    frame.importFocusFollowsColumn = true;
    buildFrame(frame, ui->tqtGrid, ui->btClose);
    m_dxt1->setTitrantHeader(QStringLiteral("Vol acid / Digital Count"),
                             QStringLiteral("\u0394Vol acid / \u0394Digital Count"),
                             QStringLiteral("\u0394pH / \u0394Vol acid"));
    clearform();
}

TIETitrationform::~TIETitrationform() = default;

void TIETitrationform::clearform()
{
    clearTable(ietitration::kColumns);
}

void TIETitrationform::loadform(const QString& titration)
{
    clearform();
    titration::WorkingTable rows = titration::unpack_titration_table(titration, ietitration::kColumns);
    // An empty row is added and trimmed away with any other trailing blank rows, so at least row 0
    // remains even when the text held nothing, and rows.first() below always exists.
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
        // Rows left by clearTable are filled first; the grid grows only when they run out.
        if (r >= m_dxt1->rowCount())
            m_dxt1->appendRow();
        m_dxt1->setValue(r, TitrationModel::ColPh, phv);
        m_dxt1->setValue(r, TitrationModel::ColVol, volv);
        ++r;
    }
    // Start and end come from the unpacked texts, so a row skipped above can still give them.
    m_pHStart = rows.first().value(0);
    m_pHend = rows.last().value(0);
    calc_titration_deltas();
}

void TIETitrationform::calc_titration_deltas()
{
    // A call arriving while one is under way returns at once, so writing the differences back
    // cannot start another rebuild.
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
    // Afterwards m_sgalk holds the packed three columns; the start and end pH are the first and
    // last pH of what was packed.
    const QString text = ietitration::saveform_text(m_sgalk);
    m_pHStart = m_sgalk.isEmpty() ? QString() : m_sgalk.first().value(0);
    m_pHend = m_sgalk.isEmpty() ? QString() : m_sgalk.last().value(0);
    return text;
}

void TIETitrationform::finishTable()
{
    // The working table is refreshed from the rows as they show.
    calc_titration_deltas();
    // Trimming between the two passes lets the second one fill differences that the first had to
    // leave empty because the last row had a blank pH.
    ietitration::trim_working_table(m_sgalk);
    // The differences of the rows handed back: a trailing row without a pH (the next reading not typed
    // yet) leaves none while it is there.
    ietitration::calc_deltas(m_sgalk);
    m_pHStart = m_sgalk.isEmpty() ? QString() : m_sgalk.first().value(0);
    m_pHend = m_sgalk.isEmpty() ? QString() : m_sgalk.last().value(0);
}

#include "moc_IEtitrationsrc.cpp"
