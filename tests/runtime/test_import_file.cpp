// The file an import picks, given another file between the look at its name
// and its open: what was opened is asked again, so nothing but the regular
// file looked at is read, and nothing waits for a pipe's writer.
#include "FileBytes.h"
#include "Seam.h"
#include "TempFolder.h"
#include "UnimportableFiles.h"
#include "Watchdog.h"

#include "runtime/ImportFile.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const QByteArray kPicked = "NPROG,TMIN,TMAX\n1,2.5,12.5\n";

class ImportFileSwap : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        writeFileBytes(picked(), kPicked);
    }

    QString picked() const { return m_dir.filePath(QStringLiteral("dati.csv")); }
    QString folder() const { return m_dir.filePath(QStringLiteral("altri")); }

    // The name the user picked, given to what lies at other.
    static void giveTheNameTo(const QByteArray &name, const QString &other)
    {
        ASSERT_EQ(::unlink(name.constData()), 0);
        const QByteArray from = QFile::encodeName(other);
        if (other.startsWith(QLatin1String("/dev/")))
            ASSERT_EQ(::symlink(from.constData(), name.constData()), 0);
        else
            ASSERT_EQ(std::rename(from.constData(), name.constData()), 0);
    }

    TempFolder m_dir;
};

class ImportFileSwapTo : public ImportFileSwap, public ::testing::WithParamInterface<Unimportable>
{
};

// What open gives at once and is no regular file: each is refused as what
// it is, although the name was a regular file when it was looked at.
std::vector<Unimportable> swappedIn()
{
    std::vector<Unimportable> cases = unimportableFiles();
    const auto opensAtOnce = [](const Unimportable &c) {
        return c.kind == Unimportable::Pipe || c.kind == Unimportable::LinkToPipe
            || c.kind == Unimportable::Device || c.kind == Unimportable::LinkToDevice
            || c.kind == Unimportable::Folder || c.kind == Unimportable::LinkToFolder;
    };
    cases.erase(std::remove_if(cases.begin(), cases.end(),
                    [&](const Unimportable &c) { return !opensAtOnce(c); }),
        cases.end());
    return cases;
}

} // namespace

TEST_P(ImportFileSwapTo, IsRefusedAsWhatItIsWithoutWaiting)
{
    const QString other = makeUnimportable(GetParam(), folder(), kPicked);
    const Seam swap(ImportFile::setBetweenLookAndOpen,
        [&](const QByteArray &name) { giveTheNameTo(name, other); });
    QByteArray bytes = "left from before";
    QString why;
    {
        const Watchdog watchdog("the import of a name given to " + std::string(GetParam().what));
        why = ImportFile::read(picked(), bytes);
    }
    EXPECT_EQ(why, QString::fromUtf8(GetParam().refusal).arg(picked()));
    EXPECT_TRUE(bytes.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    ImportFile, ImportFileSwapTo, ::testing::ValuesIn(swappedIn()), unimportableName);

TEST_F(ImportFileSwap, AnotherRegularFileIsNotRead)
{
    const QString other = m_dir.filePath(QStringLiteral("altro.csv"));
    const QString expected = QStringLiteral(
        "Impossibile leggere \"%1\": il file è stato sostituito mentre veniva aperto.")
                                 .arg(picked());
    for (const bool read : { true, false }) {
        writeFileBytes(picked(), kPicked);
        writeFileBytes(other, "NPROG,TMIN,TMAX\n1,99,99\n");
        const Seam swap(ImportFile::setBetweenLookAndOpen,
            [&](const QByteArray &name) { giveTheNameTo(name, other); });
        QByteArray bytes;
        const QString why = read ? ImportFile::read(picked(), bytes) : ImportFile::check(picked());
        EXPECT_EQ(why, expected) << (read ? "read" : "check");
        EXPECT_TRUE(bytes.isEmpty());
    }
}

TEST_F(ImportFileSwap, TheFileLookedAtIsReadWhenNothingChanges)
{
    int looks = 0;
    const Seam step(ImportFile::setBetweenLookAndOpen, [&](const QByteArray &name) {
        EXPECT_EQ(name, QFile::encodeName(picked()));
        ++looks;
    });
    QByteArray bytes;
    EXPECT_EQ(ImportFile::read(picked(), bytes), QString());
    EXPECT_EQ(bytes, kPicked);
    EXPECT_EQ(looks, 1);
}
