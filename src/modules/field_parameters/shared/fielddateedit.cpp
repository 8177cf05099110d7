/*
 * Adapts the nullable date field to the field-parameter columns: a stored ISO text is shown as its
 * day, the value handed back is a null string unless a date is held, and every change of text
 * repaints the field red, with a hint, while the text is not a date.
 */
#include "fielddateedit.h"

#include "common/TimeUtilitySrc.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/colors.h"

#include <QApplication>

namespace fieldparm {

FieldDateEdit::FieldDateEdit(QWidget* parent) : NullableDateEdit(parent, true)
{
    connect(this, &ButtonEdit::textChanged, this, &FieldDateEdit::markValidity);
}

void FieldDateEdit::setStored(const QString& iso)
{
    bool ok = false;
    // A blank text skips parsing, so ok stays false and the field is cleared.
    const double value = iso.trimmed().isEmpty() ? 0 : brix::text::isoToTDateTime(iso.trimmed(), &ok);
    if (ok)
        setDate(date_only(value));
    else
        clear();
}

QVariant FieldDateEdit::storedValue() const
{
    QVariant v;
    if (isBlank() || !storedValue(&v))
        return QVariant(QMetaType::fromType<QString>());
    return v;
}

void FieldDateEdit::markValidity()
{
    if (isTextValid()) {
        setColor(QApplication::palette(lineEdit()).color(QPalette::Base));
        setToolTip(QString());
    } else {
        setColor(QColor(brix::ui::winColor(brix::ui::colors::Red)));
        setToolTip(QStringLiteral("Not a date: type mm/dd/yyyy or leave the field empty"));
    }
}

}  // namespace fieldparm

#include "moc_fielddateedit.cpp"
