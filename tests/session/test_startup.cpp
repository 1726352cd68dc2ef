#include "SessionTest.h"
#include "TempFolder.h"

#include "FileSizeLimit.h"
#include "data/SessionState.h"
#include "runtime/RuntimeSettings.h"
#include "runtime/XBaseFunctions.h"
#include "session/DataFolder.h"
#include "session/ProgramSetup.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <unistd.h>
#include <utility>

namespace {
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

using StartUp = SessionTest;

TEST_F(StartUp, SessionStartsWithItsDefaults)
{
    session().cProvincia = "PRATO";
    session().lInizializzato = true;
    session().cAbilitazione = "Amministratore";
    ProgramSetup::resetSession();
    EXPECT_FALSE(session().lInizializzato);
    EXPECT_EQ(session().cPasswordAmministratore, "lucciola");
    EXPECT_EQ(session().cAbilitazione, "Operatore");
    EXPECT_EQ(session().cBilancioSalvato, "Predefinito");
    EXPECT_TRUE(session().cProvincia.isEmpty());
    EXPECT_TRUE(session().cFileBilancio.isEmpty());
    EXPECT_EQ(session().nVolumeIrriguo, 0.0);
    EXPECT_EQ(session().nPrimoGiorno, 0);
}

TEST_F(StartUp, RuntimeSettingsIgnoreTheUserLocale)
{
    // Qt's default locale stays C from the application object on
    // (test_program_application); dates and numbers as text must not need it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ProgramSetup::applyRuntimeSettings();
    EXPECT_EQ(DToC(QDate(2006, 3, 5)), "05/03/2006");
    EXPECT_EQ(CToD("05/03/2006"), QDate(2006, 3, 5));
    EXPECT_DOUBLE_EQ(Val("2.5"), 2.5);
    EXPECT_EQ(RuntimeSettings::epoch(), 1960);
    EXPECT_TRUE(RuntimeSettings::deletedHidden());
    EXPECT_FALSE(RuntimeSettings::exclusive());
    EXPECT_EQ(RuntimeSettings::getDefault(), SessionState::dataDirectory());
    EXPECT_TRUE(RuntimeSettings::getDefault().endsWith("/Vesk/Zolvena/"));
    QLocale::setDefault(QLocale::c());
}

TEST_F(StartUp, MissingShippedTablesAreCopiedAndNothingIsOverwritten)
{
    TempFolder share;
    QDir().mkpath(share.path() + "/tables");
    writeFile(share.path() + "/tables/Province.IRR", "shipped provinces");
    writeFile(share.path() + "/tables/Ra.IRR", "shipped radiation");
    writeFile(share.path() + "/tables/PRATO.TEM", "shipped prato");
    // The user's own tables, one under another letter case.
    writeFile(path("Province.IRR"), "user provinces");
    writeFile(path("prato.tem"), "user prato");

    const QStringList copied = DataFolder::prepare(dataDir(), share.path() + "/tables");

    EXPECT_EQ(copied, QStringList { "Ra.IRR" });
    EXPECT_EQ(readFile(path("Province.IRR")), "user provinces");
    EXPECT_EQ(readFile(path("prato.tem")), "user prato");
    EXPECT_FALSE(QFile::exists(path("PRATO.TEM")));
    EXPECT_EQ(readFile(path("Ra.IRR")), "shipped radiation");
    EXPECT_TRUE(QFileInfo(path("Bilanci")).isDir());
    EXPECT_TRUE(QFileInfo(path("Ra.IRR")).isWritable());
    EXPECT_TRUE(QDir(dataDir()).entryList({ "*.part" }, QDir::Files).isEmpty());
}

// Several shipped folders are brought in with the data folder read once: a
// name the first folder brought in, under any letter case, is not taken again
// from a later one, and the user's own files still win over both.
TEST_F(StartUp, SeveralShippedFoldersBringEachNameOnceFirstFolderFirst)
{
    TempFolder share;
    const QString tables = share.path() + "/tables";
    const QString examples = share.path() + "/examples";
    QDir().mkpath(tables);
    QDir().mkpath(examples);
    writeFile(tables + "/Province.IRR", "shipped provinces");
    writeFile(tables + "/Formule.IRR", "shipped formulas");
    writeFile(examples + "/formule.irr", "example formulas");
    writeFile(examples + "/Piogge.txt", "example rain");
    writeFile(examples + "/Mio.txt", "example mine");
    writeFile(path("MIO.TXT"), "user mine");

    const QStringList copied = DataFolder::prepare(dataDir(), { tables, examples });

    EXPECT_EQ(copied, (QStringList { "Formule.IRR", "Province.IRR", "Piogge.txt" }));
    EXPECT_EQ(readFile(path("Formule.IRR")), "shipped formulas");
    EXPECT_FALSE(QFile::exists(path("formule.irr")));
    EXPECT_EQ(readFile(path("Piogge.txt")), "example rain");
    EXPECT_EQ(readFile(path("MIO.TXT")), "user mine");
    EXPECT_FALSE(QFile::exists(path("Mio.txt")));
    EXPECT_TRUE(QFileInfo(path("Bilanci")).isDir());
}

// Shipped files are copied in name order; folders and dangling links in the
// shipped folder are passed over, a link to a file is copied as that file, and
// a name with accented letters matches the user's copy under another case.
TEST_F(StartUp, ShippedFilesAreCopiedInNameOrderAndAccentedNamesMatchWithoutCase)
{
    TempFolder share;
    const QString tables = share.path() + "/tables";
    QDir().mkpath(tables + "/Sotto.IRR");
    writeFile(tables + "/b.IRR", "b");
    writeFile(tables + "/Zeta.IRR", "zeta");
    writeFile(tables + "/A.IRR", "a");
    writeFile(share.path() + "/origin.dat", "linked");
    ASSERT_TRUE(QFile::link(share.path() + "/origin.dat", tables + "/Link.IRR"));
    ASSERT_TRUE(QFile::link(share.path() + "/nowhere.dat", tables + "/Broken.IRR"));
    writeFile(tables + QString::fromUtf8("/CITTÀ.TEM"), "shipped city");
    writeFile(path(QString::fromUtf8("città.tem")), "user city");

    const QStringList copied = DataFolder::prepare(dataDir(), tables);

    EXPECT_EQ(copied, (QStringList { "A.IRR", "Link.IRR", "Zeta.IRR", "b.IRR" }));
    EXPECT_EQ(readFile(path("Link.IRR")), "linked");
    EXPECT_FALSE(QFileInfo(path("Link.IRR")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(path("Sotto.IRR")));
    EXPECT_FALSE(QFileInfo::exists(path("Broken.IRR")));
    EXPECT_FALSE(QFileInfo::exists(path(QString::fromUtf8("CITTÀ.TEM"))));
    EXPECT_EQ(readFile(path(QString::fromUtf8("città.tem"))), "user city");
}

TEST_F(StartUp, DataFolderIsMadeWhenMissing)
{
    TempFolder share;
    QDir().mkpath(share.path() + "/tables");
    writeFile(share.path() + "/tables/Formule.IRR", "formule");
    QDir(dataDir()).removeRecursively();

    EXPECT_EQ(ProgramSetup::prepareDataFolder(share.path()), QString());

    EXPECT_EQ(readFile(path("Formule.IRR")), "formule");
    EXPECT_TRUE(QFileInfo(path("Bilanci")).isDir());
}

// A "Bilanci" that is a link to a stick not plugged in (or a share not
// mounted) is the user's: the start neither follows it nor says anything.
TEST_F(StartUp, ABilanciLinkToADiskNotThereIsLeftAlone)
{
    TempFolder share;
    QDir().mkpath(share.path() + "/tables");
    writeFile(share.path() + "/tables/Formule.IRR", "formule");
    QDir(path("Bilanci")).removeRecursively();
    ASSERT_TRUE(QFile::link("/media/chiavetta-assente/Bilanci", path("Bilanci")));

    EXPECT_EQ(ProgramSetup::prepareDataFolder(share.path()), QString());

    EXPECT_EQ(readFile(path("Formule.IRR")), "formule");
    EXPECT_EQ(QFileInfo(path("Bilanci")).symLinkTarget(), "/media/chiavetta-assente/Bilanci");
}

// Where the shipped files are looked for, from a build tree and from an
// installation under any prefix: the first folder that holds tables wins.
struct ShareCase
{
    const char *name;
    QStringList withTables; // share folders, under the tree, whose tables/ holds a file
    QStringList emptyTables; // share folders whose tables/ is there but empty
    const char *binary; // the program's folder, under the tree
    const char *expected; // under the tree; nullptr: none found
};

class ShareFolder : public ::testing::TestWithParam<ShareCase>
{
protected:
    void SetUp() override
    {
        m_previous = qgetenv("TV_SHARE_DIR");
        qunsetenv("TV_SHARE_DIR");
    }
    void TearDown() override { qputenv("TV_SHARE_DIR", m_previous); }

private:
    QByteArray m_previous;
};

TEST_P(ShareFolder, IsTheFirstThatHoldsTables)
{
    const ShareCase &c = GetParam();
    TempFolder tree;
    ASSERT_TRUE(tree.isValid());
    const QString root = QDir::cleanPath(tree.path());
    for (const QString &folder : c.withTables) {
        ASSERT_TRUE(QDir().mkpath(root + "/" + folder + "/tables"));
        writeFile(root + "/" + folder + "/tables/Province.IRR", "shipped provinces");
    }
    for (const QString &folder : c.emptyTables)
        ASSERT_TRUE(QDir().mkpath(root + "/" + folder + "/tables"));
    const QString binDir = root + "/" + c.binary;
    ASSERT_TRUE(QDir().mkpath(binDir));

    const QStringList folders = DataFolder::shareFolders(binDir);
    ASSERT_FALSE(folders.isEmpty());
    EXPECT_EQ(folders.last(), QDir::cleanPath(QStringLiteral(TV_INSTALLED_SHARE_DIR)));
    const QString found = DataFolder::firstWithTables(folders.mid(0, folders.size() - 1));
    EXPECT_EQ(found, c.expected ? root + "/" + c.expected : QString());
}

INSTANTIATE_TEST_SUITE_P(StartUp, ShareFolder,
    ::testing::Values(ShareCase { "BuildTree", { "build/share/tervanola" }, {}, "build/src/shell",
                          "build/share/tervanola" },
        ShareCase { "InstalledUnderAnotherPrefix", { "opt/tv/share/tervanola" }, {}, "opt/tv/bin",
            "opt/tv/share/tervanola" },
        ShareCase { "BuildTreeBeforeInstallation",
            { "build/share/tervanola", "build/src/share/tervanola" }, {}, "build/src/shell",
            "build/share/tervanola" },
        ShareCase { "EmptyTablesThenInstalledOnes", { "x/share/tervanola" }, { "share/tervanola" },
            "x/bin", "x/share/tervanola" },
        ShareCase { "NoTablesAnywhere", {}, { "p/share/tervanola" }, "p/bin", nullptr }),
    [](const ::testing::TestParamInfo<ShareCase> &info) { return info.param.name; });

// On a full disk the shipped files that do not fit are named in one
// sentence that says the disk is full; nothing half-copied stays behind, and
// a later start with room brings them in.
TEST_F(StartUp, ShippedFilesThatDoNotFitAreNamedOnceAsAFullDisk)
{
    TempFolder share;
    QDir().mkpath(share.path() + "/tables");
    QDir().mkpath(share.path() + "/examples");
    writeFile(share.path() + "/tables/Formule.IRR", QByteArray(300, 'f'));
    writeFile(share.path() + "/tables/A.IRR", "small");
    writeFile(share.path() + "/examples/Piogge.txt", QByteArray(300, 'p'));

    QString failure;
    {
        FileSizeLimit limit(100);
        failure = ProgramSetup::prepareDataFolder(share.path());
    }
    EXPECT_EQ(failure.count(QString::fromUtf8("il disco è pieno")), 1) << failure.toStdString();
    EXPECT_TRUE(failure.contains("Formule.IRR, Piogge.txt")) << failure.toStdString();
    EXPECT_FALSE(failure.contains("A.IRR")) << failure.toStdString();
    EXPECT_EQ(QDir(dataDir()).entryList(QDir::Files | QDir::Hidden), QStringList { "A.IRR" });

    QString again = "not cleared";
    const QStringList copied = DataFolder::prepare(
        dataDir(), { share.path() + "/tables", share.path() + "/examples" }, &again);
    EXPECT_EQ(copied, (QStringList { "Formule.IRR", "Piogge.txt" }));
    EXPECT_EQ(again, QString());
    EXPECT_EQ(readFile(path("Piogge.txt")), QByteArray(300, 'p'));
}

TEST_F(StartUp, ADataFolderThatCannotBeMadeIsSaid)
{
    TempFolder share;
    QDir().mkpath(share.path() + "/tables");
    writeFile(share.path() + "/tables/Formule.IRR", "formule");
    // Named once: asking the fixture again would make the folder anew.
    const QString folder = dataDir();
    QDir(folder).removeRecursively();
    writeFile(QDir::cleanPath(folder), "a file where the folder goes");

    QString failure;
    const QStringList copied = DataFolder::prepare(folder, share.path() + "/tables", &failure);

    EXPECT_EQ(copied, QStringList {});
    EXPECT_TRUE(failure.startsWith("La cartella dei dati")) << failure.toStdString();
    EXPECT_TRUE(failure.contains(QDir::cleanPath(folder))) << failure.toStdString();
}

TEST_F(StartUp, ShareFolderFromTheEnvironmentIsTheOnlyOneLookedIn)
{
    const QByteArray previous = qgetenv("TV_SHARE_DIR");
    TempFolder tree;
    QDir().mkpath(tree.path() + "/build/src/shell");
    QDir().mkpath(tree.path() + "/build/share/tervanola/tables");
    writeFile(tree.path() + "/build/share/tervanola/tables/Ra.IRR", "shipped radiation");
    const QString binDir = tree.path() + "/build/src/shell";

    qputenv("TV_SHARE_DIR", (tree.path() + "/elsewhere/").toLocal8Bit());
    EXPECT_EQ(DataFolder::shareFolders(binDir), QStringList { tree.path() + "/elsewhere" });
    // Set but empty: the tables found beside the binary are not taken instead.
    EXPECT_EQ(DataFolder::shareFolder(binDir), QString());
    qunsetenv("TV_SHARE_DIR");
    EXPECT_EQ(
        DataFolder::shareFolder(binDir), QDir::cleanPath(tree.path() + "/build/share/tervanola"));
    qputenv("TV_SHARE_DIR", previous);
}

TEST_F(StartUp, ProvinceTableIsPackedAndReindexedByName)
{
    writeProvinces({ "PRATO", "ANCONA", "ZARA" }, { "BOLOGNA" });
    ASSERT_EQ(recordCount(path("Province.IRR")), 4);

    EXPECT_TRUE(ProgramSetup::repairProvinceTable());

    EXPECT_EQ(recordCount(path("Province.IRR")), 3);
    EXPECT_EQ(provincesByIndex(), (QStringList { "ANCONA", "PRATO", "ZARA" }));
}

// Province.ntx -> store/mid/Province.ntx -> store/real/Province.ntx: the
// rebuilt index is the one at the chain's end, and both links stay links.
TEST_F(StartUp, TheProvinceIndexIsRebuiltAtTheEndOfItsLinks)
{
    writeProvinces({ "PRATO", "ANCONA", "ZARA" });
    ASSERT_TRUE(QDir().mkpath(path("store/mid")));
    ASSERT_TRUE(QDir().mkpath(path("store/real")));
    writeFile(path("store/real/Province.ntx"), "an index of another season");
    const std::pair<QString, QByteArray> links[] = {
        { path("Province.ntx"), "store/mid/Province.ntx" },
        { path("store/mid/Province.ntx"), "../real/Province.ntx" },
    };
    for (const auto &[name, text] : links)
        ASSERT_EQ(::symlink(text.constData(), QFile::encodeName(name).constData()), 0);

    EXPECT_TRUE(ProgramSetup::repairProvinceTable());

    for (const auto &[name, text] : links) {
        char held[4096];
        const ssize_t n = ::readlink(QFile::encodeName(name).constData(), held, sizeof held);
        EXPECT_EQ(QByteArray(held, int(qMax<ssize_t>(n, 0))), text) << name.toStdString();
    }
    EXPECT_NE(readFile(path("store/real/Province.ntx")), "an index of another season");
    EXPECT_EQ(provincesByIndex(), (QStringList { "ANCONA", "PRATO", "ZARA" }));
    EXPECT_EQ(
        QDir(path("store/real")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { "Province.ntx" });
}

TEST_F(StartUp, MissingProvinceTableIsPassedOver)
{
    EXPECT_FALSE(ProgramSetup::repairProvinceTable());
    EXPECT_FALSE(QFile::exists(path("Province.IRR")));
}
