#include "session/DataFolder.h"

#include "runtime/DriverErrors.h"
#include "runtime/FolderNames.h"
#include "runtime/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <sys/stat.h>

#ifndef TV_INSTALLED_SHARE_DIR
#define TV_INSTALLED_SHARE_DIR "/usr/share/tervanola"
#endif
#ifndef TV_SHARE_DIR_FROM_BINARY
#define TV_SHARE_DIR_FROM_BINARY "../share/tervanola"
#endif

namespace {

// A stored name folded to lower case, for comparing names without regard to
// case; plain ASCII names, the usual ones, are folded without decoding.
QByteArray foldedName(const QByteArray &stored)
{
    for (char c : stored)
        if (static_cast<unsigned char>(c) >= 0x80)
            return QFile::decodeName(stored).toLower().toUtf8();
    return stored.toLower();
}

// Copies source to target whole: through a temporary file renamed into
// place, so an interrupted copy or a full disk never leaves a half table
// under the real name (it would be kept at the next start).
bool copyWhole(const QString &source, const QString &target, QString &why)
{
    QByteArray bytes;
    return readFileWhole(source, bytes, why) && saveFileWhole(target, bytes, why);
}

} // namespace

QStringList DataFolder::shareFolders(const QString &applicationDir)
{
    const QString fromEnv = qEnvironmentVariable("TV_SHARE_DIR");
    if (!fromEnv.isEmpty())
        return { QDir::cleanPath(fromEnv) };
    QStringList folders { QDir::cleanPath(
                              applicationDir + QStringLiteral("/../../share/tervanola")),
        QDir::cleanPath(applicationDir + QStringLiteral("/" TV_SHARE_DIR_FROM_BINARY)),
        QDir::cleanPath(QStringLiteral(TV_INSTALLED_SHARE_DIR)) };
    folders.removeDuplicates();
    return folders;
}

QString DataFolder::shareFolder(const QString &applicationDir)
{
    return firstWithTables(shareFolders(applicationDir));
}

QString DataFolder::firstWithTables(const QStringList &folders)
{
    for (const QString &folder : folders) {
        const QDir tables(folder + QStringLiteral("/tables"));
        if (tables.exists() && !tables.isEmpty(QDir::Files | QDir::NoDotAndDotDot))
            return folder;
    }
    return QString();
}

QStringList DataFolder::prepare(const QString &dataDir, const QString &tablesDir, QString *failure)
{
    return prepare(dataDir, QStringList { tablesDir }, failure);
}

QStringList DataFolder::prepare(
    const QString &dataDir, const QStringList &sourceDirs, QString *failure)
{
    if (failure)
        failure->clear();
    QDir data(dataDir);
    if (!data.mkpath(QStringLiteral("."))) {
        if (failure)
            *failure = QStringLiteral("La cartella dei dati \"%1\" non si può creare.")
                           .arg(QDir::toNativeSeparators(dataDir));
        return {};
    }
    QStringList problems;
    // A "Bilanci" that is a link (to a share, a stick) is the user's, and is
    // not followed: its end may be on a disk that does not answer, or is not
    // plugged in.
    struct stat bilanci
    {
    };
    const bool linked
        = ::lstat(QFile::encodeName(data.filePath(QStringLiteral("Bilanci"))).constData(), &bilanci)
            == 0
        && S_ISLNK(bilanci.st_mode);
    if (!linked && !data.mkpath(QStringLiteral("Bilanci")))
        problems << QStringLiteral("la cartella \"%1\" non si può creare")
                        .arg(QDir::toNativeSeparators(data.filePath(QStringLiteral("Bilanci"))));
    // The names not copied, grouped by the reason, in the order met.
    QList<std::pair<QString, QStringList>> missed;

    QSet<QByteArray> present;
    for (const QByteArray &name : folderNames(dataDir, false))
        present.insert(foldedName(name));

    QStringList copied;
    for (const QString &sourceDir : sourceDirs) {
        const QDir tables(sourceDir);
        QStringList shipped;
        for (const QByteArray &name : folderNames(sourceDir, true))
            if (!present.contains(foldedName(name)))
                shipped << QFile::decodeName(name);
        std::sort(shipped.begin(), shipped.end());
        for (const QString &name : std::as_const(shipped)) {
            QString why;
            if (copyWhole(tables.filePath(name), data.filePath(name), why)) {
                copied << name;
                present.insert(foldedName(QFile::encodeName(name)));
                continue;
            }
            auto group = std::find_if(
                missed.begin(), missed.end(), [&](const auto &g) { return g.first == why; });
            if (group == missed.end())
                missed.append({ why, { name } });
            else
                group->second << name;
        }
    }
    for (const auto &[why, names] : std::as_const(missed))
        problems
            << QStringLiteral("%1 non copiati (%2)").arg(names.join(QStringLiteral(", ")), why);
    if (failure && !problems.isEmpty())
        *failure = QStringLiteral("Non tutti i file forniti con il programma sono nella "
                                  "cartella dei dati \"%1\": %2.")
                       .arg(QDir::toNativeSeparators(dataDir), problems.join(QStringLiteral("; ")));
    return copied;
}
