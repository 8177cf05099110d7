#include "siteeditform.h"

#include "ui_siteeditform.h"

#include "platform/loader/entry.h"
#include "platform/text/numtext.h"
#include "platform/ui/colors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusals.h"
#include "platform/ui/windowkit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

using brix::db::Params;
using brix::ui::MessageBox;

namespace {

// The water-level note sheet takes these numbers into items of ten characters.
constexpr int kNumberCapacity = 10;

QVariant textOrNull(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

}  // namespace

Tsiteeditform::Tsiteeditform(const brix::db::Connection& db, int siteId, QWidget* parent)
    : EditWindow(parent), ui(std::make_unique<Ui::Tsiteeditform>()), m_db(db), m_siteId(siteId)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(m_siteId ? QStringLiteral("Edit Site") : QStringLiteral("Add Site"));
    // The same column names as the table, so load and save walk one list.
    m_defaults = {{QStringLiteral("C247"), ui->C247},
                  {QStringLiteral("C79"), ui->C79},
                  {QStringLiteral("gw_pri_use"), ui->gw_pri_use},
                  {QStringLiteral("gw_well_type"), ui->gw_well_type},
                  {QStringLiteral("gw_casing_mat"), ui->gw_casing_mat}};
    ui->agency_cd->lineEdit()->setMaxLength(5);
    // The datum is the site's own column (sitefile and its copy in the defaults); the others are defaults.
    m_coded = {{QStringLiteral("C243"), ui->C243, QStringLiteral("243")},
               {QStringLiteral("C238"), ui->C238, QStringLiteral("238")},
               {QStringLiteral("C239"), ui->C239, QStringLiteral("239")},
               {QStringLiteral("C244"), ui->C244, QStringLiteral("244")},
               {QStringLiteral("C276"), ui->C276, QStringLiteral("276")},
               {QStringLiteral("alt_datum_cd"), ui->alt_datum_cd, QStringLiteral("245")}};
    loadCodeLists();
    // A number entry turns red as soon as it holds what the note sheet could not take as typed.
    m_plain = ui->alt_va->palette().color(QPalette::Base);
    for (QLineEdit* f : numberFields())
        connect(f, &QLineEdit::textChanged, this, [this, f] { markNumber(f); });
    connect(ui->btSave, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { btSaveClick(); }); });
    setCancelButton(ui->btCancel);
    // There is no CLOSE: leaving by Escape or the close box is Cancel, and the caller hears nothing was saved.
    setLeaveResult(QDialog::Rejected);
    loadAgencies();
    if (m_siteId)
        loadSite();
    else
        ui->agency_cd->setCurrentIndex(ui->agency_cd->count() > 0 ? 0 : -1);
    m_loaded = entries();
    const auto compare = [this] { setModified(entries() != m_loaded); };
    connect(ui->agency_cd, &QComboBox::currentTextChanged, this, compare);
    for (QLineEdit* entry : findChildren<QLineEdit*>())
        connect(entry, &QLineEdit::textChanged, this, compare);
    for (QCheckBox* flag : {ui->gw_fg, ui->sw_fg})
        connect(flag, &QCheckBox::toggled, this, compare);
    ui->site_no->setFocus();
    brix::ui::centreOver(this, parent);
}

Tsiteeditform::~Tsiteeditform() = default;

QStringList Tsiteeditform::entries() const
{
    QStringList e{ui->agency_cd->currentText(), ui->site_no->text(),      ui->station_nm->text(),
                  ui->FieldID->text(),          ui->alt_va->text(),
                  ui->well_depth_va->text(),    ui->mpnt_height_va->text(),
                  ui->gw_fg->isChecked() ? QStringLiteral("gw") : QString(),
                  ui->sw_fg->isChecked() ? QStringLiteral("sw") : QString()};
    for (const auto& [column, field] : m_defaults)
        e << field->text();
    for (const CodedField& c : m_coded)
        e << c.field->currentText();
    return e;
}

void Tsiteeditform::loadCodeLists()
{
    const auto rows = m_db.select(QStringLiteral(
        "SELECT HARVPARAMCODE, Label FROM FLU_HARV_PARAMCODES_DETAIL ORDER BY HARVPARAMCODE COLLATE BINARY, "
        "HARVCODE COLLATE BINARY"));
    const int usual = fontMetrics().averageCharWidth() * 40;
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    // Beside the captions, within the screen.
    const int widest = (screen ? screen->availableGeometry().width() : 1366) * 2 / 3;
    for (const CodedField& c : std::as_const(m_coded)) {
        int longest = 0;
        for (int r = 0; r < rows.count(); ++r)
            if (rows.text(r, QStringLiteral("HARVPARAMCODE")) == c.item) {
                const QString label = rows.text(r, QStringLiteral("Label"));
                c.field->addItem(label);
                longest = std::max(longest, c.field->fontMetrics().horizontalAdvance(label));
            }
        c.field->setCurrentIndex(-1);
        // The descriptions differ at their ends ("... DATUM (LSD)", "... POINT (MP)"): the field is as wide
        // as its longest description needs to show whole, as far as the screen has room, so that what is
        // picked or loaded reads whole. Typing never widens it.
        c.field->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c.field->setMinimumContentsLength(30);
        c.field->setMinimumWidth(std::min(std::max(usual, wholeTextWidth(c.field, longest)), widest));
        c.field->view()->setMinimumWidth(longest + 40);
        // Typed, a description is completed from the list whatever its case.
        c.field->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    }
}

int Tsiteeditform::wholeTextWidth(const QComboBox* field, int textWidth)
{
    // The combo writes its text in an edit without a frame on its edit field, which keeps two pixels of
    // margin on each side and a cursor's width beside the text.
    QStyleOptionComboBox option;
    option.initFrom(field);
    option.editable = true;
    option.frame = field->hasFrame();
    option.rect = QRect(0, 0, 1000, field->sizeHint().height());
    const QRect edit = field->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, field);
    const QFontMetrics fm = field->fontMetrics();
    return option.rect.width() - edit.width() + textWidth + 1 + std::max(0, -fm.minLeftBearing())
           + std::max(0, -fm.minRightBearing()) + 2 * 2;
}

bool Tsiteeditform::takeListSpelling()
{
    // The agency codes: one of the list typed in another case is taken as the list spells it (the batch
    // files carry it as stored); one the list does not hold may still be typed.
    if (const int i = ui->agency_cd->findText(agencyText(), Qt::MatchFixedString); i >= 0 && !agencyText().isEmpty())
        ui->agency_cd->setEditText(ui->agency_cd->itemText(i));
    if (const int i = ui->agency_cd->findText(ui->C247->text().trimmed(), Qt::MatchFixedString);
        i >= 0 && !ui->C247->text().trimmed().isEmpty())
        ui->C247->setText(ui->agency_cd->itemText(i));
    for (const CodedField& c : std::as_const(m_coded)) {
        const QString typed = c.field->currentText().trimmed();
        if (typed.isEmpty())
            continue;
        // Found without regard to case or blanks around it, stored as the list spells it.
        const int i = c.field->findText(typed, Qt::MatchFixedString);
        if (i >= 0) {
            c.field->setCurrentIndex(i);
            c.field->setEditText(c.field->itemText(i));
            continue;
        }
        brix::ui::showRefusal(this,
                              QStringLiteral("%1: \"%2\" is not in its list, so the water-level sheet could not take it. "
                                             "Pick it from the list (Alt+Down), or leave the field empty. Nothing was saved.")
                                  .arg(brix::ui::fieldCaption(c.field), typed),
                              c.field, brix::ui::MsgKind::Warning);
        return false;
    }
    return true;
}

void Tsiteeditform::loadAgencies()
{
    // Favourites first; a code that is not in the list may still be typed.
    const auto rows = m_db.select(QStringLiteral(
        "SELECT agency_cd, agency_nm FROM agency WHERE trim(ifnull(agency_cd, '')) <> '' "
        "ORDER BY CASE WHEN favorite <> 0 THEN 0 ELSE 1 END, agency_cd"));
    for (int r = 0; r < rows.count(); ++r) {
        ui->agency_cd->addItem(rows.text(r, QStringLiteral("agency_cd")).trimmed());
        ui->agency_cd->setItemData(r, rows.text(r, QStringLiteral("agency_nm")).trimmed(), Qt::ToolTipRole);
    }
}

void Tsiteeditform::loadSite()
{
    const Params key{{QStringLiteral("site_id"), m_siteId}};
    const auto site = m_db.select(QStringLiteral("SELECT * FROM sitefile WHERE site_id = :site_id"), key);
    if (site.isEmpty())
        throw brix::db::DbError(QStringLiteral("The site no longer exists."));
    ui->agency_cd->setEditText(site.text(0, QStringLiteral("agency_cd")).trimmed());
    ui->site_no->setText(site.text(0, QStringLiteral("site_no")).trimmed());
    ui->station_nm->setText(site.text(0, QStringLiteral("station_nm")).trimmed());
    ui->FieldID->setText(site.text(0, QStringLiteral("FieldID")).trimmed());
    ui->gw_fg->setChecked(site.value(0, QStringLiteral("gw_fg")).toInt() != 0);
    ui->sw_fg->setChecked(site.value(0, QStringLiteral("sw_fg")).toInt() != 0);
    ui->alt_va->setText(site.text(0, QStringLiteral("alt_va")).trimmed());
    ui->alt_datum_cd->setEditText(site.text(0, QStringLiteral("alt_datum_cd")).trimmed());
    ui->well_depth_va->setText(site.text(0, QStringLiteral("well_depth_va")).trimmed());
    ui->mpnt_height_va->setText(site.text(0, QStringLiteral("mpnt_height_va")).trimmed());

    const auto defaults = m_db.select(QStringLiteral("SELECT * FROM gw_lvl_default WHERE site_id = :site_id"), key);
    if (!defaults.isEmpty()) {
        for (const auto& [column, field] : m_defaults)
            field->setText(defaults.text(0, column).trimmed());
        // As stored, also a text its list does not hold: Save names it then.
        for (const CodedField& c : std::as_const(m_coded))
            if (c.column != QLatin1String("alt_datum_cd"))
                c.field->setEditText(defaults.text(0, c.column).trimmed());
    }
}

QString Tsiteeditform::agencyText() const
{
    return ui->agency_cd->currentText().trimmed();
}

bool Tsiteeditform::checkForm()
{
    auto refuse = [this](QWidget* field, const QString& text) {
        brix::ui::showRefusal(this, text, field, brix::ui::MsgKind::Warning);
        return false;
    };
    if (agencyText().isEmpty())
        return refuse(ui->agency_cd, QStringLiteral("Enter the agency code of the site."));
    if (ui->site_no->text().trimmed().isEmpty())
        return refuse(ui->site_no, QStringLiteral("Enter the site number."));
    // The water-level sheet computes with these; a text that is not a number would only fail there.
    for (QLineEdit* field : numberFields())
        if (const QString problem = numberProblem(field); !problem.isEmpty())
            return refuse(field, problem + QStringLiteral(" Nothing was saved."));
    return takeListSpelling();
}

QList<QLineEdit*> Tsiteeditform::numberFields() const
{
    return {ui->alt_va, ui->mpnt_height_va, ui->well_depth_va, ui->C79};
}

QString Tsiteeditform::numberProblem(QLineEdit* field) const
{
    const QString t = field->text().trimmed();
    const bool number = brix::text::isNumberOrBlank(t);
    if (number && t.size() <= kNumberCapacity)
        return QString();
    const QString caption = brix::ui::fieldCaption(field);
    if (!number)
        return QStringLiteral("%1: \"%2\" is not a number. Type it with \".\" as the decimal separator, or leave it "
                              "empty.")
            .arg(caption, t);
    return QStringLiteral("%1: \"%2\" is longer than the %3 characters the water-level note sheet holds.")
        .arg(caption, t)
        .arg(kNumberCapacity);
}

void Tsiteeditform::markNumber(QLineEdit* field)
{
    QPalette p = field->palette();
    p.setColor(QPalette::Base, numberProblem(field).isEmpty() ? m_plain : QColor(brix::ui::winColor(brix::ui::colors::Red)));
    field->setPalette(p);
}

void Tsiteeditform::saveSite()
{
    brix::db::Transaction tx(m_db);
    const QString agency = agencyText();
    const QString siteNo = ui->site_no->text().trimmed();
    const int same = m_db.scalar(QStringLiteral("SELECT count(*) FROM sitefile "
                                                "WHERE trim(agency_cd) = :agency_cd COLLATE NOCASE "
                                                "AND trim(site_no) = :site_no COLLATE NOCASE AND site_id <> :site_id"),
                                 {{QStringLiteral("agency_cd"), agency},
                                  {QStringLiteral("site_no"), siteNo},
                                  {QStringLiteral("site_id"), m_siteId}})
                         .toInt();
    if (same > 0)
        throw brix::db::DbError(
            QStringLiteral("Site (%1) %2 already exists. An agency's site number can be used for one site only.")
                .arg(agency, siteNo));

    Params site{{QStringLiteral("agency_cd"), agency},
                {QStringLiteral("site_no"), siteNo},
                {QStringLiteral("station_nm"), textOrNull(ui->station_nm->text())},
                {QStringLiteral("FieldID"), textOrNull(ui->FieldID->text())},
                {QStringLiteral("gw_fg"), ui->gw_fg->isChecked()},
                {QStringLiteral("sw_fg"), ui->sw_fg->isChecked()},
                {QStringLiteral("alt_va"), textOrNull(ui->alt_va->text())},
                {QStringLiteral("alt_datum_cd"), textOrNull(ui->alt_datum_cd->currentText())},
                {QStringLiteral("well_depth_va"), textOrNull(ui->well_depth_va->text())},
                {QStringLiteral("mpnt_height_va"), textOrNull(ui->mpnt_height_va->text())}};
    int id = m_siteId;
    if (id == 0) {
        m_db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm, FieldID, gw_fg, sw_fg, alt_va, "
                                 "alt_datum_cd, well_depth_va, mpnt_height_va) VALUES (:agency_cd, :site_no, "
                                 ":station_nm, :FieldID, :gw_fg, :sw_fg, :alt_va, :alt_datum_cd, :well_depth_va, "
                                 ":mpnt_height_va)"),
                  site);
        id = int(m_db.lastInsertId());
    } else {
        site.insert(QStringLiteral("site_id"), id);
        const int changed = m_db.exec(
            QStringLiteral("UPDATE sitefile SET agency_cd = :agency_cd, site_no = :site_no, station_nm = :station_nm, "
                           "FieldID = :FieldID, gw_fg = :gw_fg, sw_fg = :sw_fg, alt_va = :alt_va, "
                           "alt_datum_cd = :alt_datum_cd, well_depth_va = :well_depth_va, "
                           "mpnt_height_va = :mpnt_height_va WHERE site_id = :site_id"),
            site);
        if (changed != 1)
            throw brix::db::DbError(QStringLiteral("The site no longer exists."));
    }

    // Readers join the defaults to the site and may take either table's copy of the shared columns,
    // so both copies always hold the same values.
    Params defaults{{QStringLiteral("site_id"), id},
                    {QStringLiteral("FieldID"), site.value(QStringLiteral("FieldID"))},
                    {QStringLiteral("alt_va"), site.value(QStringLiteral("alt_va"))},
                    {QStringLiteral("alt_datum_cd"), site.value(QStringLiteral("alt_datum_cd"))},
                    {QStringLiteral("well_depth_va"), site.value(QStringLiteral("well_depth_va"))},
                    {QStringLiteral("mpnt_height_va"), site.value(QStringLiteral("mpnt_height_va"))}};
    for (const auto& [column, field] : m_defaults)
        defaults.insert(column, textOrNull(field->text()));
    for (const CodedField& c : std::as_const(m_coded))
        if (c.column != QLatin1String("alt_datum_cd"))
            defaults.insert(c.column, textOrNull(c.field->currentText()));
    QStringList columns = defaults.keys();
    QStringList sets, names;
    for (const QString& c : columns) {
        names << QLatin1Char(':') + c;
        if (c != QLatin1String("site_id"))
            sets << c + QStringLiteral(" = :") + c;
    }
    // Column names come from the fixed list above, never from input.
    if (m_db.exec(QStringLiteral("UPDATE gw_lvl_default SET %1 WHERE site_id = :site_id").arg(sets.join(QStringLiteral(", "))),
                  defaults)
        == 0)
        m_db.exec(QStringLiteral("INSERT INTO gw_lvl_default (%1) VALUES (%2)")
                      .arg(columns.join(QStringLiteral(", ")), names.join(QStringLiteral(", "))),
                  defaults);
    tx.commit();
    m_siteId = id;
}

void Tsiteeditform::btSaveClick()
{
    if (!checkForm())
        return;
    try {
        saveSite();
    } catch (const brix::db::DbError& e) {
        // The transaction rolled back: nothing was written, and the entries stay for the user to correct.
        MessageBox::warning(this, e.message(), QStringLiteral("Site not saved"));
        return;
    }
    closeWindow(QDialog::Accepted);
}

#include "moc_siteeditform.cpp"
