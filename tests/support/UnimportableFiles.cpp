/*
 * Builds, on demand, each kind of path a user may pick for an import that must be refused, and
 * lists them as a parameter table for tests. unimportableFiles() gives the cases; a test passes
 * one to makeUnimportable(), which lays it out in a folder through the make helpers and returns
 * the path to pick. regularFilesIn() takes a snapshot of the folder, so a test can compare it
 * before and after a refused import. Failures while building are reported through gtest
 * expectations, so a broken setup fails the test rather than stopping it.
 */
#include "UnimportableFiles.h"

#include "runtime/ImportFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

// Found by gtest through argument lookup, so a failing case prints as its what text.
void PrintTo(const Unimportable &c, std::ostream *os)
{
    *os << c.what;
}

std::string unimportableName(const ::testing::TestParamInfo<Unimportable> &info)
{
    // gtest uses this as the test's name suffix, which must be letters, digits or underscores;
    // every id below keeps to that.
    return info.param.id;
}

std::vector<Unimportable> unimportableFiles()
{
    // Shared by each kind and the link to it, so a link is refused with the same sentence as its
    // target.
    const char *pipe = "\"%1\" è una pipe (FIFO), non un file da importare.";
    const char *device = "\"%1\" è un dispositivo, non un file da importare.";
    const char *folder = "\"%1\" è una cartella, non un file da importare.";
    return {
        { Unimportable::Pipe, "Pipe", "a named pipe without a writer", pipe },
        { Unimportable::Device, "DevZero", "/dev/zero", device },
        { Unimportable::Folder, "Folder", "a folder", folder },
        { Unimportable::Socket, "Socket", "a local socket",
            "\"%1\" è un socket, non un file da importare." },
        { Unimportable::LinkToPipe, "LinkToPipe", "a link to a named pipe", pipe },
        { Unimportable::LinkToDevice, "LinkToDevZero", "a link to /dev/zero", device },
        { Unimportable::LinkToFolder, "LinkToFolder", "a link to a folder", folder },
        { Unimportable::TooBig, "OverTheLimit", "a file one byte over 1 MB",
            "Il file \"%1\" è più grande di 1 MB: un file di importazione non lo è mai." },
        { Unimportable::Unreadable, "Unreadable", "a file without read permission",
            "Impossibile leggere \"%1\": permesso negato." },
        { Unimportable::NameNotUtf8, "NameNotUtf8", "a file whose name is not UTF-8",
            "Impossibile leggere \"%1\": il nome del file contiene caratteri non scritti in "
            "UTF-8, che il programma non può rileggere: va rinominato." },
        { Unimportable::FolderNotUtf8, "FolderNotUtf8",
            "a file in a folder whose name is not UTF-8",
            "Impossibile leggere \"%1\": il nome di una delle sue cartelle contiene caratteri "
            "non scritti in UTF-8, che il programma non può rileggere: va rinominata." },
    };
}

QString makePipe(const QString &path)
{
    EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0) << path.toStdString();
    return path;
}

QString makeSocket(const QString &path)
{
    // A socket's address holds at most 107 bytes, which a test folder's path
    // may pass: it is bound through the descriptor of its folder, a short
    // path the system follows to the folder itself.
    const QFileInfo info(path);
    // O_DIRECTORY makes the open fail unless the path's parent is a folder; the descriptor stays
    // open until the bind is done.
    const int folder = ::open(
        QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_GE(folder, 0) << path.toStdString();
    // With the folder on descriptor 5, the name is "/proc/self/fd/5/Presa.csv", however deep the
    // folder lies.
    const QByteArray name
        = "/proc/self/fd/" + QByteArray::number(folder) + '/' + QFile::encodeName(info.fileName());
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    EXPECT_LT(size_t(name.size()), sizeof address.sun_path) << path.toStdString();
    // A name too long for the address fails the test above, cut short here
    // rather than written past the address's end.
    std::memcpy(address.sun_path, name.constData(),
        std::min(size_t(name.size()), sizeof address.sun_path - 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    EXPECT_GE(fd, 0);
    // The address is zero-filled and the copy leaves at least its last byte untouched, so the name
    // always ends in a zero byte within the address.
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0)
        << path.toStdString();
    ::close(fd);
    ::close(folder);
    return path;
}

QString makeLink(const QString &target, const QString &link)
{
    EXPECT_TRUE(QFile::link(target, link)) << link.toStdString();
    return link;
}

// Unlike the other helpers, answers false rather than failing the test, leaving the caller to
// decide what a missing device means.
bool makeDevice(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mknod(name.constData(), S_IFCHR | 0644, makedev(1, 3)) == 0)
        return true;
    // Root replaces what it likes in /dev: a link there would put the
    // machine's own device at stake if the refusal ever failed.
    if (::geteuid() == 0)
        return false;
    // Without rights to make a device node, a link to "/dev/null" stands in as the device at path.
    return ::symlink("/dev/null", name.constData()) == 0;
}

namespace {

QString makeFolder(const QString &path)
{
    EXPECT_TRUE(QDir().mkpath(path)) << path.toStdString();
    return path;
}

QString makeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    EXPECT_EQ(file.write(bytes), bytes.size());
    return path;
}

// A file of bytes at rawPath, a name made with the system's own calls (Qt
// would write any name as UTF-8); the path as the file dialog lists it.
QString makeRawFile(const QByteArray &rawPath, const QByteArray &bytes)
{
    const int fd = ::open(rawPath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    EXPECT_GE(fd, 0) << rawPath.toStdString();
    if (fd >= 0) {
        EXPECT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::close(fd);
    }
    // decodeName gives the name as Qt turns these bytes into text, which is how the file dialog
    // hands it over.
    return QFile::decodeName(rawPath);
}

} // namespace

QString makeUnimportable(const Unimportable &c, const QString &folder, const QByteArray &goodCsv)
{
    QDir().mkpath(folder);
    // A template in folder: at.arg("Tubo") gives "<folder>/Tubo.csv".
    const QString at = QDir(folder).filePath(QStringLiteral("%1.csv"));
    switch (c.kind) {
    case Unimportable::Pipe:
        return makePipe(at.arg("Tubo"));
    case Unimportable::Device:
        // Nothing is made for this case: the system's own device is picked, though folder is still
        // created.
        return QStringLiteral("/dev/zero");
    case Unimportable::Folder:
        return makeFolder(at.arg("Cartella"));
    case Unimportable::Socket:
        return makeSocket(at.arg("Presa"));
    case Unimportable::LinkToPipe:
        // Both the pipe "Tubo.csv" and the link "VersoTubo.csv" are made; the link is the path
        // returned.
        return makeLink(makePipe(at.arg("Tubo")), at.arg("VersoTubo"));
    case Unimportable::LinkToDevice:
        return makeLink(QStringLiteral("/dev/zero"), at.arg("VersoZero"));
    case Unimportable::LinkToFolder:
        return makeLink(makeFolder(at.arg("Cartella")), at.arg("VersoCartella"));
    case Unimportable::TooBig: {
        QByteArray bytes = goodCsv;
        // The padding brings the total to exactly kMaxBytes + 1: a 40-byte goodCsv gets kMaxBytes
        // - 39 newlines. This relies on goodCsv being shorter than the limit.
        bytes.append(QByteArray(ImportFile::kMaxBytes + 1 - bytes.size(), '\n'));
        return makeFile(at.arg("Grande"), bytes);
    }
    case Unimportable::Unreadable: {
        const QString path = makeFile(at.arg("Chiuso"), goodCsv);
        // Only the owner's write bit is left, so the owner can no longer read the file.
        EXPECT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
        return path;
    }
    case Unimportable::NameNotUtf8:
        // "Temperatureè" in Latin-1, as a file copied from an older system
        return makeRawFile(QFile::encodeName(folder) + "/Temperature\xE8.csv", goodCsv);
    case Unimportable::FolderNotUtf8: {
        const QByteArray inside = QFile::encodeName(folder) + "/Caff\xE8";
        // mkdir is called directly, so the folder's name keeps its raw byte.
        EXPECT_EQ(::mkdir(inside.constData(), 0755), 0);
        return makeRawFile(inside + "/Dati.csv", goodCsv);
    }
    }
    // Reached only for a kind outside the enum; the empty path then names nothing.
    return QString();
}

QMap<QString, QByteArray> regularFilesIn(const QString &folder)
{
    QMap<QString, QByteArray> files;
    // Hidden is included so names starting with a dot are listed too.
    for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        // Folders and symbolic links are left out, so a link made by a case is not followed into
        // its target.
        if (!info.isFile() || info.isSymLink())
            continue;
        QFile file(info.filePath());
        // A file that cannot be opened still appears, with "?" as its bytes, so its presence is
        // still compared.
        files.insert(info.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : "?");
    }
    return files;
}
