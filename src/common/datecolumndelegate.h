#pragma once
// A grid column of stored date-times ("YYYY-MM-DD HH:MM:SS") shown as the forms show dates; a stored text
// that is no date is shown as it stands.

#include "common/TimeUtilitySrc.h"
#include "platform/text/tdatetime.h"

#include <QStyledItemDelegate>

class DateColumnDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant& value, const QLocale&) const override
    {
        const QString text = value.toString().trimmed();
        bool ok = false;
        const double v = brix::text::isoToTDateTime(text, &ok);
        return ok ? date_to_str(v) : text;
    }
};
