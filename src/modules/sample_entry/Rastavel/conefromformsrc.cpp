/*
 * Fills a picker dialog with water-quality samples read from the local database and lets the user
 * accept one row. Each filter control's change rereads the list through applyclonefilter, which
 * builds the query from fixed parts plus optional AND groups, binds typed values as parameters and
 * refills the model. A checkbox toggle first shows or hides its group box. dateRangeProblem checks
 * both dates for the filter, which then lists nothing, and for CLONE FROM, which then refuses to
 * accept. The caller gets the chosen sample through currentSample, which reads the id stored on
 * the status cell of the current row.
 */
#include "conefromformsrc.h"

#include "ui_conefromformsrc.h"

#include "common/conndbsrc.h"
#include "common/statusInfoSrc.h"
#include "platform/db/database.h"
#include "platform/loader/entry.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/colors.h"
#include "platform/ui/gridkit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/statusbutton.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>

using brix::db::Params;
using brix::db::RowSet;

namespace {

// The order matches the header labels set in the constructor, and ColumnCount sizes each row.
// ColStatus is column 0, which also carries qw_sample_id in Qt::UserRole for currentSample.
enum Column { ColStatus, ColType, ColXfer, ColStart, ColSite, ColFieldId, ColStation, ColumnCount };

// Red while the field holds a text that is no date, with a tooltip that says how to type one.
// Returns whether the field holds a date or nothing.
bool markDate(qwsamp::QwDateEdit* field, const QColor& plain)
{
    const bool ok = field->isTextValid();
    // `plain` is the palette's Base colour, so a field that holds a date again loses its red at
    // the next check.
    field->setColor(ok ? plain : QColor(brix::ui::winColor(brix::ui::colors::Red)));
    field->lineEdit()->setToolTip(ok ? QString() : QStringLiteral("Not a date: type it as mm/dd/yyyy or clear it."));
    return ok;
}

}  // namespace

Tclonectrlform::Tclonectrlform(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::Tclonectrlform>()), QUMeasSelect(new QStandardItemModel(this))
{
    ui->setupUi(this);
    ui->cbLAKEQW->hide();
    QUMeasSelect->setHorizontalHeaderLabels({QStringLiteral("Status"), QStringLiteral("Type"),
                                             QStringLiteral("Xfer Status"), QStringLiteral("Start Date"),
                                             QStringLiteral("SITE"), QStringLiteral("Field ID"),
                                             QStringLiteral("Station Name")});
    ui->cxGrid1->setModel(QUMeasSelect);
    ui->cxGrid1->verticalHeader()->hide();
    ui->cxGrid1->horizontalHeader()->setStretchLastSection(true);
    // The minimum size comes from font metrics (14 lines tall, 62 'M' widths wide), so the grid
    // grows with the font instead of using fixed pixels.
    ui->cxGrid1->setMinimumHeight(fontMetrics().lineSpacing() * 14);
    ui->cxGrid1->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 62);
    ui->cxGrid1->setWordWrap(false);
    // A list to pick a row from, not cells to edit: Tab goes on to CLONE FROM, the arrows move the row.
    ui->cxGrid1->setTabKeyNavigation(false);

    // One handler serves every filter signal below, so any change to a box, a date or the station
    // text reads the whole list again.
    const auto refilter = [this] { brix::guardHandler([&] { applyclonefilter(); }); };
    for (QCheckBox* box : {ui->cbSWQW, ui->cbGWQW, ui->cbLAKEQW, ui->cbMeasStatus, ui->cbNEW, ui->CBUpdated,
                           ui->CBProcessed, ui->CbError, ui->CBGENBATCH, ui->CBEMAIL, ui->cbDateRange,
                           ui->cbStationSearch})
        connect(box, &QCheckBox::toggled, this, [this, refilter] {
            // Only visibility changes here; the query reads the check states, not whether a group
            // box is shown.
            showGroups();
            refilter();
        });
    // This fires on each keystroke, so a half-typed date is marked red and lists nothing until it
    // is complete or cleared.
    connect(ui->esbegindate, &brix::ui::ButtonEdit::textChanged, this, refilter);
    connect(ui->esEndDate, &brix::ui::ButtonEdit::textChanged, this, refilter);
    connect(ui->edStationSearch, &QLineEdit::textChanged, this, refilter);
    connect(ui->bdCloneBtn, &QPushButton::clicked, this, [this] { brix::guardHandler([&] { bdCloneBtnClick(); }); });
    connect(ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click takes the same route as CLONE FROM, so the date check applies to it too.
    connect(ui->cxGrid1, &QTableView::doubleClicked, this, [this] { brix::guardHandler([&] { bdCloneBtnClick(); }); });
    ui->lbFilterProblem->hide();
    // darker(250) divides the red's brightness by 2.5, which keeps the warning text readable on
    // the window background.
    ui->lbFilterProblem->setStyleSheet(
        QStringLiteral("color: %1;").arg(QColor(brix::ui::winColor(brix::ui::colors::Red)).darker(250).name()));

    // The group boxes are made to match the designer's check states before any toggle happens.
    showGroups();
    // The list of the design: every surface- and ground-water sample, newest first.
    applyclonefilter();
    ui->cxGrid1->setFocus();
}

Tclonectrlform::~Tclonectrlform() = default;

void Tclonectrlform::showGroups()
{
    ui->GBMeasStatus->setVisible(ui->cbMeasStatus->isChecked());
    ui->GBDateRange->setVisible(ui->cbDateRange->isChecked());
    ui->GBStationSearch->setVisible(ui->cbStationSearch->isChecked());
}

void Tclonectrlform::setcloneform(int qw_sample_id)
{
    // An empty clone_source_id binds NULL, and ifnull then turns the comparison into 1, so no
    // sample is left out.
    clone_source_id = QString::number(qw_sample_id);
    applyclonefilter();
}

QString Tclonectrlform::dateRangeProblem()
{
    const QColor plain = palette().color(QPalette::Base);
    QStringList problems;
    const std::pair<qwsamp::QwDateEdit*, QLabel*> dates[] = {{ui->esbegindate, ui->lbl_esbegindate},
                                                              {ui->esEndDate, ui->lbl_esEndDate}};
    // Both fields are marked whether or not the range is on, but a bad date only counts as a
    // problem while cbDateRange is checked. For example, "13/40/2020" with the range off shows red
    // and still returns "".
    for (const auto& [field, label] : dates)
        if (!markDate(field, plain) && ui->cbDateRange->isChecked())
            problems << QStringLiteral("%1 \"%2\" is not a date: type it as mm/dd/yyyy or clear it.")
                            .arg(label->text().remove(QLatin1Char('&')), field->text().trimmed());
    return problems.join(QLatin1Char('\n'));
}

void Tclonectrlform::bdCloneBtnClick()
{
    // The dates are checked again at the click, since they may have changed after the last reread.
    const QString problem = dateRangeProblem();
    if (!problem.isEmpty()) {
        brix::ui::MessageBox::warning(this, problem);
        return;
    }
    accept();
}

bool Tclonectrlform::currentSample(int* qw_sample_id) const
{
    const int row = brix::ui::currentRow(ui->cxGrid1);
    if (row < 0)
        return false;
    *qw_sample_id = QUMeasSelect->item(row, 0)->data(Qt::UserRole).toInt();
    return true;
}

void Tclonectrlform::applyclonefilter()
{
    // Typed texts and dates are bound, never written into the SQL.
    QStringList sql{
        QStringLiteral("SELECT qw_sample.qw_sample_id, ifnull(sitefile.agency_cd, '') || ' ' || ifnull(sitefile.site_no, '') "
                       "AS site_info, sitefile.station_nm, qw_sample.FieldID, "
                       "strftime('%m/%d/%Y %H:%M', qw_sample.sample_start_dt) AS sample_start_d, qw_samp_ty_cd.qw_samp_ty_ds, "
                       "qw_sample.ProcessStatus, qw_sample.qw_samp_ty_cd, qw_sample.yarb_er_stat_cd, qw_sample.zell_er_stat_cd"),
        QStringLiteral("FROM (sitefile INNER JOIN qw_sample ON sitefile.site_id = qw_sample.site_id) INNER JOIN qw_samp_ty_cd "
                       "ON qw_sample.qw_samp_ty_cd = qw_samp_ty_cd.qw_samp_ty_cd"),
        QStringLiteral("WHERE ((ifnull(qw_sample.qw_sample_id <> :clone_source_id, 1) AND qw_samp_ty_cd.qw_samp_ty_nm <> 'SWXS' "
                       "AND qw_samp_ty_cd.qw_samp_ty_nm <> 'GWWP')")};
    // Before setcloneform no sample is left out.
    Params params{{QStringLiteral("clone_source_id"), clone_source_id.isEmpty() ? QVariant() : QVariant(clone_source_id.toInt())}};
    // group adds " AND (a OR b ...)" inside the outer bracket opened after WHERE, and an empty
    // list adds nothing. For example, with both SWQW and GWQW checked the query gets AND (SWQW =
    // OR GWQW =); with neither checked, type does not restrict the list.
    const auto group = [&sql](const QStringList& conditions) {
        if (conditions.isEmpty())
            return;
        sql << QStringLiteral(" AND (") << conditions.join(QStringLiteral("\nOR ")) << QStringLiteral(")");
    };

    QStringList types;
    if (ui->cbSWQW->isChecked())
        types << QStringLiteral("(qw_samp_ty_cd.qw_samp_ty_nm) = 'SWQW'");
    if (ui->cbGWQW->isChecked())
        types << QStringLiteral("(qw_samp_ty_cd.qw_samp_ty_nm) = 'GWQW'");
    group(types);

    QStringList statuses;
    if (ui->cbMeasStatus->isChecked()) {
        // Each box stands for one ProcessStatus value. If Meas Status is on but none of these
        // boxes is checked, statuses stays empty and no status restriction is added.
        const std::pair<QCheckBox*, int> boxes[] = {{ui->cbNEW, 1},    {ui->CBUpdated, 2}, {ui->CBProcessed, 3},
                                                    {ui->CbError, 4},  {ui->CBEMAIL, 6},   {ui->CBGENBATCH, 5}};
        for (const auto& [box, status] : boxes)
            if (box->isChecked())
                statuses << QStringLiteral("(qw_sample.ProcessStatus) = %1").arg(status);
    }
    group(statuses);

    // A range with a date that is no date lists nothing rather than every sample, as if that date were
    // not set; the window says why.
    const QString dateProblem = dateRangeProblem();
    ui->lbFilterProblem->setText(dateProblem.isEmpty() ? QString()
                                                       : dateProblem + QStringLiteral(" No sample is listed until then."));
    ui->lbFilterProblem->setVisible(!dateProblem.isEmpty());
    // The always-false condition "0" empties the result while a range date is not a date.
    if (!dateProblem.isEmpty())
        group({QStringLiteral("0")});

    // From the start of the begin day to the end of the end day: a sample taken at any time on the end
    // day is in the range.
    double begin = 0, end = 0;
    // date() fails for a blank field, so a range with either date blank adds no date restriction.
    // With begin 03/01 and end 03/05, the bound values are 03/01 00:00 and 03/06 00:00, and the
    // upper bound is strict.
    if (ui->cbDateRange->isChecked() && ui->esbegindate->date(&begin) && ui->esEndDate->date(&end)) {
        group({QStringLiteral("(qw_sample.sample_start_dt) >= :start_date AND (qw_sample.sample_start_dt) < :end_date")});
        params.insert(QStringLiteral("start_date"), brix::text::tdatetimeToIso(begin));
        params.insert(QStringLiteral("end_date"), brix::text::tdatetimeToIso(end + 1));
    }

    if (ui->cbStationSearch->isChecked() && !ui->edStationSearch->text().isEmpty()) {
        // likeEscape makes a typed % or _ match itself. The surrounding % signs turn the text into
        // a substring search, and '\\' reaches SQL as a single backslash escape character.
        group({QStringLiteral("sitefile.site_no LIKE :station ESCAPE '\\'")});
        params.insert(QStringLiteral("station"),
                      QLatin1Char('%') + brix::db::likeEscape(ui->edStationSearch->text()) + QLatin1Char('%'));
    }
    // This bracket closes the one opened after WHERE, so every added AND group stays inside it.
    sql << QStringLiteral(") ORDER BY qw_sample.sample_start_dt DESC");

    const RowSet rows = open_local_db().select(sql.join(QLatin1Char('\n')), params);
    // The old rows are removed before refilling, so a reread never mixes two results.
    QUMeasSelect->removeRows(0, QUMeasSelect->rowCount());
    for (int r = 0; r < rows.count(); ++r) {
        QList<QStandardItem*> items;
        for (int c = 0; c < ColumnCount; ++c)
            items << new QStandardItem;
        const QVariant status = rows.value(r, QStringLiteral("yarb_er_stat_cd"));
        items[ColStatus]->setText(entry_status_word(status));
        // Only a status inside the range MSError..MSUnstarted gets a glyph. A NULL or out-of-range
        // status still gets its text from entry_status_word.
        if (!status.isNull() && status.toInt() >= MSError && status.toInt() <= MSUnstarted)
            items[ColStatus]->setIcon(brix::ui::StatusButton::glyph(status_glyph(StatusCodeType(status.toInt()))));
        items[ColStatus]->setData(rows.value(r, QStringLiteral("qw_sample_id")).toInt(), Qt::UserRole);
        items[ColType]->setText(rows.text(r, QStringLiteral("qw_samp_ty_ds")));
        items[ColXfer]->setText(process_status_word(rows.value(r, QStringLiteral("ProcessStatus"))));
        items[ColStart]->setText(rows.text(r, QStringLiteral("sample_start_d")));
        items[ColSite]->setText(rows.text(r, QStringLiteral("site_info")));
        items[ColFieldId]->setText(rows.text(r, QStringLiteral("FieldID")));
        items[ColStation]->setText(rows.text(r, QStringLiteral("station_nm")));
        // Every cell carries its full text as a tooltip, because sizeColumnsToUsualContent may
        // elide long texts.
        for (QStandardItem* i : items)
            i->setToolTip(i->text());
        QUMeasSelect->appendRow(items);
    }
    // One long station name elides (its whole text the tooltip) rather than widening the picker.
    brix::ui::sizeColumnsToUsualContent(ui->cxGrid1);
    brix::ui::goToFirstRow(ui->cxGrid1);
}

#include "moc_conefromformsrc.cpp"
