// A file replaced whole keeps what the user set on it, both ways in (bytes
// saved, a finished file moved in): its mode (a new file has the user's
// default), and the links that lead to it. The whole chain is followed,
// each relative link from its own folder; every link stays as it was and
// the file at the chain's end is the new one; a link that leads nowhere
// makes its file where it leads, links in a loop are refused; and the
// rename never leaves the end's folder, so a file moved in from another
// disk gets there too.
#include "DiskModes.h"
#include "FileBytes.h"
#include "RecordedRenames.h"
#include "TempFolder.h"
#include "UnimportableFiles.h"
#include "WholeFileCrash.h"
#include "runtime/PosixIo.h"
#include "runtime/SystemErrorText.h"
#include "runtime/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using WholeFileCrash::entries;

// The two ways a file is replaced whole.
struct WayIn
{
    const char *name;
    bool moved; // a finished file moved in (moveFileInto), else bytes saved (saveFileWhole)
    // Filled through temporaryPath() by a writer of its own, as the
    // workbook is (WholeFileReplacement).
    bool ownWriter = false;
};

void PrintTo(const WayIn &w, std::ostream *out)
{
    *out << w.name;
}

const WayIn kWaysIn[] = { { "saved", false }, { "moved", true } };
const WayIn kEveryWayIn[] = { kWaysIn[0], kWaysIn[1], { "written", false, true } };

// bytes put at target by a writer that opens the temporary by its name.
bool writeThroughTemporary(const QString &target, const QByteArray &bytes, QString &why)
{
    WholeFileReplacement replacement(target);
    if (!replacement.begin(why))
        return false;
    QFile file(replacement.temporaryPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(bytes) != bytes.size()) {
        why = file.errorString();
        return false;
    }
    file.close();
    return replacement.commit(why);
}

// What a link holds, as written in it.
QByteArray linkText(const QString &path)
{
    char text[PATH_MAX];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), text, sizeof text);
    return n < 0 ? QByteArray() : QByteArray(text, int(n));
}

bool isRegularFile(const QString &path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

mode_t modeOf(const QString &path)
{
    struct stat st
    {
    };
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

// A data folder, a store of two folders its links lead into ("store/mid",
// "store/real"), and the folder a moved file is finished in.
class LinkedFile : public ::testing::Test
{
public:
    QString at(const QString &name) const { return m_root.filePath(name); }

    void link(const QByteArray &text, const QString &name)
    {
        ASSERT_EQ(::symlink(text.constData(), QFile::encodeName(at(name)).constData()), 0)
            << name.toStdString();
    }

protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        for (const char *folder : { "data", "store/mid", "store/real", "staged" })
            ASSERT_TRUE(QDir(m_root.path()).mkpath(QString::fromLatin1(folder)));
        m_umask = ::umask(022);
    }
    void TearDown() override { ::umask(m_umask); }

    // bytes put at target the way in asked; a moved file is finished in
    // the "staged" folder first.
    bool replace(const WayIn &way, const QString &target, const QByteArray &bytes, QString &why)
    {
        if (way.ownWriter)
            return writeThroughTemporary(target, bytes, why);
        if (!way.moved)
            return saveFileWhole(target, bytes, why);
        const QString staged = at("staged/copia.dbf");
        writeFileBytes(staged, bytes);
        return moveFileInto(staged, target, why);
    }

private:
    TempFolder m_root;
    mode_t m_umask = 0;
};

class FileMode : public LinkedFile, public ::testing::WithParamInterface<std::tuple<WayIn, mode_t>>
{
};

// An archive the user made private stays private: a moved file had its
// maker's mode (0644 here), never the replaced one's.
TEST_P(FileMode, AReplacedFileKeepsItsMode)
{
    const auto &[way, mode] = GetParam();
    writeFileBytes(at("data/Campo1.SAV"), "old");
    ASSERT_EQ(::chmod(QFile::encodeName(at("data/Campo1.SAV")).constData(), mode), 0);

    QString why;
    ASSERT_TRUE(replace(way, at("data/Campo1.SAV"), "new", why)) << why.toStdString();

    EXPECT_EQ(modeOf(at("data/Campo1.SAV")), mode);
    EXPECT_EQ(readFileBytes(at("data/Campo1.SAV")), "new");
    EXPECT_EQ(entries(at("data")), QStringList { "Campo1.SAV" });
}

INSTANTIATE_TEST_SUITE_P(Modes, FileMode,
    ::testing::Combine(::testing::ValuesIn(kWaysIn), ::testing::Values(0600, 0640, 0444)),
    [](const auto &info) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", unsigned(std::get<1>(info.param)));
        return std::string(std::get<0>(info.param).name) + "_" + mode;
    });

class NewFileMode : public LinkedFile, public ::testing::WithParamInterface<WayIn>
{
};

// A new file is made as any file the user makes: 0666 less the umask,
// whatever mode the moved file had.
TEST_P(NewFileMode, IsTheUsersDefault)
{
    ::umask(027);
    QString why;
    if (GetParam().moved) {
        writeFileBytes(at("staged/copia.dbf"), "new");
        ASSERT_EQ(::chmod(QFile::encodeName(at("staged/copia.dbf")).constData(), 0600), 0);
        ASSERT_TRUE(moveFileInto(at("staged/copia.dbf"), at("data/Campo1.SAV"), why))
            << why.toStdString();
    } else {
        ASSERT_TRUE(saveFileWhole(at("data/Campo1.SAV"), "new", why)) << why.toStdString();
    }
    EXPECT_EQ(modeOf(at("data/Campo1.SAV")), mode_t(0640));
    EXPECT_EQ(readFileBytes(at("data/Campo1.SAV")), "new");
}

INSTANTIATE_TEST_SUITE_P(WaysIn, NewFileMode, ::testing::ValuesIn(kWaysIn),
    [](const auto &info) { return std::string(info.param.name); });

// data/Province.ntx -> store/mid/Province.ntx -> store/real/Province.ntx,
// each link written relative (to its own folder) or absolute.
struct Chain
{
    const char *name;
    bool firstRelative;
    bool secondRelative;
};

void PrintTo(const Chain &c, std::ostream *out)
{
    *out << c.name;
}

const Chain kChains[] = { { "relative", true, true }, { "absolute", false, false },
    { "relative_then_absolute", true, false }, { "absolute_then_relative", false, true } };

class LinkChain : public LinkedFile, public ::testing::WithParamInterface<std::tuple<WayIn, Chain>>
{
};

TEST_P(LinkChain, BothLinksStayAndTheFileAtTheEndIsTheNewOne)
{
    const auto &[way, chain] = GetParam();
    const QByteArray first = chain.firstRelative ? QByteArray("../store/mid/Province.ntx")
                                                 : QFile::encodeName(at("store/mid/Province.ntx"));
    // Read from its own folder, "../real" is store/real; from the data
    // folder it would lead nowhere.
    const QByteArray second = chain.secondRelative
        ? QByteArray("../real/Province.ntx")
        : QFile::encodeName(at("store/real/Province.ntx"));
    writeFileBytes(at("store/real/Province.ntx"), "the old index");
    link(first, "data/Province.ntx");
    link(second, "store/mid/Province.ntx");

    QString why;
    ASSERT_TRUE(replace(way, at("data/Province.ntx"), "the new index", why)) << why.toStdString();

    EXPECT_EQ(linkText(at("data/Province.ntx")), first);
    EXPECT_EQ(linkText(at("store/mid/Province.ntx")), second);
    EXPECT_TRUE(isRegularFile(at("store/real/Province.ntx")));
    EXPECT_EQ(readFileBytes(at("store/real/Province.ntx")), "the new index");
    for (const char *folder : { "data", "store/mid", "store/real" })
        EXPECT_EQ(entries(at(folder)), QStringList { "Province.ntx" }) << folder;
    EXPECT_EQ(entries(at("staged")), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Chains, LinkChain,
    ::testing::Combine(::testing::ValuesIn(kWaysIn), ::testing::ValuesIn(kChains)),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

class LinkEnd : public LinkedFile, public ::testing::WithParamInterface<WayIn>
{
};

// A link whose file is not there yet (a store not filled yet): the file is
// made where it leads, as a new file, with the user's default permissions.
TEST_P(LinkEnd, ALinkThatLeadsNowhereMakesTheFileWhereItLeads)
{
    link("../store/real/Campo1.SAV", "data/Campo1.SAV");

    QString why;
    ASSERT_TRUE(replace(GetParam(), at("data/Campo1.SAV"), "new", why)) << why.toStdString();

    EXPECT_EQ(linkText(at("data/Campo1.SAV")), "../store/real/Campo1.SAV");
    EXPECT_TRUE(isRegularFile(at("store/real/Campo1.SAV")));
    EXPECT_EQ(readFileBytes(at("store/real/Campo1.SAV")), "new");
    EXPECT_EQ(modeOf(at("store/real/Campo1.SAV")), mode_t(0644));
    EXPECT_EQ(entries(at("store/real")), QStringList { "Campo1.SAV" });
}

// Nor is a missing folder made: the link is left as it was.
TEST_P(LinkEnd, ALinkIntoAMissingFolderIsRefusedAndLeftAlone)
{
    link("../store/manca/Campo1.SAV", "data/Campo1.SAV");

    QString why;
    EXPECT_FALSE(replace(GetParam(), at("data/Campo1.SAV"), "new", why));
    EXPECT_EQ(why, "il file o la cartella non esiste");
    EXPECT_EQ(linkText(at("data/Campo1.SAV")), "../store/manca/Campo1.SAV");
    EXPECT_EQ(entries(at("data")), QStringList { "Campo1.SAV" });
    EXPECT_EQ(entries(at("store")), (QStringList { "mid", "real" }));
}

INSTANTIATE_TEST_SUITE_P(WaysIn, LinkEnd, ::testing::ValuesIn(kWaysIn),
    [](const auto &info) { return std::string(info.param.name); });

// Links that come back to one another lead to no file: refused in one
// sentence, and every link left as it was.
struct Loop
{
    const char *name;
    std::vector<std::pair<const char *, const char *>> links; // name, text
};

void PrintTo(const Loop &l, std::ostream *out)
{
    *out << l.name;
}

class LinkLoop : public LinkedFile, public ::testing::WithParamInterface<std::tuple<WayIn, Loop>>
{
};

TEST_P(LinkLoop, IsRefusedAndEveryLinkStays)
{
    const auto &[way, loop] = GetParam();
    for (const auto &[name, text] : loop.links)
        link(text, QString::fromLatin1(name));

    QString why;
    EXPECT_FALSE(replace(way, at("data/Campo1.SAV"), "new", why));
    EXPECT_EQ(why, "i suoi collegamenti simbolici formano un ciclo e non portano a nessun file");
    for (const auto &[name, text] : loop.links)
        EXPECT_EQ(linkText(at(QString::fromLatin1(name))), QByteArray(text)) << name;
    EXPECT_EQ(entries(at("data")).size() + entries(at("store/mid")).size(), loop.links.size())
        << "something was left beside the links";
}

INSTANTIATE_TEST_SUITE_P(Loops, LinkLoop,
    ::testing::Combine(::testing::ValuesIn(kWaysIn),
        ::testing::Values(Loop { "itself", { { "data/Campo1.SAV", "Campo1.SAV" } } },
            Loop { "a_pair",
                { { "data/Campo1.SAV", "../store/mid/Campo1.SAV" },
                    { "store/mid/Campo1.SAV", "../../data/Campo1.SAV" } } },
            Loop { "a_chain_into_a_pair",
                { { "data/Campo1.SAV", "../store/mid/a" }, { "store/mid/a", "b" },
                    { "store/mid/b", "a" } } })),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// A file finished on another disk (a temporary folder in memory) and moved
// in behind a link: its bytes reach the file at the link's end, and the only
// rename is one inside that file's folder, which no disk refuses.
TEST_F(LinkedFile, AFileFromAnotherDiskIsMovedInWithARenameInsideTheEndsFolderOnly)
{
    TempFolder inMemory(QStringLiteral("/dev/shm/tervanola-test-XXXXXX"));
    struct stat memory
    {
    };
    struct stat disk
    {
    };
    if (!inMemory.isValid() || ::stat(QFile::encodeName(inMemory.path()).constData(), &memory) != 0
        || ::stat(QFile::encodeName(at("store")).constData(), &disk) != 0
        || memory.st_dev == disk.st_dev)
        GTEST_SKIP() << "no other disk to move the file from: /dev/shm is missing, or on the "
                        "disk of the test's folder";
    const QString staged = inMemory.path() + QStringLiteral("/copia.dbf");
    writeFileBytes(staged, "new");
    writeFileBytes(at("store/real/Campo1.SAV"), "old");
    link(QFile::encodeName(at("store/real/Campo1.SAV")), "data/Campo1.SAV");

    std::vector<std::pair<QString, QString>> renames;
    QString why;
    bool moved = false;
    {
        const RecordedRenames recorded;
        moved = moveFileInto(staged, at("data/Campo1.SAV"), why);
        renames = *recorded;
    }

    ASSERT_TRUE(moved) << why.toStdString();
    EXPECT_EQ(readFileBytes(at("store/real/Campo1.SAV")), "new");
    EXPECT_EQ(linkText(at("data/Campo1.SAV")), QFile::encodeName(at("store/real/Campo1.SAV")));
    EXPECT_FALSE(QFileInfo::exists(staged));
    const QString endFolder = QFileInfo(at("store/real")).canonicalFilePath();
    ASSERT_EQ(renames.size(), 1u);
    EXPECT_EQ(QFileInfo(renames[0].first).absolutePath(), endFolder);
    EXPECT_EQ(renames[0].second, endFolder + QStringLiteral("/Campo1.SAV"));
}

struct ModeRefusal
{
    const char *name;
    int errnum;
    bool saved; // the disk has no modes to set, so the file is replaced all the same
};

void PrintTo(const ModeRefusal &r, std::ostream *out)
{
    *out << r.name;
}

class DiskWithoutModes : public LinkedFile,
                         public ::testing::WithParamInterface<std::tuple<WayIn, ModeRefusal>>
{
};

// A FAT stick (through FUSE: ENOSYS) or a share with fixed modes (EPERM,
// EOPNOTSUPP) has no mode to keep: the file is replaced and has the mode
// the disk made it with. A disk that fails (EIO) fails the replacement, and
// the old file stays as it was.
TEST_P(DiskWithoutModes, ReplacesWithTheDisksModeButKeepsTheOldFileOnAFailure)
{
    const auto &[way, refusal] = GetParam();
    writeFileBytes(at("data/Campo1.SAV"), "the old season");
    ASSERT_EQ(::chmod(QFile::encodeName(at("data/Campo1.SAV")).constData(), 0600), 0);

    QString why;
    bool replaced = false;
    {
        const DiskModes disk(refusal.errnum);
        replaced = replace(way, at("data/Campo1.SAV"), "the new season", why);
    }

    if (refusal.saved) {
        ASSERT_TRUE(replaced) << why.toStdString();
        EXPECT_EQ(readFileBytes(at("data/Campo1.SAV")), "the new season");
        EXPECT_EQ(modeOf(at("data/Campo1.SAV")), mode_t(0644));
    } else {
        EXPECT_FALSE(replaced);
        EXPECT_EQ(why, "errore di lettura o scrittura del disco");
        EXPECT_EQ(readFileBytes(at("data/Campo1.SAV")), "the old season");
        EXPECT_EQ(modeOf(at("data/Campo1.SAV")), mode_t(0600));
    }
    EXPECT_EQ(entries(at("data")), QStringList { "Campo1.SAV" });
}

INSTANTIATE_TEST_SUITE_P(Refusals, DiskWithoutModes,
    ::testing::Combine(::testing::ValuesIn(kEveryWayIn),
        ::testing::Values(ModeRefusal { "ENOSYS", ENOSYS, true },
            ModeRefusal { "EPERM", EPERM, true }, ModeRefusal { "EOPNOTSUPP", EOPNOTSUPP, true },
            ModeRefusal { "EIO", EIO, false })),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// What may be at a name that no file may take the place of.
struct NotAFile
{
    const char *name;
    // Makes it at path in folder (a link's end, if any, beside it); false
    // when it cannot be made safely here.
    bool (*make)(const QString &folder, const QString &path);
    const char *refusal;
};

void PrintTo(const NotAFile &n, std::ostream *out)
{
    *out << n.name;
}

const NotAFile kNotFiles[] = {
    { "Pipe", [](const QString &, const QString &path) { return !makePipe(path).isEmpty(); },
        "è una pipe (FIFO), non un file" },
    { "Socket", [](const QString &, const QString &path) { return !makeSocket(path).isEmpty(); },
        "è un socket, non un file" },
    { "Device", [](const QString &, const QString &path) { return makeDevice(path); },
        "è un dispositivo, non un file" },
    { "LinkToPipe",
        [](const QString &folder, const QString &path) {
            return !makeLink(makePipe(folder + "/tubo"), path).isEmpty();
        },
        "è una pipe (FIFO), non un file" },
    { "LinkToDevice",
        [](const QString &folder, const QString &path) {
            return makeDevice(folder + "/dispositivo")
                && !makeLink(folder + "/dispositivo", path).isEmpty();
        },
        "è un dispositivo, non un file" },
};

class NoFileInItsPlace : public LinkedFile,
                         public ::testing::WithParamInterface<std::tuple<WayIn, NotAFile>>
{
};

// A pipe, a socket or a device at the end of a name is somebody's channel:
// refused in one sentence, and left as it was, with nothing beside it.
TEST_P(NoFileInItsPlace, IsRefusedAndLeftAsItWas)
{
    const auto &[way, notAFile] = GetParam();
    const QString name = at("data/Campo1.SAV");
    if (!notAFile.make(at("store/real"), name))
        GTEST_SKIP() << "no device node may be made here, and a real one is not put at stake";
    struct stat before
    {
    };
    ASSERT_EQ(::lstat(QFile::encodeName(name).constData(), &before), 0);
    const QStringList beside = entries(at("store/real"));

    QString why;
    EXPECT_FALSE(replace(way, name, "new", why));
    EXPECT_EQ(why, QString::fromUtf8(notAFile.refusal));
    struct stat after
    {
    };
    ASSERT_EQ(::lstat(QFile::encodeName(name).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(entries(at("data")), QStringList { "Campo1.SAV" });
    EXPECT_EQ(entries(at("store/real")), beside);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NoFileInItsPlace,
    ::testing::Combine(::testing::ValuesIn(kEveryWayIn), ::testing::ValuesIn(kNotFiles)),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });
// A finished file that already is the target's file, under the target's
// own name, under another name of the same file or at the end of the
// target's link: moved over itself and then removed, it would be lost.
// It stays as it is, and so does every name.
struct AlreadyThere
{
    const char *name;
    const char *from; // the finished file's name
    void (*lay)(LinkedFile &test); // after the file is made at data/Campo1.SAV
};

void PrintTo(const AlreadyThere &a, std::ostream *out)
{
    *out << a.name;
}

// Each name in data and store/real, with its kind and what it leads to.
std::map<QString, QByteArray> namesAndBytes(const LinkedFile &test)
{
    std::map<QString, QByteArray> found;
    for (const char *folder : { "data", "store/real" }) {
        for (const QString &name : entries(test.at(QString::fromLatin1(folder)))) {
            const QString path = test.at(QString::fromLatin1(folder) + '/' + name);
            found[path] = (QFileInfo(path).isSymLink() ? "link: " : "file: ") + readFileBytes(path);
        }
    }
    return found;
}

class MovedOntoItself : public LinkedFile, public ::testing::WithParamInterface<AlreadyThere>
{
};

TEST_P(MovedOntoItself, StaysAsItIs)
{
    writeFileBytes(at("data/Campo1.SAV"), "the user's archive");
    ASSERT_NO_FATAL_FAILURE(GetParam().lay(*this));
    const std::map<QString, QByteArray> before = namesAndBytes(*this);

    QString why;
    EXPECT_TRUE(moveFileInto(at(GetParam().from), at("data/Campo1.SAV"), why)) << why.toStdString();

    EXPECT_EQ(namesAndBytes(*this), before);
}

INSTANTIATE_TEST_SUITE_P(Names, MovedOntoItself,
    ::testing::Values(AlreadyThere { "ItsOwnName", "data/Campo1.SAV", [](LinkedFile &) {} },
        AlreadyThere { "AnotherNameOfItsFile", "store/real/Campo1.SAV",
            [](LinkedFile &t) {
                ASSERT_EQ(::link(QFile::encodeName(t.at("data/Campo1.SAV")).constData(),
                              QFile::encodeName(t.at("store/real/Campo1.SAV")).constData()),
                    0);
            } },
        AlreadyThere { "TheEndOfItsLink", "store/real/Campo1.SAV",
            [](LinkedFile &t) {
                ASSERT_TRUE(QFile::rename(t.at("data/Campo1.SAV"), t.at("store/real/Campo1.SAV")));
                t.link("../store/real/Campo1.SAV", "data/Campo1.SAV");
            } }),
    [](const auto &info) { return std::string(info.param.name); });

// The system follows at most 40 links in one path, and so does a save: a
// chain of 40 leads to the file, one of 41 is refused with the system's
// own reason, and every link stays as it was.
class LongChain : public LinkedFile, public ::testing::WithParamInterface<int>
{
protected:
    // data/Campo1.SAV, then store/mid/1, 2... up to links in all, the last
    // to store/real/Campo1.SAV.
    void layChain(int links)
    {
        link(links == 1 ? "../store/real/Campo1.SAV" : "../store/mid/1", "data/Campo1.SAV");
        for (int i = 1; i < links; ++i) {
            const QByteArray next
                = i + 1 < links ? QByteArray::number(i + 1) : QByteArray("../real/Campo1.SAV");
            link(next, "store/mid/" + QString::number(i));
        }
    }
};

TEST_P(LongChain, IsFollowedAsTheSystemFollowsIt)
{
    const int links = GetParam();
    writeFileBytes(at("store/real/Campo1.SAV"), "old");
    ASSERT_NO_FATAL_FAILURE(layChain(links));
    const int fd
        = ::open(QFile::encodeName(at("data/Campo1.SAV")).constData(), O_RDONLY | O_CLOEXEC);
    const bool systemFollows = fd >= 0;
    const int failure = errno;
    if (fd >= 0)
        ::close(fd);
    EXPECT_TRUE(systemFollows || failure == ELOOP) << failure;

    QString why;
    EXPECT_EQ(saveFileWhole(at("data/Campo1.SAV"), "new", why), systemFollows) << why.toStdString();
    EXPECT_EQ(systemFollows, links <= 40);
    EXPECT_EQ(readFileBytes(at("store/real/Campo1.SAV")), systemFollows ? "new" : "old");
    EXPECT_EQ(why, systemFollows ? QString() : systemErrorText(ELOOP));
    EXPECT_EQ(linkText(at("data/Campo1.SAV")),
        links == 1 ? "../store/real/Campo1.SAV" : "../store/mid/1");
    EXPECT_EQ(entries(at("store/mid")).size(), qsizetype(links - 1));
    EXPECT_EQ(entries(at("store/real")), QStringList { "Campo1.SAV" });
}

INSTANTIATE_TEST_SUITE_P(Links, LongChain, ::testing::Values(40, 41),
    [](const auto &info) { return std::to_string(info.param); });

} // namespace
