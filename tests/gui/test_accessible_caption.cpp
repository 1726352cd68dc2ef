/*
 * Checks AccessibleCaption in three ways. withoutMnemonics must drop each & mark from a caption
 * while a doubled && reads as one literal &. Once installForMenuItems has run, the accessible
 * interface of any item in a menu bar or popup must give that stripped caption as its name. The
 * item's role, state, geometry, children and actions must still match those of an ordinary menu
 * item. showValue must set a label's text as given and expose the trimmed value as the
 * description, keeping the label's own name. Every check goes through
 * QAccessible::queryAccessibleInterface, as a screen reader would.
 */
#include "gui/AccessibleCaption.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// One case: a caption with its marks, and the text it must read as.
struct Caption
{
    const char *caption;
    const char *spoken;
};

// Lets gtest print a failing case by its caption instead of its raw bytes.
void PrintTo(const Caption &c, std::ostream *os)
{
    *os << c.caption;
}

class WithoutMnemonics : public ::testing::TestWithParam<Caption>
{
};

TEST_P(WithoutMnemonics, DropsEveryMarkAndKeepsALiteralAmpersand)
{
    EXPECT_EQ(AccessibleCaption::withoutMnemonics(QString::fromUtf8(GetParam().caption)),
        QString::fromUtf8(GetParam().spoken));
}

// "&&&X" reads as "&X": the && pair gives a literal &, and the mark before X is dropped. The
// trailing & in "Fine&" is dropped too. "Più" is there to check that non-ASCII text passes
// through.
INSTANTIATE_TEST_SUITE_P(Didascalie, WithoutMnemonics,
    ::testing::Values(Caption { "&Esci", "Esci" },
        Caption { "Esporta in E&xcel", "Esporta in Excel" }, Caption { "&Ca&lcoli", "Calcoli" },
        Caption { "I&nfo", "Info" }, Caption { "Sale && Pepe", "Sale & Pepe" },
        Caption { "&Sale && &Pepe", "Sale & Pepe" }, Caption { "&&&X", "&X" },
        Caption { "Fine&", "Fine" }, Caption { "Più", "Più" }, Caption { "", "" }));

// A window with a menu bar: a popup menu of items, and an item of the bar
// itself.
class MenuItemNames : public ::testing::Test
{
protected:
    // Installed before any item is created or queried. The items cover two marks, a literal &&, a
    // separator, a disabled item, a checked item and an action placed straight on the bar.
    void SetUp() override
    {
        AccessibleCaption::installForMenuItems();
        file = window.menuBar()->addMenu(QStringLiteral("&File"));
        calcoli = file->addAction(QStringLiteral("&Ca&lcoli"));
        literal = file->addAction(QStringLiteral("Sale && &Pepe"));
        file->addSeparator();
        off = file->addAction(QStringLiteral("&Spento"));
        off->setEnabled(false);
        checked = file->addAction(QStringLiteral("Spu&ntato"));
        checked->setCheckable(true);
        checked->setChecked(true);
        barItem = window.menuBar()->addAction(QStringLiteral("I&n&fo"));
        window.show();
        // Geometry and visibility checks need a window that is on screen, so the test stops here
        // if the window never gets exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Takes the accessible child's index to be the action's position in menu->actions(),
    // separators included. Returns null when the menu has no interface or the action is not in it.
    static QAccessibleInterface *childFor(QWidget *menu, QAction *action)
    {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(menu);
        if (!iface)
            return nullptr;
        const int index = int(menu->actions().indexOf(action));
        return index < 0 ? nullptr : iface->child(index);
    }

    QMainWindow window;
    QMenu *file = nullptr;
    QAction *calcoli = nullptr;
    QAction *literal = nullptr;
    QAction *off = nullptr;
    QAction *checked = nullptr;
    QAction *barItem = nullptr;
};

TEST_F(MenuItemNames, EveryItemIsReadAsItsCaptionShowsIt)
{
    const struct
    {
        QWidget *menu;
        QAction *action;
        const char *name;
    } items[] = { { window.menuBar(), file->menuAction(), "File" },
        { window.menuBar(), barItem, "Info" }, { file, calcoli, "Calcoli" },
        { file, literal, "Sale & Pepe" }, { file, off, "Spento" }, { file, checked, "Spuntato" } };
    for (const auto &item : items) {
        QAccessibleInterface *iface = childFor(item.menu, item.action);
        ASSERT_NE(iface, nullptr) << item.name;
        // Compared as std::string so that a failure prints readable text.
        EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), item.name);
        EXPECT_EQ(iface->role(), QAccessible::MenuItem) << item.name;
        EXPECT_EQ(iface->object(), item.action) << item.name;
        EXPECT_EQ(iface->parent(), QAccessible::queryAccessibleInterface(item.menu)) << item.name;
        // Once asked for, the item's interface is the one the action has.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(item.action), iface) << item.name;
    }
}

TEST_F(MenuItemNames, TheRestIsToldAsForAnyMenuItem)
{
    QAccessibleInterface *fileItem = childFor(window.menuBar(), file->menuAction());
    ASSERT_NE(fileItem, nullptr);
    // A bar item's only child is its popup menu's interface.
    ASSERT_EQ(fileItem->childCount(), 1);
    EXPECT_EQ(fileItem->child(0), QAccessible::queryAccessibleInterface(file));
    EXPECT_EQ(fileItem->indexOfChild(QAccessible::queryAccessibleInterface(file)), 0);
    // The &F mark of "&File" becomes Alt+F, in the platform's native text.
    EXPECT_EQ(fileItem->text(QAccessible::Accelerator),
        QKeySequence(Qt::ALT | Qt::Key_F).toString(QKeySequence::NativeText));
    EXPECT_FALSE(fileItem->state().invisible);
    // On the bar, where the bar shows it.
    const QRect onBar = window.menuBar()->actionGeometry(file->menuAction());
    ASSERT_FALSE(onBar.isEmpty());
    // The bar's geometry for the item is local to the bar, so it is mapped to screen coordinates
    // before the comparison.
    EXPECT_EQ(fileItem->rect(), onBar.translated(window.menuBar()->mapToGlobal(QPoint(0, 0))));
    EXPECT_EQ(fileItem->window(), window.windowHandle());

    // Index 2 is the separator added after the first two items.
    QAccessibleInterface *separator = childFor(file, file->actions().at(2));
    ASSERT_NE(separator, nullptr);
    EXPECT_EQ(separator->role(), QAccessible::Separator);
    EXPECT_TRUE(separator->state().disabled);

    QAccessibleInterface *spento = childFor(file, off);
    ASSERT_NE(spento, nullptr);
    EXPECT_TRUE(spento->state().disabled);
    QAccessibleInterface *spuntato = childFor(file, checked);
    ASSERT_NE(spuntato, nullptr);
    EXPECT_FALSE(spuntato->state().disabled);
    EXPECT_TRUE(spuntato->state().checkable);
    EXPECT_TRUE(spuntato->state().checked);
    EXPECT_EQ(spuntato->childCount(), 0);
    // The popup is closed: its items are not on the screen.
    EXPECT_TRUE(spuntato->state().invisible);
}

// A screen reader's press runs the item, a disabled one does nothing, and
// an item with a popup opens it.
TEST_F(MenuItemNames, ItsActionsRunTheItem)
{
    QAccessibleInterface *item = childFor(file, calcoli);
    ASSERT_NE(item, nullptr);
    QAccessibleActionInterface *actions = item->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->actionNames(), QStringList { QAccessibleActionInterface::pressAction() });
    QSignalSpy triggered(calcoli, &QAction::triggered);
    actions->doAction(QAccessibleActionInterface::pressAction());
    // One press triggers the action exactly once.
    EXPECT_EQ(triggered.size(), 1);

    QAccessibleInterface *spento = childFor(file, off);
    ASSERT_NE(spento, nullptr);
    QSignalSpy notTriggered(off, &QAction::triggered);
    spento->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(notTriggered.size(), 0);

    QAccessibleInterface *fileItem = childFor(window.menuBar(), file->menuAction());
    ASSERT_NE(fileItem, nullptr);
    EXPECT_EQ(fileItem->actionInterface()->actionNames(),
        QStringList { QAccessibleActionInterface::showMenuAction() });
    fileItem->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    // Waits for the popup to appear instead of checking straight away.
    EXPECT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }));
    EXPECT_EQ(window.menuBar()->activeAction(), file->menuAction());
    // Hidden so the popup does not stay open after the test.
    file->hide();
}

// A value as shown on screen, and its expected accessible description.
struct Shown
{
    const char *shown;
    const char *read;
};

void PrintTo(const Shown &c, std::ostream *os)
{
    *os << '"' << c.shown << '"';
}

class ShownValue : public ::testing::TestWithParam<Shown>
{
};

// A value shows as given, padded to its column or its field, and is read
// without the blanks around it; the caption stays the label's name.
TEST_P(ShownValue, IsReadWithoutTheBlanksAroundIt)
{
    QLabel label;
    // Set so the test can check that showValue keeps the label's name.
    label.setAccessibleName(QStringLiteral("Giorni"));
    AccessibleCaption::showValue(&label, QString::fromUtf8(GetParam().shown));
    EXPECT_EQ(label.text(), QString::fromUtf8(GetParam().shown));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&label);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name), "Giorni");
    EXPECT_EQ(iface->text(QAccessible::Description), QString::fromUtf8(GetParam().read));
}

// Blanks inside a value stay, as in "SOGLIA PIOGGIA", and a value of only blanks reads as empty.
INSTANTIATE_TEST_SUITE_P(Valori, ShownValue,
    ::testing::Values(Shown { "       41", "41" }, Shown { "   -2.50", "-2.50" },
        Shown { "KC             ", "KC" }, Shown { "SOGLIA PIOGGIA ", "SOGLIA PIOGGIA" },
        Shown { "DATA NON VALIDA !!", "DATA NON VALIDA !!" }, Shown { "        ", "" },
        Shown { "", "" }));

// An action in no menu (a toolbar's) is left to its buttons.
TEST_F(MenuItemNames, AnActionInNoMenuHasNoItem)
{
    QAction alone(QStringLiteral("&Sola"));
    // With the menu-item hook installed, an action outside any menu still gets no interface of its
    // own.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&alone), nullptr);
}

} // namespace
