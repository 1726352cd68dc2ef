/*
 * Checks popupPlace, which picks the top-left corner for a 230 × 143 popup placed beside an edit
 * and inside a screen rectangle, against a table of edits and screens. Each case compares the
 * exact corner and, when the popup can fit at all, checks that the whole popup lies inside the
 * screen.
 */
#include "controls/PopupPlacement.h"

#include <gtest/gtest.h>

struct PlaceCase
{
    const char *what;
    QRect edit;
    QRect screen;
    QPoint expected;
};

// Lets gtest name a failing case by its description instead of dumping the struct's bytes.
void PrintTo(const PlaceCase &c, std::ostream *os)
{
    *os << c.what;
}

class PopupPlacement : public ::testing::TestWithParam<PlaceCase>
{
};

TEST_P(PopupPlacement, PopupGoesBesideTheEditInsideTheScreen)
{
    const PlaceCase c = GetParam();
    const QSize popup(230, 143);
    const QPoint at = popupPlace(c.edit, popup, c.screen);
    EXPECT_EQ(at, c.expected) << c.what << ": " << at.x() << "," << at.y();
    // Containment is checked only when the screen is at least as big as the popup; in the last
    // case the screen is 100 high, so the popup is pinned at y 0 and still overflows.
    if (c.screen.width() >= popup.width() && c.screen.height() >= popup.height()) {
        EXPECT_TRUE(c.screen.contains(QRect(at, popup))) << c.what;
    }
}

// Below puts the popup 2 pixels under the edit (100 + 20 + 2 = 122), and above ends it 2 pixels
// over the edit (700 − 143 − 2 = 555); 625 + 143 = 768 just meets the screen's bottom. Right
// alignment ends the popup 2 pixels inside the edit (980 − 2 − 230 = 748), and a popup still
// crossing an edge is clamped to it (1024 − 230 = 794, or 0).
INSTANTIATE_TEST_SUITE_P(Places, PopupPlacement,
    ::testing::Values(
        PlaceCase { "room below", QRect(100, 100, 80, 20), QRect(0, 0, 1024, 768), { 102, 122 } },
        PlaceCase { "near the bottom: above", QRect(100, 700, 80, 20), QRect(0, 0, 1024, 768),
            { 102, 555 } },
        PlaceCase {
            "just fits below", QRect(100, 603, 80, 20), QRect(0, 0, 1024, 768), { 102, 625 } },
        PlaceCase { "near the right edge: right-aligned", QRect(900, 100, 80, 20),
            QRect(0, 0, 1024, 768), { 748, 122 } },
        PlaceCase { "neither above nor below", QRect(100, 140, 80, 20), QRect(0, 0, 1024, 300),
            { 102, 135 } },
        PlaceCase { "second screen to the right", QRect(1100, 50, 80, 20), QRect(1024, 0, 800, 600),
            { 1102, 72 } },
        PlaceCase { "screen below a top panel", QRect(100, 30, 80, 20), QRect(0, 28, 1024, 740),
            { 102, 52 } },
        PlaceCase { "edit partly off the left side", QRect(-50, 100, 80, 20),
            QRect(0, 0, 1024, 768), { 0, 122 } },
        PlaceCase { "edit partly off the right side", QRect(1000, 100, 80, 20),
            QRect(0, 0, 1024, 768), { 794, 122 } },
        PlaceCase { "popup taller than the screen", QRect(100, 40, 80, 20), QRect(0, 0, 1024, 100),
            { 102, 0 } }));
