/*
 * Tests SearchSLE, an edit with a magnifier button that asks an owning window to search by calling
 * the method named in symMethod with the edit and its text. SearchingWindow records those calls,
 * and LooseSearchingWindow accepts the edit as any rightSLE. The cases cover the narrowed layout
 * and a double click that searches at once. They also cover the button and Ctrl+Enter, which
 * search through a posted event, a read-only edit, and owners that lack the method.
 */
#include "controls/SLEButton.h"
#include "controls/SearchSLE.h"

#include <QFrame>
#include <QTest>
#include <gtest/gtest.h>

// A window that searches, as the owner of a search edit does.
class SearchingWindow : public QWidget
{
    Q_OBJECT

public:
    struct Call
    {
        SearchSLE *edit;
        QString text;
    };
    std::vector<Call> calls;

    // Q_INVOKABLE places the method in the meta-object, where it can be looked up by name.
    Q_INVOKABLE void sleSearch(SearchSLE *edit, const QString &text)
    {
        calls.push_back({ edit, text });
    }
};

// An owner that takes the edit as any edit of the family.
class LooseSearchingWindow : public QWidget
{
    Q_OBJECT

public:
    std::vector<QString> texts;
    // The rightSLE pointer parameter shows that a method declared for the base class is accepted
    // too.
    Q_INVOKABLE void sleSearch(rightSLE *, const QString &text) { texts.push_back(text); }
};

namespace {
class SearchSLETest : public ::testing::Test
{
protected:
    SearchSLETest()
    {
        owner.resize(300, 150);
        // Inside a frame of the window, as a dialog lays out its fields.
        auto *frame = new QFrame(&owner);
        // The edit sits inside a frame, so calls reaching SearchingWindow show that the search
        // method is found on the window above the edit's direct parent.
        frame->setGeometry(0, 0, 300, 150);
        edit = new SearchSLE(frame, QRect(10, 20, 100, 24));
        next = new rightSLE(frame);
        next->setGeometry(10, 60, 100, 24);
        owner.show();
        owner.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&owner));
        // Focus is set after activation so key presses and focus moves act on the shown edit.
        edit->setFocus();
    }

    SearchingWindow owner;
    SearchSLE *edit;
    rightSLE *next;
};
} // namespace

TEST_F(SearchSLETest, MagnifierButtonStandsBesideTheNarrowedEdit)
{
    EXPECT_EQ(edit->symMethod, QByteArray("sleSearch"));
    // The search fit narrows the edit from 100 to 70 and puts the 30-wide, one-pixel-taller button
    // at 10 + 72 = 82.
    EXPECT_EQ(edit->geometry(), QRect(10, 20, 70, 24));
    ASSERT_NE(edit->PB(), nullptr);
    EXPECT_EQ(edit->PB()->geometry(), QRect(82, 20, 30, 25));
    EXPECT_EQ(edit->PB()->accessibleName(), QStringLiteral("Cerca"));
}

TEST_F(SearchSLETest, DoubleClickAsksTheOwnerToSearchOnce)
{
    edit->setText(QStringLiteral("Padova"));
    // A double click searches synchronously: the call is recorded without any event processing.
    QTest::mouseDClick(edit, Qt::LeftButton);
    ASSERT_EQ(owner.calls.size(), 1u);
    EXPECT_EQ(owner.calls[0].edit, edit);
    EXPECT_EQ(owner.calls[0].text, QStringLiteral("Padova"));
}

TEST_F(SearchSLETest, EmptyEditStillSearches)
{
    QTest::mouseDClick(edit, Qt::LeftButton);
    ASSERT_EQ(owner.calls.size(), 1u);
    // With no text the owner still gets a call, with a null QString.
    EXPECT_EQ(owner.calls[0].text, QString());
}

TEST_F(SearchSLETest, ButtonSearchesOnceAfterTheClick)
{
    edit->setText(QStringLiteral("Treviso"));
    QTest::mouseClick(edit->PB(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(owner.calls.empty()); // posted
    ASSERT_TRUE(QTest::qWaitFor([&] { return owner.calls.size() == size_t(1); }));
    EXPECT_EQ(owner.calls[0].text, QStringLiteral("Treviso"));
    // Once the posted search has run, the edit is no longer flagged as sent from the button.
    EXPECT_FALSE(edit->lSendFromButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(owner.calls.size(), 1u);
}

TEST_F(SearchSLETest, CtrlEnterSearchesAsTheButtonDoes)
{
    edit->setText(QStringLiteral("Verona"));
    // Ctrl+Enter goes through the same posted path as the button, so the test waits for it, and
    // focus stays in the edit.
    QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return owner.calls.size() == size_t(1); }));
    EXPECT_EQ(owner.calls[0].text, QStringLiteral("Verona"));
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(SearchSLETest, PlainEnterMovesOnWithoutSearching)
{
    edit->setText(QStringLiteral("Verona"));
    // Without Control, Return moves focus to the next edit in the frame and does not search.
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(owner.calls.empty());
    EXPECT_TRUE(next->hasFocus());
}

TEST_F(SearchSLETest, ReadOnlyEditDoesNotSearch)
{
    edit->setText(QStringLiteral("Rovigo"));
    edit->ReadOnly(true);
    QTest::mouseDClick(edit, Qt::LeftButton);
    // A read-only edit searches neither on a double click nor on Ctrl+Enter, and its button is
    // disabled.
    QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(owner.calls.empty());
    EXPECT_FALSE(edit->PB()->isEnabled());
}

TEST(SearchSLEOwners, OwnerTakingAnyEditOfTheFamilyIsAsked)
{
    LooseSearchingWindow owner;
    SearchSLE edit(&owner, QRect(0, 0, 100, 24));
    edit.setText(QStringLiteral("Belluno"));
    // With an owner that offers the method, Search() calls it at once and returns true.
    EXPECT_TRUE(edit.Search());
    ASSERT_EQ(owner.texts.size(), 1u);
    EXPECT_EQ(owner.texts[0], QStringLiteral("Belluno"));
}

TEST(SearchSLEOwners, WithoutASearchingOwnerTheEditBehavesAsAnyEdit)
{
    QWidget owner;
    owner.resize(300, 100);
    auto *edit = new SearchSLE(&owner, QRect(10, 10, 200, 24));
    auto *next = new rightSLE(&owner);
    next->setGeometry(10, 50, 100, 24);
    owner.show();
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    edit->setFocus();
    edit->setText(QStringLiteral("Vicenza"));
    // Search() returns false when no owner offers sleSearch, and the double click and Ctrl+Enter
    // are then left to the edit's ordinary handling.
    EXPECT_FALSE(edit->Search());
    QTest::mouseDClick(edit, Qt::LeftButton, {}, QPoint(10, 12));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("Vicenza")); // the word is selected
    QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(next->hasFocus()); // as a plain Enter
}

#include "test_SearchSLE.moc"
