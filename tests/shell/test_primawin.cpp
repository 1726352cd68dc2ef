/*
 * Tests of the PrimaWin start dialog, which chooses a province, season and irrigation system. When
 * the dialog opens it makes the session's names and a default profile. On Entra (PbOk) it checks
 * the choices, writes the profile and an empty balance, rebuilds the temperature index and opens
 * the balance window. PrimaWinTest writes a province list and temperature tables for PRATO and
 * LUCCA, shows a RecordingMainWindow as owner, and drives the dialog through helpers that find
 * children by object name. The parameterised suites cover a held table, the range checks of
 * SessionStart::check, the changes that empty the balance, radios set without a click and lists of
 * several lengths, while FileSizeLimit, FailingReads and HeldElsewhere stage disk failures.
 */
#include "ControlsAtCentre.h"
#include "main_window_fixture.h"
#include "shell_fixture.h"

#include "FailingReads.h"
#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "ScriptedPrompt.h"
#include "Suoni.h"
#include "data/ProfiloUtente.h"
#include "data/SessionState.h"
#include "data/Tem.h"
#include "runtime/DBServer.h"
#include "session/SessionStart.h"
#include "shell/PrimaWin.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace ProfiloUtente;

class PrimaWinTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // ANCONA and IZZV get no temperature table here. The combo shows the names sorted, not in
        // this order.
        writeProvinces({ "PRATO", "ANCONA", "LUCCA", "IZZV" });
        writeTem("PRATO");
        writeTem("LUCCA");
        // The real balance window opens on Entra.
        window = std::make_unique<RecordingMainWindow>(false);
        window->show();
    }
    void TearDown() override
    {
        // The dialog is reset before the window because its parent is the window. Destroying the
        // window first would delete the dialog under the unique_ptr.
        dialog.reset();
        window.reset();
        ShellTest::TearDown();
    }

    PrimaWin &open()
    {
        dialog = std::make_unique<PrimaWin>(window.get());
        dialog->show();
        return *dialog;
    }
    template <typename T> T *child(const char *name)
    {
        return dialog->findChild<T *>(QString::fromLatin1(name));
    }
    // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a user's
    // choice would emit it.
    void pick(const QString &province)
    {
        auto *combo = child<QComboBox>("CbProvincia");
        const int index = combo->findText(province);
        ASSERT_GE(index, 0) << province.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    void click(const char *name)
    {
        QTest::mouseClick(child<QAbstractButton>(name), Qt::LeftButton);
    }
    // Clears the edit with select-all and Backspace, then types through key events, so the edit's
    // validator sees each key.
    void type(const char *edit, const QString &text)
    {
        auto *line = child<QLineEdit>(edit);
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, text);
    }
    bool entraEnabled() { return child<QPushButton>("PbOk")->isEnabled(); }
    QString balanceFile() const { return path(session().cFileBilancio + ".irr"); }

    // A session on PRATO, spring, drip irrigation, with count days in its balance.
    void startSession(int count, const char *system = "RbIG")
    {
        open();
        pick("PRATO");
        click(system);
        click("PbOk");
        ASSERT_TRUE(session().lInizializzato);
        dialog.reset();
        closeBalanceWindow();
        DBServer balance(balanceFile());
        for (int i = 1; i <= count; ++i) {
            EXPECT_TRUE(balance.append());
            EXPECT_TRUE(balance.fieldPut(1, 59 + i));
        }
        balance.close();
        prompt->clear();
    }
    void closeBalanceWindow()
    {
        if (window->oPrincipale)
            window->oPrincipale->close();
        // oPrincipale is cleared only once the close has been processed, so the helper waits for
        // it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->oPrincipale; }));
    }

    ScriptedPrompt::Scope prompt;
    std::unique_ptr<RecordingMainWindow> window;
    std::unique_ptr<PrimaWin> dialog;
};

TEST_F(PrimaWinTest, FirstOpeningNamesTheSessionAndMakesADefaultProfile)
{
    open();
    EXPECT_EQ(dialog->objectName(), "PrimaWin");
    EXPECT_EQ(dialog->windowTitle(), "Inizializzazione");
    ASSERT_TRUE(session().cFileBilancio.startsWith("Utente"));
    // mid(6) skips "Utente" and leaves the session number that the profile shares: Utente123 goes
    // with Profilo123.Irr.
    const QString number = session().cFileBilancio.mid(6);
    EXPECT_EQ(session().cFileProfilo, "Profilo" + number + ".Irr");
    EXPECT_FALSE(session().lInizializzato);
    EXPECT_FALSE(QFile::exists(balanceFile()));

    // The default profile as the opening writes it.
    EXPECT_EQ(profileField(UTENTE).toString().trimmed(), "");
    EXPECT_EQ(profileField(FGEL).toString().trimmed(), "EXCEL 2003");
    EXPECT_EQ(profileField(BIETOLA).toString().trimmed(), "");
    EXPECT_EQ(profileField(ROTOLONE).toString(), "i");
    EXPECT_EQ(profileField(AZZERA).toString(), "S");
    EXPECT_EQ(profileField(VI).toInt(), 20);
    EXPECT_EQ(profileField(KC).toString(), "A");
    EXPECT_EQ(profileField(EFF).toInt(), 100);

    auto *combo = child<QComboBox>("CbProvincia");
    EXPECT_EQ(combo->currentIndex(), -1);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    // The combo lists the provinces sorted and starts with none chosen, so Entra is off.
    EXPECT_EQ(items, (QStringList { "ANCONA", "IZZV", "LUCCA", "PRATO" }));
    EXPECT_EQ(combo->accessibleName(), "PROVINCIA");
    EXPECT_TRUE(child<QRadioButton>("RbPrimaverile")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("RbIG")->isChecked());
    EXPECT_FALSE(child<QLineEdit>("SleVi")->isVisible());
    EXPECT_FALSE(child<QLabel>("FtVi")->isVisible());
    EXPECT_EQ(child<QLineEdit>("SleEff")->text(), "100");
    EXPECT_FALSE(entraEnabled());
}

TEST_F(PrimaWinTest, EsciWritesNothingAndTheNextOpeningStartsAfresh)
{
    open();
    const QString firstProfile = session().cFileProfilo;
    click("PbEsci");
    // Esci ends the dialog without starting a session; the profile made at opening stays on disk
    // until the next opening.
    EXPECT_TRUE(dialog->isEnded());
    EXPECT_FALSE(session().lInizializzato);
    EXPECT_TRUE(QFile::exists(path(firstProfile)));

    QTest::qWait(1100); // another second, another session number
    open();
    EXPECT_NE(session().cFileProfilo, firstProfile);
    EXPECT_TRUE(QFile::exists(path(session().cFileProfilo)));
    EXPECT_FALSE(QFile::exists(path(firstProfile))); // the unused profile is not left behind
}

// Entra follows the chosen province's temperature table: on for PRATO, which has one, and off
// again for ANCONA, which has none.
TEST_F(PrimaWinTest, EntraIsOnOnlyForAProvinceWithItsTemperatureTable)
{
    open();
    pick("ANCONA");
    EXPECT_FALSE(entraEnabled());
    pick("PRATO");
    EXPECT_TRUE(entraEnabled());
    pick("ANCONA");
    EXPECT_FALSE(entraEnabled());
}

// Each preset system puts its volume in the edit: RbRot 40, RbIG 20, RbMS 30. RbPers shows the
// edit with the last preset in it, so 40 after RbRot and 20 after RbIG.
TEST_F(PrimaWinTest, SystemRadiosSetTheVolume)
{
    open();
    click("RbRot");
    EXPECT_FALSE(child<QLineEdit>("SleVi")->isVisible());
    click("RbPers");
    EXPECT_TRUE(child<QLineEdit>("SleVi")->isVisible());
    EXPECT_TRUE(child<QLabel>("FtVi")->isVisible());
    EXPECT_EQ(child<QLineEdit>("SleVi")->text(), "40");
    click("RbIG");
    click("RbPers");
    EXPECT_EQ(child<QLineEdit>("SleVi")->text(), "20");
    click("RbMS");
    // RbgVi() and RadioButtonGroup1() give the chosen radios as lower-case names; SleVi() gives
    // the volume as a number.
    EXPECT_EQ(dialog->SleVi(), 30);
    EXPECT_EQ(dialog->RbgVi(), "rbMS");
    EXPECT_EQ(dialog->RadioButtonGroup1(), "rbPrimaverile");
}

TEST_F(PrimaWinTest, EveryCaptionFitsItsControlAndTheDialog)
{
    open();
    click("RbPers"); // the volume label shows only for the custom system
    // Each caption must be visible, at least as wide as its size hint so no text is cut, and
    // within the dialog's rectangle.
    const QRect inside(QPoint(0, 0), dialog->size());
    const char *captions[] = { "RbAutunnale", "RbPrimaverile", "RbIG", "RbMS", "RbRot", "RbPers",
        "FtVi", "FtProv", "FtEff1", "FtEff2" };
    for (const char *name : captions) {
        auto *control = child<QWidget>(name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(control->isVisible()) << name;
        EXPECT_GE(control->width(), control->sizeHint().width()) << name;
        EXPECT_TRUE(inside.contains(control->geometry())) << name;
    }
}

TEST_F(PrimaWinTest, VolumeAndEfficiencyEditsTakeOnlyTheirDigits)
{
    open();
    click("RbPers");
    // The volume keeps two digits, so "123" becomes "12". The efficiency keeps three digits and
    // drops letters, so "1x234" becomes "123".
    type("SleVi", "123");
    EXPECT_EQ(child<QLineEdit>("SleVi")->text(), "12");
    type("SleEff", "1x234");
    EXPECT_EQ(child<QLineEdit>("SleEff")->text(), "123");
}

// A click on the volume edit, where it shows inside its group box, puts the
// keys typed next into it and into nothing else: the efficiency that held
// the focus before keeps its value.
TEST_F(PrimaWinTest, AClickOnTheVolumeEditTypesIntoItAlone)
{
    open();
    // The dialog must be the active window before clicks give focus and keys sent to its window
    // handle reach the focused edit.
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    click("RbPers");
    auto *volume = child<QLineEdit>("SleVi");
    auto *efficiency = child<QLineEdit>("SleEff");
    ASSERT_TRUE(volume->isVisible());

    clickAtCentre(efficiency);
    ASSERT_TRUE(efficiency->hasFocus());
    // Ctrl+A selects the whole text, so the digits typed after it replace the previous value.
    QTest::keyClick(dialog->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(dialog->windowHandle(), '8');
    QTest::keyClick(dialog->windowHandle(), '5');
    ASSERT_EQ(efficiency->text(), "85");

    clickAtCentre(volume);
    EXPECT_TRUE(volume->hasFocus());
    QTest::keyClick(dialog->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(dialog->windowHandle(), Qt::Key_Backspace);
    QTest::keyClick(dialog->windowHandle(), '7');
    EXPECT_EQ(volume->text(), "7");
    EXPECT_EQ(efficiency->text(), "85");
    EXPECT_EQ(dialog->SleVi(), 7);
}

// A decimal mark in a whole-number edit is refused as a letter is, with the
// alert sound: never silently, or "8,5" would read as 85 without a sign.
TEST_F(PrimaWinTest, WholeNumberEditsRefuseADecimalMarkWithTheSound)
{
    // Suoni counts alert sounds while it lives; azzera sets the count back to zero before each
    // case.
    Suoni sounds;
    open();
    click("RbPers");
    // refused is the number of characters refused aloud: ",." refuses both, giving 2, while "80"
    // refuses none.
    const struct
    {
        const char *edit;
        const char *typed;
        const char *kept;
        int refused;
    } cases[] = {
        { "SleVi", "8,5", "85", 1 },
        { "SleVi", "8.5", "85", 1 },
        { "SleVi", ",.", "", 2 },
        { "SleEff", "9,5", "95", 1 },
        { "SleEff", "99.9", "999", 1 },
        { "SleEff", "1x2", "12", 1 },
        // A typed blank is refused aloud as a letter is, never taken out
        // silently.
        { "SleVi", "2 5", "25", 1 },
        { "SleVi", " 3", "3", 1 },
        { "SleEff", "8 0", "80", 1 },
        { "SleEff", "75 ", "75", 1 },
        { "SleEff", "80", "80", 0 },
    };
    for (const auto &c : cases) {
        sounds.azzera();
        type(c.edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(child<QLineEdit>(c.edit)->text(), c.kept) << c.edit << " " << c.typed;
        EXPECT_EQ(sounds.conteggio(), c.refused) << c.edit << " " << c.typed;
    }
    // Pasted, a number with decimals goes in not at all.
    auto *eff = child<QLineEdit>("SleEff");
    eff->selectAll();
    // The pasted "8,5" is refused whole, so the edit keeps the "80" left by the last case above.
    eff->insert(QStringLiteral("8,5"));
    EXPECT_EQ(eff->text(), "80");
}

// The number kept after a refused blank is the number stored.
TEST_F(PrimaWinTest, ABlankTypedInTheVolumeOrTheEfficiencyLeavesTheDigitsTyped)
{
    Suoni sounds;
    open();
    pick("PRATO");
    click("RbPers");
    type("SleVi", QStringLiteral("2 5"));
    type("SleEff", QStringLiteral("8 0"));
    EXPECT_EQ(child<QLineEdit>("SleVi")->text(), "25");
    EXPECT_EQ(child<QLineEdit>("SleEff")->text(), "80");
    EXPECT_EQ(sounds.conteggio(), 2);
    // Entra stores the kept digits and makes no further sound: the count is still 2.
    click("PbOk");
    EXPECT_TRUE(prompt->shown().empty());
    ASSERT_TRUE(session().lInizializzato);
    EXPECT_EQ(session().nVolumeIrriguo, 25.0);
    EXPECT_EQ(session().nEfficienza, 80.0);
    EXPECT_EQ(profileField(VI).toInt(), 25);
    EXPECT_EQ(profileField(EFF).toInt(), 80);
    EXPECT_EQ(sounds.conteggio(), 2);
}

// RbAutunnale gives nPrimaverile 0 and BIETOLA "A". RbRot gives ROTOLONE "r", volume 40 and
// lRotolone.
TEST_F(PrimaWinTest, FirstStartWritesTheChoices)
{
    open();
    pick("PRATO");
    click("RbAutunnale");
    click("RbRot");
    type("SleEff", "80");
    click("PbOk");

    EXPECT_TRUE(prompt->shown().empty());
    EXPECT_TRUE(dialog->isEnded());
    EXPECT_TRUE(session().lInizializzato);
    EXPECT_EQ(session().cProvincia, "PRATO");
    EXPECT_EQ(session().cFileTem, dataDir() + "PRATO.TEM");
    EXPECT_EQ(session().cBilancioSalvato, "Predefinito");
    EXPECT_EQ(session().nPrimaverile, 0);
    EXPECT_EQ(session().cImpianto, "Rotolone");
    EXPECT_TRUE(session().lRotolone);
    EXPECT_EQ(session().nVolumeIrriguo, 40.0);
    EXPECT_EQ(session().nEfficienza, 80.0);

    EXPECT_EQ(profileField(UTENTE).toString().trimmed(), "PRATO");
    EXPECT_EQ(profileField(BIETOLA).toString(), "A");
    EXPECT_EQ(profileField(ROTOLONE).toString(), "r");
    EXPECT_EQ(profileField(VI).toInt(), 40);
    EXPECT_EQ(profileField(EFF).toInt(), 80);
    EXPECT_EQ(profileField(FGEL).toString().trimmed(), "EXCEL 2003");

    // The balance is created with no records and 15 fields.
    EXPECT_EQ(recordCount(balanceFile()), 0);
    DBServer balance(balanceFile());
    EXPECT_EQ(balance.fieldCount(), 15);

    // The balance window is open, stored, and the menu is off meanwhile.
    EXPECT_TRUE(window->oPrincipaleStored());
    ASSERT_TRUE(window->oPrincipale);
    EXPECT_TRUE(window->oPrincipale->isVisible());
}

// After Entra, PRATO.ntx orders PRATO.TEM by day: a seek of 3.0 lands on NPROG 3, and goTop lands
// on 1.
TEST_F(PrimaWinTest, EntraRebuildsTheTemperatureIndexByDay)
{
    open();
    pick("PRATO");
    click("PbOk");
    ASSERT_TRUE(QFile::exists(path("PRATO.ntx")));
    DBServer tem(path("PRATO.TEM"));
    ASSERT_TRUE(tem.setIndex(path("PRATO.ntx")));
    ASSERT_TRUE(tem.seek(3.0));
    EXPECT_EQ(tem.fieldGet(Tem::NPROG).toInt(), 3);
    tem.goTop();
    EXPECT_EQ(tem.fieldGet(Tem::NPROG).toInt(), 1);
}

// LUCCA in spring with RbMS gives ROTOLONE "m", BIETOLA "P", nPrimaverile 1 and volume 30, with
// lRotolone off.
TEST_F(PrimaWinTest, MiniSprinklerIsNamedMinisprinkler)
{
    open();
    pick("LUCCA");
    click("RbMS");
    click("PbOk");
    EXPECT_EQ(session().cImpianto, "Minisprinkler");
    EXPECT_FALSE(session().lRotolone);
    EXPECT_EQ(session().nVolumeIrriguo, 30.0);
    EXPECT_EQ(session().nPrimaverile, 1);
    EXPECT_EQ(profileField(ROTOLONE).toString(), "m");
    EXPECT_EQ(profileField(BIETOLA).toString(), "P");
}

// Zero is accepted for both values, as the BothZero case of SessionStart::check also shows.
TEST_F(PrimaWinTest, ZeroVolumeAndZeroEfficiencyAreAccepted)
{
    open();
    pick("PRATO");
    click("RbPers");
    type("SleVi", "0");
    type("SleEff", "0");
    click("PbOk");
    EXPECT_TRUE(prompt->shown().empty());
    EXPECT_TRUE(session().lInizializzato);
    EXPECT_EQ(session().nVolumeIrriguo, 0.0);
    EXPECT_EQ(session().nEfficienza, 0.0);
    EXPECT_EQ(profileField(VI).toInt(), 0);
    EXPECT_EQ(profileField(EFF).toInt(), 0);
}

// An efficiency of 101 is refused before anything is written: no balance, no index, EFF still the
// default 100, and no window.
TEST_F(PrimaWinTest, RefusedEfficiencyWritesNothing)
{
    open();
    pick("PRATO");
    type("SleEff", "101");
    click("PbOk");
    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown()[0].kind, "error");
    EXPECT_EQ(prompt->shown()[0].text, "Efficienza non corretta!!!");
    EXPECT_FALSE(dialog->isEnded());
    EXPECT_FALSE(session().lInizializzato);
    EXPECT_FALSE(QFile::exists(balanceFile()));
    EXPECT_FALSE(QFile::exists(path("PRATO.ntx")));
    EXPECT_EQ(profileField(EFF).toInt(), 100);
    EXPECT_FALSE(window->oPrincipaleStored());
}

// The disk is full when the dialog opens, so the new session's profile
// cannot be made: said once, as a full disk rather than as a damaged
// profile; no empty profile stays behind, and Entra stays off.
TEST_F(PrimaWinTest, OpeningOnAFullDiskSaysSoOnceAndLeavesNoProfile)
{
    {
        // The size limit holds only while the dialog opens; later steps run with no limit.
        FileSizeLimit limit(0);
        open();
    }
    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown()[0].kind, "error");
    const QString text = prompt->shown()[0].text;
    // The full disk is said once and the profile is named, with no "troppo corto" wording.
    EXPECT_EQ(text.count(QString::fromUtf8("il disco è pieno")), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(session().cFileProfilo)) << text.toStdString();
    EXPECT_FALSE(text.contains("troppo corto")) << text.toStdString();
    // Hidden is included so that no hidden leftover of the profile goes unseen.
    EXPECT_EQ(
        QDir(dataDir()).entryList({ "Profilo*" }, QDir::Files | QDir::Hidden), QStringList {});

    // With no profile, Entra stays off even for PRATO, which has its table.
    pick("PRATO");
    EXPECT_FALSE(entraEnabled());
    EXPECT_FALSE(session().lInizializzato);
}

// The province list cannot be read: one sentence, the table named once.
TEST_F(PrimaWinTest, AProvinceListThatDoesNotOpenIsSaidInOneSentence)
{
    ASSERT_TRUE(QFile::remove(path("Province.IRR")));
    open();
    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown()[0].kind, "error");
    EXPECT_EQ(prompt->shown()[0].text,
        QStringLiteral("Impossibile leggere l'elenco delle province: impossibile aprire la "
                       "tabella \"%1\": il file non esiste.")
            .arg(path("Province.IRR")));
}

// A province row the disk does not give is not passed over unsaid: the
// list is what was read before it, and the user hears it is incomplete.
TEST_F(PrimaWinTest, AProvinceRowTheDiskCannotReadIsSaid)
{
    {
        // The province table's third record fails while the dialog opens. Rows are written PRATO,
        // ANCONA, LUCCA, IZZV, so the list keeps only the first two, shown sorted, and LUCCA and
        // IZZV are absent.
        const auto disco = FailingReads::ofRecords(path("Province.IRR"), 3, 3);
        open();
    }
    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown()[0].kind, "error");
    EXPECT_EQ(prompt->shown()[0].text.toStdString(),
        ("L'elenco delle province è incompleto: " + FailingReads::clauseFor(path("Province.IRR"))
            + ".")
            .toStdString());
    auto *combo = child<QComboBox>("CbProvincia");
    QStringList names;
    for (int i = 0; i < combo->count(); ++i)
        names << combo->itemText(i);
    EXPECT_EQ(names, (QStringList { "ANCONA", "PRATO" }));
}

TEST_F(PrimaWinTest, EntraOnAFullDiskStartsNothing)
{
    open();
    pick("PRATO");
    {
        FileSizeLimit limit(0);
        // The limit covers only Entra; the profile was already made when the dialog opened.
        click("PbOk");
    }
    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown()[0].kind, "error");
    const QString text = prompt->shown()[0].text;
    EXPECT_EQ(text.count(QString::fromUtf8("il disco è pieno")), 1) << text.toStdString();
    // One sentence, naming the file once.
    EXPECT_EQ(text.toStdString(),
        QStringLiteral("Impossibile creare l'indice \"%1\": il disco è pieno.")
            .arg(path("PRATO.ntx"))
            .toStdString());
    EXPECT_FALSE(dialog->isEnded());
    EXPECT_FALSE(session().lInizializzato);
    EXPECT_FALSE(QFile::exists(balanceFile()));
    // UTENTE is still blank: the profile was not rewritten with the choices.
    EXPECT_EQ(profileField(UTENTE).toString().trimmed(), "");
    EXPECT_FALSE(window->oPrincipaleStored());
}

// The work balance of a first start cannot be made (a folder holds its
// name): the creation's reason is said and no session starts on a table
// that is not there; once the name is free, Entra starts it.
TEST_F(PrimaWinTest, EntraWithoutItsWorkBalanceStartsNothing)
{
    open();
    pick("PRATO");
    // A folder at the balance's path makes the table's creation fail.
    ASSERT_TRUE(QDir().mkpath(balanceFile()));
    click("PbOk");
    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown()[0].kind, "error");
    EXPECT_TRUE(prompt->shown()[0].text.contains(session().cFileBilancio + ".irr"))
        << prompt->shown()[0].text.toStdString();
    EXPECT_FALSE(dialog->isEnded());
    EXPECT_FALSE(session().lInizializzato);
    EXPECT_EQ(profileField(UTENTE).toString().trimmed(), "");
    EXPECT_FALSE(window->oPrincipaleStored());

    // Once the folder is gone, the same dialog's Entra starts the session without reopening it.
    ASSERT_TRUE(QDir(balanceFile()).removeRecursively());
    click("PbOk");
    EXPECT_TRUE(dialog->isEnded());
    EXPECT_TRUE(session().lInizializzato);
    EXPECT_EQ(recordCount(balanceFile()), 0);
}

// The temperature editor holds the table it edits with an exclusive lock on
// a descriptor of its own, as this does while it lives.
class HeldElsewhere
{
public:
    // Opens the file read-only and asks for a non-blocking exclusive flock. held() is false when
    // either the open or the lock fails.
    explicit HeldElsewhere(const QString &file)
        : m_fd(::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC))
    {
        m_held = m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~HeldElsewhere() { release(); }
    HeldElsewhere(const HeldElsewhere &) = delete;
    HeldElsewhere &operator=(const HeldElsewhere &) = delete;

    bool held() const { return m_held; }
    // Closing the descriptor drops the lock. Setting m_fd to -1 makes the destructor's second call
    // do nothing.
    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
    bool m_held = false;
};

// Entra while the temperature editor holds the province's table: one error
// box, naming the table once and saying to close it there, in the daily
// entry's words; nothing is written, the dialog stays, and once the editor
// lets the table go the same Entra starts.
class PrimaWinTableHeld : public PrimaWinTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(PrimaWinTableHeld, SaysOnceToCloseItThereAndWritesNothing)
{
    // When true, a session runs first, so the profile, the index and a four-day balance already
    // exist.
    const bool sessionExists = GetParam();
    if (sessionExists)
        startSession(4, "RbIG");
    open();
    pick("PRATO");
    const QString profile = path(session().cFileProfilo);
    const QByteArray profileBefore = readFileBytes(profile);
    const QByteArray temBefore = readFileBytes(path("PRATO.TEM"));
    const QByteArray indexBefore = readFileBytes(path("PRATO.ntx"));
    ASSERT_FALSE(profileBefore.isEmpty());
    // The index exists before Entra only when a session ran before.
    ASSERT_EQ(indexBefore.isEmpty(), !sessionExists);
    // A copy of the session, kept to show that the refused Entra changed none of its fields.
    const SessionState before = session();

    HeldElsewhere editor(path("PRATO.TEM"));
    ASSERT_TRUE(editor.held());
    click("PbOk");

    // On failure, the texts of all captured prompts are printed.
    ASSERT_EQ(prompt->shown().size(), 1u) << prompt->texts().join('\n').toStdString();
    EXPECT_EQ(prompt->shown()[0].kind, "error");
    EXPECT_EQ(prompt->shown()[0].text,
        QString::fromUtf8(
            "TABELLA TEMPERATURE PRATO.TEM IN USO IN UN ALTRO PROGRAMMA: CHIUDERLA LÌ!!!"))
        << prompt->shown()[0].text.toStdString();
    EXPECT_FALSE(dialog->isEnded());
    EXPECT_EQ(session().lInizializzato, before.lInizializzato);
    EXPECT_EQ(session().cFileTem, before.cFileTem);
    EXPECT_EQ(readFileBytes(profile), profileBefore);
    EXPECT_EQ(readFileBytes(path("PRATO.TEM")), temBefore);
    EXPECT_EQ(readFileBytes(path("PRATO.ntx")), indexBefore);
    if (sessionExists)
        EXPECT_EQ(recordCount(balanceFile()), 4);
    else
        EXPECT_FALSE(QFile::exists(balanceFile()));
    EXPECT_FALSE(window->oPrincipale);

    editor.release();
    click("PbOk");
    // The count is still 1, so the second Entra shows no new prompt.
    EXPECT_EQ(prompt->shown().size(), 1u) << prompt->texts().join('\n').toStdString();
    EXPECT_TRUE(dialog->isEnded());
    EXPECT_TRUE(session().lInizializzato);
    EXPECT_TRUE(QFile::exists(path("PRATO.ntx")));
    EXPECT_TRUE(window->oPrincipale);
}

INSTANTIATE_TEST_SUITE_P(Starts, PrimaWinTableHeld, ::testing::Bool(),
    [](const auto &info) { return std::string(info.param ? "SessionExists" : "FirstStart"); });

TEST_F(PrimaWinTest, ReservedProvinceWithoutTemperatureTableIsRefusedAtEntra)
{
    open();
    pick("IZZV");
    // IZZV turns Entra on when picked, though it has no table, and is refused only when Entra
    // checks for the table.
    EXPECT_TRUE(entraEnabled()); // the list's rule lets the reserved name through
    click("PbOk");
    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown()[0].kind, "error");
    EXPECT_TRUE(prompt->shown()[0].text.contains("IZZV"));
    EXPECT_FALSE(session().lInizializzato);
    EXPECT_FALSE(QFile::exists(balanceFile()));
}

TEST_F(PrimaWinTest, ReservedProvinceWithItsTableIsAccepted)
{
    writeTem("IZZV");
    open();
    pick("IZZV");
    click("PbOk");
    EXPECT_TRUE(prompt->shown().empty());
    EXPECT_EQ(session().cProvincia, "IZZV");
}

struct CheckCase
{
    const char *name;
    int efficienza;
    int volume;
    const char *message;
};

// gtest prints a failing parameter through this overload.
void PrintTo(const CheckCase &c, std::ostream *os)
{
    *os << "efficiency " << c.efficienza << ", volume " << c.volume;
}

class EntraCheck : public ShellTest, public ::testing::WithParamInterface<CheckCase>
{
};

// Calls SessionStart::check directly, with no dialog; an empty result means accepted. The cases
// accept efficiencies of 0 and 100 and volumes from 0 to 99. When both are out of range, as in
// BothOut, only the efficiency message is given.
TEST_P(EntraCheck, EfficiencyIsCheckedBeforeVolume)
{
    writeTem("PRATO");
    SessionChoices choices;
    choices.provincia = "PRATO";
    choices.efficienza = GetParam().efficienza;
    choices.volume = GetParam().volume;
    EXPECT_EQ(SessionStart::check(choices), QString::fromUtf8(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(Ranges, EntraCheck,
    ::testing::Values(CheckCase { "Volume75", 100, 75, "" }, CheckCase { "BothZero", 0, 0, "" },
        CheckCase { "Volume99", 100, 99, "" },
        CheckCase { "Efficiency101", 101, 20, "Efficienza non corretta!!!" },
        CheckCase { "BothOut", 101, 150, "Efficienza non corretta!!!" },
        CheckCase { "EfficiencyNegative", -1, 20, "Efficienza non corretta!!!" },
        // The profile keeps two digits: 100 would not read back.
        CheckCase { "Volume100", 100, 100, "Volume Irriguo non corretto!!!" },
        CheckCase { "VolumeNegative", 50, -1, "Volume Irriguo non corretto!!!" }),
    [](const auto &info) { return std::string(info.param.name); });

enum class Change { Province, Season, Volume, RotoloneAfterMiniSprinkler };

struct ChangeCase
{
    Change change;
    bool yes;
};

void PrintTo(const ChangeCase &c, std::ostream *os)
{
    *os << int(c.change) << (c.yes ? " Yes" : " No");
}

// The names are indexed by the enum's value, so their order must follow Change's declaration.
std::string changeCaseName(const ::testing::TestParamInfo<ChangeCase> &info)
{
    static const char *const names[]
        = { "Province", "Season", "Volume", "RotoloneAfterMiniSprinkler" };
    return std::string(names[int(info.param.change)]) + (info.param.yes ? "Yes" : "No");
}

class PrimaWinChange : public PrimaWinTest, public ::testing::WithParamInterface<ChangeCase>
{
};

TEST_P(PrimaWinChange, AsksAndEmptiesTheBalanceOnlyOnYes)
{
    const ChangeCase c = GetParam();
    // The RotoloneAfterMiniSprinkler case starts on RbMS, so RbRot changes the volume from 30 to
    // 40. The other cases start on RbIG.
    startSession(30, c.change == Change::RotoloneAfterMiniSprinkler ? "RbMS" : "RbIG");
    // A saved-balance name that Yes must turn back to "Predefinito" and No must keep.
    session().cBilancioSalvato = "/home/u/Bilanci/a.SAV";
    // The four fields are joined so one comparison shows that No left them all unchanged.
    const QString profileBefore = profileField(UTENTE).toString() + profileField(BIETOLA).toString()
        + profileField(ROTOLONE).toString() + QString::number(profileField(VI).toInt());

    open();
    EXPECT_EQ(dialog->CbProvincia(), "PRATO");
    EXPECT_TRUE(entraEnabled());
    switch (c.change) {
    case Change::Province:
        pick("LUCCA");
        break;
    case Change::Season:
        click("RbAutunnale");
        break;
    case Change::Volume:
        click("RbPers");
        type("SleVi", "25");
        break;
    case Change::RotoloneAfterMiniSprinkler:
        click("RbRot");
        break;
    }
    // The answer is queued before the click, because the question opens modally during Entra.
    c.yes ? prompt->answerYes() : prompt->answerNo();
    click("PbOk");

    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown()[0].kind, "question");
    EXPECT_EQ(prompt->shown()[0].title, "Attenzione il bilancio attuale sarà vuotato!!");
    EXPECT_EQ(prompt->shown()[0].text, "Confermi ? ");
    if (!c.yes) {
        EXPECT_FALSE(dialog->isEnded());
        EXPECT_EQ(recordCount(balanceFile()), 30);
        EXPECT_EQ(session().cBilancioSalvato, "/home/u/Bilanci/a.SAV");
        EXPECT_EQ(profileField(UTENTE).toString() + profileField(BIETOLA).toString()
                + profileField(ROTOLONE).toString() + QString::number(profileField(VI).toInt()),
            profileBefore);
        EXPECT_FALSE(window->oPrincipale);
        return;
    }
    EXPECT_TRUE(dialog->isEnded());
    EXPECT_EQ(recordCount(balanceFile()), 0);
    EXPECT_EQ(session().cBilancioSalvato, "Predefinito");
    EXPECT_TRUE(window->oPrincipale);
    switch (c.change) {
    case Change::Province:
        EXPECT_EQ(profileField(UTENTE).toString().trimmed(), "LUCCA");
        EXPECT_EQ(session().cProvincia, "LUCCA");
        EXPECT_EQ(session().cFileTem, dataDir() + "LUCCA.TEM");
        break;
    case Change::Season:
        EXPECT_EQ(profileField(BIETOLA).toString(), "A");
        EXPECT_EQ(session().nPrimaverile, 0);
        break;
    case Change::Volume:
        EXPECT_EQ(profileField(VI).toInt(), 25);
        EXPECT_EQ(profileField(ROTOLONE).toString(), "p");
        EXPECT_EQ(session().nVolumeIrriguo, 25.0);
        break;
    case Change::RotoloneAfterMiniSprinkler:
        EXPECT_EQ(profileField(VI).toInt(), 40);
        EXPECT_TRUE(session().lRotolone);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, PrimaWinChange,
    ::testing::Values(ChangeCase { Change::Province, true }, ChangeCase { Change::Province, false },
        ChangeCase { Change::Season, true }, ChangeCase { Change::Season, false },
        ChangeCase { Change::Volume, true }, ChangeCase { Change::Volume, false },
        ChangeCase { Change::RotoloneAfterMiniSprinkler, true },
        ChangeCase { Change::RotoloneAfterMiniSprinkler, false }),
    changeCaseName);

// From RbIG to RbPers the volume stays 20, so nothing asks. The balance keeps its 30 days while
// ROTOLONE becomes "p".
TEST_F(PrimaWinTest, ASystemChangeThatKeepsTheVolumeDoesNotAsk)
{
    startSession(30, "RbIG");
    session().cBilancioSalvato = "/home/u/Bilanci/a.SAV";
    open();
    click("RbPers");
    EXPECT_EQ(dialog->SleVi(), 20);
    click("PbOk");

    EXPECT_TRUE(prompt->shown().empty());
    EXPECT_TRUE(dialog->isEnded());
    EXPECT_EQ(recordCount(balanceFile()), 30);
    EXPECT_EQ(profileField(ROTOLONE).toString(), "p");
    EXPECT_EQ(session().cImpianto, "Personalizzato");
    EXPECT_EQ(session().cBilancioSalvato, "/home/u/Bilanci/a.SAV");
    EXPECT_TRUE(window->oPrincipale);
}

// With only the efficiency changed, nothing asks, the five days stay, and the removed index is
// built again.
TEST_F(PrimaWinTest, NothingChangedKeepsTheBalanceAndRebuildsTheIndex)
{
    startSession(5, "RbIG");
    QFile::remove(path("PRATO.ntx"));
    open();
    type("SleEff", "90");
    click("PbOk");

    EXPECT_TRUE(prompt->shown().empty());
    EXPECT_EQ(recordCount(balanceFile()), 5);
    EXPECT_TRUE(QFile::exists(path("PRATO.ntx")));
    EXPECT_EQ(profileField(EFF).toInt(), 90);
    EXPECT_EQ(session().nEfficienza, 90.0);
    EXPECT_EQ(session().cProvincia.trimmed(), "PRATO");
}

TEST_F(PrimaWinTest, ProvinceNamesCompareWhole)
{
    // "PRATOLINO" begins with "PRATO" but is another province.
    writeProvinces({ "PRATO", "PRATOLINO" });
    writeTem("PRATOLINO");
    startSession(4, "RbIG");
    open();
    // PRATOLINO counts as a different province from PRATO, so the question comes; with No, the
    // four days stay.
    pick("PRATOLINO");
    prompt->answerNo();
    click("PbOk");
    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown()[0].kind, "question");
    EXPECT_EQ(recordCount(balanceFile()), 4);
}

// A system radio chosen without a click, the way an assistive tool's action
// does it (the state changes, no click arrives), sets the volume as a click.
struct SystemChoice
{
    const char *name;
    const char *before; // a system clicked first, or nullptr
    const char *radio;
    bool toggle; // toggle() as the accessibility action; else setChecked(true)
    const char *volume;
    bool volumeShown;
    const char *value;
};

void PrintTo(const SystemChoice &c, std::ostream *os)
{
    *os << c.name;
}

class PrimaWinWithoutClick : public PrimaWinTest, public ::testing::WithParamInterface<SystemChoice>
{
};

TEST_P(PrimaWinWithoutClick, SystemChosenSetsTheVolume)
{
    const SystemChoice &c = GetParam();
    open();
    if (c.before)
        click(c.before);
    auto *radio = child<QRadioButton>(c.radio);
    // Both calls check the radio with no click arriving; the exclusive group unchecks the one
    // chosen before.
    if (c.toggle)
        radio->toggle();
    else
        radio->setChecked(true);
    EXPECT_EQ(child<QLineEdit>("SleVi")->text(), QString::fromLatin1(c.volume));
    EXPECT_EQ(child<QLineEdit>("SleVi")->isVisible(), c.volumeShown);
    EXPECT_EQ(child<QLabel>("FtVi")->isVisible(), c.volumeShown);
    EXPECT_EQ(dialog->RbgVi(), QString::fromLatin1(c.value));
}

// A custom system shows the last preset: 40 after RbRot, and 20 after the RbIG that is chosen when
// the dialog opens.
INSTANTIATE_TEST_SUITE_P(Systems, PrimaWinWithoutClick,
    ::testing::Values(
        SystemChoice { "RotoloneSetsForty", nullptr, "RbRot", true, "40", false, "rbRot" },
        SystemChoice { "MiniSprinklerSetsThirty", nullptr, "RbMS", false, "30", false, "rbMS" },
        SystemChoice { "GocciaSetsTwenty", "RbRot", "RbIG", true, "20", false, "rbIG" },
        SystemChoice {
            "PersonalizzatoShowsTheLastPreset", "RbRot", "RbPers", true, "40", true, "rbPers" },
        SystemChoice {
            "PersonalizzatoAfterTheOpeningDrip", nullptr, "RbPers", false, "20", true, "rbPers" }),
    [](const auto &info) { return std::string(info.param.name); });

// The session starts on RbPers; reopening restores rbPers from the profile and shows its volume of
// 20.
TEST_F(PrimaWinTest, OpeningWithTheProfilesCustomVolumeShowsIt)
{
    startSession(0, "RbPers");
    open();
    EXPECT_EQ(dialog->RbgVi(), "rbPers");
    EXPECT_TRUE(child<QLineEdit>("SleVi")->isVisible());
    EXPECT_EQ(child<QLineEdit>("SleVi")->text(), "20");
}

// A profile the dialog cannot read (its record the disk does not give, or
// a volume that is no number) fills no choice with a blank or a 0: the
// dialog starts from its own choices, and the user hears why.
TEST_F(PrimaWinTest, AProfileItCannotReadFillsNothingAndIsSaid)
{
    startSession(0, "RbPers");
    const QString file = path(session().cFileProfilo);
    {
        // The profile's first record fails while the dialog opens, so the dialog keeps its own
        // choices and says why.
        const auto disco = FailingReads::ofRecords(file, 1, 1);
        open();
    }
    ASSERT_EQ(prompt->shown().size(), 1u) << prompt->texts().join(" / ").toStdString();
    EXPECT_EQ(prompt->shown()[0].kind, "error");
    EXPECT_EQ(prompt->shown()[0].text.toStdString(),
        ("Il profilo della sessione non si può leggere:\n" + FailingReads::sentenceFor(file))
            .toStdString());
    EXPECT_NE(dialog->RbgVi(), "rbPers");
    dialog.reset();
    prompt->clear();

    // The volume's two characters (after UTENTE, FGEL, BIETOLA, ROTOLONE and AZZERA).
    qint64 header = 0;
    qint64 record = 0;
    ASSERT_TRUE(FailingReads::recordLayout(file, header, record));
    QByteArray bytes = readFileBytes(file);
    // The offset adds 1 and then the widths 20, 10, 1, 1 and 1 of the five fields before VI, so VI
    // starts at header + 34. Its two characters become "2x".
    bytes.replace(header + 1 + 20 + 10 + 1 + 1 + 1, 2, "2x");
    writeFileBytes(file, bytes);
    open();
    ASSERT_EQ(prompt->shown().size(), 1u) << prompt->texts().join(" / ").toStdString();
    EXPECT_EQ(prompt->shown()[0].text,
        QStringLiteral("Il profilo della sessione non si può leggere:\nTabella %1 danneggiata al "
                       "record 1: il campo VI contiene \"2x\", che non è un numero.")
            .arg(session().cFileProfilo));
    // The bad VI puts no 0 in the volume and does not choose rbPers.
    EXPECT_NE(child<QLineEdit>("SleVi")->text(), "0");
    EXPECT_NE(dialog->RbgVi(), "rbPers");
}

struct ProvinceListCase
{
    const char *name;
    int provinces;
    bool scrolls; // more names than the eight in view
};

class PrimaWinProvinceList : public PrimaWinTest,
                             public ::testing::WithParamInterface<ProvinceListCase>
{
};

// The list shows eight names at most; when more follow, its scroll bar shows
// so that a mouse user sees them, and scrolling reaches the last name.
TEST_P(PrimaWinProvinceList, ShowsEightNamesAndAScrollBarWhenMoreFollow)
{
    QStringList names;
    // Names PROVINCIA10, PROVINCIA11 and so on have the same length, so they sort in the order
    // written.
    for (int i = 0; i < GetParam().provinces; ++i)
        names << QStringLiteral("PROVINCIA%1").arg(i + 10);
    writeProvinces(names);
    open();
    auto *combo = child<QComboBox>("CbProvincia");
    ASSERT_EQ(combo->count(), GetParam().provinces);
    combo->showPopup();
    QAbstractItemView *list = combo->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    const int row = list->sizeHintForRow(0);
    ASSERT_GT(row, 0);
    // At most eight rows and a frame, far from the screen's height.
    EXPECT_LE(list->window()->height(), 9 * row + 16);
    QScrollBar *bar = list->verticalScrollBar();
    EXPECT_EQ(bar->isVisible(), GetParam().scrolls);
    // A scroll range above zero goes with a visible bar; with eight names or fewer there is no
    // range.
    EXPECT_EQ(bar->maximum() > 0, GetParam().scrolls);
    if (GetParam().scrolls) {
        bar->setValue(bar->maximum());
        const QModelIndex last = combo->model()->index(combo->count() - 1, 0);
        // Scrolled to the end, the last name's rectangle falls inside the viewport.
        EXPECT_TRUE(list->viewport()->rect().intersects(list->visualRect(last)));
    }
    combo->hidePopup();
}

// Eight names fit without a bar, and nine is the first count that scrolls.
INSTANTIATE_TEST_SUITE_P(Lists, PrimaWinProvinceList,
    ::testing::Values(ProvinceListCase { "ThirtyTwoScroll", 32, true },
        ProvinceListCase { "NineScroll", 9, true }, ProvinceListCase { "EightFit", 8, false }),
    [](const auto &info) { return std::string(info.param.name); });
