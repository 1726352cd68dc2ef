/*
 * Tests SLEButton, the small picture button that attachTo sets beside a rightSLE, and
 * WMBitmapButton beneath it. FittedSLE builds an edit carrying a button of a given fit, and
 * MessageCounter filters the edit's events to see what the button sends. The cases check where
 * each fit puts the button and how far it narrows the edit. They check that a left click posts the
 * button's message to the edit once, with lSendFromButton already set, and they cover the pushed
 * and released pictures and how the button follows the edit's enabled state, visibility, parent
 * and life. The last cases check the latching states of the bitmap button.
 */
#include "controls/ImageResource.h"
#include "controls/SLEButton.h"
#include "controls/WMBitmapButton.h"
#include "controls/rightSLE.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// An edit that carries a button of the given fit, as the ready-made edits do.
class FittedSLE : public rightSLE
{
public:
    // The geometry is set before the button is attached because the fit narrows the edit from its
    // current size: with the calendar fit a 100-wide edit becomes 75.
    FittedSLE(QWidget *owner, const QRect &place, const SLEButton::Fit &fit)
        : rightSLE(owner)
    {
        setGeometry(place);
        attachButton(SLEButton::attachTo(this, fit));
        ShowPB();
    }
    // PB() returns the attached button; the cast relies on attachTo having made an SLEButton.
    SLEButton *button() const { return static_cast<SLEButton *>(PB()); }
};

// Counts what reaches the edit from its button, and whether the edit had
// been told beforehand that the button sent it.
class MessageCounter : public QObject
{
public:
    explicit MessageCounter(rightSLE *edit)
        : m_edit(edit)
    {
        edit->installEventFilter(this);
    }
    int doubleClicks = 0;
    bool markedFromButton = false;
    QPoint where { -1, -1 };

protected:
    // lSendFromButton is read as the event arrives, so markedFromButton shows whether the edit was
    // flagged before the event reached it.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            ++doubleClicks;
            markedFromButton = m_edit->lSendFromButton;
            where = static_cast<QMouseEvent *>(event)->position().toPoint();
            return true; // the edit's own action is not what is tested here
        }
        return false;
    }

private:
    rightSLE *m_edit;
};

// Only the picture-sized top-left corner is grabbed, and it is converted to RGB32 so it compares
// pixel for pixel with the button's pictures converted the same way.
QImage face(QWidget &button, QSize size)
{
    return button.grab(QRect(QPoint(0, 0), size)).toImage().convertToFormat(QImage::Format_RGB32);
}

class AttachedButtonTest : public ::testing::Test
{
protected:
    // The calendar edit starts at (10, 20, 100, 24); the wait for exposure makes grabs and
    // synthetic mouse events act on a window that is really shown.
    AttachedButtonTest()
    {
        owner.resize(300, 120);
        edit = new FittedSLE(&owner, QRect(10, 20, 100, 24), SLEButton::kCalendarFit);
        owner.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&owner));
        counter = std::make_unique<MessageCounter>(edit);
    }

    void settle() { QCoreApplication::processEvents(); }

    QWidget owner;
    FittedSLE *edit;
    std::unique_ptr<MessageCounter> counter;
};
} // namespace

// One row per fit, placed on a 100 × 22 edit at (40, 30): editWidth is the width after narrowing,
// and buttonLeft is the button's x measured from the edit's left edge.
struct FitCase
{
    const char *name;
    SLEButton::Fit fit;
    int editWidth;
    int buttonLeft; // from the edit's left edge
    int buttonWidth;
};

void PrintTo(const FitCase &c, std::ostream *out)
{
    *out << c.name;
}

QImage argb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

class ButtonFitTest : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(ButtonFitTest, ButtonStandsAtTheRightEndOfTheNarrowedEdit)
{
    const FitCase &c = GetParam();
    QWidget owner;
    owner.resize(300, 100);
    FittedSLE edit(&owner, QRect(40, 30, 100, 22), c.fit);
    SLEButton *button = edit.button();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->parentWidget(), &owner); // a sibling of the edit
    EXPECT_EQ(edit.geometry(), QRect(40, 30, c.editWidth, 22));
    // The button is one pixel taller than the edit (23 for 22). For the calendar fit it spans 74
    // to 99, so it starts on the narrowed edit's last column and ends where the 100-wide edit
    // ended.
    EXPECT_EQ(button->geometry(), QRect(40 + c.buttonLeft, 30, c.buttonWidth, 23));
    EXPECT_EQ(button->oEdit, &edit);
    // The event type posted to the edit defaults to a double click, and a fresh button is not
    // armed.
    EXPECT_EQ(button->nMessage, QEvent::MouseButtonDblClick);
    EXPECT_FALSE(button->lPressed);
    // Both pictures must be the ones named by the fit; they are compared as ARGB32 so that a
    // format difference between pixmap and image does not count.
    EXPECT_EQ(
        argb(button->hBitmapUp.toImage()), argb(imageResource(QString::fromLatin1(c.fit.up))));
    EXPECT_EQ(
        argb(button->hBitmapDown.toImage()), argb(imageResource(QString::fromLatin1(c.fit.down))));
    // The tooltip repeats the accessible name, and NoFocus keeps keyboard focus off the button, so
    // tabbing stays with the edits.
    EXPECT_FALSE(button->accessibleName().isEmpty());
    EXPECT_EQ(button->toolTip(), button->accessibleName());
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
}

INSTANTIATE_TEST_SUITE_P(Fits, ButtonFitTest,
    ::testing::Values(
        // The calendar and folder buttons cover the edit's last pixel column.
        FitCase { "calendar", SLEButton::kCalendarFit, 75, 74, 26 },
        FitCase { "folder", SLEButton::kFolderFit, 79, 78, 22 },
        // A 2-pixel gap, and the button reaches 2 pixels beyond the old end.
        FitCase { "calculator", SLEButton::kCalculatorFit, 70, 72, 30 },
        FitCase { "search", SLEButton::kSearchFit, 70, 72, 30 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AttachedButtonTest, ButtonFollowsTheEditWhenItMovesOrIsResized)
{
    edit->setGeometry(50, 60, 120, 30);
    // The new width of 120 is taken as the narrowed width. The calendar button ends 25 pixels past
    // it at 195, starts at 195 − 26 = 169 over the edit's last column, and is 31 high beside the
    // 30-high edit.
    EXPECT_EQ(edit->button()->geometry(), QRect(50 + 120 + 25 - 26, 60, 26, 31));
}

TEST_F(AttachedButtonTest, OneClickPostsExactlyOneDoubleClickToTheEdit)
{
    SLEButton *button = edit->button();
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    // Only a left press on the button arms it; the action runs on the matching release.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(button->lPressed);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    // Posted: nothing has reached the edit while the release was handled.
    EXPECT_EQ(counter->doubleClicks, 0);
    // The edit is flagged when the release is handled, before the posted event arrives.
    EXPECT_TRUE(edit->lSendFromButton);
    settle();
    EXPECT_EQ(counter->doubleClicks, 1);
    EXPECT_TRUE(counter->markedFromButton);
    // The posted event carries position (0, 0) in the edit, not the point that was clicked on the
    // button.
    EXPECT_EQ(counter->where, QPoint(0, 0));
    EXPECT_FALSE(button->lPressed);
    EXPECT_EQ(clicks.count(), 0); // the owner hears of no click
    // A second round of event processing shows the message was posted once and is not repeated.
    settle();
    EXPECT_EQ(counter->doubleClicks, 1);
}

TEST_F(AttachedButtonTest, ReleaseAwayFromTheButtonStillRunsTheAction)
{
    // The button holds the mouse from the press, so the release reaches it.
    QTest::mousePress(edit->button(), Qt::LeftButton, {}, QPoint(5, 5));
    // The release point (−60, 40) lies outside the 26 × 25 button.
    QTest::mouseRelease(edit->button(), Qt::LeftButton, {}, QPoint(-60, 40));
    settle();
    EXPECT_EQ(counter->doubleClicks, 1);
}

TEST_F(AttachedButtonTest, ReleaseWithoutAPressOnTheButtonPostsNothing)
{
    // With no press first the button is not armed, so the release posts nothing and leaves the
    // edit unflagged.
    QTest::mouseRelease(edit->button(), Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    EXPECT_EQ(counter->doubleClicks, 0);
    EXPECT_FALSE(edit->lSendFromButton);
}

TEST_F(AttachedButtonTest, SecondClickOfADoubleClickDoesNotArmTheButton)
{
    SLEButton *button = edit->button();
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    // Qt delivers the second press of a double click as MouseButtonDblClick. Sent after a full
    // click, it pushes the picture down without arming the action, so the release that follows
    // posts nothing and the count stays at 1 from the first click.
    QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(5, 5),
        button->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &second);
    EXPECT_FALSE(button->lPressed);
    EXPECT_TRUE(button->lDown); // it looks pushed all the same
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(button->lDown);
    settle();
    EXPECT_EQ(counter->doubleClicks, 1);
}

TEST_F(AttachedButtonTest, RightButtonRunsNothing)
{
    QTest::mouseClick(edit->button(), Qt::RightButton, {}, QPoint(5, 5));
    settle();
    EXPECT_EQ(counter->doubleClicks, 0);
}

TEST_F(AttachedButtonTest, ChangedMessageIsPostedInstead)
{
    SLEButton *button = edit->button();
    // nMessage chooses the event type posted to the edit. PressCounter lets the press through and
    // only counts it, while the double-click counter stays at zero.
    button->nMessage = QEvent::MouseButtonPress;
    int presses = 0;
    struct PressCounter : QObject
    {
        int *count;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::MouseButtonPress)
                ++*count;
            return false;
        }
    } pressCounter;
    pressCounter.count = &presses;
    edit->installEventFilter(&pressCounter);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(counter->doubleClicks, 0);
}

TEST_F(AttachedButtonTest, AssistiveToolsPressRunsTheActionOnce)
{
    QAccessibleInterface *access = QAccessible::queryAccessibleInterface(edit->button());
    ASSERT_NE(access, nullptr);
    ASSERT_NE(access->actionInterface(), nullptr);
    // The press comes through the accessibility action interface rather than mouse events.
    // qWaitFor allows for the posting, and the extra 150 ms would let a second delivery show if
    // one came.
    access->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter->doubleClicks == 1; }));
    QTest::qWait(150);
    EXPECT_EQ(counter->doubleClicks, 1);
    EXPECT_TRUE(counter->markedFromButton);
}

TEST_F(AttachedButtonTest, PushedButtonShowsItsDownPictureAndReleasedItsUpPicture)
{
    SLEButton *button = edit->button();
    // The grab covers the picture's device-independent size, the area the picture fills on the
    // button.
    const QSize picture = button->hBitmapUp.deviceIndependentSize().toSize();
    const QImage up = button->hBitmapUp.toImage().convertToFormat(QImage::Format_RGB32);
    const QImage down = button->hBitmapDown.toImage().convertToFormat(QImage::Format_RGB32);
    // The two pictures must differ, or the comparisons below could not tell a pushed button from a
    // released one.
    ASSERT_NE(up, down);
    EXPECT_EQ(face(*button, picture), up);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(button->lDown);
    EXPECT_EQ(face(*button, picture), down);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(button->lDown);
    EXPECT_EQ(face(*button, picture), up);
}

TEST_F(AttachedButtonTest, ButtonFollowsTheEditsStateAndLife)
{
    SLEButton *button = edit->button();
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(button->isEnabled());
    // ReadOnly disables the button just as setEnabled on the edit does, and hiding the edit hides
    // the button.
    edit->ReadOnly(true);
    EXPECT_FALSE(button->isEnabled());
    edit->ReadOnly(false);
    EXPECT_TRUE(button->isEnabled());
    edit->setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    edit->setEnabled(true);
    EXPECT_TRUE(button->isEnabled());
    edit->hide();
    EXPECT_FALSE(button->isVisible());
    edit->show();
    EXPECT_TRUE(button->isVisible());

    // QPointer turns null once the button is destroyed; delivering deferred deletes makes sure any
    // deleteLater on it has run before the check.
    QPointer<SLEButton> watched(button);
    delete edit;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
}

TEST_F(AttachedButtonTest, DisabledButtonDoesNotLookReady)
{
    SLEButton *button = edit->button();
    const QSize picture = button->hBitmapUp.deviceIndependentSize().toSize();
    const QImage ready = face(*button, picture);
    edit->ReadOnly(true);
    // Making the edit read-only changes the button's face from its ready look.
    EXPECT_NE(face(*button, picture), ready);
}

// Without an owner the button becomes the edit's child. The search fit keeps the edit 100 wide,
// puts the 30-wide button at x 70 inside it, and sets a 30-pixel right text margin so the text
// stops short of the button; resizing the edit to 150 moves the button to 120.
TEST(SLEButtonAlone, EditWithoutOwnerCarriesItsButtonInside)
{
    rightSLE edit;
    edit.resize(100, 24);
    auto *button = SLEButton::attachTo(&edit, SLEButton::kSearchFit);
    EXPECT_EQ(button->parentWidget(), &edit);
    EXPECT_EQ(button->geometry(), QRect(70, 0, 30, 24));
    EXPECT_EQ(edit.width(), 100);
    EXPECT_EQ(edit.textMargins().right(), 30);
    edit.show();
    edit.resize(150, 24);
    EXPECT_EQ(button->geometry(), QRect(120, 0, 30, 24));
}

TEST(SLEButtonAlone, ButtonMovesWithItsEditToANewOwner)
{
    QWidget first;
    QWidget second;
    FittedSLE edit(&first, QRect(0, 0, 100, 20), SLEButton::kFolderFit);
    // Reparenting the edit takes the button along, and the folder fit's place is kept under the
    // new owner: x 78, 22 wide, one pixel taller than the edit.
    edit.setParent(&second);
    EXPECT_EQ(edit.button()->parentWidget(), &second);
    EXPECT_EQ(edit.button()->geometry(), QRect(78, 0, 22, 21));
}

// Each value in states is passed to SetState in order, and down holds the lDown expected after
// each step.
struct StateCase
{
    const char *name;
    bool twoState;
    std::vector<bool> states; // BM_SETSTATE: pushed or released, in turn
    std::vector<bool> down; // lDown after each
};

void PrintTo(const StateCase &c, std::ostream *out)
{
    *out << c.name;
}

class BitmapButtonStateTest : public ::testing::TestWithParam<StateCase>
{
};

TEST_P(BitmapButtonStateTest, FaceFollowsThePushedState)
{
    const StateCase &c = GetParam();
    WMBitmapButton button;
    // With lTwoState set the button latches: a release after the first press leaves it down, and
    // the release after the next press lets it up.
    button.lTwoState = c.twoState;
    ASSERT_EQ(c.states.size(), c.down.size());
    for (size_t i = 0; i < c.states.size(); ++i) {
        button.SetState(c.states[i]);
        EXPECT_EQ(button.lDown, c.down[i]) << "after step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(States, BitmapButtonStateTest,
    ::testing::Values(
        StateCase { "plain", false, { true, false, true, false }, { true, false, true, false } },
        // Press and release: stays down; press and release again: up.
        StateCase { "latching", true, { true, false, true, false }, { true, true, true, false } },
        // While latched, a second press alone changes nothing.
        StateCase {
            "latchedPress", true, { true, false, true, true }, { true, true, true, true } }),
    [](const auto &info) { return std::string(info.param.name); });

// By mouse, one click latches the button down; the next press keeps it down, and that press's
// release lets it up.
TEST(WMBitmapButtonMouse, LatchingButtonStaysDownAfterOneClick)
{
    WMBitmapButton button(nullptr, QRect(0, 0, 26, 21));
    button.lTwoState = true;
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(button.lDown);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(button.lDown);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(button.lDown);
}

TEST(WMBitmapButtonMouse, DestroyFreesBothPictures)
{
    WMBitmapButton button;
    button.hBitmapUp = pixmapResource(QStringLiteral("IBM_CALUP"));
    button.hBitmapDown = pixmapResource(QStringLiteral("IBM_CALDN"));
    // Destroy drops both pictures, and a second call on the emptied button leaves them null.
    button.Destroy();
    EXPECT_TRUE(button.hBitmapUp.isNull());
    EXPECT_TRUE(button.hBitmapDown.isNull());
    button.Destroy(); // twice is harmless
    EXPECT_TRUE(button.hBitmapUp.isNull());
}
