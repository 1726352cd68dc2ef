/*
 * Exercises rightSLE as a date edit: it keeps the fixed slashes of a day/month/year text and
 * checks the date on Enter or on leaving the field. It steps by one day with keypad plus and
 * minus, and opens the calendar popup by double-click, Ctrl+Enter, context menu or attached
 * button. DateEditTest places the date edit between two plain edits in a shown, active window, so
 * focus moves can be seen, and counts the beeps given for refused input. ScriptedCalendar runs its
 * script in each popup and records the start date, geometry, first weekday and how the popup
 * closed. Further tests cover font fitting, formula and number edits, and the setters that take
 * only logical values.
 */
#include "calendar_fixture.h"
#include "controls/rightSLE.h"
#include "data/Bilancio.h"
#include "data/Formule.h"
#include "gui/DialogUnits.h"
#include "runtime/XBaseFunctions.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// An edit with a button attached, as the edits with a calendar or
// calculator button have.
class ButtonedSLE : public rightSLE
{
public:
    // The button is a child of the owner, not of the edit, and is attached so that it follows the
    // edit's state.
    explicit ButtonedSLE(QWidget *owner)
        : rightSLE(owner)
        , button(new QPushButton(owner))
    {
        attachButton(button);
    }
    QPushButton *button;
};

// A dialog with a date edit between two other edits, as the entry dialogs
// lay them out.
class DateEditTest : public ::testing::Test
{
protected:
    // The field spec and the picture make the edit a date edit. The window must be active before
    // focus can be tested, so the focus is given last.
    DateEditTest()
    {
        auto *layout = new QVBoxLayout(&window);
        before = new rightSLE(&window);
        before->setObjectName(QStringLiteral("SlePrima"));
        date = new rightSLE(&window);
        date->setObjectName(QStringLiteral("SleData"));
        date->setFieldSpec(std::make_shared<Bilancio_DATA>());
        date->setPicture(QStringLiteral("D"));
        after = new rightSLE(&window);
        after->setObjectName(QStringLiteral("SleDopo"));
        layout->addWidget(before);
        layout->addWidget(date);
        layout->addWidget(after);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        date->setFocus();
        QTest::qWait(5); // the caret placement of the focus is posted
    }

    void type(const QString &keys)
    {
        // Typing always starts at the first position, so digits fill the day first whatever caret
        // the focus left.
        date->setCursorPosition(0);
        QTest::keyClicks(date, keys);
    }

    QWidget window;
    rightSLE *before;
    rightSLE *date;
    rightSLE *after;
    // Counts the beeps given while the fixture lives; tests compare its count to tell when input
    // was refused.
    BeepCounter beeps;
};
} // namespace

TEST_F(DateEditTest, StartsEmptyWithTheDatePicture)
{
    EXPECT_TRUE(date->isDateEdit());
    // An empty date shows only the separators: ten characters, with blanks where the digits go.
    EXPECT_EQ(date->TextValue(), QStringLiteral("  /  /    "));
    EXPECT_FALSE(date->dateValue().isValid());
    EXPECT_EQ(date->cursorPosition(), 0);
}

TEST_F(DateEditTest, TypedDigitsFillThePictureAndTheValueFollows)
{
    type(QStringLiteral("15032011"));
    // Eight digits fill the day, month and year slots, stepping over the slashes.
    EXPECT_EQ(date->TextValue(), QStringLiteral("15/03/2011"));
    EXPECT_EQ(date->Value().toDate(), QDate(2011, 3, 15));
    EXPECT_TRUE(date->isModified());
    QTest::keyClick(date, Qt::Key_Return); // accepted, the focus moves on
    EXPECT_TRUE(after->hasFocus());
    EXPECT_EQ(date->TextValue(), QStringLiteral("15/03/2011"));
    EXPECT_EQ(beeps.count(), 0);
}

TEST_F(DateEditTest, LettersNeverEnterTheDate)
{
    // Letters are dropped without taking a slot, so the digits still land as 15/03/2011.
    type(QStringLiteral("1a5b03x2011"));
    EXPECT_EQ(date->TextValue(), QStringLiteral("15/03/2011"));
}

struct TypedCase
{
    const char *typed;
    const char *shown; // after leaving the edit
    int beeps;
};

void PrintTo(const TypedCase &c, std::ostream *os)
{
    *os << "typed '" << c.typed << "'";
}

class DateEditTyping : public DateEditTest, public ::testing::WithParamInterface<TypedCase>
{
};

TEST_P(DateEditTyping, LeavingTheEditAcceptsADateAndRefusesAnythingElse)
{
    // Each case starts from an edit that held a date and was then cleared.
    const TypedCase c = GetParam();
    date->setDateValue(QDate(2011, 3, 10));
    date->selectAll();
    QTest::keyClick(date, Qt::Key_Delete);
    type(QString::fromLatin1(c.typed));
    // Leaving the field by a focus change runs the check. A refused text stays on show, and
    // dateValue must equal what CToD reads from that text.
    after->setFocus();
    EXPECT_EQ(date->TextValue(), QString::fromLatin1(c.shown)) << c.typed;
    EXPECT_EQ(date->dateValue(), CToD(QString::fromLatin1(c.shown))) << c.typed;
    EXPECT_EQ(beeps.count(), c.beeps) << c.typed;
}

INSTANTIATE_TEST_SUITE_P(Dates, DateEditTyping,
    ::testing::Values(TypedCase { "29022012", "29/02/2012", 0 },
        TypedCase { "31122010", "31/12/2010", 0 },
        TypedCase { "1 3 2011", "01/03/2011", 0 }, // blanks in the day and month
        TypedCase { "", "  /  /    ", 0 }, // emptied on purpose
        // A wrong date beeps and stays for the user to correct; the edit then
        // holds no date, so nothing can act on the previous day by mistake.
        TypedCase { "29022011", "29/02/2011", 1 }, // 2011 is no leap year
        TypedCase { "31042011", "31/04/2011", 1 }, TypedCase { "15132011", "15/13/2011", 1 },
        TypedCase { "00032011", "00/03/2011", 1 },
        TypedCase { "1503", "15/03/    ", 1 })); // no year

TEST_F(DateEditTest, WrongDateIsRefusedOnEnterAndTheFocusStays)
{
    date->setDateValue(QDate(2011, 3, 10));
    // The modified flag stays set, so the refused text still counts as the user's input.
    type(QStringLiteral("31022011"));
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_TRUE(date->hasFocus());
    EXPECT_EQ(date->TextValue(), QStringLiteral("31/02/2011"));
    EXPECT_FALSE(date->dateValue().isValid());
    EXPECT_TRUE(date->isModified());
}

struct StepCase
{
    QDate from;
    Qt::Key key;
    QDate to;
};

void PrintTo(const StepCase &c, std::ostream *os)
{
    *os << c.from.toString(Qt::ISODate).toStdString() << (c.key == Qt::Key_Plus ? " +" : " -");
}

class DateEditSteps : public DateEditTest, public ::testing::WithParamInterface<StepCase>
{
};

// The step follows the calendar: 28 Feb 2011 plus one day is 1 Mar, but 28 Feb 2012 plus one day
// is 29 Feb. valueEdited fires once per step.
TEST_P(DateEditSteps, KeypadPlusAndMinusStepOneDayAndMarkTheEditModified)
{
    const StepCase c = GetParam();
    date->setDateValue(c.from);
    // setDateValue leaves the edit unmodified, so the flag seen afterwards comes from the key.
    EXPECT_FALSE(date->isModified());
    QSignalSpy edited(date, &rightSLE::valueEdited);
    QTest::keyClick(date, c.key, Qt::KeypadModifier);
    EXPECT_EQ(date->TextValue(), DToC(c.to));
    EXPECT_EQ(date->dateValue(), c.to);
    EXPECT_TRUE(date->isModified());
    EXPECT_TRUE(date->ValueChanged());
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(beeps.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, DateEditSteps,
    ::testing::Values(StepCase { QDate(2011, 2, 28), Qt::Key_Plus, QDate(2011, 3, 1) },
        StepCase { QDate(2012, 2, 28), Qt::Key_Plus, QDate(2012, 2, 29) },
        StepCase { QDate(2011, 1, 1), Qt::Key_Minus, QDate(2010, 12, 31) }));

TEST_F(DateEditTest, KeypadPlusOnAnEmptyDateBeepsOnceAndChangesNothing)
{
    // With no date there is nothing to step from, so the key gives one beep and the edit stays
    // empty and unmodified.
    QTest::keyClick(date, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(date->TextValue(), QStringLiteral("  /  /    "));
    EXPECT_FALSE(date->isModified());
}

TEST_F(DateEditTest, SignCharactersNeverEnterTheTextAndBeepOnlyWithoutADate)
{
    date->setDateValue(QDate(2011, 3, 10));
    // With a date, neither sign beeps and the text ends as it started; with no date, one sign
    // gives one beep.
    QTest::keyClicks(date, QStringLiteral("+-"));
    EXPECT_EQ(beeps.count(), 0);
    EXPECT_EQ(date->TextValue(), QStringLiteral("10/03/2011"));
    date->setDateValue(QDate());
    QTest::keyClicks(date, QStringLiteral("-"));
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(date->TextValue(), QStringLiteral("  /  /    "));
}

TEST_F(DateEditTest, EnterMovesTheFocusByDirection)
{
    date->setDateValue(QDate(2011, 3, 10));
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_TRUE(after->hasFocus());

    date->setFocus();
    // nDirection 2 sends the focus back to the edit before; 0 keeps it on the date edit, and
    // ProcessEnter then answers 1.
    date->nDirection = 2;
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_TRUE(before->hasFocus());

    date->setFocus();
    date->nDirection = 0;
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_TRUE(date->hasFocus());
    EXPECT_EQ(date->ProcessEnter(), 1);
}

TEST_F(DateEditTest, WithoutEnterProcessingEnterReachesThePlainEdit)
{
    date->setDateValue(QDate(2011, 3, 10));
    // With Enter processing off, the key reaches QLineEdit, which emits returnPressed and leaves
    // the focus where it is.
    date->ProcessEnterKey(false);
    QSignalSpy returned(date, &QLineEdit::returnPressed);
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_TRUE(date->hasFocus());
    EXPECT_EQ(returned.count(), 1);
}

TEST_F(DateEditTest, DoubleClickOpensTheCalendarOnTheEditsDateAndTakesThePickedDay)
{
    date->setDateValue(QDate(2011, 3, 10));
    QSignalSpy edited(date, &rightSLE::valueEdited);
    // The script double-clicks 24 March in the popup, which picks that day and closes the popup by
    // itself.
    ScriptedCalendar calendar([](dlgPECalendar &, PECalendar &cal) {
        QTest::mouseDClick(
            &cal, Qt::LeftButton, Qt::NoModifier, cellCentre(cal, QDate(2011, 3, 24)));
    });
    QTest::mouseDClick(date, Qt::LeftButton);
    EXPECT_EQ(calendar.opened, 1);
    EXPECT_TRUE(calendar.closedByItself);
    EXPECT_EQ(calendar.startDate, QDate(2011, 3, 10));
    EXPECT_EQ(date->TextValue(), QStringLiteral("24/03/2011"));
    EXPECT_EQ(date->dateValue(), QDate(2011, 3, 24));
    EXPECT_TRUE(date->isModified());
    EXPECT_TRUE(date->ValueChanged());
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(window.focusWidget(), date); // the focus returns to the edit
}

TEST_F(DateEditTest, RealModalPopupReturnsTheDayPickedInIt)
{
    date->setDateValue(QDate(2011, 3, 10));
    QTimer user;
    user.setSingleShot(true);
    // Fires inside the modal loop that the double-click starts and presses Right then Return in
    // the real popup, so 10 March becomes 11.
    QObject::connect(&user, &QTimer::timeout, [] {
        if (auto *popup = qobject_cast<dlgPECalendar *>(QApplication::activeModalWidget())) {
            QTest::keyClick(popup->oCalendar, Qt::Key_Right);
            QTest::keyClick(popup->oCalendar, Qt::Key_Return);
        }
    });
    // Whatever happens, the modal loop ends.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        // Closes whatever modal widget is still up after three seconds, so a popup that never gets
        // the keys cannot hang the run.
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    user.start(0);
    watchdog.start(3000);
    QTest::mouseDClick(date, Qt::LeftButton);
    EXPECT_TRUE(watchdog.isActive()); // closed by the user's Enter, not the watchdog
    EXPECT_EQ(date->dateValue(), QDate(2011, 3, 11));
}

TEST_F(DateEditTest, KeysInTheCalendarCarryTheDayAcrossMonthsIntoTheEdit)
{
    // From 30 Dec 2010, Right twice gives 1 Jan 2011 and PageDown one month more gives 1 Feb 2011.
    date->setDateValue(QDate(2010, 12, 30));
    ScriptedCalendar calendar([](dlgPECalendar &, PECalendar &cal) {
        QTest::keyClick(&cal, Qt::Key_Right);
        QTest::keyClick(&cal, Qt::Key_Right);
        QTest::keyClick(&cal, Qt::Key_PageDown);
        QTest::keyClick(&cal, Qt::Key_Return);
    });
    QTest::mouseDClick(date, Qt::LeftButton);
    EXPECT_EQ(date->dateValue(), QDate(2011, 2, 1));
}

TEST_F(DateEditTest, EmptyEditOpensTheCalendarOnToday)
{
    ScriptedCalendar calendar(
        [](dlgPECalendar &, PECalendar &cal) { QTest::keyClick(&cal, Qt::Key_Return); });
    QTest::mouseDClick(date, Qt::LeftButton);
    // An empty edit opens the calendar on today, and Return takes that day.
    EXPECT_EQ(calendar.startDate, QDate::currentDate());
    EXPECT_EQ(date->dateValue(), QDate::currentDate());
}

TEST_F(DateEditTest, EscapeInTheCalendarKeepsTheEditAsItWas)
{
    date->setDateValue(QDate(2011, 3, 10));
    ScriptedCalendar calendar([](dlgPECalendar &, PECalendar &cal) {
        QTest::keyClick(&cal, Qt::Key_Right);
        // Escape after moving the day discards the move, so text, modified flag and changed flag
        // stay as they were.
        QTest::keyClick(&cal, Qt::Key_Escape);
    });
    QTest::mouseDClick(date, Qt::LeftButton);
    EXPECT_TRUE(calendar.closedByItself);
    EXPECT_EQ(date->TextValue(), QStringLiteral("10/03/2011"));
    EXPECT_FALSE(date->isModified());
    EXPECT_FALSE(date->ValueChanged());
    EXPECT_EQ(window.focusWidget(), date);
}

TEST_F(DateEditTest, CtrlEnterOpensTheCalendarOnceTheKeyIsHandled)
{
    date->setDateValue(QDate(2011, 3, 10));
    ScriptedCalendar calendar([](dlgPECalendar &, PECalendar &cal) {
        QTest::keyClick(&cal, Qt::Key_Left);
        QTest::keyClick(&cal, Qt::Key_Return);
    });
    QTest::keyClick(date, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(calendar.opened, 0); // posted, not run inside the key
    // qWaitFor runs the event loop until the posted open has happened. Left then Return gives 9
    // March, and the focus does not move on to the next edit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return calendar.opened == 1; }));
    EXPECT_EQ(date->dateValue(), QDate(2011, 3, 9));
    EXPECT_FALSE(after->hasFocus());
}

TEST_F(DateEditTest, PopupOpensBesideTheEditInsideTheScreen)
{
    date->setDateValue(QDate(2011, 3, 10));
    ScriptedCalendar calendar(
        [](dlgPECalendar &, PECalendar &cal) { QTest::keyClick(&cal, Qt::Key_Escape); });
    QTest::mouseDClick(date, Qt::LeftButton);
    const QRect screen = date->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(calendar.geometry))
        << calendar.geometry.x() << "," << calendar.geometry.y();
    const QRect edit(date->mapToGlobal(QPoint(0, 0)), date->size());
    // The popup starts two pixels below the edit's last row and two pixels in from its left edge.
    EXPECT_EQ(calendar.geometry.top(), edit.bottom() + 1 + 2);
    EXPECT_EQ(calendar.geometry.left(), edit.left() + 2);

    // Aligning the calendar to the edit's right end only changes where the
    // popup is first put, not where it is shown.
    const QRect leftAligned = calendar.geometry;
    date->lAlignCalendarLeft = false;
    QTest::mouseDClick(date, Qt::LeftButton);
    EXPECT_EQ(calendar.geometry, leftAligned);
}

TEST_F(DateEditTest, MethodNameThatNamesNothingLeavesDoubleClickAndCtrlEnterToTheEdit)
{
    date->setDateValue(QDate(2011, 3, 10));
    // Sets symMethod, whose default is ShowCalendar, to a name that names nothing.
    date->symMethod = "NoSuchMethod";
    ScriptedCalendar calendar(
        [](dlgPECalendar &, PECalendar &cal) { QTest::keyClick(&cal, Qt::Key_Return); });
    QTest::mouseDClick(date, Qt::LeftButton);
    // The short waits let any posted open run before the count is read.
    QTest::qWait(20);
    EXPECT_EQ(calendar.opened, 0);
    EXPECT_EQ(date->dateValue(), QDate(2011, 3, 10));
    // Ctrl+Enter is then a plain Enter: the focus moves on.
    QTest::keyClick(date, Qt::Key_Return, Qt::ControlModifier);
    QTest::qWait(20);
    EXPECT_EQ(calendar.opened, 0);
    EXPECT_TRUE(after->hasFocus());
}

TEST_F(DateEditTest, PopupCountsItsCaptionWhenChoosingBelowOrAbove)
{
    date->setDateValue(QDate(2011, 3, 10));
    ScriptedCalendar calendar(
        [](dlgPECalendar &, PECalendar &cal) { QTest::keyClick(&cal, Qt::Key_Escape); });
    // Put the edit where the calendar's body would just fit below it, but
    // not with the caption over it.
    const QRect screen = date->screen()->availableGeometry();
    const int caption = window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int body = DialogUnits::y(88);
    // The space below the edit is 2 + body + caption / 2, so the body and its 2-pixel gap fit but
    // the whole popup, which needs 2 + body + caption, does not. With a 30-pixel caption there are
    // body + 17 pixels free against body + 32 needed, so the popup must go above.
    const int wantedBottom = screen.bottom() + 1 - 2 - body - caption / 2;
    const int editBottom = date->mapToGlobal(QPoint(0, date->height())).y();
    window.move(window.pos() + QPoint(0, wantedBottom - editBottom));
    // Lets the window move settle before the edit's position is checked.
    QTest::qWait(5);
    ASSERT_EQ(date->mapToGlobal(QPoint(0, date->height())).y(), wantedBottom);

    QTest::mouseDClick(date, Qt::LeftButton);
    ASSERT_EQ(calendar.opened, 1);
    const QRect edit(date->mapToGlobal(QPoint(0, 0)), date->size());
    EXPECT_LT(calendar.geometry.bottom(), edit.top()) << "placed above the edit";
    EXPECT_TRUE(screen.contains(calendar.geometry));
}

TEST_F(DateEditTest, AnotherWindowComingForwardLeavesAHalfTypedDateAlone)
{
    date->setDateValue(QDate(2011, 3, 10));
    date->selectAll();
    QTest::keyClick(date, Qt::Key_Delete);
    type(QStringLiteral("1503"));
    // Losing the focus to another window that becomes active does not check the date, so the
    // half-typed 15/03 brings no beep.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(date, &away);
    EXPECT_EQ(date->TextValue(), QStringLiteral("15/03/    "));
    EXPECT_EQ(beeps.count(), 0);
    // Leaving the field itself still refuses it.
    QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(date, &left);
    EXPECT_EQ(date->TextValue(), QStringLiteral("15/03/    "));
    EXPECT_FALSE(date->dateValue().isValid());
    // A focus loss by Tab does check: the text stays, no date is held, and one beep sounds.
    EXPECT_EQ(beeps.count(), 1);
}

TEST_F(DateEditTest, DisabledOrReadOnlyEditDoesNotOpenTheCalendar)
{
    date->setDateValue(QDate(2011, 3, 10));
    ScriptedCalendar calendar(
        [](dlgPECalendar &, PECalendar &cal) { QTest::keyClick(&cal, Qt::Key_Return); });
    // Disable makes the edit disabled and read-only. Double-click, Ctrl+Enter and keypad plus must
    // then neither open the calendar nor step the date.
    date->Disable();
    EXPECT_FALSE(date->isEnabled());
    EXPECT_TRUE(date->isReadOnly());
    QTest::mouseDClick(date, Qt::LeftButton);
    QTest::keyClick(date, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(date, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::qWait(20);
    EXPECT_EQ(calendar.opened, 0);
    EXPECT_EQ(date->dateValue(), QDate(2011, 3, 10));

    date->Enable();
    // An edit that is enabled but read-only must refuse the same things.
    date->ReadOnly(true);
    QTest::mouseDClick(date, Qt::LeftButton);
    QTest::keyClick(date, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::qWait(20);
    EXPECT_EQ(calendar.opened, 0);
    EXPECT_EQ(date->dateValue(), QDate(2011, 3, 10));
}

TEST_F(DateEditTest, FirstDayOfTheWeekComesFromTheSystemLocaleOnceAndStays)
{
    // The programs' default locale is C: it must not decide the week. The
    // system locale's own day is checked under Sunday-first and Monday-first
    // locales in test_settimana_di_sistema.
    const QLocale saved;
    // sistema is the system's first day of the week; altro is whichever of 1 and 2 sistema is not.
    const unsigned sistema = CalendarDates::SystemFirstDayOfWeek();
    const unsigned altro = sistema == 1 ? 2 : 1;
    // Switches the default locale between en_US and C according to altro, so a first day read from
    // the default locale would differ from sistema.
    QLocale::setDefault(
        altro == 1 ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale::c());
    ScriptedCalendar calendar(
        [](dlgPECalendar &, PECalendar &cal) { QTest::keyClick(&cal, Qt::Key_Escape); });
    // The value is 99 before the first open, and the open replaces it with the system's day.
    EXPECT_EQ(date->FirstDayOfTheWeek, 99u);
    QTest::mouseDClick(date, Qt::LeftButton);
    EXPECT_EQ(date->FirstDayOfTheWeek, sistema);
    EXPECT_EQ(calendar.firstDay, sistema);
    // A day set on the edit goes to the calendar as it is.
    date->FirstDayOfTheWeek = altro;
    QTest::mouseDClick(date, Qt::LeftButton);
    EXPECT_EQ(calendar.firstDay, altro);
    // A value that names neither Sunday nor Monday gives the system's day.
    date->FirstDayOfTheWeek = 5;
    QTest::mouseDClick(date, Qt::LeftButton);
    EXPECT_EQ(calendar.firstDay, sistema);
    // Restores the default locale for the tests that follow.
    QLocale::setDefault(saved);
}

TEST_F(DateEditTest, ContextCommandsGiveTodayOrTheCalendar)
{
    ScriptedCalendar calendar(
        [](dlgPECalendar &, PECalendar &cal) { QTest::keyClick(&cal, Qt::Key_Escape); });
    EXPECT_TRUE(date->ContextCommand(rightSLE::kCommandToday));
    EXPECT_EQ(date->dateValue(), QDate::currentDate());
    EXPECT_TRUE(date->isModified());
    EXPECT_TRUE(date->ContextCommand(rightSLE::kCommandCalendar));
    EXPECT_EQ(calendar.opened, 1);
    // A date command returns false on an edit without a date field.
    EXPECT_FALSE(after->ContextCommand(rightSLE::kCommandToday)); // no date edit
}

TEST_F(DateEditTest, RememberedCaretComesBackWithTheFocus)
{
    date->setDateValue(QDate(2011, 3, 10));
    // With lRememberPosition set, the caret at position 3 is put back when the focus returns, once
    // the posted placement has run.
    date->lRememberPosition = true;
    date->setCursorPosition(3);
    after->setFocus();
    date->setFocus();
    QTest::qWait(5);
    EXPECT_EQ(date->cursorPosition(), 3);
}

TEST_F(DateEditTest, FilledEditKeepsTheLineEditsOwnFocusSelection)
{
    date->setDateValue(QDate(2011, 3, 10));
    after->setFocus();
    date->setCursorPosition(6);
    date->setFocus();
    QTest::qWait(5);
    EXPECT_NE(date->cursorPosition(), 0);

    // ObeyFocus(true) makes the caret go to 0 when the focus arrives, instead of keeping the line
    // edit's own placement.
    date->ObeyFocus(true);
    after->setFocus();
    date->setFocus();
    QTest::qWait(5);
    EXPECT_EQ(date->cursorPosition(), 0);
}

namespace {
// Opens the edit's context menu as a right click would.
QMenu *openContextMenu(rightSLE *edit)
{
    // Sent synchronously; the menu the edit opens is then read back as the active popup, or null
    // if no menu opened.
    QContextMenuEvent event(
        QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &event);
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}
} // namespace

TEST_F(DateEditTest, ContextMenuOffersTodayAndTheCalendar)
{
    date->setDateValue(QDate(2011, 3, 10));
    ScriptedCalendar calendar([](dlgPECalendar &, PECalendar &cal) {
        QTest::keyClick(&cal, Qt::Key_Right);
        QTest::keyClick(&cal, Qt::Key_Return);
    });

    QMenu *menu = openContextMenu(date);
    ASSERT_NE(menu, nullptr);
    // Actions are found by object name; their texts carry & for the keyboard mnemonic.
    auto *today = menu->findChild<QAction *>(QStringLiteral("Today"));
    ASSERT_NE(today, nullptr);
    EXPECT_EQ(today->text(), QStringLiteral("&Today"));
    today->trigger();
    menu->close();
    EXPECT_EQ(date->dateValue(), QDate::currentDate());
    EXPECT_TRUE(date->isModified());
    EXPECT_EQ(beeps.count(), 0);

    date->setDateValue(QDate(2011, 3, 10));
    menu = openContextMenu(date);
    ASSERT_NE(menu, nullptr);
    auto *open = menu->findChild<QAction *>(QStringLiteral("Calendar"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->text(), QStringLiteral("&Calendar..."));
    open->trigger();
    menu->close();
    // Opening from the menu is posted, so the test waits for it; Right then Return gives 11 March.
    ASSERT_TRUE(QTest::qWaitFor([&] { return calendar.opened == 1; }));
    EXPECT_EQ(calendar.startDate, QDate(2011, 3, 10));
    EXPECT_EQ(date->dateValue(), QDate(2011, 3, 11));
}

TEST_F(DateEditTest, ContextMenuOfAReadOnlyDateOrAFormulaHasNoDateCommands)
{
    date->ReadOnly(true);
    QMenu *menu = openContextMenu(date);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->findChild<QAction *>(QStringLiteral("Today")), nullptr);
    EXPECT_EQ(menu->findChild<QAction *>(QStringLiteral("Calendar")), nullptr);
    menu->close();

    // A formula field spec turns before into a text edit, whose menu has no Today action.
    before->setFieldSpec(std::make_shared<Formule_FORMULA>());
    menu = openContextMenu(before);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->findChild<QAction *>(QStringLiteral("Today")), nullptr);
    menu->close();
}

// One font case: the dialog's font, the edit's rectangle in dialog units, whether the font must
// shrink, and where it is set.
struct FitCase
{
    const char *what;
    QFont font;
    QRect units; // the edit's place in dialog units
    bool shrinks; // the dialog's font is too wide for the edit
    bool fromWindow; // the edit takes the font of its window
};

void PrintTo(const FitCase &c, std::ostream *os)
{
    *os << c.what;
}

class DateEditFit : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(DateEditFit, WholeDateStaysInViewWithTheDialogsFont)
{
    const FitCase c = GetParam();
    QWidget window;
    rightSLE edit(&window);
    // DialogUnits::rect turns the dialog-unit rectangle into pixels, so the edit gets the width
    // the dialog gave it.
    edit.setGeometry(
        DialogUnits::rect(c.units.x(), c.units.y(), c.units.width(), c.units.height()));
    edit.setFieldSpec(std::make_shared<Bilancio_DATA>());
    edit.setPicture(QStringLiteral("D"));
    edit.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The font is set either on the window, for the edit to inherit, or on the edit itself.
    if (c.fromWindow)
        window.setFont(c.font);
    else
        edit.setFont(c.font);
    edit.setDateValue(QDate(2011, 12, 28));
    window.show();
    QTest::qWait(5);

    // Neither end of the date is scrolled out of the edit.
    const auto caret = [&edit](int position) {
        edit.setCursorPosition(position);
        return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    };
    EXPECT_GE(caret(0).left(), 0) << c.what;
    EXPECT_LE(caret(10).right(), edit.width()) << c.what;
    // The dialog's font keeps its family and weight, and its size when it fits.
    EXPECT_EQ(edit.font().family(), c.font.family()) << c.what;
    EXPECT_EQ(edit.font().bold(), c.font.bold()) << c.what;
    // Only a font too wide for the edit gets a smaller point size.
    if (c.shrinks)
        EXPECT_LT(edit.font().pointSizeF(), c.font.pointSizeF()) << c.what;
    else
        EXPECT_EQ(edit.font().pointSizeF(), c.font.pointSizeF()) << c.what;

    // A wider edit gets the dialog's font back.
    edit.resize(400, edit.height());
    EXPECT_EQ(edit.font().pointSizeF(), c.font.pointSizeF()) << c.what;
}

namespace {
// Builds a dialog font from its family, point size and weight.
QFont dialogFont(const char *family, int points, bool bold = false)
{
    QFont font(QString::fromLatin1(family), points);
    font.setBold(bold);
    return font;
}
} // namespace

INSTANTIATE_TEST_SUITE_P(DialogDateEdits, DateEditFit,
    ::testing::Values(FitCase { "entry, 14 points bold", dialogFont("MS Sans Serif", 14, true),
                          QRect(161, 9, 66, 21), true, false },
        FitCase { "date chooser, 14 points", dialogFont("Microsoft Sans Serif", 14),
            QRect(41, 12, 71, 20), false, false },
        FitCase { "window's 14 points bold, narrow edit", dialogFont("MS Sans Serif", 14, true),
            QRect(8, 8, 60, 13), true, true },
        FitCase { "statistics, the window's 8 points", dialogFont("MS Shell Dlg", 8),
            QRect(8, 8, 70, 13), false, true }));

// Adds a date edit with an attached button, set to 10 March 2011, whose double-click writes today.
class DoubleAsTodayTest : public DateEditTest
{
protected:
    DoubleAsTodayTest()
        : buttoned(new ButtonedSLE(&window))
    {
        buttoned->setFieldSpec(std::make_shared<Bilancio_DATA>());
        buttoned->setDateValue(QDate(2011, 3, 10));
        buttoned->DoubleAsToday(true);
        buttoned->show();
    }
    ButtonedSLE *buttoned;
};

TEST_F(DoubleAsTodayTest, DoubleClickWritesTodayButTheButtonAndMenuOpenTheCalendar)
{
    ScriptedCalendar calendar(
        [](dlgPECalendar &, PECalendar &cal) { QTest::keyClick(&cal, Qt::Key_Escape); });
    QTest::mouseDClick(buttoned, Qt::LeftButton);
    EXPECT_EQ(calendar.opened, 0);
    EXPECT_EQ(buttoned->dateValue(), QDate::currentDate());
    EXPECT_TRUE(buttoned->isModified());

    // lSendFromButton marks the next double-click as coming from the button: it then opens the
    // calendar, and the flag is cleared.
    buttoned->lSendFromButton = true;
    QTest::mouseDClick(buttoned, Qt::LeftButton);
    EXPECT_EQ(calendar.opened, 1);
    EXPECT_FALSE(buttoned->lSendFromButton);

    buttoned->ContextCommand(rightSLE::kCommandCalendar);
    EXPECT_EQ(calendar.opened, 2);
    // A text is not a logical value, so the write is ignored and the setter answers the value it
    // keeps, true.
    EXPECT_TRUE(buttoned->DoubleAsToday(QStringLiteral("not a logical")));
}

TEST_F(DoubleAsTodayTest, AttachedButtonFollowsTheEdit)
{
    QPushButton *button = buttoned->button;
    EXPECT_EQ(buttoned->PB(), button);
    // A disabled edit also reads as read-only, and its button is disabled; a read-only edit stays
    // enabled but disables its button.
    buttoned->Disable();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(buttoned->isEnabled());
    EXPECT_TRUE(buttoned->isReadOnly());
    buttoned->ShowPB(); // a disabled edit stays disabled
    EXPECT_FALSE(button->isEnabled());
    buttoned->Enable();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(buttoned->isEnabled());
    EXPECT_FALSE(buttoned->isReadOnly());
    buttoned->ReadOnly(true);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(buttoned->isEnabled());
    buttoned->Hide();
    EXPECT_FALSE(button->isVisible());
    buttoned->Show();
    EXPECT_TRUE(button->isVisible());
}

TEST(rightSLEProperties, WritesIgnoreValuesThatAreNotLogical)
{
    rightSLE edit;
    // Each setter answers the property's value after the call; a string leaves the value as it
    // was, so ObeyFocus("no") still answers true.
    EXPECT_TRUE(edit.ObeyFocus(true));
    EXPECT_TRUE(edit.ObeyFocus(1));
    EXPECT_TRUE(edit.ObeyFocus(QStringLiteral("no")));
    EXPECT_FALSE(edit.ProcessEnterKey(true)); // answers whether Enter is skipped
    EXPECT_TRUE(edit.ProcessEnterKey(false));
    EXPECT_TRUE(edit.ProcessEnterKey(0));
    EXPECT_FALSE(edit.DoubleAsToday(QVariant()));
    EXPECT_EQ(edit.PB(), nullptr);
    EXPECT_EQ(edit.FocusSelect(), 2);
    EXPECT_EQ(edit.symMethod, QByteArray("ShowCalendar"));
}

TEST(rightSLEFormula, PlainTextEditTypesLettersAndCutsThroughTheClipboard)
{
    BeepCounter beeps;
    QWidget window;
    rightSLE formula(&window);
    formula.setFieldSpec(std::make_shared<Formule_FORMULA>());
    window.show();
    // An empty script: any popup that opened would be counted, and none may open.
    ScriptedCalendar calendar({});
    QTest::keyClicks(&formula, QStringLiteral("MAXI+x*c-1"));
    EXPECT_EQ(formula.TextValue(), QStringLiteral("MAXI+x*c-1"));
    EXPECT_EQ(formula.Value().toString(), QStringLiteral("MAXI+x*c-1"));
    // A formula edit holds up to 200 characters.
    EXPECT_EQ(formula.maxLength(), 200);
    formula.setSelection(0, 4);
    // Ctrl+X cuts the four selected leading characters to the clipboard, and Ctrl+Z brings them
    // back.
    QTest::keyClick(&formula, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(formula.TextValue(), QStringLiteral("+x*c-1"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("MAXI"));
    QTest::keyClick(&formula, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(formula.TextValue(), QStringLiteral("MAXI+x*c-1"));
    // On a formula, neither double-click nor Ctrl+Enter opens a calendar.
    QTest::mouseDClick(&formula, Qt::LeftButton);
    QTest::keyClick(&formula, Qt::Key_Return, Qt::ControlModifier);
    QTest::qWait(20);
    EXPECT_EQ(calendar.opened, 0);
    EXPECT_EQ(beeps.count(), 0);
}

TEST(rightSLENumber, ValueAndZeroPadReadTheNumberInTheText)
{
    rightSLE number;
    number.setFieldSpec(std::make_shared<Bilancio_NPROG>());
    // NPROG text is padded on the left to three characters, giving " 42", and ZeroPad fills the
    // blank with 0.
    number.setValue(42);
    EXPECT_EQ(number.TextValue(), QStringLiteral(" 42"));
    EXPECT_DOUBLE_EQ(number.Value().toDouble(), 42.0);
    EXPECT_EQ(number.ZeroPad(), QStringLiteral("042"));
    EXPECT_TRUE(number.isNumericEdit());
    EXPECT_FALSE(number.ValueChanged());
    // Selects the single character at index 1, the 4; cutting it copies 4 to the clipboard and
    // marks the value changed.
    number.setSelection(1, 1);
    QTest::keyClick(&number, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("4"));
    EXPECT_TRUE(number.ValueChanged());
}
