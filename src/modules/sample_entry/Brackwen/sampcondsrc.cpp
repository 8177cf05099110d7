/*
 * Shared machinery of the two sampling-conditions forms. CondForm tracks whether anything is
 * pending, meaning a user edit or an import waiting for Save, and swaps the Save/Cancel panel
 * against the CLOSE panel to match. A save runs the subclass's saveform, which stores through
 * storeInTransaction, and then resets the pending state. The free functions write the weather
 * columns and a per-sample table row using statements built from widget object names, and they set
 * up, fill and colour the text fields of the conditions.
 */
#include "sampcondsrc.h"

#include "common/conndbsrc.h"
#include "common/getcodesrc.h"
#include "common/qwcommonutilitiessrc.h"
#include "modules/sample_entry/shared/entrykit.h"
#include "platform/loader/entry.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/colors.h"
#include "platform/ui/messagebox.h"

#include <QPushButton>

using brix::db::Connection;
using brix::db::DbError;
using brix::db::Params;

namespace sampcond {

void CondForm::setButtons(const Buttons& buttons)
{
    m_buttons = buttons;
    setCloseButton(buttons.close);
    setCancelButton(buttons.cancel);
    // The click is wrapped in guardHandler. Because modifiedChanged reruns setform, every change
    // of the modified flag updates the panels.
    connect(buttons.save, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { btSaveReadingsClick(); }); });
    connect(this, &EditWindow::modifiedChanged, this, [this] { setform(); });
}

void CondForm::loaded(clonemodetype mode)
{
    clonemode = mode;
    // m_importWaiting alone keeps the Save panel up after an import, even while isModified() is
    // false.
    m_importWaiting = mode == cclone;
    // An import keeps what the user typed before it; a load of the sample's own rows starts afresh.
    if (mode != cclone)
        setModified(mode == cadd);
    setform();
}

void CondForm::setform()
{
    // When something is pending, Save/Cancel is shown and Save is the default button; otherwise
    // CLOSE is shown and is the default.
    const bool pending = isModified() || m_importWaiting;
    m_buttons.editPanel->setVisible(pending);
    m_buttons.closePanel->setVisible(!pending);
    (pending ? m_buttons.save : m_buttons.close)->setDefault(true);
}

void CondForm::btSaveReadingsClick()
{
    // A failed save returns here with both flags unchanged, so the Save panel stays up and the
    // entries stay in the form.
    if (!saveform())
        return;
    // This is cleared before setModified(false), so any setform that modifiedChanged triggers
    // already sees nothing pending.
    m_importWaiting = false;
    setModified(false);
    saved();
    setform();
}

void CondForm::saved()
{
    clonemode = cedit;
}

bool CondForm::storeInTransaction(const std::function<void(const Connection&)>& store)
{
    try {
        const Connection db = open_local_db();
        brix::db::Transaction t(db);
        // An exception from store skips commit. Every exception type is caught, its text is shown
        // below the heading, and false is returned.
        store(db);
        t.commit();
    } catch (...) {
        brix::ui::MessageBox::error(this, QStringLiteral("The sampling conditions were not saved.\n") +
                                              brix::exceptionText(std::current_exception()));
        return false;
    }
    return true;
}

void CondForm::cancelEdit()
{
    brix::guardHandler([this] {
        if (confirmDiscard())
            loadform(qw_sample_id, clonemode);
    });
}

void storeWeather(const Connection& db, int qw_sample_id, const QList<brix::ui::ButtonEdit*>& fields)
{
    Params weather{{QStringLiteral("qw_sample_id"), qw_sample_id}};
    QStringList assignments;
    for (const brix::ui::ButtonEdit* f : fields) {
        weather.insert(f->objectName(), sampleentry::textOrNull(f->text()));
        // Each object name serves as both column and placeholder, so weather_temp becomes
        // "weather_temp = :weather_temp".
        assignments << f->objectName() + QStringLiteral(" = :") + f->objectName();
    }
    // Exactly one updated row counts as success. Zero means the sample row is gone, and the
    // DbError aborts the caller's transaction.
    if (db.exec(QStringLiteral("UPDATE qw_sample SET ") + assignments.join(QStringLiteral(", ")) +
                    QStringLiteral(" WHERE qw_sample_id = :qw_sample_id"),
                weather) != 1)
        throw DbError(QStringLiteral("The sample is no longer in the database."));
    mark_sample_updated(qw_sample_id);
}

void storeSampleRow(const Connection& db, const QString& table, int qw_sample_id, const Params& values)
{
    Params row = values;
    row.insert(QStringLiteral("qw_sample_id"), qw_sample_id);
    QStringList assignments, columns, placeholders;
    // The columns come from values, not row, so qw_sample_id appears only in the WHERE clause and
    // once in the INSERT list.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        assignments << it.key() + QStringLiteral(" = :") + it.key();
        columns << it.key();
        placeholders << QLatin1Char(':') + it.key();
    }
    // The UPDATE runs first, and the row is inserted only when nothing matched. For example,
    // qw_sample_sw with the single value sw_color_info gives INSERT INTO qw_sample_sw
    // (qw_sample_id, sw_color_info) VALUES (:qw_sample_id, :sw_color_info).
    if (db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE qw_sample_id = :qw_sample_id")
                    .arg(table, assignments.join(QStringLiteral(", "))),
                row) == 0)
        db.exec(QStringLiteral("INSERT INTO %1 (qw_sample_id, %2) VALUES (:qw_sample_id, %3)")
                    .arg(table, columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", "))),
                row);
}

void setUpTextField(CondForm* form, brix::ui::ButtonEdit* field, int widthEm, bool quickList)
{
    field->setTag(10);
    // The width is counted in 'M' widths: if an 'M' is 10 pixels wide and widthEm is 24, the field
    // is at least 240 pixels wide.
    field->setMinimumWidth(form->fontMetrics().horizontalAdvance(QLatin1Char('M')) * widthEm);
    if (!quickList)
        return;
    field->addButton(QString(), QIcon(), QStringLiteral("Pick from the quick list"));
    QObject::connect(field, &brix::ui::ButtonEdit::buttonClicked, form,
                     [form, field] { brix::guardHandler([&] { pickQuickList(form, field); }); });
}

bool pickQuickList(QWidget* form, brix::ui::ButtonEdit* field)
{
    QString picked;
    // The quick list is chosen by the field's trimmed object name.
    get_codes(field->objectName().trimmed(), picked);
    picked = picked.trimmed();
    if (picked.isEmpty())
        return false;
    const QString current = field->text().trimmed();
    // For example, the text "brown" plus the pick "muddy" gives "brown,muddy", which is 11
    // characters.
    const QString text = current.isEmpty() ? picked : current + QLatin1Char(',') + picked;
    // Fields never passed to limitWidth keep QLineEdit's default maximum of 32767.
    const int width = field->lineEdit()->maxLength();
    if (text.size() > width) {
        brix::ui::MessageBox::warning(
            form, QStringLiteral("\"%1\" does not fit: the field holds at most %2 characters.\n"
                                 "The field was left as it was; shorten its text and pick again.")
                      .arg(text)
                      .arg(width));
        return false;
    }
    field->setText(text);
    return true;
}

void paintByTag(brix::ui::ButtonEdit* field)
{
    namespace tagflags = brix::ui::tagflags;
    namespace colors = brix::ui::colors;
    const int tag = field->tag();
    unsigned c = colors::White;
    // LightBlue takes precedence over Required when both bits are set.
    if (tag & tagflags::LightBlue)
        c = colors::LightBlue;
    else if (tag & tagflags::Required)
        c = colors::LightYellow;
    field->setColor(QColor(brix::ui::winColor(c)));
}

void limitWidth(brix::ui::ButtonEdit* field, int maxLength)
{
    field->lineEdit()->setMaxLength(maxLength);
}

}  // namespace sampcond

#include "moc_sampcondsrc.cpp"
