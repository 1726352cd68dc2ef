#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a popup (the calendar, a calculator) goes beside the edit that opens
// it: below the edit, or above it when there is no room below; its left edge
// 2 pixels inside the edit's left end, or its right edge 2 pixels inside the
// edit's right end near the screen's right side. All in global pixels; the
// result is always kept inside the screen's available area.
QPoint popupPlace(const QRect &edit, const QSize &popup, const QRect &screen);
