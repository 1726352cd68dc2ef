#include "controls/PopupPlacement.h"

#include <algorithm>

QPoint popupPlace(const QRect &edit, const QSize &popup, const QRect &screen)
{
    // Edges as window rectangles give them: right and bottom one past the end.
    const int eLeft = edit.left();
    const int eTop = edit.top();
    const int eRight = edit.left() + edit.width();
    const int eBottom = edit.top() + edit.height();
    const int sTop = screen.top();
    const int sRight = screen.left() + screen.width();
    const int sBottom = screen.top() + screen.height();
    const int w = popup.width();
    const int h = popup.height();
    const int eh = edit.height();

    const bool roomBelow = eBottom + 2 + h <= sBottom;
    const bool roomAbove = eTop - 2 - h >= sTop;
    int y = roomBelow ? eTop + 2 + eh : eTop - 2 - h;
    if (!roomAbove && !roomBelow)
        y = sBottom - 2 - eh - h;
    const int x = eRight - 2 + w > sRight ? eRight - 2 - w : eLeft + 2;

    // An edit partly off screen, or a popup larger than the screen, must
    // still leave the popup where the user can reach it.
    const int maxX = std::max(screen.left(), sRight - w);
    const int maxY = std::max(sTop, sBottom - h);
    return { std::clamp(x, screen.left(), maxX), std::clamp(y, sTop, maxY) };
}
