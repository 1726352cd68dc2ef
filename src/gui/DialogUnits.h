#pragma once

#include <QRect>

// The windows were laid out in dialog units of an 8-point dialog font; these
// turn them into pixels at Qt's logical resolution (about 1.5 px across and
// 1.625 px down per unit), so every window keeps its proportions.
namespace DialogUnits {
constexpr int x(int units)
{
    return (units * 3 + 1) / 2;
}
constexpr int y(int units)
{
    return (units * 13 + 4) / 8;
}
inline QRect rect(int left, int top, int width, int height)
{
    return QRect(x(left), y(top), x(width), y(height));
}
} // namespace DialogUnits
