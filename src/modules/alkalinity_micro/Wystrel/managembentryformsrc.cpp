/*
 * Shows and saves one media lot or one supply lot. Through m_names, the kind given to the
 * constructor picks the table, the key column, the captions and the rows of fields shown. loadform
 * reads the lot whose key it is given and switches to adding a new lot when there is none. While
 * m_formloading is set, field changes are ignored; after that, changeHandler sets m_datachanged
 * and swaps the Save/Cancel panel in for the Close panel. btsaveClick runs checkform; writeRow
 * then updates or inserts the row in a transaction and returns its key, and loadform reads the
 * stored row back, which puts a new lot into edit mode.
 */
#include "managembentryformsrc.h"

#include "ui_managembentryformsrc.h"

#include "common/bugtablerecsrc.h"
#include "common/conndbsrc.h"
#include "common/getcodesrc.h"
#include "common/loadnumpadutilssrc.h"
#include "platform/db/database.h"
#include "platform/loader/entry.h"
#include "platform/text/numtext.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/refusals.h"

using brix::db::Connection;
using brix::db::Params;
using brix::ui::MessageBox;

namespace wystrel {

namespace {

// Heads the message btsaveClick shows when a save is refused, above one line for each refused
// field.
const QString kCannotSave = QStringLiteral("THE ENTRY CANNOT BE SAVED!       ");

// The column's value of a whole number of days: NULL for a blank field.
QVariant dayCount(const QString& text)
{
    // If parseWhole fails the result is a null QVariant, so a blank field is stored as NULL; "14"
    // is stored as 14. Before a save gets here, checkform refuses text that is neither blank nor
    // whole.
    int days = 0;
    return brix::text::parseWhole(text, &days) ? QVariant(days) : QVariant();
}

}  // namespace

TManageMbEntryform::TManageMbEntryform(MbLotKind kind, QWidget* parent)
    : EditWindow(parent), ui(std::make_unique<Ui::TManageMbEntryform>()), m_kind(kind), m_names(namesOf(kind))
{
    ui->setupUi(this);
    // m_names was filled from the kind in the initialiser list, so it is ready before the body
    // uses it.
    setObjectName(QLatin1String(m_names.entryClass));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setClosesOnlyThroughButtons();

    // Hidden fields take their whole row with them, so that no gap is left.
    const bool media = isMedia();
    // The media form shows the media type row and the supply form shows the supply type row; the
    // expiry, preparation, pour and days rows belong to media only.
    ui->fieldsLayout->setRowVisible(ui->mediatype, media);
    ui->fieldsLayout->setRowVisible(ui->supply_type, !media);
    for (QLayout* row : {static_cast<QLayout*>(ui->expRow), static_cast<QLayout*>(ui->prepRow),
                         static_cast<QLayout*>(ui->pourRow), static_cast<QLayout*>(ui->daysRow)})
        ui->fieldsLayout->setRowVisible(row, media);
    if (media) {
        // In the media form the source field takes the name of the column writeRow stores it in.
        ui->source->setObjectName(QStringLiteral("mediafrom"));
        ui->lbl_source->setText(QStringLiteral("Media &From"));
    } else {
        ui->cbNA_RecDate->setText(QStringLiteral("Date Not A&vailable"));
    }

    // A label's size hint measures its text with the mnemonic marker taken out, which can come out a few
    // pixels short of the text drawn with its underline (a clipped "Test Media Type").
    for (QLabel* label : findChildren<QLabel*>())
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QString(label->text()).remove(QLatin1Char('&'))) + 6);

    const int pad = ui->pour_exp_days->addButton(QStringLiteral("..."), QIcon(), QStringLiteral("Number pad"));
    ui->pour_exp_days->button(pad)->setObjectName(QStringLiteral("btNumberPad"));
    // Typed as it stands and marked while it is no whole number of days: a key refused unseen would turn
    // "3,5" into 35. A microbiology count keeps five characters of it.
    brix::ui::markWhileNotWholeNumber(ui->pour_exp_days);
    ui->pour_exp_days->lineEdit()->setMaxLength(bugwidth::pourDays);
    // Wide enough for seven zeros plus a margin of 12 pixels.
    ui->pour_exp_days->lineEdit()->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    ui->pour_exp_days->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // This button appends codes picked from the supply type list (supply_typeButtonClick).
    const int pick = ui->supply_type->addButton(QStringLiteral("..."), QIcon(), QStringLiteral("Pick from the list of supply types"));
    ui->supply_type->button(pick)->setObjectName(QStringLiteral("btPickSupplyType"));

    // mediatypeChange also runs when fillTypes adds the first type to the empty box and when
    // loadform sets a stored lot's type.
    connect(ui->mediatype, &QComboBox::currentIndexChanged, this, &TManageMbEntryform::mediatypeChange);
    for (QLineEdit* e : {ui->source, ui->lot_num})
        connect(e, &QLineEdit::textChanged, this, &TManageMbEntryform::changeHandler);
    for (brix::ui::ButtonEdit* e : {static_cast<brix::ui::ButtonEdit*>(ui->supply_type),
                                    static_cast<brix::ui::ButtonEdit*>(ui->pour_exp_days),
                                    static_cast<brix::ui::ButtonEdit*>(ui->received_dt),
                                    static_cast<brix::ui::ButtonEdit*>(ui->media_exp_dt),
                                    static_cast<brix::ui::ButtonEdit*>(ui->media_prep_dt),
                                    static_cast<brix::ui::ButtonEdit*>(ui->media_pour_dt)})
        connect(e, &brix::ui::ButtonEdit::textChanged, this, &TManageMbEntryform::changeHandler);
    for (QCheckBox* box : {ui->cbNA_RecDate, ui->cbNAMediaPrepDate, ui->cbNAMediaPourDate})
        connect(box, &QCheckBox::toggled, this, &TManageMbEntryform::cbNAClick);
    connect(ui->pour_exp_days, &brix::ui::ButtonEdit::buttonClicked, this,
            [this] { brix::guardHandler([this] { pour_exp_daysButtonClick(); }); });
    connect(ui->supply_type, &brix::ui::ButtonEdit::buttonClicked, this,
            [this] { brix::guardHandler([this] { supply_typeButtonClick(); }); });
    connect(ui->btsave, &QPushButton::clicked, this, &TManageMbEntryform::btsaveClick);
    connect(ui->btcancel, &QPushButton::clicked, this, &TManageMbEntryform::btcancelClick);
    connect(ui->btClose, &QPushButton::clicked, this, &TManageMbEntryform::btCloseClick);

    // Only the media form loads types; the supply form's type is free text with a pick button.
    if (media)
        fillTypes();
}

TManageMbEntryform::~TManageMbEntryform() = default;

void TManageMbEntryform::fillTypes()
{
    // Adding the first type selects it and runs mediatypeChange; with m_formloading set, its
    // cbNAClick does not count that as an edit.
    m_formloading = true;
    try {
        const auto types =
            // In the table's own order, as the types were entered; the unique index on the name would
            // otherwise hand them back sorted.
            open_local_db().select(QStringLiteral("SELECT mediaType FROM FLU_AGARMEDIATYPE ORDER BY rowid"));
        for (int r = 0; r < types.count(); ++r)
            ui->mediatype->addItem(types.text(r, QStringLiteral("mediaType")).trimmed());
    } catch (...) {
        // Without the list of types the form still shows and keeps a stored lot's own type.
    }
    m_formloading = false;
}

void TManageMbEntryform::clearControls()
{
    // Index -1 shows no type; loadform calls this with m_formloading already set, so none of these
    // resets counts as an edit.
    ui->mediatype->setCurrentIndex(-1);
    for (QLineEdit* e : {ui->source, ui->lot_num})
        e->clear();
    ui->supply_type->setText(QString());
    ui->pour_exp_days->setText(QString());
    for (MbDateEdit* d : {ui->received_dt, ui->media_exp_dt, ui->media_prep_dt, ui->media_pour_dt})
        d->clear();
    for (QCheckBox* box : {ui->cbNA_RecDate, ui->cbNAMediaPrepDate, ui->cbNAMediaPourDate})
        box->setChecked(false);
}

void TManageMbEntryform::loadform(const QString& index)
{
    m_formloading = true;
    clearControls();
    m_index = index.trimmed();
    brix::db::RowSet row;
    bool isKey = false;
    const qlonglong key = m_index.toLongLong(&isKey);
    // Only a whole number is looked up. An empty or other text, like a key with no row, opens the
    // form to add a new lot; the table and key column come from m_names, and the key is bound.
    if (isKey)
        row = open_local_db().select(QStringLiteral("SELECT * FROM %1 WHERE %2 = :key").arg(QLatin1String(m_names.table),
                                                                                            QLatin1String(m_names.key)),
                                     {{QStringLiteral("key"), key}});
    if (row.isEmpty()) {
        m_formmode = addMode;
        setWindowTitle(QLatin1String(m_names.addCaption));
        ui->btsave->setText(QStringLiteral("&Add"));
        // A new lot is not stored until its first save, so only Save or Cancel leave it.
        m_datachanged = true;
    } else {
        m_formmode = editMode;
        setWindowTitle(QLatin1String(m_names.editCaption));
        ui->btsave->setText(QStringLiteral("&Accept"));
        if (isMedia()) {
            const QString type = row.text(0, QStringLiteral("mediatype")).trimmed();
            // MatchFixedString compares without regard to case, so "tsa" finds a listed "TSA".
            int at = ui->mediatype->findText(type, Qt::MatchFixedString);
            // A type no longer in the list is kept as the lot has it.
            if (at < 0 && !type.isEmpty()) {
                ui->mediatype->addItem(type);
                at = ui->mediatype->count() - 1;
            }
            // Setting the index runs mediatypeChange, which sets the prep and pour N/A boxes from
            // the type's ShowPrepDate and ShowPourDate rather than from the lot; a type missing
            // from the table leaves both unchecked.
            ui->mediatype->setCurrentIndex(at);
            ui->source->setText(row.text(0, QStringLiteral("mediafrom")).trimmed());
            ui->media_exp_dt->setStored(row.text(0, QStringLiteral("media_exp_dt")));
            ui->media_prep_dt->setStored(row.text(0, QStringLiteral("media_prep_dt")));
            ui->media_pour_dt->setStored(row.text(0, QStringLiteral("media_pour_dt")));
            ui->pour_exp_days->setText(row.text(0, QStringLiteral("pour_exp_days")).trimmed());
        } else {
            ui->supply_type->setText(row.text(0, QStringLiteral("supply_type")).trimmed());
            ui->source->setText(row.text(0, QStringLiteral("source")).trimmed());
        }
        ui->lot_num->setText(row.text(0, QStringLiteral("lot_num")).trimmed());
        ui->received_dt->setStored(row.text(0, QStringLiteral("received_dt")));
        // A lot stored without a received date was saved with the date marked not available.
        ui->cbNA_RecDate->setChecked(ui->received_dt->isBlank());
        m_datachanged = false;
    }
    // The flags are cleared before m_formloading drops, so the panels below show Close for a
    // stored lot and Save/Cancel for a new one.
    m_edited = false;
    setModified(false);
    m_formloading = false;
    showDates();
    setPanels();
    (isMedia() ? static_cast<QWidget*>(ui->mediatype) : static_cast<QWidget*>(ui->supply_type))->setFocus();
}

void TManageMbEntryform::changeHandler()
{
    // Field changes made while loadform or fillTypes fills the form are not edits.
    if (m_formloading)
        return;
    m_datachanged = true;
    m_edited = true;
    // What the user typed is what a log-out asks about; a new lot opened and left as it came holds nothing.
    setModified();
    setPanels();
}

void TManageMbEntryform::mediatypeChange()
{
    const QString type = ui->mediatype->currentText().trimmed();
    brix::guardHandler([&] {
        const auto rows = open_local_db().select(
            QStringLiteral("SELECT ShowPrepDate, ShowPourDate FROM FLU_AGARMEDIATYPE WHERE mediaType = :t"),
            {{QStringLiteral("t"), type}});
        if (rows.isEmpty())
            return;
        // A flag of 0 checks the N/A box, which hides the date and drops it from checkform. A type
        // not in the table, or a failed query, leaves both boxes as they were.
        ui->cbNAMediaPrepDate->setChecked(rows.value(0, QStringLiteral("ShowPrepDate")).toInt() == 0);
        ui->cbNAMediaPourDate->setChecked(rows.value(0, QStringLiteral("ShowPourDate")).toInt() == 0);
    });
    // Runs even when the query found nothing, so the dates shown always follow the boxes and a
    // type picked by hand counts as an edit.
    cbNAClick();
}

void TManageMbEntryform::cbNAClick()
{
    if (m_formloading)
        return;
    showDates();
    changeHandler();
}

void TManageMbEntryform::showDates()
{
    // A date marked not available is hidden, not cleared; writeRow stores none for it anyway.
    ui->received_dt->setVisible(!ui->cbNA_RecDate->isChecked());
    // The supply form has no preparation or pour date: their rows stay hidden whole.
    if (!isMedia())
        return;
    ui->media_prep_dt->setVisible(!ui->cbNAMediaPrepDate->isChecked());
    ui->media_pour_dt->setVisible(!ui->cbNAMediaPourDate->isChecked());
}

void TManageMbEntryform::setPanels()
{
    // Exactly one panel shows, and Enter presses Save while there are changes and Close otherwise.
    ui->editBtnPanel->setVisible(m_datachanged);
    ui->CloseBtnPanel->setVisible(!m_datachanged);
    ui->btsave->setDefault(m_datachanged);
    ui->btClose->setDefault(!m_datachanged);
}

void TManageMbEntryform::pour_exp_daysButtonClick()
{
    QString value = ui->pour_exp_days->text();
    if (call_numberpad(value))
        ui->pour_exp_days->setText(value.trimmed());
}

void TManageMbEntryform::supply_typeButtonClick()
{
    QString codes;
    get_codes(QStringLiteral("supply_type"), codes);
    if (codes.isEmpty())
        return;
    const QString now = ui->supply_type->text();
    // Codes are appended after a comma: "A" with "B,C" picked gives "A,B,C".
    ui->supply_type->setText(now.isEmpty() ? codes : now + QLatin1Char(',') + codes);
}

void TManageMbEntryform::checkform(brix::ui::Refusals& findings) const
{
    QVariant unused;
    auto date = [&](MbDateEdit* field, const QCheckBox* notAvailable, const QString& required, const QString& label) {
        // A date with its N/A box checked is not checked at all. A blank one is reported as
        // required, and text that storedValue cannot read is reported as not a date.
        if (notAvailable && notAvailable->isChecked())
            return;
        if (field->isBlank())
            findings.refuse(field, required);
        else if (!field->storedValue(&unused))
            findings.refuse(field, QStringLiteral(" ERROR:%1 is not a date (mm/dd/yyyy).").arg(label));
    };
    if (isMedia()) {
        if (ui->mediatype->currentText().trimmed().isEmpty())
            findings.refuse(ui->mediatype, QStringLiteral(" ERROR:Test Media Type required."));
        if (ui->lot_num->text().trimmed().isEmpty())
            findings.refuse(ui->lot_num, QStringLiteral(" ERROR:Lot Number required."));
        date(ui->received_dt, ui->cbNA_RecDate, QStringLiteral(" ERROR:Recieved Date required."), QStringLiteral("Received Date"));
        // The expiry date has no N/A box, so a media lot always needs one.
        date(ui->media_exp_dt, nullptr, QStringLiteral(" ERROR:Media Exp. Date required."), QStringLiteral("Media Exp. Date"));
        date(ui->media_prep_dt, ui->cbNAMediaPrepDate, QStringLiteral(" ERROR:Media Prep Date required."),
             QStringLiteral("Media Prep Date"));
        date(ui->media_pour_dt, ui->cbNAMediaPourDate, QStringLiteral(" ERROR:Media Pour Date required."),
             QStringLiteral("Media Pour Date"));
        // A blank number of days passes, and writeRow stores it as NULL.
        if (!brix::text::isWholeNumberOrBlank(ui->pour_exp_days->text()))
            findings.refuse(ui->pour_exp_days,
                            QStringLiteral(" ERROR:Pour Exp. Days must be a whole number of days: \"%1\" is not one.")
                                .arg(ui->pour_exp_days->text().trimmed()));
    } else {
        if (ui->supply_type->text().trimmed().isEmpty())
            findings.refuse(ui->supply_type, QStringLiteral(" ERROR:Test Media Type required."));
        if (ui->lot_num->text().trimmed().isEmpty())
            findings.refuse(ui->lot_num, QStringLiteral(" ERROR:Lot Number required."));
        date(ui->received_dt, ui->cbNA_RecDate, QStringLiteral(" ERROR:Recieved Date required."), QStringLiteral("Received Date"));
    }
}

int TManageMbEntryform::writeRow()
{
    // A date marked not available is stored as none, whatever its hidden field still holds.
    auto dateValue = [](const MbDateEdit* field, const QCheckBox* notAvailable) {
        QVariant v;
        if (!notAvailable->isChecked())
            field->storedValue(&v);
        return v;
    };
    Params p;
    p.insert(QStringLiteral("lot_num"), ui->lot_num->text().trimmed());
    p.insert(QStringLiteral("received_dt"), dateValue(ui->received_dt, ui->cbNA_RecDate));
    if (isMedia()) {
        QVariant exp;
        // The expiry date has no N/A box and is always read from its field.
        ui->media_exp_dt->storedValue(&exp);
        p.insert(QStringLiteral("mediatype"), ui->mediatype->currentText().trimmed());
        p.insert(QStringLiteral("mediafrom"), ui->source->text().trimmed());
        p.insert(QStringLiteral("media_exp_dt"), exp);
        p.insert(QStringLiteral("media_prep_dt"), dateValue(ui->media_prep_dt, ui->cbNAMediaPrepDate));
        p.insert(QStringLiteral("media_pour_dt"), dateValue(ui->media_pour_dt, ui->cbNAMediaPourDate));
        p.insert(QStringLiteral("pour_exp_days"), dayCount(ui->pour_exp_days->text()));
    } else {
        p.insert(QStringLiteral("supply_type"), ui->supply_type->text().trimmed());
        p.insert(QStringLiteral("source"), ui->source->text().trimmed());
    }
    // A new lot is one the user wants to find again: a favourite. A supply lot becomes one again on
    // every save.
    if (m_formmode == addMode || !isMedia())
        p.insert(QStringLiteral("favorite"), -1);

    const QString table = QLatin1String(m_names.table);
    const QString keyColumn = QLatin1String(m_names.key);
    try {
        const Connection db = open_local_db();
        brix::db::Transaction tx(db);
        int key = 0;
        if (m_formmode == editMode) {
            QStringList sets;
            for (auto it = p.cbegin(); it != p.cend(); ++it)
                sets << QStringLiteral("%1 = :%1").arg(it.key());
            Params q = p;
            key = m_index.toInt();
            q.insert(QStringLiteral("key"), key);
            // Each parameter becomes "column = :column", and the key is bound apart from them. Any
            // count other than one row changed throws, and the catch below reports it.
            if (db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :key").arg(table, sets.join(QStringLiteral(", ")), keyColumn),
                        q) != 1)
                throw brix::db::DbError(QStringLiteral("This lot is no longer in the list (another window deleted it); "
                                                       "nothing was saved."));
        } else {
            // Columns and placeholders come from one keys() list, so each column lines up with its
            // own placeholder.
            const QStringList names = p.keys();
            QStringList values;
            for (const QString& c : names)
                values << QLatin1Char(':') + c;
            db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(table, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))),
                    p);
            key = int(db.lastInsertId());
        }
        // Commit runs only after the statement succeeded; a throw skips it and goes to the message
        // below.
        tx.commit();
        return key;
    } catch (...) {
        MessageBox::error(this, brix::exceptionText(std::current_exception()), QStringLiteral("The entry was not saved"));
        // 0 tells btsaveClick that nothing was stored.
        return 0;
    }
}

void TManageMbEntryform::btsaveClick()
{
    brix::ui::Refusals findings;
    checkform(findings);
    if (findings.refused()) {
        MessageBox::information(this, kCannotSave + QLatin1Char('\n') + findings.lines().join(QLatin1Char('\n')));
        // After the box, which gives the focus back to where it was (an "N/A" box, the Add button): the
        // first field refused takes it with its text selected, so the correction typed next lands there.
        findings.goToFirst();
        return;
    }
    const int key = writeRow();
    if (key == 0)
        return;
    // Reading the stored row back resets the flags, shows the Close panel and puts a new lot into
    // edit mode under its new key.
    brix::guardHandler([&] { loadform(QString::number(key)); });
}

void TManageMbEntryform::btcancelClick()
{
    // A lot not yet stored is given up at once.
    if (m_formmode == addMode) {
        // Cancel on a new lot closes without asking.
        closeWindow(QDialog::Rejected);
        return;
    }
    if (!MessageBox::question(this, QStringLiteral("Cancel Changes?")))
        return;
    // Reloading the stored row drops every edit and the N/A choices made since.
    brix::guardHandler([this] { loadform(m_index); });
}

void TManageMbEntryform::btCloseClick()
{
    // The Close panel shows only while there are no unsaved changes, so closing here leaves
    // nothing behind.
    accept();
}

}  // namespace wystrel

#include "moc_managembentryformsrc.cpp"
