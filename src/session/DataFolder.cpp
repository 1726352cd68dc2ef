#include "session/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#ifndef TV_INSTALLED_SHARE_DIR
#define TV_INSTALLED_SHARE_DIR "/usr/share/tervanola"
#endif

QString DataFolder::shareFolder(const QString &applicationDir)
{
    const QString fromEnv = qEnvironmentVariable("TV_SHARE_DIR");
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(fromEnv);
    const QString beside
        = QDir::cleanPath(applicationDir + QStringLiteral("/../../share/tervanola"));
    if (QFileInfo(beside + QStringLiteral("/tables")).isDir())
        return beside;
    return QStringLiteral(TV_INSTALLED_SHARE_DIR);
}

QStringList DataFolder::prepare(const QString &dataDir, const QString &tablesDir)
{
    QDir data(dataDir);
    data.mkpath(QStringLiteral("."));
    data.mkpath(QStringLiteral("Bilanci"));

    QSet<QString> present;
    for (const QString &name : data.entryList(QDir::Files | QDir::Hidden | QDir::System))
        present.insert(name.toLower());

    QStringList copied;
    const QDir tables(tablesDir);
    for (const QString &name : tables.entryList(QDir::Files, QDir::Name)) {
        if (present.contains(name.toLower()))
            continue;
        // Through a temporary name, so an interrupted copy never leaves a
        // half table under the real name (it would be kept at the next start).
        const QString target = data.filePath(name);
        const QString partial = target + QStringLiteral(".part");
        QFile::remove(partial);
        if (!QFile::copy(tables.filePath(name), partial))
            continue;
        QFile(partial).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
            | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        if (QFile::rename(partial, target))
            copied << name;
        else
            QFile::remove(partial);
    }
    return copied;
}
