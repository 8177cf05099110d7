/*
 * Builds the add/edit window of one pick-list row from an EntryWindowLayout. The constructor makes
 * one labelled QLineEdit per field, in field order, so m_edits[i] always pairs with fields[i].
 * addRow and editRow fill the edits and set the mode. save checks the typed text and then writes
 * one INSERT or UPDATE in a transaction; btSaveClick records the success and closes the window.
 * runEntryWindow wraps one modal run and returns the key, and editFromList ties it to a
 * PickListGrid, reloading the grid on the resulting key.
 */
#include "picklistentrysrc.h"

#include "ui_picklistentrysrc.h"

#include "common/conndbsrc.h"
#include "common/picklistgrid.h"
#include "platform/db/database.h"
#include "platform/loader/entry.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/colors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/refusals.h"
#include "platform/ui/windowkit.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

using brix::db::Params;
using brix::ui::MessageBox;

namespace labreq {

namespace {

// Keeps letters and digits, letters in upper case; anything else typed or pasted is dropped.
class UpperAlnumValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Filters the text and never refuses it: always Acceptable. The cursor moves to the count of
    // characters kept before it, so "a-b1" with the cursor at 2 becomes "AB1" with the cursor at
    // 1.
    State validate(QString& input, int& pos) const override
    {
        QString kept;
        int keptBeforeCursor = 0;
        for (int i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            // Only ASCII ranges are tested, so accented letters are dropped too.
            const bool letter = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
            const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
            if (!letter && !digit)
                continue;
            kept += c.toUpper();
            if (i < pos)
                ++keptBeforeCursor;
        }
        input = kept;
        pos = keptBeforeCursor;
        return Acceptable;
    }
};

QString withMnemonic(const QString& caption)
{
    return QLatin1Char('&') + caption;
}

// The caption with a mnemonic on its first letter that `used` does not hold yet (none when every letter
// is taken), the letter then added to `used`.
QString withFreeMnemonic(const QString& caption, QString& used)
{
    // With used "CAS", "Collected by:" skips the taken C and becomes "C&ollected by:", adding O to
    // used. "Phone:" then becomes "&Phone:".
    for (int i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i).toUpper();
        if (!c.isLetterOrNumber() || used.contains(c))
            continue;
        used += c;
        return caption.left(i) + QLatin1Char('&') + caption.mid(i);
    }
    return caption;
}

}  // namespace

PickListEntryForm::PickListEntryForm(const EntryWindowLayout& entryLayout, QWidget* parent)
    : EditWindow(parent), ui(std::make_unique<Ui::TPickListEntryForm>()), m_layout(entryLayout)
{
    ui->setupUi(this);
    setObjectName(entryLayout.objectName);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Cancel, ADD and SAVE keep their first letters.
    QString usedMnemonics = QStringLiteral("CAS");
    for (const EntryField& f : entryLayout.fields) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(f.objectName);
        // At least 24 'M' widths wide, whatever the field's limit.
        edit->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 24);
        if (f.upperAlnum)
            edit->setValidator(new UpperAlnumValidator(edit));
        auto* label = new QLabel(withFreeMnemonic(f.label, usedMnemonics), this);
        label->setBuddy(edit);
        ui->fieldsLayout->addRow(label, edit);
        // The field turns red when its trimmed text is longer than the limit; otherwise it takes
        // the window's base colour. Every change marks the window modified.
        connect(edit, &QLineEdit::textChanged, this, [this, edit, width = f.width](const QString& text) {
            QPalette pal = edit->palette();
            pal.setColor(QPalette::Base, width > 0 && text.trimmed().size() > width ? QColor(brix::ui::winColor(brix::ui::colors::Red))
                                                                                     : palette().color(QPalette::Base));
            edit->setPalette(pal);
            setModified();
        });
        m_edits << edit;
    }
    // A layout with no fields gets no field tab order and no initial focus.
    if (!m_edits.isEmpty()) {
        setTabOrder(m_edits.last(), ui->btSave);
        m_edits.first()->setFocus();
    }
    setTabOrder(ui->btSave, ui->btCancel);
    connect(ui->btSave, &QPushButton::clicked, this, &PickListEntryForm::btSaveClick);
    setCancelButton(ui->btCancel);
    setClosesOnlyThroughButtons();
    setMode(true);
}

PickListEntryForm::~PickListEntryForm() = default;

// Matches the column name without regard to case; nullptr when no field edits that column.
QLineEdit* PickListEntryForm::field(const QString& column) const
{
    for (int i = 0; i < m_layout.fields.size(); ++i)
        if (m_layout.fields.at(i).column.compare(column, Qt::CaseInsensitive) == 0)
            return m_edits.at(i);
    return nullptr;
}

void PickListEntryForm::setMode(bool adding)
{
    m_adding = adding;
    setWindowTitle(adding ? m_layout.addCaption : m_layout.editCaption);
    ui->btSave->setText(withMnemonic(adding ? m_layout.addButton : m_layout.editButton));
}

void PickListEntryForm::addRow()
{
    {
        const Loading loading(*this);
        for (QLineEdit* e : m_edits)
            e->clear();
    }
    // An invalid key marks a new row, and save then inserts.
    m_key = QVariant();
    setMode(true);
    setModified(false);
}

void PickListEntryForm::editRow(const QVariant& key, const QVariantMap& listed)
{
    QStringList columns;
    for (const EntryField& f : m_layout.fields)
        columns << f.column;
    // Reads only the edited columns of the one row with that key, the key bound as a parameter.
    const auto row = open_local_db().select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :key")
                                                .arg(columns.join(QStringLiteral(", ")), m_layout.table, m_layout.keyColumn),
                                            {{QStringLiteral("key"), key}});
    if (row.isEmpty()) {
        if (m_layout.missingText)
            MessageBox::information(this, m_layout.missingText(listed));
        addRow();
        return;
    }
    {
        const Loading loading(*this);
        for (int i = 0; i < m_layout.fields.size(); ++i)
            m_edits.at(i)->setText(row.text(0, m_layout.fields.at(i).column));
    }
    m_key = key;
    setMode(false);
    setModified(false);
}

bool PickListEntryForm::save()
{
    // A row of blanks would be listed and picked as an entry that says nothing.
    bool anything = false;
    for (const QLineEdit* e : std::as_const(m_edits))
        anything = anything || !e->text().trimmed().isEmpty();
    // A layout with no fields skips this check.
    if (!anything && !m_edits.isEmpty()) {
        MessageBox::error(this, QStringLiteral("Every field is empty: fill in %1 before saving, or Cancel.")
                                    .arg(m_layout.fields.first().label),
                          QStringLiteral("The entry was not saved"));
        brix::ui::goToField(m_edits.first());
        return false;
    }
    for (int i = 0; i < m_layout.fields.size(); ++i) {
        const EntryField& f = m_layout.fields.at(i);
        const QString typed = m_edits.at(i)->text().trimmed();
        // The refusal sees the untrimmed text and the width check the trimmed text; a refusal wins
        // over the width message.
        QString why = f.refusal ? f.refusal(m_edits.at(i)->text()) : QString();
        // With width 12, label "Phone:" and typed "ABCDEFGHIJKLM", the message reads: Phone holds
        // at most 12 characters in a lab request: "ABCDEFGHIJKLM" has 13.
        if (why.isEmpty() && f.width > 0 && typed.size() > f.width)
            why = QStringLiteral("%1 holds at most %2 characters in a lab request: \"%3\" has %4.")
                      .arg(f.label.endsWith(QLatin1Char(':')) ? f.label.chopped(1) : f.label)
                      .arg(f.width)
                      .arg(typed)
                      .arg(typed.size());
        if (!why.isEmpty()) {
            MessageBox::error(this, why, QStringLiteral("The entry was not saved"));
            brix::ui::goToField(m_edits.at(i));
            return false;
        }
    }
    Params p;
    for (int i = 0; i < m_layout.fields.size(); ++i)
        p.insert(m_layout.fields.at(i).column, m_edits.at(i)->text());
    if (m_layout.clearsFavorite)
        p.insert(QStringLiteral("favorite"), 0);
    if (m_layout.stampsUpdateTag)
        p.insert(QStringLiteral("UpDateTag"), brix::text::tdatetimeToIso(brix::text::toTDateTime(QDateTime::currentDateTime())));
    try {
        const brix::db::Connection db = open_local_db();
        brix::db::Transaction tx(db);
        QVariant key = m_key;
        if (m_adding) {
            // Column names and placeholders come from the same keys() list, so each column lines
            // up with its own value.
            const QStringList names = p.keys();
            QStringList values;
            for (const QString& c : names)
                values << QLatin1Char(':') + c;
            db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(m_layout.table, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))),
                    p);
            // A new row's key is the database's last inserted id.
            key = db.lastInsertId();
        } else {
            QStringList sets;
            for (auto it = p.cbegin(); it != p.cend(); ++it)
                sets << QStringLiteral("%1 = :%1").arg(it.key());
            Params q = p;
            q.insert(QStringLiteral("picklist_key"), m_key);
            // The update must touch exactly one row. Zero means the row is gone, and the throw
            // skips the commit.
            if (db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :picklist_key")
                            .arg(m_layout.table, sets.join(QStringLiteral(", ")), m_layout.keyColumn),
                        q)
                != 1)
                throw brix::db::DbError(QStringLiteral("This entry is no longer in the list (it was deleted meanwhile); "
                                                       "nothing was saved."));
        }
        tx.commit();
        // m_key changes only after a successful commit.
        m_key = key;
    } catch (...) {
        // Any failure is shown and the window stays open with what was typed.
        MessageBox::error(this, brix::exceptionText(std::current_exception()), QStringLiteral("The entry was not saved"));
        return false;
    }
    return true;
}

void PickListEntryForm::btSaveClick()
{
    if (!save())
        return;
    m_saved = true;
    setModified(false);
    closeWindow(QDialog::Accepted);
}

QVariant runEntryWindow(const EntryWindowLayout& entryLayout, QWidget* parent, bool adding, const QVariant& key,
                        const QVariantMap& listed)
{
    PickListEntryForm entry(entryLayout, parent);
    if (adding)
        entry.addRow();
    else
        entry.editRow(key, listed);
    brix::ui::centreOver(&entry, parent);
    brix::ui::runModal(entry);
    // The stored row's key when Save succeeded; otherwise the key passed in, which is invalid when
    // adding.
    return entry.saved() ? entry.key() : key;
}

void editFromList(const EntryWindowLayout& entryLayout, PickListGrid& grid, QWidget* parent, bool adding)
{
    const QVariant before = grid.currentKey();
    // Editing with no current row does nothing.
    if (!adding && !before.isValid())
        return;
    QVariant after = before;
    try {
        after = runEntryWindow(entryLayout, parent, adding, before,
                               adding ? QVariantMap() : grid.rowValues(grid.currentRow()));
    } catch (...) {
        // The error is reported through the grid, and the list is still read again on the key that
        // was current.
        grid.report(std::current_exception());
    }
    // The list stands on the saved row, or on the row that was current before.
    grid.reload(after);
}

}  // namespace labreq

#include "moc_picklistentrysrc.cpp"
