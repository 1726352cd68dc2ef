/*
 * Checks DateSLE inside an active window: its empty date mask, the calendar button beside it, the
 * first day of the week taken from the locale, and each route that fills it, namely Space, F4, the
 * button, a double click and the context commands. ScriptedCalendar stands in for the calendar
 * popup's loop, so scripted keys pick a day, and the fixture's press and release send raw key
 * events whose auto-repeat flag a test can set. Each test builds its ScriptedCalendar before the
 * action that opens the popup, because the runner is installed only while that object lives.
 */
#include "calendar_fixture.h"
#include "controls/DateSLE.h"
#include "controls/SLEButton.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
// A fixed starting day; the tests compare it with what Space, F4 or the calendar leave behind.
const QDate kSomeDay(2011, 3, 10);

class DateSLETest : public ::testing::Test
{
protected:
    DateSLETest()
    {
        window.resize(300, 200);
        edit = new DateSLE(&window, QRect(20, 30, 100, 24));
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // Focus is given only after the window is active, as the edit needs it for keys sent
        // through QTest.
        edit->setFocus();
        QTest::qWait(5); // the caret placement of the focus is posted
    }

    void release(int key, bool autoRepeat = false)
    {
        // The event goes straight to the edit through sendEvent, not through QTest, so the
        // auto-repeat flag can be set and no text is attached.
        QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(edit, &event);
    }
    void press(int key, bool autoRepeat = false)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(edit, &event);
    }

    QWidget window;
    DateSLE *edit;
};

// The popup closes at once on Escape, without a choice.
ScriptedCalendar::Script escape()
{
    // Escape is sent to the calendar widget itself, which closes its popup with no day chosen.
    return [](dlgPECalendar &, PECalendar &cal) { QTest::keyClick(&cal, Qt::Key_Escape); };
}
} // namespace

TEST_F(DateSLETest, StartsAsAnEmptyDateEditWithItsCalendarButton)
{
    EXPECT_TRUE(edit->isDateEdit());
    // An empty edit shows only the separators of the date mask, and its date is invalid.
    EXPECT_EQ(edit->TextValue(), QStringLiteral("  /  /    "));
    EXPECT_FALSE(edit->dateValue().isValid());
    EXPECT_EQ(edit->objectName(), QStringLiteral("DateSLE"));
    EXPECT_FALSE(edit->accessibleName().isEmpty());
    // 100 wide: 75 wide with a 26-pixel button 74 pixels from its left edge.
    EXPECT_EQ(edit->geometry(), QRect(20, 30, 75, 24));
    auto *button = qobject_cast<SLEButton *>(edit->PB());
    ASSERT_NE(button, nullptr);
    // The button starts 74 pixels in, at x 94; its right edge at 120 ends where the requested rect
    // does, and it is one pixel taller than the edit.
    EXPECT_EQ(button->geometry(), QRect(94, 30, 26, 25));
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(button->isEnabled());
    // With no value set, the first day is what firstDayOfWeekFor gives for the system locale when
    // 99 is passed as the current value.
    EXPECT_EQ(edit->FirstDayOfTheWeek, DateSLE::firstDayOfWeekFor(QLocale::system(), 99));
}

struct WeekCase
{
    // The case name, the locale, the value the edit already had, and the day expected back, with 1
    // for Sunday and 2 for Monday as the names show.
    const char *name;
    QLocale locale;
    unsigned current;
    unsigned expected;
};

// Lets gtest print a case by its name, since it has no printer for QLocale.
void PrintTo(const WeekCase &c, std::ostream *out)
{
    *out << c.name;
}

class DateSLEWeekTest : public ::testing::TestWithParam<WeekCase>
{
};

TEST_P(DateSLEWeekTest, FirstDayOfTheWeekFollowsTheLocale)
{
    const WeekCase &c = GetParam();
    EXPECT_EQ(DateSLE::firstDayOfWeekFor(c.locale, c.current), c.expected);
}

// The name generator turns each case's name into the test's suffix, so names must be unique and
// valid as identifiers.
INSTANTIATE_TEST_SUITE_P(Locales, DateSLEWeekTest,
    ::testing::Values(WeekCase { "Monday", QLocale(QLocale::Italian, QLocale::Italy), 99, 2 },
        WeekCase { "Sunday", QLocale(QLocale::English, QLocale::UnitedStates), 99, 1 },
        // A week starting on Saturday keeps what the edit had.
        WeekCase { "Saturday", QLocale(QLocale::Arabic, QLocale::Egypt), 99, 99 },
        WeekCase { "SaturdayKeepsSet", QLocale(QLocale::Arabic, QLocale::Egypt), 2, 2 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DateSLETest, ReleasingSpacePutsTodaysDateIn)
{
    edit->setDateValue(kSomeDay);
    QSignalSpy edited(edit, &rightSLE::valueEdited);
    // A key click sends both press and release; Space acts on the release, fills in today and
    // emits valueEdited once.
    QTest::keyClick(edit, Qt::Key_Space);
    EXPECT_EQ(edit->dateValue(), QDate::currentDate());
    EXPECT_EQ(edited.count(), 1);
    EXPECT_TRUE(edit->ValueChanged());
}

TEST_F(DateSLETest, SpaceActsOnReleaseOnly)
{
    edit->setDateValue(kSomeDay);
    press(Qt::Key_Space);
    EXPECT_NE(edit->dateValue(), QDate::currentDate());
    // A release marked as auto-repeated comes from a key held down, so it must not fill the date.
    release(Qt::Key_Space, /*autoRepeat=*/true);
    EXPECT_NE(edit->dateValue(), QDate::currentDate());
    release(Qt::Key_Space);
    EXPECT_EQ(edit->dateValue(), QDate::currentDate());
}

TEST_F(DateSLETest, F4OpensTheCalendarOnTheEditsDateOnceOnRelease)
{
    edit->setDateValue(kSomeDay);
    ScriptedCalendar calendar([](dlgPECalendar &, PECalendar &cal) {
        // Right moves one day on and Return picks it, so the edit ends on the day after kSomeDay.
        QTest::keyClick(&cal, Qt::Key_Right);
        QTest::keyClick(&cal, Qt::Key_Return);
    });
    // Held down: presses and repeated releases open nothing.
    press(Qt::Key_F4);
    // While the key is held, repeated releases and presses open nothing; only the final,
    // non-repeated release opens the calendar.
    release(Qt::Key_F4, true);
    press(Qt::Key_F4, true);
    EXPECT_EQ(calendar.opened, 0);
    release(Qt::Key_F4);
    EXPECT_EQ(calendar.opened, 1);
    EXPECT_EQ(calendar.startDate, kSomeDay);
    EXPECT_EQ(edit->dateValue(), kSomeDay.addDays(1));
}

TEST_F(DateSLETest, F4OnAnEmptyEditStartsOnToday)
{
    ScriptedCalendar calendar(escape());
    QTest::keyClick(edit, Qt::Key_F4);
    EXPECT_EQ(calendar.opened, 1);
    // With no date in the edit, the calendar opens on today, and Escape leaves the edit empty.
    EXPECT_EQ(calendar.startDate, QDate::currentDate());
    EXPECT_FALSE(edit->dateValue().isValid()); // nothing chosen
}

TEST_F(DateSLETest, CalendarStartsOnTheEditsFirstDayOfTheWeek)
{
    for (const unsigned first : { 1u, 2u }) {
        edit->FirstDayOfTheWeek = first;
        // A new ScriptedCalendar on each pass restarts the counts, and each opening passes on the
        // edit's current first day.
        ScriptedCalendar calendar(escape());
        QTest::keyClick(edit, Qt::Key_F4);
        EXPECT_EQ(calendar.firstDay, first);
    }
}

TEST_F(DateSLETest, F4WithDoubleAsTodayPutsTodayIn)
{
    // With DoubleAsToday set, F4 writes today at once instead of opening the calendar.
    edit->DoubleAsToday(true);
    edit->setDateValue(kSomeDay);
    ScriptedCalendar calendar(escape());
    QTest::keyClick(edit, Qt::Key_F4);
    EXPECT_EQ(calendar.opened, 0);
    EXPECT_EQ(edit->dateValue(), QDate::currentDate());
}

TEST_F(DateSLETest, ReadOnlyEditIsNeverFilledBySpaceOrF4)
{
    edit->setDateValue(kSomeDay);
    edit->ReadOnly(true);
    ScriptedCalendar calendar(escape());
    // A read-only edit is filled by neither Space nor F4, and its button is greyed out.
    QTest::keyClick(edit, Qt::Key_Space);
    QTest::keyClick(edit, Qt::Key_F4);
    EXPECT_EQ(calendar.opened, 0);
    EXPECT_EQ(edit->dateValue(), kSomeDay);
    EXPECT_FALSE(edit->PB()->isEnabled());
}

TEST_F(DateSLETest, ButtonOpensTheCalendarOnceEvenWithDoubleAsToday)
{
    edit->DoubleAsToday(true);
    edit->setDateValue(kSomeDay);
    ScriptedCalendar calendar([](dlgPECalendar &, PECalendar &cal) {
        // Left then Return picks the day before kSomeDay.
        QTest::keyClick(&cal, Qt::Key_Left);
        QTest::keyClick(&cal, Qt::Key_Return);
    });
    QTest::mouseClick(edit->PB(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(calendar.opened, 0); // posted, runs after the click
    ASSERT_TRUE(QTest::qWaitFor([&] { return calendar.opened == 1; }));
    EXPECT_EQ(edit->dateValue(), kSomeDay.addDays(-1));
    // The flag the button sets is cleared again once its opening has run.
    EXPECT_FALSE(edit->lSendFromButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(calendar.opened, 1);

    // A double click in the edit itself writes today instead.
    QTest::mouseDClick(edit, Qt::LeftButton);
    // In the edit itself, DoubleAsToday makes a double click write today instead of opening the
    // calendar.
    EXPECT_EQ(calendar.opened, 1);
    EXPECT_EQ(edit->dateValue(), QDate::currentDate());
}

TEST_F(DateSLETest, MenuCalendarOpensThePopupEvenWithDoubleAsToday)
{
    edit->DoubleAsToday(true);
    ScriptedCalendar calendar(escape());
    // ContextCommand runs the popup before it returns, so opened is already 1; the calendar
    // command opens it even with DoubleAsToday set.
    EXPECT_TRUE(edit->ContextCommand(rightSLE::kCommandCalendar));
    EXPECT_EQ(calendar.opened, 1);
    // The today command fills in today's date directly, without any popup.
    EXPECT_TRUE(edit->ContextCommand(rightSLE::kCommandToday));
    EXPECT_EQ(edit->dateValue(), QDate::currentDate());
}
