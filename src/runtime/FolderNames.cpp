#include "runtime/FolderNames.h"

#include <QFile>
#include <QFileInfo>

#include <dirent.h>

QList<QByteArray> folderNames(const QString &folder, bool onlyFiles)
{
    QList<QByteArray> names;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const bool mayBeFile = entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN;
        if (onlyFiles && entry->d_type != DT_REG
            && !(mayBeFile
                && QFileInfo(folder + QLatin1Char('/') + QFile::decodeName(name)).isFile()))
            continue;
        names << name;
    }
    ::closedir(dir);
    return names;
}
