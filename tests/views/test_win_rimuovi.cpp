// Removing a user's temperature table through the real dialog: only the
// user's own provinces other than the current one are offered, and OK
// removes the chosen one at once.

#include "tabelle_utente_fixture.h"

#include "ControlsAtCentre.h"
#include "data/SessionState.h"
#include "views/WinRimuovi.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

namespace {

// The fixture holds five provinces, three of them the user's own ("+ " prefix), each with a
// temperature table. Only + ALFA has an index, and its table name is in lower case.
class WinRimuoviTest : public TabelleUtenteTest
{
protected:
    void SetUp() override
    {
        TabelleUtenteTest::SetUp();
        // The rows are deliberately not in alphabetical order, and the tests expect the offered
        // list sorted, with + ALFA before + ZETA.
        province({ { "FERRARA", "44.8" }, { "+ ZETA", "45.0" }, { "+ ALFA", "44.0" },
            { "BOLOGNA", "44.5" }, { "+ MIA", "41.0" } });
        tem("+ ZETA.TEM", 3);
        // The table file is in lower case while the province is in upper case.
        // OkRemovesTableIndexAndRowWithoutAQuestion still expects it removed.
        tem("+ alfa.tem", 3);
        tem("+ MIA.TEM", 3);
        // This creates an empty index for + ALFA only, leaving + ZETA without one for
        // AProvinceWithoutIndexIsRemovedAllTheSame.
        QFile(path("+ ALFA.ntx")).open(QIODevice::WriteOnly);
    }

    // Each call builds a new dialog, so a later call shows the list as it stands after an earlier
    // removal.
    std::unique_ptr<WinRimuovi> apri()
    {
        auto dialog = std::make_unique<WinRimuovi>(nullptr);
        dialog->show();
        return dialog;
    }

    static QStringList voci(WinRimuovi &dialog)
    {
        QStringList out;
        auto *combo = dialog.findChild<QComboBox *>("CbTabelle");
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }

    // findText gives -1 for a missing name, which leaves the combo with no selection.
    static void scegli(WinRimuovi &dialog, const QString &nome)
    {
        auto *combo = dialog.findChild<QComboBox *>("CbTabelle");
        combo->setCurrentIndex(combo->findText(nome));
    }

    // The button is checked to exist, be enabled and have an accessible name before it is clicked.
    // A failed ASSERT returns only from premi.
    static void premi(WinRimuovi &dialog, const char *name)
    {
        auto *button = dialog.findChild<QPushButton *>(name);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        EXPECT_FALSE(button->accessibleName().isEmpty());
        button->click();
    }
};

TEST_F(WinRimuoviTest, EveryControlTakesAClickAtItsCentre)
{
    auto dialog = apri();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    EXPECT_TRUE(everyControlAtItsCentre(dialog.get()));
}

TEST_F(WinRimuoviTest, OffersOnlyTheUsersProvincesOtherThanTheCurrentOne)
{
    // The current province is padded with trailing blanks and is still left out, so the comparison
    // ignores them.
    session().cProvincia = "+ MIA               ";
    auto dialog = apri();
    EXPECT_EQ(dialog->windowTitle(), "Rimuovi una tabella");
    auto *combo = dialog->findChild<QComboBox *>("CbTabelle");
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    EXPECT_FALSE(combo->accessibleName().isEmpty());
    // Nothing is preselected, so OK without a choice takes the "Nessuna selezione!!!" path.
    EXPECT_EQ(combo->currentIndex(), -1);
    // Both provinces without "+ " and the current + MIA are left out.
    EXPECT_EQ(voci(*dialog), (QStringList { "+ ALFA", "+ ZETA" }));
}

TEST_F(WinRimuoviTest, OkWithNothingChosenSaysSoAndRemovesNothing)
{
    auto dialog = apri();
    premi(*dialog, "PbOk");
    EXPECT_EQ(prompt().texts(), QStringList { "Nessuna selezione!!!" });
    EXPECT_FALSE(dialog->isEnded());
    // All five province rows remain.
    EXPECT_EQ(righe().size(), 5);
}

TEST_F(WinRimuoviTest, WithNoOtherUserProvinceTheListIsEmpty)
{
    // The only user province left is the current one, so nothing can be offered.
    province({ { "FERRARA", "44.8" }, { "+ MIA", "41.0" } });
    session().cProvincia = "+ MIA";
    auto dialog = apri();
    EXPECT_EQ(voci(*dialog), QStringList());
    premi(*dialog, "PbOk");
    EXPECT_EQ(prompt().texts(), QStringList { "Nessuna selezione!!!" });
}

TEST_F(WinRimuoviTest, OkRemovesTableIndexAndRowWithoutAQuestion)
{
    auto dialog = apri();
    scegli(*dialog, "+ ALFA");
    premi(*dialog, "PbOk");
    EXPECT_TRUE(dialog->isEnded());
    // Removal shows no question and no message.
    EXPECT_TRUE(prompt().shown().empty());
    EXPECT_FALSE(QFileInfo::exists(path("+ alfa.tem")));
    EXPECT_FALSE(QFileInfo::exists(path("+ ALFA.ntx")));
    // Only the + ALFA row is gone, and the other rows keep their order.
    EXPECT_EQ(
        righe(), (QStringList { "FERRARA|44.8", "+ ZETA|45.0", "BOLOGNA|44.5", "+ MIA|41.0" }));
    // + MIA is offered here because this test does not make it the current province.
    EXPECT_EQ(voci(*apri()), (QStringList { "+ MIA", "+ ZETA" }));
}

TEST_F(WinRimuoviTest, AProvinceWithoutIndexIsRemovedAllTheSame)
{
    auto dialog = apri();
    scegli(*dialog, "+ ZETA");
    premi(*dialog, "PbOk");
    EXPECT_TRUE(prompt().shown().empty());
    EXPECT_FALSE(QFileInfo::exists(path("+ ZETA.TEM")));
    EXPECT_EQ(voci(*apri()), (QStringList { "+ ALFA", "+ MIA" }));
}

TEST_F(WinRimuoviTest, EsciAndTheFrameRemoveNothing)
{
    // This snapshot of file names is compared after both ways of leaving.
    const QStringList prima = QDir(dataDir()).entryList(QDir::Files);
    auto dialog = apri();
    scegli(*dialog, "+ ZETA");
    premi(*dialog, "PbEsci");
    EXPECT_TRUE(dialog->isEnded());
    auto other = apri();
    scegli(*other, "+ ZETA");
    // Closing from the frame with a choice made must behave like Esci.
    other->close();
    EXPECT_EQ(QDir(dataDir()).entryList(QDir::Files), prima);
    EXPECT_EQ(righe().size(), 5);
}

} // namespace
