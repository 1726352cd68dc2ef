/*
 * Drives the Salva dialog through a real MainWindow to check how the work balance and its profile
 * are copied into an archive pair: a balance under the chosen name and a profile beside it ending
 * in "ute". Each test chooses a name through Sfoglia, clicks Esegui, then checks the messages the
 * scripted prompt recorded, the files left in Bilanci, session().cBilancioSalvato and
 * dialog->salvato(). Seams on the POSIX calls, file size, file modes and reads stand in for a
 * failing disk, but only for the block that holds them. The session and the prompt scope are
 * shared by the fixture and every step of a test.
 */
#include "DiskModes.h"
#include "FailingReads.h"
#include "FileSizeLimit.h"
#include "ScriptedPrompt.h"
#include "Seam.h"
#include "UnimportableFiles.h"
#include "session/test_archivio_tables.h"
#include "shell_fixture.h"

#include "data/SessionState.h"
#include "runtime/PosixIo.h"
#include "session/SalvataggioArchivio.h"
#include "shell/MainWindow.h"
#include "shell/Salva.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace archivio_test;
using namespace SalvataggioArchivio;

namespace {

// Fixed date, so the proposed name is known: it is written dd-MM-yyyy, giving "BOLOGNA
// 08-12-2026.SAV".
const QDate kToday(2026, 12, 8);

// Gives each test a work balance, a work profile and an empty Bilanci folder, all inside the
// test's data folder.
class SalvaTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The proposed path and archiveFolder() both lie in Bilanci, so it must exist; a missing
        // folder is the failure case tested at its own test.
        QDir().mkpath(path("Bilanci"));
        SessionState &s = session();
        s.cFileBilancio = "Utente100";
        s.cFileProfilo = "Profilo100.Irr";
        s.lInizializzato = true;
        // Padded to 20 characters; the proposed name shows the blanks are trimmed before the date
        // is added.
        s.cProvincia = "BOLOGNA             ";
        // Five records, of which the save copies four: the proposed-path test expects four,
        // because the deleted day is not copied.
        writeBalance(path("Utente100.irr"), 5, { 3 });
        writeProfile(path("Profilo100.Irr"), { "BOLOGNA", "P", "r", 40, 90 });
        window = std::make_unique<MainWindow>();
    }
    void TearDown() override
    {
        // The dialog is released before the window it was opened over, so a window is never
        // destroyed while a dialog made over it still lives.
        dialog.reset();
        window.reset();
        ShellTest::TearDown();
    }

    void openDialog()
    {
        // Each call replaces the previous dialog, so a second openDialog in one test works on a
        // fresh one; the button pointers are looked up again for it.
        dialog = std::make_unique<Salva>(window.get(), kToday);
        dialog->show();
        edit = dialog->findChild<QLineEdit *>("SleFileName");
        sfoglia = dialog->findChild<QPushButton *>("PbSfoglia");
        esegui = dialog->findChild<QPushButton *>("PbEsegui");
        // A fatal assertion here ends only this helper, not the test that called it.
        ASSERT_TRUE(edit && sfoglia && esegui);
    }
    // Sfoglia answered with name, then Esegui.
    void saveAs(const QString &name)
    {
        // The chosen file is queued before Sfoglia is clicked, so the scripted prompt answers the
        // file dialog. Sfoglia records one shown entry, so any later message is at index 1 of
        // prompt->shown().
        openDialog();
        prompt->chooseFile(name);
        QTest::mouseClick(sfoglia, Qt::LeftButton);
        ASSERT_EQ(edit->text(), name);
        QTest::mouseClick(esegui, Qt::LeftButton);
    }
    // An archive saved before: ROSSI.SAV of nine days and its profile.
    void writeOldArchive()
    {
        // The same pair is used by the overwrite, mode and damaged-table tests as the archive that
        // must keep or lose its bytes.
        writeBalance(path("Bilanci/ROSSI.SAV"), 9);
        writeProfile(path("Bilanci/ROSSI.ute"), { "FERRARA", "A", "i", 20, 100 });
    }
    QStringList archiveFolder() const
    {
        // Hidden files are listed too, so a dot-named temporary left behind by a save would break
        // the exact equality checks.
        return QDir(path("Bilanci")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // A member, so every message from SetUp to TearDown is recorded, and the answers queued with
    // chooseFile, answerYes and answerNo are taken from it.
    ScriptedPrompt::Scope prompt;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<Salva> dialog;
    // Owned by the dialog; valid only until the next openDialog replaces it.
    QLineEdit *edit = nullptr;
    QPushButton *sfoglia = nullptr;
    QPushButton *esegui = nullptr;
};

TEST_F(SalvaTest, OpensOnTheProposedPathWithEseguiOnAndTheWarningShown)
{
    // Opening alone writes nothing and asks nothing; the proposed path is the data folder's
    // Bilanci plus trimmed province, date and ".SAV".
    openDialog();
    EXPECT_EQ(dialog->objectName(), "Salva");
    EXPECT_EQ(dialog->windowTitle(), "Salva");
    EXPECT_EQ(dialog->cDataOggi, "08-12-2026");
    EXPECT_EQ(edit->text(), dataDir() + "Bilanci/BOLOGNA 08-12-2026.SAV");
    EXPECT_TRUE(esegui->isEnabled());
    EXPECT_EQ(esegui->toolTip(), "Salva");
    EXPECT_EQ(esegui->accessibleName(), "Esegui");
    auto *ft1 = dialog->findChild<QLabel *>("FT1");
    auto *ft2 = dialog->findChild<QLabel *>("FT2");
    ASSERT_TRUE(ft1 && ft2);
    EXPECT_TRUE(ft1->isVisible());
    EXPECT_TRUE(ft2->isVisible());
    EXPECT_EQ(ft1->text(), "NON LASCIARE SPAZI PRIMA DI .SAV");
    EXPECT_EQ(ft2->text(), "ATTENZIONE:");
}

TEST_F(SalvaTest, ProposesTheTodaysDateWhenOpenedWithoutOne)
{
    // Without a date the dialog takes today's, so the expected name is built from
    // QDate::currentDate() too.
    dialog = std::make_unique<Salva>(window.get());
    EXPECT_EQ(dialog->SleFileName(),
        dataDir() + "Bilanci/BOLOGNA " + QDate::currentDate().toString("dd-MM-yyyy") + ".SAV");
}

TEST_F(SalvaTest, TheProposedPathSavesThePairAndRecordsIt)
{
    // No Sfoglia here, so the only prompt entry would be a message; the empty list means success
    // is silent.
    openDialog();
    QTest::mouseClick(esegui, Qt::LeftButton);

    const QString balance = dataDir() + "Bilanci/BOLOGNA 08-12-2026.SAV";
    EXPECT_TRUE(prompt->shown().empty()); // no message confirms a save
    EXPECT_FALSE(dialog->isVisible());
    // The profile's name is the balance's with its last three characters replaced: "BOLOGNA
    // 08-12-2026.SAV" gives "BOLOGNA 08-12-2026.ute".
    EXPECT_EQ(
        archiveFolder(), (QStringList { "BOLOGNA 08-12-2026.SAV", "BOLOGNA 08-12-2026.ute" }));
    EXPECT_EQ(readRecords(balance), readRecords(path("Utente100.irr")));
    EXPECT_EQ(readRecords(balance).size(), 4u); // the deleted day is not copied
    EXPECT_EQ(readRecords(dataDir() + "Bilanci/BOLOGNA 08-12-2026.ute"),
        readRecords(path("Profilo100.Irr")));
    // The saved path is recorded in the session, which is what the next dialog proposes.
    EXPECT_EQ(session().cBilancioSalvato, balance);
    EXPECT_TRUE(dialog->salvato());

    // The next save proposes the same archive.
    openDialog();
    EXPECT_EQ(edit->text(), balance);
}

TEST_F(SalvaTest, SfogliaProposesTheNameInTheBilanciFolder)
{
    // nomeProposto gives the bare name proposed for this session and date, while the edit takes
    // the full path the file dialog returned.
    openDialog();
    prompt->chooseFile(path("Bilanci/ALTRO.SAV"));
    QTest::mouseClick(sfoglia, Qt::LeftButton);
    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown()[0].kind, "save");
    EXPECT_EQ(prompt->shown()[0].title, "Sfoglia");
    EXPECT_EQ(nomeProposto(session(), kToday), "BOLOGNA 08-12-2026.SAV");
    EXPECT_EQ(edit->text(), path("Bilanci/ALTRO.SAV"));
}

TEST_F(SalvaTest, ACancelledChoiceEndsInNomeMancanteWithNothingWritten)
{
    // A null choice: entry 0 is the file dialog, entry 1 the error, and "Predefinito" is what
    // cBilancioSalvato holds when nothing has been saved.
    saveAs(QString());
    ASSERT_EQ(prompt->shown().size(), 2u);
    EXPECT_EQ(prompt->shown()[1].kind, "error");
    EXPECT_EQ(prompt->shown()[1].text, "Nome Mancante!!");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->salvato());
    EXPECT_TRUE(archiveFolder().isEmpty());
    EXPECT_EQ(session().cBilancioSalvato, "Predefinito");
}

namespace {
    // The last move of a profile's replacement fails as a disk's error would.
    int renameRefusedForProfiles(const char *from, const char *to)
    {
        // Stands in for rename: any move whose target ends in ".ute" fails with EIO, every other
        // goes to std::rename, so the balance lands and its profile does not.
        if (QString::fromUtf8(to).endsWith(QLatin1String(".ute"))) {
            errno = EIO;
            return -1;
        }
        return std::rename(from, to);
    }
} // namespace

// The balance written and its profile not: the dialog says so, and the
// window that opened it is told the pair was not saved.
TEST_F(SalvaTest, ABalanceWrittenWithoutItsProfileIsNoSave)
{
    // The Seam puts these calls in place for the block and restores the previous ones when it
    // ends, after the dialog has closed.
    PosixIo::Calls calls = PosixIo::calls();
    calls.rename = renameRefusedForProfiles;
    {
        const Seam io(setPosixIoCalls, calls);
        openDialog();
        QTest::mouseClick(esegui, Qt::LeftButton);
    }
    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown()[0].kind, "error");
    EXPECT_TRUE(
        prompt->shown()[0].text.startsWith("Il bilancio è stato salvato ma il suo profilo no:\n"))
        << prompt->shown()[0].text.toStdString();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->salvato());
    // The balance already written stays in the folder; only the profile is missing, and salvato()
    // still reports no save.
    EXPECT_EQ(archiveFolder(), QStringList { "BOLOGNA 08-12-2026.SAV" });
}

// A name the dialog refuses, with the start of the error it must give.
struct RefusedName
{
    const char *label;
    const char *name; // in the data folder
    QString message; // its start
};

class SalvaRefusedName : public SalvaTest, public ::testing::WithParamInterface<RefusedName>
{
};

TEST_P(SalvaRefusedName, SaysWhyClosesAndWritesNothing)
{
    // The work balance's bytes are taken first, to show a refused name never writes over it.
    const QByteArray workBalance = bytesOf(path("Utente100.irr"));
    saveAs(path(GetParam().name));
    ASSERT_EQ(prompt->shown().size(), 2u);
    EXPECT_EQ(prompt->shown()[1].kind, "error");
    EXPECT_TRUE(prompt->shown()[1].text.startsWith(GetParam().message))
        << prompt->shown()[1].text.toStdString();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(archiveFolder().isEmpty());
    EXPECT_EQ(bytesOf(path("Utente100.irr")), workBalance);
    EXPECT_EQ(session().cBilancioSalvato, "Predefinito");
    EXPECT_FALSE(dialog->salvato());
}

// The cases: a blank just before ".SAV", a name in the profile's extension, the work balance
// itself spelt in other letters, and a name too short; only the first expects no newline after the
// refusal.
INSTANTIATE_TEST_SUITE_P(Names, SalvaRefusedName,
    ::testing::Values(
        RefusedName { "BlankBeforeTheDot", "Bilanci/ROSSI .SAV", "Nome File non corretto !!" },
        RefusedName { "EndsInUte", "Bilanci/ROSSI.ute", "Nome File non corretto !!\n" },
        RefusedName { "TheWorkBalance", "utente100.IRR", "Nome File non corretto !!\n" },
        RefusedName { "TooShort", "Bilanci/ab", "Nome File non corretto !!\n" }),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(SalvaTest, NamesWithABlankOrNoExtensionAreWrittenAsGiven)
{
    // A blank elsewhere in the name is kept. For "prova", with no extension, the last three
    // characters become "ute", so its profile is "prute".
    saveAs(path("Bilanci/ROSSI 2.SAV"));
    saveAs(path("Bilanci/prova"));
    EXPECT_EQ(archiveFolder(), (QStringList { "ROSSI 2.SAV", "ROSSI 2.ute", "prova", "prute" }));
    // After two saves the session records the last one.
    EXPECT_EQ(session().cBilancioSalvato, path("Bilanci/prova"));
}

// Run once with a Yes and once with a No to the overwrite question.
class SalvaOverwrite : public SalvaTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(SalvaOverwrite, AsksBeforeReplacingAndReplacesBothOnlyOnYes)
{
    const bool yes = GetParam();
    const QString balance = path("Bilanci/ROSSI.SAV");
    const QString profile = path("Bilanci/ROSSI.ute");
    writeOldArchive();
    const QByteArray oldBalance = bytesOf(balance);
    const QByteArray oldProfile = bytesOf(profile);

    // The answer is queued before the save, because the question is asked during the Esegui click.
    yes ? prompt->answerYes() : prompt->answerNo();
    saveAs(balance);

    ASSERT_EQ(prompt->shown().size(), 2u);
    EXPECT_EQ(prompt->shown()[1].kind, "question");
    EXPECT_EQ(prompt->shown()[1].title, "Attenzione il file esiste già !!");
    EXPECT_EQ(prompt->shown()[1].text, " Sostituirlo ? ");
    EXPECT_FALSE(dialog->isVisible());
    if (yes) {
        EXPECT_EQ(readRecords(balance), readRecords(path("Utente100.irr")));
        EXPECT_EQ(readRecords(profile), readRecords(path("Profilo100.Irr")));
        EXPECT_EQ(session().cBilancioSalvato, balance);
    } else {
        EXPECT_EQ(bytesOf(balance), oldBalance);
        EXPECT_EQ(bytesOf(profile), oldProfile);
        EXPECT_EQ(session().cBilancioSalvato, "Predefinito");
    }
    // With either answer the folder holds only the pair, with no temporary left beside it.
    EXPECT_EQ(archiveFolder(), (QStringList { "ROSSI.SAV", "ROSSI.ute" }));
    EXPECT_EQ(dialog->salvato(), yes);
}

INSTANTIATE_TEST_SUITE_P(Answers, SalvaOverwrite, ::testing::Bool(),
    [](const auto &info) { return std::string(info.param ? "Yes" : "No"); });

// Permission bits including setuid, setgid and sticky; on a failed stat the check fails and the
// zeroed mode is returned.
mode_t modeOf(const QString &path)
{
    struct stat st
    {
    };
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

// An archive the user made private (chmod 600) is not readable by others
// after the next Salva over it.
TEST_F(SalvaTest, AnArchiveMadePrivateStaysPrivate)
{
    // The old pair is made private before the save, which must replace the contents and keep mode
    // 0600 on both.
    const QString balance = path("Bilanci/ROSSI.SAV");
    const QString profile = path("Bilanci/ROSSI.ute");
    writeBalance(balance, 9);
    writeProfile(profile, { "FERRARA", "A", "i", 20, 100 });
    for (const QString &file : { balance, profile })
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0600), 0);

    prompt->answerYes();
    saveAs(balance);

    EXPECT_EQ(readRecords(balance), readRecords(path("Utente100.irr")));
    EXPECT_EQ(readRecords(profile), readRecords(path("Profilo100.Irr")));
    EXPECT_EQ(modeOf(balance), mode_t(0600));
    EXPECT_EQ(modeOf(profile), mode_t(0600));
    EXPECT_EQ(archiveFolder(), (QStringList { "ROSSI.SAV", "ROSSI.ute" }));
}

// Archive names that are links into a synced folder (the balance's through
// a second link, the profile's absolute): the links stay, and the archives
// at their ends are the ones saved.
TEST_F(SalvaTest, AnArchiveNameThatIsALinkStaysALinkAndItsEndIsSaved)
{
    // Bilanci/ROSSI.SAV reaches stagione/ROSSI.SAV through two relative links, and
    // Bilanci/ROSSI.ute is one absolute link; the real files sit at the ends.
    ASSERT_TRUE(QDir().mkpath(path("Sincronizzata/stagione")));
    const QString balance = path("Sincronizzata/stagione/ROSSI.SAV");
    const QString profile = path("Sincronizzata/stagione/ROSSI.ute");
    writeBalance(balance, 9);
    writeProfile(profile, { "FERRARA", "A", "i", 20, 100 });
    const std::pair<QString, QByteArray> links[] = {
        { path("Bilanci/ROSSI.SAV"), "../Sincronizzata/ROSSI.SAV" },
        { path("Sincronizzata/ROSSI.SAV"), "stagione/ROSSI.SAV" },
        { path("Bilanci/ROSSI.ute"), QFile::encodeName(profile) },
    };
    for (const auto &[name, text] : links)
        ASSERT_EQ(::symlink(text.constData(), QFile::encodeName(name).constData()), 0);

    prompt->answerYes();
    saveAs(path("Bilanci/ROSSI.SAV"));

    // The save is asked about, since a file is at the name, and ends without an error.
    ASSERT_EQ(prompt->shown().size(), 2u); // the question, and no error
    EXPECT_EQ(prompt->shown()[1].kind, "question");
    for (const auto &[name, text] : links) {
        // readlink does not end the text with NUL; a failed call returns -1, clamped to 0 so it
        // compares as empty text.
        char held[4096];
        const ssize_t n = ::readlink(QFile::encodeName(name).constData(), held, sizeof held);
        EXPECT_EQ(QByteArray(held, int(qMax<ssize_t>(n, 0))), text) << name.toStdString();
    }
    EXPECT_EQ(readRecords(balance), readRecords(path("Utente100.irr")));
    EXPECT_EQ(readRecords(profile), readRecords(path("Profilo100.Irr")));
    // The ends are written in place: no temporary or extra file is left beside them in the synced
    // folder.
    EXPECT_EQ(QDir(path("Sincronizzata/stagione"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
        (QStringList { "ROSSI.SAV", "ROSSI.ute" }));
    EXPECT_EQ(archiveFolder(), (QStringList { "ROSSI.SAV", "ROSSI.ute" }));
}

TEST_F(SalvaTest, AnExistingNameInOtherLettersIsAskedAboutAndKeepsItsSpelling)
{
    // An existing "rossi.sav" of two records is taken as the same name as "ROSSI.SAV".
    writeBalance(path("Bilanci/rossi.sav"), 2);
    prompt->answerYes();
    saveAs(path("Bilanci/ROSSI.SAV"));
    EXPECT_EQ(prompt->shown().back().kind, "question");
    // The balance is written into the file as it is spelt on disk, now four records, while the
    // profile takes the typed spelling.
    EXPECT_EQ(archiveFolder(), (QStringList { "ROSSI.ute", "rossi.sav" }));
    EXPECT_EQ(readRecords(path("Bilanci/rossi.sav")).size(), 4u);
}

TEST_F(SalvaTest, AFailedCopyIsReportedAndNothingIsRecorded)
{
    // The copy fails because the target folder does not exist; no question comes first, since
    // nothing is at that name.
    saveAs(path("Manca/ROSSI.SAV")); // no such folder
    ASSERT_EQ(prompt->shown().size(), 2u);
    EXPECT_EQ(prompt->shown()[1].kind, "error");
    EXPECT_TRUE(prompt->shown()[1].text.startsWith("Il bilancio non è stato salvato:"))
        << prompt->shown()[1].text.toStdString();
    EXPECT_EQ(session().cBilancioSalvato, "Predefinito");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->salvato());
}

TEST_F(SalvaTest, AFullDiskNamesTheArchiveNotItsTemporaryCopy)
{
    {
        // FileSizeLimit(0) is held only for the save, so any write that grows a file fails as on a
        // full disk.
        FileSizeLimit limit(0);
        saveAs(path("Bilanci/ROSSI.SAV"));
    }
    ASSERT_EQ(prompt->shown().size(), 2u);
    EXPECT_EQ(prompt->shown()[1].kind, "error");
    const QString expected = QStringLiteral("Il bilancio non è stato salvato:\n"
                                            "Impossibile scrivere \"%1\": il disco è pieno.")
                                 .arg(path("Bilanci/ROSSI.SAV"));
    // The message names the archive's path, and the empty folder shows the temporary copy was
    // removed.
    EXPECT_EQ(prompt->shown()[1].text, expected);
    EXPECT_TRUE(archiveFolder().isEmpty());
    EXPECT_EQ(session().cBilancioSalvato, "Predefinito");
    EXPECT_FALSE(dialog->salvato());
}

TEST_F(SalvaTest, AMissingWorkProfileWritesNeitherCopy)
{
    // With the work profile gone the save stops before writing either file, so no half pair is
    // left.
    ASSERT_TRUE(QFile::remove(path("Profilo100.Irr")));
    saveAs(path("Bilanci/ROSSI.SAV"));
    ASSERT_EQ(prompt->shown().size(), 2u);
    EXPECT_TRUE(prompt->shown()[1].text.startsWith(
        "Il bilancio non è stato salvato: il profilo non si può copiare:"))
        << prompt->shown()[1].text.toStdString();
    EXPECT_TRUE(archiveFolder().isEmpty());
    EXPECT_EQ(session().cBilancioSalvato, "Predefinito");
}

TEST_F(SalvaTest, AWorkBalanceInUseIsReportedAndNothingIsWritten)
{
    // The work balance is held open by another DBServer while the save runs; the save fails and
    // writes nothing.
    DBServer holder(path("Utente100.irr"), false);
    ASSERT_TRUE(holder.isOpen());
    saveAs(path("Bilanci/ROSSI.SAV"));
    EXPECT_TRUE(prompt->shown().back().text.startsWith("Il bilancio non è stato salvato:"));
    EXPECT_TRUE(archiveFolder().isEmpty());
    EXPECT_EQ(session().cBilancioSalvato, "Predefinito");
}

class SalvaOnADiskWithoutModes : public SalvaTest, public ::testing::WithParamInterface<int>
{
};

// The second Salva to a FAT stick (ENOSYS through FUSE) replaces the pair as
// the first made it; a disk that fails to set a mode (EIO) leaves the old
// pair as it was and says so.
TEST_P(SalvaOnADiskWithoutModes, ReplacesThePairUnlessTheDiskFails)
{
    // ENOSYS is the error a FAT stick gives through FUSE and is allowed; EIO is a real failure.
    const bool fails = GetParam() == EIO;
    const QString balance = path("Bilanci/ROSSI.SAV");
    const QString profile = path("Bilanci/ROSSI.ute");
    writeOldArchive();
    const QByteArray oldBalance = bytesOf(balance);
    const QByteArray oldProfile = bytesOf(profile);

    prompt->answerYes();
    {
        // DiskModes makes setting a file mode fail with the given error, only while this block
        // runs.
        const DiskModes disk(GetParam());
        saveAs(balance);
    }

    if (fails) {
        // Three entries: the file dialog, the overwrite question, then the error.
        ASSERT_EQ(prompt->shown().size(), 3u);
        EXPECT_EQ(prompt->shown()[2].kind, "error");
        EXPECT_EQ(prompt->shown()[2].text,
            QStringLiteral("Il bilancio non è stato salvato:\nImpossibile scrivere \"%1\": errore "
                           "di lettura o scrittura del disco.")
                .arg(balance));
        EXPECT_EQ(bytesOf(balance), oldBalance);
        EXPECT_EQ(bytesOf(profile), oldProfile);
        EXPECT_EQ(session().cBilancioSalvato, "Predefinito");
    } else {
        // Without a failure only the file dialog and the question are shown.
        ASSERT_EQ(prompt->shown().size(), 2u) << prompt->shown().back().text.toStdString();
        EXPECT_EQ(readRecords(balance), readRecords(path("Utente100.irr")));
        EXPECT_EQ(readRecords(profile), readRecords(path("Profilo100.Irr")));
        EXPECT_EQ(session().cBilancioSalvato, balance);
    }
    EXPECT_EQ(archiveFolder(), (QStringList { "ROSSI.SAV", "ROSSI.ute" }));
}

INSTANTIATE_TEST_SUITE_P(Disks, SalvaOnADiskWithoutModes, ::testing::Values(ENOSYS, EIO),
    [](const auto &info) { return std::string(info.param == EIO ? "EIO" : "ENOSYS"); });

// What may be at an archive's name that no file may take the place of.
struct NotAnArchive
{
    // Label of the test case.
    const char *name;
    // File name inside Bilanci where the thing is made: the balance's or the profile's.
    const char *at; // in Bilanci
    // Makes it at path (a link's end in elsewhere); false when it cannot be
    // made safely here.
    bool (*make)(const QString &elsewhere, const QString &path);
    // The word the error uses for the kind of file found there.
    const char *kind;
};

void PrintTo(const NotAnArchive &c, std::ostream *out)
{
    *out << c.name;
}

class SalvaOverNotAFile : public SalvaTest, public ::testing::WithParamInterface<NotAnArchive>
{
};

// A pipe, a socket or a device at the archive's name, or at its profile's,
// is refused before anything is asked or written, and left as it was.
TEST_P(SalvaOverNotAFile, IsRefusedBeforeAnyQuestion)
{
    // The thing is made at the archive's or the profile's name; for a link its end goes into
    // Altrove.
    const NotAnArchive &c = GetParam();
    const QString there = path(QStringLiteral("Bilanci/") + c.at);
    ASSERT_TRUE(QDir().mkpath(path("Altrove")));
    if (!c.make(path("Altrove"), there))
        GTEST_SKIP() << "no device node may be made here, and a real one is not put at stake";
    struct stat before
    {
    };
    // lstat sees the link itself, so inode and mode taken before and after show it was neither
    // replaced nor followed into a change.
    ASSERT_EQ(::lstat(QFile::encodeName(there).constData(), &before), 0);

    saveAs(path("Bilanci/ROSSI.SAV"));

    // Only the file dialog and the error: the refusal comes before the overwrite question.
    ASSERT_EQ(prompt->shown().size(), 2u);
    EXPECT_EQ(prompt->shown()[1].kind, "error");
    EXPECT_EQ(prompt->shown()[1].text,
        QStringLiteral("Nome File non corretto !!\n\"%1\" è %2, non un file.")
            .arg(there, QString::fromUtf8(c.kind)));
    EXPECT_FALSE(dialog->isVisible());
    struct stat after
    {
    };
    ASSERT_EQ(::lstat(QFile::encodeName(there).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    // Bilanci holds only what the case made, so nothing was written beside it.
    EXPECT_EQ(QDir(path("Bilanci"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList { QString::fromUtf8(c.at) });
    EXPECT_EQ(session().cBilancioSalvato, "Predefinito");
}

INSTANTIATE_TEST_SUITE_P(Kinds, SalvaOverNotAFile,
    ::testing::Values(
        NotAnArchive { "Pipe", "ROSSI.SAV",
            [](const QString &, const QString &path) { return !makePipe(path).isEmpty(); },
            "una pipe (FIFO)" },
        NotAnArchive { "Socket", "ROSSI.SAV",
            [](const QString &, const QString &path) { return !makeSocket(path).isEmpty(); },
            "un socket" },
        NotAnArchive { "Device", "ROSSI.SAV",
            [](const QString &, const QString &path) { return makeDevice(path); },
            "un dispositivo" },
        NotAnArchive { "LinkToPipe", "ROSSI.SAV",
            [](const QString &elsewhere, const QString &path) {
                // makePipe returns the pipe's path, empty when it fails, and the link points at
                // it; the error still says pipe, so the kind is taken at the link's end.
                return !makeLink(makePipe(elsewhere + "/tubo"), path).isEmpty();
            },
            "una pipe (FIFO)" },
        NotAnArchive { "ProfileIsAPipe", "ROSSI.ute",
            [](const QString &, const QString &path) { return !makePipe(path).isEmpty(); },
            "una pipe (FIFO)" }),
    [](const auto &info) { return std::string(info.param.name); });

// The user made a file of the pair read-only: the question says which
// before the answer, and a Yes replaces each all the same, read-only as it
// was; a No leaves both as they were. A profile copy made read-only asks
// even without its balance copy: a file the user protected is never
// replaced unasked.
struct ReadOnlyCase
{
    const char *name;
    // Mode of the balance copy made before the save.
    int balanceMode; // 0: no balance copy there
    // Mode of the profile copy made before the save.
    int profileMode; // 0: no profile copy there
    // The answer given if asked; when no question is expected the save goes ahead unasked, as with
    // a Yes.
    bool yes;
    // Text added to the question; an empty text expects the plain question.
    const char *question; // after " Sostituirlo ? "; nullptr: no question
};

void PrintTo(const ReadOnlyCase &c, std::ostream *os)
{
    *os << c.name;
}

class SalvaReadOnly : public SalvaTest, public ::testing::WithParamInterface<ReadOnlyCase>
{
};

TEST_P(SalvaReadOnly, TheQuestionSaysWhichFileIsReadOnly)
{
    const ReadOnlyCase &c = GetParam();
    const QString balance = path("Bilanci/ROSSI.SAV");
    const QString profile = path("Bilanci/ROSSI.ute");
    const std::pair<QString, int> files[]
        = { { balance, c.balanceMode }, { profile, c.profileMode } };
    // A mode of 0 leaves that file out, so the test also covers a profile copy with no balance
    // copy.
    if (c.balanceMode)
        writeBalance(balance, 9);
    if (c.profileMode)
        writeProfile(profile, { "FERRARA", "A", "i", 20, 100 });
    for (const auto &[file, mode] : files) {
        if (mode) {
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode_t(mode)), 0);
        }
    }
    const QByteArray balanceBefore = bytesOf(balance);
    const QByteArray profileBefore = bytesOf(profile);

    if (c.question)
        c.yes ? prompt->answerYes() : prompt->answerNo();
    saveAs(balance);

    if (!c.question) {
        // No question: only the file dialog's entry.
        ASSERT_EQ(prompt->shown().size(), 1u) << prompt->texts().join('\n').toStdString();
    } else {
        ASSERT_EQ(prompt->shown().size(), 2u) << prompt->texts().join('\n').toStdString();
        EXPECT_EQ(prompt->shown()[1].kind, "question");
        EXPECT_EQ(prompt->shown()[1].title, "Attenzione il file esiste già !!");
        EXPECT_EQ(
            prompt->shown()[1].text.toStdString(), std::string(" Sostituirlo ? ") + c.question);
    }
    if (c.yes) {
        EXPECT_EQ(readRecords(balance), readRecords(path("Utente100.irr")));
        EXPECT_EQ(readRecords(profile), readRecords(path("Profilo100.Irr")));
    } else {
        EXPECT_EQ(bytesOf(balance), balanceBefore);
        EXPECT_EQ(bytesOf(profile), profileBefore);
    }
    // A Yes replaces contents but each file keeps the mode it had, read-only included.
    for (const auto &[file, mode] : files) {
        if (mode) {
            EXPECT_EQ(modeOf(file), mode_t(mode)) << file.toStdString();
        }
    }
}

// What the question adds for each file of the pair found read-only.
constexpr const char *kBalanceReadOnly
    = "\n\nIl file \"ROSSI.SAV\" è in sola lettura: rispondendo Sì sarà sostituito comunque.";
// Wording differs from the balance's: the profile is named as the profile's file.
constexpr const char *kProfileReadOnly = "\n\nIl file del profilo \"ROSSI.ute\" è in sola lettura: "
                                         "rispondendo Sì sarà sostituito comunque.";
constexpr const char *kBothReadOnly
    = "\n\nIl file \"ROSSI.SAV\" e il file del profilo \"ROSSI.ute\" sono in sola lettura: "
      "rispondendo Sì saranno sostituiti comunque.";

// Only a read-only profile makes a question without its balance copy; a writable lone profile is
// replaced unasked.
INSTANTIATE_TEST_SUITE_P(Pairs, SalvaReadOnly,
    ::testing::Values(ReadOnlyCase { "TheBalanceCopy", 0444, 0644, true, kBalanceReadOnly },
        ReadOnlyCase { "TheProfileCopy", 0644, 0444, true, kProfileReadOnly },
        ReadOnlyCase { "Both", 0444, 0444, true, kBothReadOnly },
        ReadOnlyCase { "BothAnsweredNo", 0444, 0444, false, kBothReadOnly },
        ReadOnlyCase { "NeitherGetsThePlainQuestion", 0644, 0644, true, "" },
        ReadOnlyCase { "TheProfileCopyWithoutItsBalanceCopy", 0, 0444, true, kProfileReadOnly },
        // As ever, only the balance copy asks for being there.
        ReadOnlyCase { "AWritableProfileCopyWithoutItsBalanceCopy", 0, 0644, true, nullptr }),
    [](const auto &info) { return std::string(info.param.name); });

// A work table cut short, holding whole records beyond its header's count,
// or with a record the disk does not give, is never saved over an archive:
// Salva says why, before any question, and the old archive keeps its bytes.
class SalvaOfADamagedWorkTable;

// A way to damage the work table and the exact message Salva must give for it.
struct DamagedWork
{
    const char *name;
    // Damages a work table of the fixture; what it returns must live while
    // Salva runs (a seam), or is null.
    std::function<std::unique_ptr<FailingReads>(SalvaOfADamagedWorkTable &)> damage;
    std::function<QString(SalvaOfADamagedWorkTable &)> message;
};

// Declared ahead of DamagedWork, whose functions take it by reference.
class SalvaOfADamagedWorkTable : public SalvaTest, public ::testing::WithParamInterface<DamagedWork>
{
public:
    // Gives the fixture's helper to the table of cases.
    using SalvaTest::path;
};

TEST_P(SalvaOfADamagedWorkTable, IsRefusedAndTheArchiveKeepsItsBytes)
{
    writeOldArchive();
    const QString balance = path("Bilanci/ROSSI.SAV");
    const QString profile = path("Bilanci/ROSSI.ute");
    // The damage is done before the bytes are read, and any FailingReads returned is held to the
    // test's end, so reads keep failing through the save.
    const std::unique_ptr<FailingReads> failing = GetParam().damage(*this);
    const QByteArray oldBalance = bytesOf(balance);
    const QByteArray oldProfile = bytesOf(profile);
    const QByteArray workBalance = bytesOf(path("Utente100.irr"));
    const QByteArray workProfile = bytesOf(path("Profilo100.Irr"));

    saveAs(balance);

    // Two entries, the file dialog and the error, show the refusal came before any overwrite
    // question.
    ASSERT_EQ(prompt->shown().size(), 2u) << prompt->texts().join('\n').toStdString();
    EXPECT_EQ(prompt->shown()[1].kind, "error");
    EXPECT_EQ(prompt->shown()[1].text, GetParam().message(*this));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(bytesOf(balance), oldBalance);
    EXPECT_EQ(bytesOf(profile), oldProfile);
    EXPECT_EQ(archiveFolder(), (QStringList { "ROSSI.SAV", "ROSSI.ute" }));
    EXPECT_EQ(bytesOf(path("Utente100.irr")), workBalance);
    EXPECT_EQ(bytesOf(path("Profilo100.Irr")), workProfile);
    EXPECT_EQ(session().cBilancioSalvato, "Predefinito");
    EXPECT_FALSE(dialog->salvato());
}

INSTANTIATE_TEST_SUITE_P(Tables, SalvaOfADamagedWorkTable,
    ::testing::Values(DamagedWork { "BalanceCutInTheMiddleOfARecord",
                          [](SalvaOfADamagedWorkTable &t) {
                              // The header counts 5 records and the file is cut halfway through
                              // the third, so only 2 are whole.
                              cutAfterRecords(t.path("Utente100.irr"), 2.5);
                              return nullptr;
                          },
                          [](SalvaOfADamagedWorkTable &) {
                              return QStringLiteral(
                                  "Il bilancio non è stato salvato:\nIl file "
                                  "\"Utente100.irr\" è danneggiato: registra 5 record ma ne "
                                  "contiene per intero solo 2.");
                          } },
        DamagedWork { "BalanceWithRecordsBeyondTheCount",
            [](SalvaOfADamagedWorkTable &t) {
                // The header counts 3 while all 5 records are still whole in the file.
                setHeaderCount(t.path("Utente100.irr"), 3);
                return nullptr;
            },
            [](SalvaOfADamagedWorkTable &) {
                return QStringLiteral("Il bilancio non è stato salvato:\nIl file "
                                      "\"Utente100.irr\" è danneggiato: registra 3 record ma ne "
                                      "contiene per intero 5.");
            } },
        DamagedWork { "BalanceWithARecordTheDiskDoesNotGive",
            [](SalvaOfADamagedWorkTable &t) {
                return FailingReads::ofRecords(t.path("Utente100.irr"), 4, 4);
            },
            [](SalvaOfADamagedWorkTable &t) {
                // The sentence for the unreadable record comes from FailingReads itself, after the
                // same first line.
                return "Il bilancio non è stato salvato:\n"
                    + FailingReads::sentenceFor(t.path("Utente100.irr"));
            } },
        DamagedWork { "ProfileCutShort",
            [](SalvaOfADamagedWorkTable &t) {
                // The profile's header counts 1 record and the cut leaves none whole; its message
                // starts with the profile's own prefix.
                cutAfterRecords(t.path("Profilo100.Irr"), 0.5);
                return nullptr;
            },
            [](SalvaOfADamagedWorkTable &) {
                return QStringLiteral("Il bilancio non è stato salvato: il profilo non si può "
                                      "copiare:\nIl file \"Profilo100.Irr\" è danneggiato: "
                                      "registra 1 record ma ne contiene per intero solo 0.");
            } }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
