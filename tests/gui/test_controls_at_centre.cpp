// The test helper that finds the controls a click at their centre would not
// reach: what it reports and what it passes over.

#include "ControlsAtCentre.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// A shown window of 300 by 200 pixels.
class Window : public QWidget
{
public:
    Window() { resize(300, 200); }
    bool show()
    {
        QWidget::show();
        return QTest::qWaitForWindowExposed(this);
    }
};

struct ControlCase
{
    const char *name;
    std::function<QWidget *(QWidget *)> make;
};

void PrintTo(const ControlCase &c, std::ostream *os)
{
    *os << c.name;
}

const ControlCase kControls[] = {
    { "LineEdit", [](QWidget *parent) { return new QLineEdit(parent); } },
    { "SpinBox", [](QWidget *parent) { return new QSpinBox(parent); } },
    { "PlainTextEdit", [](QWidget *parent) { return new QPlainTextEdit(parent); } },
    { "ListWidget", [](QWidget *parent) { return new QListWidget(parent); } },
    { "ComboBox", [](QWidget *parent) { return new QComboBox(parent); } },
    { "PushButton", [](QWidget *parent) { return new QPushButton(QStringLiteral("Ok"), parent); } },
    { "CheckBox", [](QWidget *parent) { return new QCheckBox(QStringLiteral("Sì"), parent); } },
};

class EveryKindOfControl : public ::testing::TestWithParam<ControlCase>
{
};

// Made before the group box that lies over it, a control is reported; the
// same control raised above it is not.
TEST_P(EveryKindOfControl, IsReportedUnderAGroupBoxMadeAfterIt)
{
    Window window;
    QWidget *control = GetParam().make(&window);
    control->setGeometry(20, 30, 120, 60);
    auto *box = new QGroupBox(QStringLiteral("Gruppo"), &window);
    box->setGeometry(10, 10, 200, 120);
    ASSERT_TRUE(window.show());
    // A spin box's own edit lies under the box as well, and is named too.
    const QList<QWidget *> covered = controlsNotAtTheirCentre(&window);
    EXPECT_TRUE(covered.contains(control));
    for (QWidget *found : covered)
        EXPECT_TRUE(found == control || control->isAncestorOf(found));
    EXPECT_FALSE(everyControlAtItsCentre(&window));

    control->raise();
    EXPECT_TRUE(controlsNotAtTheirCentre(&window).isEmpty());
    EXPECT_TRUE(everyControlAtItsCentre(&window));
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryKindOfControl, ::testing::ValuesIn(kControls),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ControlsAtCentre, AFrameOrAPictureOverAControlHidesItToo)
{
    Window window;
    auto *edit = new QLineEdit(&window);
    edit->setGeometry(20, 20, 100, 24);
    auto *button = new QPushButton(QStringLiteral("Ok"), &window);
    button->setGeometry(20, 80, 100, 30);
    auto *frame = new QFrame(&window);
    frame->setGeometry(10, 10, 150, 50);
    auto *picture = new QLabel(&window);
    picture->setGeometry(10, 70, 150, 50);
    ASSERT_TRUE(window.show());
    EXPECT_EQ(controlsNotAtTheirCentre(&window), (QList<QWidget *> { edit, button }));
    const ::testing::AssertionResult result = everyControlAtItsCentre(&window);
    ASSERT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("reaches (unnamed) (QFrame)"), std::string::npos)
        << result.message();
}

// A control whose frame is its parent lies inside it, and a control's own
// children (a spin box's edit) count as the control.
TEST(ControlsAtCentre, AControlInsideItsFrameIsFoundThere)
{
    Window window;
    auto *frame = new QGroupBox(QStringLiteral("Gruppo"), &window);
    frame->setGeometry(10, 10, 200, 120);
    auto *spin = new QSpinBox(frame);
    spin->setGeometry(10, 30, 100, 30);
    ASSERT_TRUE(window.show());
    ASSERT_NE(window.childAt(spin->mapTo(&window, spin->rect().center())), spin);
    EXPECT_TRUE(everyControlAtItsCentre(&window));
}

TEST(ControlsAtCentre, HiddenEmptyAndOtherWindowsControlsArePassedOver)
{
    Window window;
    auto *shown = new QPushButton(QStringLiteral("Ok"), &window);
    shown->setGeometry(200, 150, 80, 30);
    auto *hidden = new QLineEdit(&window);
    hidden->setGeometry(20, 20, 100, 24);
    hidden->hide();
    auto *empty = new QLineEdit(&window);
    empty->setGeometry(20, 60, 0, 24);
    auto *cover = new QFrame(&window);
    cover->setGeometry(10, 10, 150, 100);
    // A dialog the window owns is a window of its own, looked at by itself.
    QDialog owned(&window);
    auto *inOwned = new QLineEdit(&owned);
    inOwned->setGeometry(20, 20, 100, 24);
    auto *ownedCover = new QFrame(&owned);
    ownedCover->setGeometry(10, 10, 150, 100);
    ASSERT_TRUE(window.show());
    owned.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owned));
    EXPECT_TRUE(controlsNotAtTheirCentre(&window).isEmpty());
    EXPECT_TRUE(everyControlAtItsCentre(&window));
    EXPECT_EQ(controlsNotAtTheirCentre(&owned), QList<QWidget *> { inOwned });
}

// A label is no control, and a window without a shown control proves
// nothing: the check says so rather than pass.
TEST(ControlsAtCentre, AWindowWithoutControlsOrNotShownFails)
{
    Window window;
    new QLabel(QStringLiteral("Testo"), &window);
    EXPECT_FALSE(everyControlAtItsCentre(&window));
    ASSERT_TRUE(window.show());
    EXPECT_FALSE(everyControlAtItsCentre(&window));
}

// The click goes to the window at the control's centre, so a covered edit
// does not get it; raised, it does.
TEST(ControlsAtCentre, AClickAtTheCentreReachesWhatLiesThere)
{
    Window window;
    auto *edit = new QLineEdit(&window);
    edit->setGeometry(20, 30, 120, 24);
    auto *other = new QLineEdit(&window);
    other->setGeometry(20, 150, 120, 24);
    auto *box = new QGroupBox(QStringLiteral("Gruppo"), &window);
    box->setGeometry(10, 10, 200, 100);
    ASSERT_TRUE(window.show());
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    clickAtCentre(other);
    ASSERT_TRUE(other->hasFocus());
    clickAtCentre(edit);
    EXPECT_TRUE(other->hasFocus());
    edit->raise();
    clickAtCentre(edit);
    EXPECT_TRUE(edit->hasFocus());
}

} // namespace
