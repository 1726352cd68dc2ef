// Every control of the popups and the help window takes a click at its
// centre: no frame or picture lies over it.

#include "ControlsAtCentre.h"
#include "calendar_fixture.h"
#include "controls/Informazioni.h"
#include "controls/PECalendarSLE.h"
#include "controls/PopupCalc.h"
#include "controls/YearSpinner.h"

#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TEST(ControlsAtCentre, Informazioni)
{
    QWidget owner;
    Informazioni dialog(&owner);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(everyControlAtItsCentre(&dialog));
}

TEST(ControlsAtCentre, PopupCalc)
{
    PopupCalc calc(nullptr, QString());
    calc.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calc));
    EXPECT_TRUE(everyControlAtItsCentre(&calc));
}

// The calendar in its frame, also with the year edit and its spinner open
// over the calendar.
TEST(ControlsAtCentre, DlgPECalendar)
{
    dlgPECalendar popup(nullptr, nullptr, QDate(2011, 3, 15));
    popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    PECalendar &calendar = *popup.oCalendar;
    QTest::mouseClick(
        &calendar, Qt::LeftButton, Qt::NoModifier, calendar.yearTargetRect().center());
    ASSERT_NE(calendar.yearEdit(), nullptr);
    ASSERT_NE(calendar.yearSpinner(), nullptr);
    EXPECT_TRUE(calendar.yearEdit()->isVisible());
    EXPECT_TRUE(calendar.yearSpinner()->upButton()->isVisible());
    EXPECT_TRUE(everyControlAtItsCentre(&popup));
}

} // namespace
