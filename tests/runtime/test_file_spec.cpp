/*
 * Tests FileSpec, which splits a path into folder, file name and extension and joins them again,
 * and resolveFilePath, which matches an existing file or folder whatever its letter case. The
 * split cases check that backslashes turn into slashes and that only the last dot starts the
 * extension. The lookup tests create files under a temporary data folder set as the runtime
 * default, which lets bare names resolve there, and clear that default at the end.
 */
#include "TempDataDir.h"
#include "runtime/FileSpec.h"
#include "runtime/RuntimeSettings.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Creates an empty file; ASSERT_TRUE in a void helper only returns from the helper, so the test
// goes on.
void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}
} // namespace

struct SplitCase
{
    const char *full;
    const char *path;
    const char *name;
    const char *extension;
};

class FileSpecSplitTest : public ::testing::TestWithParam<SplitCase>
{
};

// fullPath is compared with the input after turning backslashes into slashes, so the parts must
// join back to it exactly.
TEST_P(FileSpecSplitTest, SplitsAndJoins)
{
    const SplitCase c = GetParam();
    const FileSpec spec(QString::fromLatin1(c.full));
    EXPECT_TRUE(spec.drive().isEmpty());
    EXPECT_EQ(spec.path(), QString::fromLatin1(c.path));
    EXPECT_EQ(spec.fileName(), QString::fromLatin1(c.name));
    EXPECT_EQ(spec.extension(), QString::fromLatin1(c.extension));
    QString expected = QString::fromLatin1(c.full);
    expected.replace('\\', '/');
    EXPECT_EQ(spec.fullPath(), expected);
}

// A leading dot belongs to the name, so ".nascosto" has no extension, and in "a.b.SAV" only the
// last dot starts the extension.
INSTANTIATE_TEST_SUITE_P(Cases, FileSpecSplitTest,
    ::testing::Values(SplitCase { "/dati/Province.IRR", "/dati/", "Province", ".IRR" },
        SplitCase { "Utente123.irr", "", "Utente123", ".irr" },
        SplitCase { "/dati/Bilanci/", "/dati/Bilanci/", "", "" },
        SplitCase { "\\Vesk\\Zolvena\\Ra.IRR", "/Vesk/Zolvena/", "Ra", ".IRR" },
        SplitCase { "/dati/+ Mia.tem", "/dati/", "+ Mia", ".tem" },
        SplitCase { "/dati/a.b.SAV", "/dati/", "a.b", ".SAV" },
        SplitCase { "/dati/.nascosto", "/dati/", ".nascosto", "" },
        SplitCase { "SenzaEstensione", "", "SenzaEstensione", "" }));

// setPath is given "/dati" without a trailing slash, yet fullPath joins it as "/dati/", so the
// separator is added.
TEST(FileSpecTest, PartsCanBeAssigned)
{
    FileSpec spec("Province.ntx");
    spec.setPath("/dati");
    EXPECT_EQ(spec.fullPath(), "/dati/Province.ntx");
    spec.setFileName("Altro");
    spec.setExtension(".IRR");
    EXPECT_EQ(spec.fullPath(), "/dati/Altro.IRR");
}

TEST(FileSpecTest, FindAndResolveIgnoreLetterCase)
{
    TempDataDir data;
    // Setting the default data folder lets bare names such as "Utente5.IRR" be found and resolved
    // inside it.
    RuntimeSettings::setDefault(data.zolvena());
    touch(data.zolvena() + "Utente5.irr");
    QDir(data.zolvena()).mkdir("Bilanci");
    touch(data.zolvena() + "Bilanci/Prova.SAV");

    EXPECT_TRUE(FileSpec("Utente5.IRR").find());
    EXPECT_TRUE(FileSpec(data.zolvena() + "UTENTE5.irr").find());
    EXPECT_FALSE(FileSpec("Utente6.irr").find());
    EXPECT_FALSE(FileSpec(data.zolvena()).find()); // a folder is no file
    EXPECT_EQ(resolveFilePath("utente5.IRR"), data.zolvena() + "Utente5.irr");
    EXPECT_EQ(resolveFilePath(data.zolvena() + "bilanci/prova.sav"),
        data.zolvena() + "Bilanci/Prova.SAV");
    // Nothing matches: the path as it would be created, known folders matched.
    EXPECT_EQ(resolveFilePath(data.zolvena() + "BILANCI/Nuovo.SAV"),
        data.zolvena() + "Bilanci/Nuovo.SAV");
    EXPECT_EQ(resolveFilePath("Nuovo.irr"), data.zolvena() + "Nuovo.irr");
    // Two files that differ in case only: always the same one of them.
    touch(data.zolvena() + "Bilanci/prova.sav");
    touch(data.zolvena() + "Bilanci/PROVA.sav");
    EXPECT_EQ(resolveFilePath(data.zolvena() + "bilanci/prova.sav"),
        data.zolvena() + "Bilanci/prova.sav"); // as spelt, in a folder that is not
    EXPECT_EQ(resolveFilePath(data.zolvena() + "Bilanci/Prova.sav"),
        data.zolvena() + "Bilanci/PROVA.sav"); // the first in character order
    // Clears the default so later tests do not resolve names against this temporary folder.
    RuntimeSettings::setDefault(QString());
}
