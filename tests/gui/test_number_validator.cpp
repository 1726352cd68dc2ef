#include "gui/NumberValidator.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <functional>
#include <memory>
#include <tuple>

#include <gtest/gtest.h>

namespace {

int refusals = 0;
void countRefusal()
{
    ++refusals;
}

struct Typed
{
    int length;
    int decimals;
    bool sign;
    const char *keys;
    const char *shown;
    int refused;
    bool cell = false; // a grid's cell rather than a dialog's number edit
};

void PrintTo(const Typed &c, std::ostream *os)
{
    if (c.cell)
        *os << c.keys << " in a cell";
    else
        *os << c.keys << " in " << c.length << "." << c.decimals;
}

class NumberValidatorKeys : public ::testing::TestWithParam<Typed>
{
};

// Key by key into a line edit: a comma is the point, and every keystroke is
// taken whole or refused with the sound.
TEST_P(NumberValidatorKeys, TakesEachKeyWholeOrRefusesItAloud)
{
    const Typed &c = GetParam();
    const std::unique_ptr<QLineEdit> edit(c.cell
            ? NumberValidator::createCellEdit(nullptr, &countRefusal)
            : NumberValidator::createEdit(nullptr, c.length, c.decimals, c.sign, &countRefusal));
    edit->show();
    refusals = 0;
    for (const char *k = c.keys; *k; ++k)
        QTest::keyClick(edit.get(), *k);
    EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
    EXPECT_EQ(refusals, c.refused);
}

INSTANTIATE_TEST_SUITE_P(Tasti, NumberValidatorKeys,
    ::testing::Values(Typed { 5, 1, true, "2,5", "2.5", 0 }, Typed { 5, 1, true, "2.5", "2.5", 0 },
        Typed { 5, 1, true, ",5", ".5", 0 }, Typed { 5, 1, true, "12,", "12.", 0 },
        Typed { 5, 2, true, "0,85", "0.85", 0 }, Typed { 5, 2, true, "-4,75", "-4.75", 0 },
        Typed { 5, 1, true, "2,5,", "2.5", 1 }, Typed { 5, 1, true, "2.,5", "2.5", 1 },
        Typed { 5, 1, true, "2,55", "2.5", 1 }, Typed { 5, 1, true, "123456", "12345", 1 },
        Typed { 5, 1, true, "1-2", "12", 1 }, Typed { 5, 1, false, "-2", "2", 1 },
        Typed { 3, 0, false, "8,5", "85", 1 }, Typed { 3, 0, false, "8.5", "85", 1 },
        Typed { 3, 0, false, "1a0", "10", 1 },
        // A typed blank is refused aloud as a letter is, wherever it falls:
        // never taken out without a sound.
        Typed { 5, 1, true, "2 5", "25", 1 }, Typed { 5, 1, true, " 2,5", "2.5", 1 },
        Typed { 5, 1, true, "2,5 ", "2.5", 1 }, Typed { 3, 0, false, "8 0", "80", 1 },
        Typed { 3, 0, false, "  ", "", 2 }));

// An edit whose reader judges the whole text at the end (a grid's cell) has
// only its decimal mark looked at as it is typed.
TEST(NumberValidator, ADecimalMarkEditLeavesTheRestToItsReader)
{
    QLineEdit edit;
    NumberValidator::attachDecimalMark(&edit, &countRefusal);
    edit.show();
    refusals = 0;
    QTest::keyClicks(&edit, "x12,345,6");
    EXPECT_EQ(edit.text(), "x12.3456");
    EXPECT_EQ(refusals, 1);
}

// A paste is one keystroke: it goes in whole, its comma as the point, or not
// at all.
TEST(NumberValidator, APasteGoesInWholeOrNotAtAll)
{
    const std::unique_ptr<QLineEdit> edit(
        NumberValidator::createEdit(nullptr, 5, 1, true, &countRefusal));
    edit->show();
    edit->setFocus();
    refusals = 0;
    const struct
    {
        const char *pasted;
        const char *shown;
    } cases[] = { { "2,5", "2.5" }, { "12,5", "12.5" }, { "2,5,0", "7" }, { "2,55", "7" },
        { "123456", "7" }, { "1.234,5", "7" },
        // Blanks and line ends around the number are left out (a spreadsheet
        // cell is copied with its line end); a blank inside it is refused.
        { " 2,5 \n", "2.5" }, { "\t-4,5\r\n", "-4.5" }, { "  123.4  ", "123.4" }, { "2 ,5", "7" },
        { "1 2", "7" }, { " \n", "" } };
    int refused = 0;
    for (const auto &c : cases) {
        edit->setText(QStringLiteral("7"));
        edit->selectAll();
        QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        QTest::keyClick(edit.get(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown)) << c.pasted;
        if (QString::fromLatin1(c.shown) == QLatin1String("7"))
            ++refused;
        EXPECT_EQ(refusals, refused) << c.pasted;
    }
}

// A grid's cell, whose reader judges the whole text when it is done: only
// the decimal mark and blanks are looked at as they are typed, a blank
// refused aloud wherever it falls, as in the dialogs' number edits. Length,
// decimals and sign do not apply to a cell.
INSTANTIATE_TEST_SUITE_P(Cella, NumberValidatorKeys,
    ::testing::Values(Typed { -1, -1, true, "x12,345,6", "x12.3456", 1, true },
        Typed { -1, -1, true, "2,5", "2.5", 0, true }, Typed { -1, -1, true, " 5", "5", 1, true },
        Typed { -1, -1, true, "5 ", "5", 1, true }, Typed { -1, -1, true, "2 5", "25", 1, true },
        Typed { -1, -1, true, "-4,75", "-4.75", 0, true },
        Typed { -1, -1, true, "  ", "", 2, true }));

// The rule replaces an edit's context menu with the standard one: it makes
// its edits itself and takes none made elsewhere, whose menu may be its own.
template <class Rule, class Edit>
concept HandedTo = requires(Edit *edit)
{
    Rule::attach(edit, 5, 1, true, &countRefusal);
};

class EditWithAMenuOfItsOwn : public QLineEdit
{
protected:
    void contextMenuEvent(QContextMenuEvent *) override { }
};

static_assert(!HandedTo<NumberValidator, EditWithAMenuOfItsOwn>);
static_assert(!HandedTo<NumberValidator, QLineEdit>);

// Every way a paste reaches the edit leaves out the blanks around the
// number, and refuses one inside it aloud.
struct PasteRoute
{
    const char *name;
    // Pastes text into the empty edit the way the user does.
    std::function<void(QLineEdit &, const QString &)> paste;
};

void PrintTo(const PasteRoute &r, std::ostream *os)
{
    *os << r.name;
}

void pasteFromContextMenu(QLineEdit &edit, const QString &text)
{
    QApplication::clipboard()->setText(text);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), edit.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&edit, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // The standard menu's Paste, found by its caption.
    QAction *paste = nullptr;
    for (QAction *item : menu->actions()) {
        if (item->text().startsWith(QLineEdit::tr("&Paste")))
            paste = item;
    }
    ASSERT_NE(paste, nullptr);
    ASSERT_TRUE(paste->isEnabled());
    paste->trigger();
    menu->close();
}

void dropOnto(QLineEdit &edit, const QString &text)
{
    QMimeData data;
    data.setText(text);
    // The drag comes over the edit, then lets go.
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &move);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &drop);
    EXPECT_TRUE(drop.isAccepted());
}

// The edits the rule makes: a dialog's number edit and a grid's cell.
struct EditKind
{
    const char *name;
    QLineEdit *(*make)();
};

void PrintTo(const EditKind &k, std::ostream *os)
{
    *os << k.name;
}

class NumberValidatorPasteRoutes : public ::testing::TestWithParam<std::tuple<PasteRoute, EditKind>>
{
};

TEST_P(NumberValidatorPasteRoutes, TrimTheNumberAndRefuseABlankInside)
{
    const auto &[route, kind] = GetParam();
    const std::unique_ptr<QLineEdit> edit(kind.make());
    edit->show();
    edit->setFocus();
    const struct
    {
        const char *pasted;
        const char *shown;
        int refused;
    } cases[] = { { " 2,5 \n", "2.5", 0 }, { "\t-4,5\r\n", "-4.5", 0 }, { "1 2", "", 1 },
        { " 2 ,5", "", 1 } };
    for (const auto &c : cases) {
        edit->clear();
        refusals = 0;
        route.paste(*edit, QString::fromLatin1(c.pasted));
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown)) << c.pasted;
        EXPECT_EQ(refusals, c.refused) << c.pasted;
    }
    // The paste is over: a blank typed next is refused aloud.
    edit->setText(QStringLiteral("2"));
    edit->end(false);
    refusals = 0;
    QTest::keyClick(edit.get(), ' ');
    EXPECT_EQ(edit->text(), "2");
    EXPECT_EQ(refusals, 1);
}

INSTANTIATE_TEST_SUITE_P(Vie, NumberValidatorPasteRoutes,
    ::testing::Combine(::testing::Values(PasteRoute { "CtrlV",
                                             [](QLineEdit &edit, const QString &text) {
                                                 QApplication::clipboard()->setText(text);
                                                 QTest::keyClick(
                                                     &edit, Qt::Key_V, Qt::ControlModifier);
                                             } },
                           PasteRoute { "ShiftInsert",
                               [](QLineEdit &edit, const QString &text) {
                                   QApplication::clipboard()->setText(text);
                                   QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
                               } },
                           PasteRoute { "MenuContestuale", &pasteFromContextMenu },
                           PasteRoute { "Trascinamento", &dropOnto }),
        ::testing::Values(
            EditKind { "Numero",
                [] { return NumberValidator::createEdit(nullptr, 5, 1, true, &countRefusal); } },
            EditKind {
                "Cella", [] { return NumberValidator::createCellEdit(nullptr, &countRefusal); } })),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

} // namespace
