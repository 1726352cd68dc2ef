#include "session/DataFolder.h"

#include "runtime/FolderNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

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

QStringList DataFolder::prepare(const QString &dataDir, const QString &tablesDir)
{
    return prepare(dataDir, QStringList { tablesDir });
}

QStringList DataFolder::prepare(const QString &dataDir, const QStringList &sourceDirs)
{
    QDir data(dataDir);
    data.mkpath(QStringLiteral("."));
    data.mkpath(QStringLiteral("Bilanci"));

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
            // Through a temporary name, so an interrupted copy never leaves a
            // half table under the real name (it would be kept at the next start).
            const QString target = data.filePath(name);
            const QString partial = target + QStringLiteral(".part");
            QFile::remove(partial);
            if (!QFile::copy(tables.filePath(name), partial))
                continue;
            QFile(partial).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                | QFileDevice::ReadGroup | QFileDevice::ReadOther);
            if (QFile::rename(partial, target)) {
                copied << name;
                present.insert(foldedName(QFile::encodeName(name)));
            } else {
                QFile::remove(partial);
            }
        }
    }
    return copied;
}
