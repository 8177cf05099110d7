#pragma once
// The connection lights of the launcher and the maintenance programs: a round lamp, lit green or red.

#include <QColor>
#include <QPixmap>

namespace brix::ui {

QPixmap lampPixmap(const QColor& c);
inline QPixmap lampPixmap(bool lit)
{
    return lampPixmap(lit ? QColor(0, 160, 0) : QColor(200, 0, 0));
}

}  // namespace brix::ui
