#pragma once
// Field colours as the earlier Windows release stored them: Windows colour values, blue-green-red ($00BBGGRR).

#include <QColor>

namespace brix::ui {

constexpr QRgb winColor(unsigned bgr)
{
    return qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

namespace colors {
constexpr unsigned LightYellow = 0x0080FFFF;
constexpr unsigned White = 0x00FFFFFF;
constexpr unsigned LightBlue = 0x00FFFFD7;
constexpr unsigned LightGreen = 0x0080FF80;
constexpr unsigned Orange = 0x004080FF;
constexpr unsigned Red = 0x000000FF;
}  // namespace colors

// The Tag flags of the sample detail forms' button edits.
namespace tagflags {
constexpr int Required = 1;     // light yellow
constexpr int Optional = 2;     // white
constexpr int CloneOrange = 4;  // waits for confirmation after an import
constexpr int CloneEmpty = 8;   // emptied by an import
constexpr int LightBlue = 16;
constexpr int Locked = 32;      // light green, button hidden, read-only while the sample is locked
}  // namespace tagflags

}  // namespace brix::ui
