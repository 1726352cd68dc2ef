/*
 * Checks the help dialog Informazioni. helpTextFor maps an exact class name to a fixed text, and
 * the dialog picks its text by its owner's class, then shows it in a read-only box with an Esci
 * button. The classes in standin carry only the class names the lookup looks for. Each text is
 * checked by UTF-8 length, MD5 sum, first line and line count.
 */
#include "controls/Informazioni.h"
#include "gui/HelpTexts.h"

#include <QCryptographicHash>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

// Stand-ins carrying the class names of the windows that open the help.
namespace standin {
class PrimaWin : public QWidget
{
    Q_OBJECT
};
class Principale : public QWidget
{
    Q_OBJECT
};
class Inserimento : public QWidget
{
    Q_OBJECT
};
// Derives from the entry dialog, yet has its own help.
class WinModifica : public Inserimento
{
    Q_OBJECT
};
// A class name that has no help text, for the empty case.
class Sconosciuta : public QWidget
{
    Q_OBJECT
};
} // namespace standin

namespace {

// The exact help text for one owner. Its line count is the number of CR LF separators plus one, so
// PrimaWin's 13 lines have 12 separators.
struct ExpectedHelp
{
    const char *ownerClass;
    const char *firstLine;
    int lines;
    int utf8Bytes;
    const char *md5;
};

// Lengths and checksums of the exact texts, CR LF between lines, none after the last.
const ExpectedHelp kHelps[] = {
    { "PrimaWin", "INIZIALIZZAZIONE ", 13, 1016, "350528bc8d1cba993468c329c0bd3b76" },
    { "Principale", "SCHERMATA CON PROSPETTO DATI", 11, 699, "f1c061dac8887fb1c6add992f6b590d2" },
    { "Inserimento", "INSERIMENTO E CALCOLO", 25, 2371, "6c9e9ed689a47a867925ece3fce59717" },
    { "WinModifica", "MODIFICA E RICALCOLO", 18, 1679, "08ab1bf3ff09dec73d30deb73a0fbe02" },
};

class HelpText : public ::testing::TestWithParam<ExpectedHelp>
{
};

TEST_P(HelpText, IsTheExactTextByteForByte)
{
    const ExpectedHelp &e = GetParam();
    const QString text = helpTextFor(e.ownerClass);
    const QByteArray bytes = text.toUtf8();
    EXPECT_EQ(bytes.size(), e.utf8Bytes);
    EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex(), QByteArray(e.md5));
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(e.firstLine) + "\r\n"));
    EXPECT_FALSE(text.endsWith("\r\n"));
    EXPECT_EQ(text.split("\r\n").size(), e.lines);
}

INSTANTIATE_TEST_SUITE_P(Owners, HelpText, ::testing::ValuesIn(kHelps));

TEST(HelpText, OtherClassesHaveNone)
{
    EXPECT_TRUE(helpTextFor("MainWindow").isEmpty());
    EXPECT_TRUE(helpTextFor("primawin").isEmpty()); // the class name must match exactly
}

// Builds the dialog on an owner of the given class and returns the text it shows; the owner is
// declared first, so it outlives the dialog.
template <class Owner> QString shownFor()
{
    Owner owner;
    Informazioni dialog(&owner);
    return dialog.MleInfo();
}

TEST(Informazioni, ChoosesTheTextByTheOwnersOwnClass)
{
    EXPECT_EQ(shownFor<standin::PrimaWin>(), helpTextFor("PrimaWin"));
    EXPECT_EQ(shownFor<standin::Principale>(), helpTextFor("Principale"));
    EXPECT_EQ(shownFor<standin::Inserimento>(), helpTextFor("Inserimento"));
    // WinModifica derives from Inserimento yet gets its own text, so the choice goes by the most
    // derived class name.
    EXPECT_EQ(shownFor<standin::WinModifica>(), helpTextFor("WinModifica"));
    EXPECT_TRUE(shownFor<standin::Sconosciuta>().isEmpty());
}

TEST(Informazioni, TheLongestGuideWrapsInTheBoxAndScrollsOnlyVertically)
{
    standin::Inserimento owner;
    Informazioni dialog(&owner);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto *box = dialog.findChild<QPlainTextEdit *>("MleInfo");
    ASSERT_NE(box, nullptr);
    // Lets the box lay out the wrapped text before the scroll bars are read.
    QCoreApplication::processEvents();
    // Every line can be read whole without scrolling sideways.
    EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0);
    EXPECT_FALSE(box->horizontalScrollBar()->isVisible());
    EXPECT_GT(box->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(box->verticalScrollBar()->isVisible());
}

TEST(Informazioni, IsReadOnlyAndClosesWithEsci)
{
    standin::Inserimento owner;
    Informazioni dialog(&owner);
    EXPECT_EQ(dialog.objectName(), "Informazioni");
    EXPECT_EQ(dialog.windowTitle(), "Informazioni");
    auto *box = dialog.findChild<QPlainTextEdit *>("MleInfo");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isReadOnly());
    dialog.show();
    box->setFocus();
    // Typing into the read-only box must leave the shown text exactly as it was.
    QTest::keyClicks(box, "xyz");
    EXPECT_EQ(dialog.MleInfo(), helpTextFor("Inserimento"));

    auto *esci = dialog.findChild<QPushButton *>("PbEsci");
    ASSERT_NE(esci, nullptr);
    EXPECT_EQ(esci->accessibleName(), "Esci");
    EXPECT_FALSE(esci->icon().isNull());
    EXPECT_FALSE(dialog.windowIcon().isNull());
    QTest::mouseClick(esci, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    // Clicking Esci hides the dialog with the Accepted result.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace

#include "test_informazioni.moc"
