/*
 * Builds the ordered module search list on each call from the running binary's folder and two
 * build-time paths, unless a test has stored its own list. find walks that list and returns the
 * first entry that is an existing regular file.
 */
#include "gui/ModuleFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

// An empty optional means no override; an override holding an empty list still wins, and find then
// finds nothing.
std::optional<QStringList> &folderOverride()
{
    static std::optional<QStringList> folders;
    return folders;
}

} // namespace

QStringList ModuleFolders::folders()
{
    if (folderOverride())
        return *folderOverride();
    const QString binary = QCoreApplication::applicationDirPath();
    QStringList folders { binary, QDir::cleanPath(binary + QStringLiteral("/../../lib/tervanola")),
        QDir::cleanPath(binary + QStringLiteral("/" TV_MODULE_DIR_FROM_BINARY)),
        QStringLiteral(TV_INSTALLED_MODULE_DIR) };
    folders.removeDuplicates();
    return folders;
}

void ModuleFolders::setFolders(const QStringList &folders)
{
    folderOverride() = folders;
}

QString ModuleFolders::find(const QString &fileName, QString *searched)
{
    const QStringList where = folders();
    for (const QString &folder : where) {
        const QString candidate = QDir(folder).filePath(fileName);
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    if (searched)
        *searched = where.join(QStringLiteral(", "));
    return QString();
}
