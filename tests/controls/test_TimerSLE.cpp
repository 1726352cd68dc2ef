/*
 * Tests TimerSLE, an edit that shows elapsed time or the time of day and recomputes its text on
 * each timer event. HandClock supplies a monotonic millisecond count and a wall time that the
 * tests move by hand, and tick() sends a timer event so the display is refreshed without waiting.
 * The cases cover each style's format and rounding, and how start, stop and reset add up the time.
 * They also cover the interval, the numeric field format and Destroy.
 */
#include "controls/TimerSLE.h"
#include "data/FieldSpec.h"

#include <QPointer>
#include <QTest>
#include <QTimerEvent>
#include <gtest/gtest.h>

namespace {
// The edit's clock, moved by hand.
struct HandClock
{
    qint64 ms = 1'000'000; // a monotonic clock starts anywhere
    QTime time { 14, 5, 9 };

    // The two readers return the hand-set count and time, read afresh each time the edit asks.
    TimerSLE::Clock clock()
    {
        return { [this] { return ms; }, [this] { return time; } };
    }
};

class TimerSLETest : public ::testing::Test
{
protected:
    TimerSLETest()
        : edit(nullptr, hand.clock())
    {
    }

    // A tick of the edit's timer (or of any other: it refreshes all the same).
    void tick()
    {
        // Sent directly, so the refresh is done before tick returns.
        QTimerEvent event(4242);
        QCoreApplication::sendEvent(&edit, &event);
    }
    void advance(qint64 ms) { hand.ms += ms; }

    // The clock lambdas capture the HandClock, so it must outlive the edit; declaring hand before
    // edit builds it first and destroys it last.
    HandClock hand;
    TimerSLE edit;
};

struct ShownCase
{
    const char *name;
    int style;
    qint64 elapsedMs;
    QString shown;
};

void PrintTo(const ShownCase &c, std::ostream *out)
{
    *out << c.name;
}
} // namespace

class TimerSLEShownTest : public TimerSLETest, public ::testing::WithParamInterface<ShownCase>
{
};

TEST_P(TimerSLEShownTest, EachStyleShowsItsValue)
{
    const ShownCase &c = GetParam();
    // The text is set to x first so a style that shows nothing leaves it visible, as unknown style
    // 7 does.
    edit.setText(QStringLiteral("x"));
    edit.Style(c.style);
    edit.Start();
    advance(c.elapsedMs);
    tick();
    EXPECT_EQ(edit.text(), c.shown);
}

// Style 0 shows the hand's wall time, 1 whole seconds, 2 whole minutes (59 999 ms is still 0), and
// 3 minutes with two decimals, rounded: 1000 ms is 0.0167 and shows as 0.02, and 90 500 ms is
// 1.508 and shows as 1.51.
INSTANTIATE_TEST_SUITE_P(Styles, TimerSLEShownTest,
    ::testing::Values(ShownCase { "clock", 0, 3000, "14:05:09" },
        ShownCase { "secondsAtStart", 1, 0, "0" },
        // Whole seconds are cut, not rounded.
        ShownCase { "secondsCut", 1, 1999, "1" }, ShownCase { "seconds", 1, 61'000, "61" },
        ShownCase { "minutesBeforeOne", 2, 59'999, "0" },
        ShownCase { "minutesAtOne", 2, 60'000, "1" }, ShownCase { "minutes", 2, 179'000, "2" },
        ShownCase { "halfMinute", 3, 30'000, "0.50" },
        ShownCase { "minutesRounded", 3, 1000, "0.02" },
        ShownCase { "minutesFraction", 3, 90'500, "1.51" },
        ShownCase { "unknownStyle", 7, 5000, "x" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TimerSLETest, NeverStartedShowsOnlyWhatItIsGiven)
{
    edit.setText(QStringLiteral("pronto"));
    advance(5000);
    tick();
    // The defaults are style 1 and a 500 ms interval; an edit that was never started keeps the
    // text it was given through a tick.
    EXPECT_FALSE(edit.isRunning());
    EXPECT_EQ(edit.text(), QStringLiteral("pronto"));
    EXPECT_EQ(edit.currentStyle(), 1);
    EXPECT_EQ(edit.interval(), 500);
}

TEST_F(TimerSLETest, SecondStartDoesNotRenewTheStart)
{
    edit.Start();
    advance(5000);
    // The second Start keeps the first start time, so 5 s plus 1 s shows 6.
    edit.Start();
    advance(1000);
    tick();
    EXPECT_EQ(edit.text(), QStringLiteral("6"));
}

TEST_F(TimerSLETest, StopAndStartContinueTheTotal)
{
    edit.Start();
    advance(10'700);
    tick();
    // The 0.7 s beyond whole seconds is dropped at Stop: restarting and adding 5.5 s shows 15,
    // where 10.7 + 5.5 would show 16.
    edit.Stop();
    EXPECT_FALSE(edit.isRunning());
    EXPECT_EQ(edit.text(), QStringLiteral("10")); // the display stays
    advance(100'000); // stopped: not counted
    tick();
    EXPECT_EQ(edit.text(), QStringLiteral("10"));
    edit.Start();
    advance(5500);
    tick();
    EXPECT_EQ(edit.text(), QStringLiteral("15"));
    // Style 3 adds the running part uncut: (10 + 5.5) / 60.
    edit.Style(3);
    tick();
    EXPECT_EQ(edit.text(), QStringLiteral("0.26"));
}

TEST_F(TimerSLETest, StopWhileStoppedChangesNothing)
{
    // A Stop before any Start and a repeated Stop leave the total at the 3 s that were counted.
    edit.Stop();
    edit.Start();
    advance(3000);
    edit.Stop();
    edit.Stop();
    edit.Start();
    tick();
    EXPECT_EQ(edit.text(), QStringLiteral("3"));
}

TEST_F(TimerSLETest, ResetShowsZeroAndStops)
{
    edit.Start();
    advance(42'000);
    tick();
    // Reset zeroes the total, so the next Start counts from 0.
    edit.Reset();
    EXPECT_FALSE(edit.isRunning());
    EXPECT_EQ(edit.text(), QStringLiteral("0"));
    edit.Start();
    advance(2000);
    tick();
    EXPECT_EQ(edit.text(), QStringLiteral("2"));
}

TEST_F(TimerSLETest, StyleChangeShowsAtTheNextTick)
{
    edit.Start();
    advance(120'000);
    tick();
    // Style only changes the format used at the next refresh, so the text still reads 120 until
    // the tick.
    edit.Style(2);
    EXPECT_EQ(edit.text(), QStringLiteral("120"));
    tick();
    EXPECT_EQ(edit.text(), QStringLiteral("2"));
}

TEST_F(TimerSLETest, IntervalsOfZeroOrLessAreIgnored)
{
    // Interval ignores zero and negative values and keeps the previous 500.
    edit.Interval(0);
    EXPECT_EQ(edit.interval(), 500);
    edit.Interval(-20);
    EXPECT_EQ(edit.interval(), 500);
    edit.Interval(1000);
    EXPECT_EQ(edit.interval(), 1000);
    edit.Start();
    EXPECT_TRUE(edit.isRunning());
}

TEST_F(TimerSLETest, NumericFieldShowsTheValueInItsFormat)
{
    // With an 'N' field of width 6 and 2 decimals, 30 s in style 3 (0.5 minutes) is padded to six
    // characters, and Value() returns the number.
    edit.setFieldSpec(std::make_shared<FieldSpec>(HyperLabel {}, 'N', 6, 2));
    edit.Style(3);
    edit.Start();
    advance(30'000);
    tick();
    EXPECT_EQ(edit.text(), QStringLiteral("  0.50"));
    EXPECT_DOUBLE_EQ(edit.Value().toDouble(), 0.5);
}

TEST_F(TimerSLETest, StartedTimerTicksByItself)
{
    // With a 10 ms interval and the clock already moved on 7 s, the edit's own timer soon
    // refreshes the text to 7 with no manual tick.
    edit.Interval(10);
    edit.Start();
    advance(7000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit.text() == QStringLiteral("7"); }))
        << edit.text().toStdString();
}

TEST(TimerSLEDestroy, DestroyStopsTheTimerAndTheEditGoes)
{
    HandClock hand;
    QPointer<TimerSLE> edit = new TimerSLE(nullptr, hand.clock());
    edit->Start();
    // After Destroy the object lives until deferred deletes are delivered, so isRunning can still
    // be read; that delivery then deletes it.
    edit->Destroy();
    EXPECT_FALSE(edit->isRunning());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(edit.isNull());
}
