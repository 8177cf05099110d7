/*
 * Shows a sample's field readings in a table and lets one reading be entered or corrected.
 * Tfldrdngsform runs kListSql into m_list and copies it row by row into m_rows, so the view's
 * current row index is used directly as an index into m_list. After each action it calls loadlist
 * again, so the table shows what was stored. A row goes either to do_qw_parm, with the list hidden
 * meanwhile, or to Tfldvalueform, which gets a one-row RowSet and the texts the value must be one
 * of. Tfldvalueform checks the value with valueProblem while it is typed and again on Save, then
 * writes the row with an update-or-insert in one transaction.
 */
#include "fldrdngsform.h"

#include "ui_fldrdngsform.h"
#include "ui_fldvalueform.h"

#include "common/TimeUtilitySrc.h"
#include "common/conndbsrc.h"
#include "common/qw_parm_interface_src.h"
#include "common/qwcommonutilitiessrc.h"
#include "common/statusInfoSrc.h"
#include "platform/loader/entry.h"
#include "platform/text/numtext.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/colors.h"
#include "platform/ui/gridkit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"
#include "platform/ui/refusals.h"
#include "platform/ui/windowkit.h"
#include "platform/ui/modalrun.h"

#include <QCompleter>
#include <QHeaderView>
#include <QStandardItemModel>

#include <algorithm>

using brix::db::Connection;
using brix::db::DbError;
using brix::db::Params;
using brix::db::RowSet;
using brix::db::Transaction;
using brix::ui::MessageBox;

namespace {

// Column order of m_rows. The header labels set in the constructor must follow the same order, and
// ColumnCount sizes each row's item list.
enum Column { ColLocation, ColFamily, ColValue, ColRemark, ColStatus, ColParameter, ColumnCount };

// Every location of the sample's map that holds a field result; lot numbers and calibration rows have
// forms of their own. A location shows the parameter stored there, else the one its map suggests.
const char* const kListSql =
    "SELECT d.parm_loc_id, d.parm_form_loc, d.parm_fam_cd, d.parm_fxd_fg, fam.parm_fam_cd_desc, "
    "f.qwsample_fldparm_id, f.fld_va, f.rmk_cd, "
    "ifnull(nullif(trim(f.parm_cd), ''), d.default_parm_cd) AS parm_cd, "
    "(SELECT parm_nm FROM parm WHERE parm.parm_cd = ifnull(nullif(trim(f.parm_cd), ''), d.default_parm_cd) LIMIT 1) AS parm_nm, "
    "(SELECT group_concat(trim(x.fxd_va), char(10)) FROM fxd x "
    "WHERE x.parm_cd = ifnull(nullif(trim(f.parm_cd), ''), d.default_parm_cd)) AS fxd_values "
    "FROM qw_sample s "
    "INNER JOIN qw_parm_map_detail d ON d.qw_parm_map_id = s.qw_parm_map_id "
    "LEFT JOIN FAM_CD fam ON fam.parm_fam_cd = d.parm_fam_cd "
    "LEFT JOIN qw_sample_fldparm f ON f.qw_sample_id = s.qw_sample_id AND f.parm_form_loc = d.parm_form_loc "
    "WHERE s.qw_sample_id = :id AND trim(ifnull(d.parm_fam_cd, '')) <> '' AND d.parm_fam_cd <> 'lot' "
    "ORDER BY d.parm_loc_id";

// The widest final value a result keeps: the earlier Windows release's records hold 20 characters of it,
// so a longer one would be cut where it is read.
constexpr int kValueWidth = 20;

// The sulfide sniff test's answers as its form offers them (its blank answer stores a single blank,
// which reads as no answer).
QStringList sniffAnswers()
{
    // Other code compares these case-insensitively, so a stored "yes" or "NO" also counts as an
    // entered answer.
    return {QStringLiteral("Yes"), QStringLiteral("No")};
}

// The texts a location's value is one of, in the order they are offered; empty when the value is a
// number. A sulfide sniff test holds an answer; a coded parameter (one with fixed values in fxd, such as
// the field observations) holds one of its fixed values.
QStringList fixedTexts(const RowSet& list, int row)
{
    // The sniff-test family wins even when its parameter also has rows in fxd.
    if (list.text(row, QStringLiteral("parm_fam_cd")).trimmed().compare(QLatin1String("slsnf"), Qt::CaseInsensitive) == 0)
        return sniffAnswers();
    // kListSql joins the fixed values with char(10), so splitting on '\n' recovers them;
    // SkipEmptyParts drops empty pieces.
    QStringList values = list.text(row, QStringLiteral("fxd_values")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Codes in their numeric order where they are numbers ("2" before "10").
    std::sort(values.begin(), values.end(), [](const QString& a, const QString& b) {
        // Both numeric: compare as numbers; exactly one numeric: it goes first; neither: plain
        // text order. For example {"10", "a", "2"} sorts to "2", "10", "a".
        double x = 0, y = 0;
        const bool nx = brix::text::parseFloat(a, &x), ny = brix::text::parseFloat(b, &y);
        return nx && ny ? x < y : (nx != ny ? nx : a < b);
    });
    return values;
}

bool isFixedText(const QString& text, const QStringList& fixed)
{
    // Only the typed text is trimmed here; the fixed values already come trimmed from kListSql.
    return fixed.contains(text.trimmed(), Qt::CaseInsensitive);
}

// Why a typed value is refused; empty when it is stored as typed. `fixed`: the texts the value is one
// of, or empty for a number.
QString valueProblem(const QString& typed, const QStringList& fixed)
{
    const QString t = typed.trimmed();
    // The message quotes at most 40 characters, so a 45-character entry is shown as its first 40
    // plus "...".
    const QString shown = t.size() > 40 ? t.left(40) + QStringLiteral("...") : t;
    // An empty value passes the fixed-text test. The length limit below applies to both kinds, so
    // a 21-character number is refused too.
    if (!fixed.isEmpty() && !t.isEmpty() && !isFixedText(t, fixed))
        return QStringLiteral("Value: \"%1\" is not one of %2.").arg(shown, fixed.join(QStringLiteral(", ")));
    if (fixed.isEmpty() && !brix::text::isNumberOrBlank(t))
        return QStringLiteral("Value: \"%1\" is not a number.").arg(shown);
    if (t.size() > kValueWidth)
        return QStringLiteral("Value: \"%1\" is longer than the %2 characters the result holds.").arg(shown).arg(kValueWidth);
    return QString();
}

// "mm/dd/yyyy hh:nn" of a stored date-time; the stored text when it is none.
QString startText(const QString& iso)
{
    bool ok = false;
    const double v = brix::text::isoToTDateTime(iso.trimmed(), &ok);
    // If the stored text does not parse as a date-time, it is shown unchanged rather than blanked.
    return ok ? date_time_to_str(v, v) : iso;
}

}  // namespace

Tfldrdngsform::Tfldrdngsform(int qw_sample_id, bool groundWater, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::Tfldrdngsform>()), m_rows(new QStandardItemModel(this)),
      m_sampleId(qw_sample_id)
{
    ui->setupUi(this);
    setWindowTitle(groundWater ? QStringLiteral("Field Readings - ground-water sample")
                               : QStringLiteral("Field Readings - surface-water sample"));
    m_rows->setHorizontalHeaderLabels({QStringLiteral("Location"), QStringLiteral("Family"), QStringLiteral("Value"),
                                       QStringLiteral("Remark"), QStringLiteral("Status"),
                                       QStringLiteral("Parameter")});
    ui->readings->setModel(m_rows);
    ui->readings->verticalHeader()->hide();
    ui->readings->horizontalHeader()->setStretchLastSection(true);
    // Minimum size is taken from the font (24 lines high, 64 'M' widths wide), so it grows with
    // larger fonts.
    ui->readings->setMinimumHeight(fontMetrics().lineSpacing() * 24);
    ui->readings->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 64);
    ui->readings->setWordWrap(false);

    // LEFT JOIN plus ifnull: a sample with no sitefile row still yields a row, with blank site
    // fields.
    const RowSet sample = open_local_db().select(
        QStringLiteral("SELECT '(' || trim(ifnull(sitefile.agency_cd, '')) || ') ' || trim(ifnull(sitefile.site_no, '')) "
                       "|| ' ' || trim(ifnull(sitefile.station_nm, '')) AS site_info, qw_sample.sample_start_dt "
                       "FROM qw_sample LEFT JOIN sitefile ON sitefile.site_id = qw_sample.site_id "
                       "WHERE qw_sample.qw_sample_id = :id"),
        {{QStringLiteral("id"), qw_sample_id}});
    ui->lblSample->setText(sample.isEmpty() ? QStringLiteral("Sample %1 is not in the database.").arg(qw_sample_id)
                                            : QStringLiteral("%1    %2").arg(sample.text(0, QStringLiteral("site_info")),
                                                                             startText(sample.text(0, QStringLiteral("sample_start_dt")))));

    // Handlers run inside guardHandler. Double-clicking a row does the same as the open-form
    // button.
    connect(ui->btOpenForm, &QPushButton::clicked, this, [this] { brix::guardHandler([&] { btOpenFormClick(); }); });
    connect(ui->btEnterValue, &QPushButton::clicked, this, [this] { brix::guardHandler([&] { btEnterValueClick(); }); });
    connect(ui->readings, &QTableView::doubleClicked, this, [this] { brix::guardHandler([&] { btOpenFormClick(); }); });
    connect(ui->btClose, &QPushButton::clicked, this, &QDialog::accept);
    // With an empty location, the first row becomes current unless some location also compares
    // equal to empty.
    loadlist(QString());
    ui->readings->setFocus();
}

Tfldrdngsform::~Tfldrdngsform() = default;

void Tfldrdngsform::loadlist(const QString& location)
{
    // The whole query runs again and m_list is replaced, so its rows match the model rebuilt
    // below.
    m_list = open_local_db().select(QString::fromLatin1(kListSql), {{QStringLiteral("id"), m_sampleId}});
    m_rows->removeRows(0, m_rows->rowCount());
    // Stays 0, the first row, when no row has the requested location.
    int current = 0;
    for (int r = 0; r < m_list.count(); ++r) {
        // Every column is read trimmed.
        const auto col = [&](const char* name) { return m_list.text(r, QLatin1String(name)).trimmed(); };
        QList<QStandardItem*> items;
        for (int c = 0; c < ColumnCount; ++c)
            items << new QStandardItem;
        items[ColLocation]->setText(col("parm_form_loc"));
        // Falls back to the family code when it has no description. The parameter shows its code,
        // plus its name when one is found.
        items[ColFamily]->setText(col("parm_fam_cd_desc").isEmpty() ? col("parm_fam_cd") : col("parm_fam_cd_desc"));
        items[ColParameter]->setText(col("parm_nm").isEmpty() ? col("parm_cd")
                                                              : col("parm_cd") + QStringLiteral(" ") + col("parm_nm"));
        items[ColValue]->setText(col("fld_va"));
        items[ColRemark]->setText(col("rmk_cd"));
        // Only a number counts as entered, or one of its texts for a value that is a fixed text (the sniff
        // test's "No"); a stored "3,5" is a reading still to be put right.
        const QStringList fixed = fixedTexts(m_list, r);
        const bool typed = !col("fld_va").isEmpty();
        double number = 0;
        // A number counts only when parseFloat accepts it. A fixed text counts only when it is one
        // of the listed texts, ignoring case. For example, "3,5" with no fixed texts gets "Not a
        // number" and the error glyph.
        const bool entered = typed && (fixed.isEmpty() ? brix::text::parseFloat(col("fld_va"), &number)
                                                       : isFixedText(col("fld_va"), fixed));
        const QString wrong = fixed.isEmpty() ? QStringLiteral("Not a number")
                                              : QStringLiteral("Not one of %1").arg(fixed.join(QStringLiteral(", ")));
        items[ColStatus]->setText(entered ? QStringLiteral("Entered") : (typed ? wrong : QStringLiteral("Not entered")));
        items[ColStatus]->setIcon(brix::ui::StatusButton::glyph(
            status_glyph(entered ? MSComplete : (typed ? MSError : MSUnstarted))));
        // Each tooltip repeats its cell's text, so an elided family or parameter can still be
        // read.
        for (QStandardItem* i : items)
            i->setToolTip(i->text());
        m_rows->appendRow(items);
        // Matching ignores case. If several rows match, the last one becomes current.
        if (col("parm_form_loc").compare(location, Qt::CaseInsensitive) == 0)
            current = r;
    }
    // One long family or parameter name elides rather than widening the list.
    brix::ui::sizeColumnsToUsualContent(ui->readings);
    if (m_rows->rowCount() > 0)
        brix::ui::goToRow(ui->readings, [current](int row) { return row == current; });
    // With no rows, both actions are disabled rather than doing nothing on click.
    ui->btOpenForm->setEnabled(m_rows->rowCount() > 0);
    ui->btEnterValue->setEnabled(m_rows->rowCount() > 0);
}

QString Tfldrdngsform::currentLocation() const
{
    const int row = brix::ui::currentRow(ui->readings);
    // Empty when the view has no current row.
    return row < 0 ? QString() : m_list.text(row, QStringLiteral("parm_form_loc")).trimmed();
}

void Tfldrdngsform::btOpenFormClick()
{
    const int row = brix::ui::currentRow(ui->readings);
    if (row < 0)
        return;
    const QString location = m_list.text(row, QStringLiteral("parm_form_loc")).trimmed();
    const QString family = m_list.text(row, QStringLiteral("parm_fam_cd")).trimmed();
    // A non-zero parm_fxd_fg is passed to do_qw_parm as its last argument.
    const bool familyForm = m_list.value(row, QStringLiteral("parm_fxd_fg")).toInt() != 0;
    // The family's form stores the reading itself; the list shows what it left, also after a failure.
    try {
        // The guard lives only inside the try block, so it has ended before loadlist runs on
        // either path.
        const brix::ui::HideWhileModal hidden(this);
        do_qw_parm(m_sampleId, family, location, familyForm);
    } catch (...) {
        loadlist(location);
        throw;
    }
    loadlist(location);
}

void Tfldrdngsform::btEnterValueClick()
{
    const int row = brix::ui::currentRow(ui->readings);
    if (row < 0)
        return;
    const QString location = m_list.text(row, QStringLiteral("parm_form_loc")).trimmed();
    const QVector<QVariant> values = m_list.row(row);
    // Copies the current row into a one-row RowSet with m_list's columns, so Tfldvalueform reads
    // the same column names at row 0.
    Tfldvalueform form(m_sampleId, RowSet(m_list.columns(), {values}), fixedTexts(m_list, row), this);
    brix::ui::centreOver(&form, this);
    form.exec();
    // Reloads whether the dialog was saved or cancelled, and keeps the same location current.
    loadlist(location);
}

// ---------------------------------------------------------------------------------------------------

Tfldvalueform::Tfldvalueform(int qw_sample_id, const RowSet& row, const QStringList& fixed, QWidget* parent)
    : EditWindow(parent), ui(std::make_unique<Ui::Tfldvalueform>()), m_sampleId(qw_sample_id), m_fixed(fixed)
{
    ui->setupUi(this);
    // These trimmed values are the baseline that changed() compares against.
    m_location = row.text(0, QStringLiteral("parm_form_loc")).trimmed();
    m_family = row.text(0, QStringLiteral("parm_fam_cd")).trimmed();
    m_parm = row.text(0, QStringLiteral("parm_cd")).trimmed();
    m_value = row.text(0, QStringLiteral("fld_va")).trimmed();
    m_remark = row.text(0, QStringLiteral("rmk_cd")).trimmed();
    const QString family = row.text(0, QStringLiteral("parm_fam_cd_desc")).trimmed();
    ui->lblLocation->setText(QStringLiteral("%1 at %2").arg(family.isEmpty() ? m_family : family, m_location));
    ui->parm_cd->setText(m_parm);
    ui->fld_va->setText(m_value);
    if (!m_fixed.isEmpty()) {
        // The value is one of a few texts: they are offered as it is typed and named beside it.
        auto* completer = new QCompleter(m_fixed, ui->fld_va);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        // Shows every allowed text, not just those matching what has been typed so far.
        completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
        ui->fld_va->setCompleter(completer);
        ui->fld_va->setPlaceholderText(m_fixed.join(QStringLiteral(", ")));
        ui->fld_va->setToolTip(QStringLiteral("One of: %1").arg(m_fixed.join(QStringLiteral(", "))));
    }
    ui->rmk_cd->setText(m_remark);
    ui->fld_va->setFocus();
    ui->fld_va->selectAll();
    for (QLineEdit* entry : {ui->parm_cd, ui->fld_va, ui->rmk_cd})
        connect(entry, &QLineEdit::textChanged, this, [this] { setModified(changed()); });
    // Red as soon as the value is one Save refuses, also a value stored so by an earlier release.
    m_plain = ui->fld_va->palette().color(QPalette::Base);
    connect(ui->fld_va, &QLineEdit::textChanged, this, [this] { markValue(); });
    // Run once at start, so a stored value that Save would refuse shows red immediately.
    markValue();
    connect(ui->btSave, &QPushButton::clicked, this, [this] { brix::guardHandler([&] { btSaveClick(); }); });
    setCancelButton(ui->btCancel);
}

Tfldvalueform::~Tfldvalueform() = default;

void Tfldvalueform::markValue()
{
    QPalette p = ui->fld_va->palette();
    p.setColor(QPalette::Base, valueProblem(ui->fld_va->text(), m_fixed).isEmpty() ? m_plain
                                                                           : QColor(brix::ui::winColor(brix::ui::colors::Red)));
    ui->fld_va->setPalette(p);
}

bool Tfldvalueform::changed() const
{
    // Whitespace-only edits do not count as changes, since both sides are trimmed.
    return ui->parm_cd->text().trimmed() != m_parm || ui->fld_va->text().trimmed() != m_value ||
           ui->rmk_cd->text().trimmed() != m_remark;
}

void Tfldvalueform::btSaveClick()
{
    // Save repeats the same check that markValue paints. On refusal it returns before any database
    // call, so nothing is written.
    const QString problem = valueProblem(ui->fld_va->text(), m_fixed);
    if (!problem.isEmpty()) {
        const QString how = m_fixed.isEmpty() ? QStringLiteral("Type the number with \".\" as the decimal separator")
                                              : QStringLiteral("Type one of them");
        brix::ui::showRefusal(this, problem + QStringLiteral("\n%1, or leave the field empty. Nothing was saved.").arg(how),
                              ui->fld_va, brix::ui::MsgKind::Warning);
        return;
    }
    // A blank entry is stored as NULL rather than empty text; anything else is stored trimmed.
    const auto orNull = [](const QString& t) { return t.trimmed().isEmpty() ? QVariant() : QVariant(t.trimmed()); };
    const Params values{{QStringLiteral("id"), m_sampleId},
                        {QStringLiteral("loc"), m_location},
                        {QStringLiteral("fam"), m_family},
                        {QStringLiteral("parm_cd"), orNull(ui->parm_cd->text())},
                        {QStringLiteral("fld_va"), orNull(ui->fld_va->text())},
                        {QStringLiteral("rmk_cd"), orNull(ui->rmk_cd->text().toUpper())}};
    try {
        const Connection db = open_local_db();
        Transaction t(db);
        // Update first. The insert below runs only when the location has no row yet; it copies
        // site_id from qw_sample.
        const int updated = db.exec(
            QStringLiteral("UPDATE qw_sample_fldparm SET parm_cd = :parm_cd, fld_va = :fld_va, rmk_cd = :rmk_cd "
                           "WHERE qw_sample_id = :id AND parm_form_loc = :loc"),
            values);
        if (updated == 0)
            db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_fam_cd, site_id, "
                                   "parm_cd, fld_va, rmk_cd) SELECT qw_sample_id, :loc, :fam, site_id, :parm_cd, :fld_va, "
                                   ":rmk_cd FROM qw_sample WHERE qw_sample_id = :id"),
                    values);
        // If the sample was deleted, the update changes nothing and the insert's SELECT yields
        // nothing. This count catches that case, and the throw skips the commit.
        if (db.scalar(QStringLiteral("SELECT count(*) FROM qw_sample_fldparm WHERE qw_sample_id = :id AND parm_form_loc = :loc"),
                      values)
                .toInt() == 0)
            throw DbError(QStringLiteral("The sample is no longer in the database."));
        // Done inside the same transaction as the row write.
        mark_sample_updated(m_sampleId);
        t.commit();
    } catch (const DbError& e) {
        // The dialog stays open on failure, so the entry can be retried or cancelled.
        MessageBox::error(this, QStringLiteral("The reading was not saved.\n") + e.message());
        return;
    }
    // Closes as accepted only after the commit has succeeded.
    closeWindow(QDialog::Accepted);
}

#include "moc_fldrdngsform.cpp"
