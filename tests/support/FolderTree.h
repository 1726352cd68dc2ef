#pragma once

#include "FileBytes.h"
#include "WholeFileCrash.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <map>
#include <string>
#include <sys/stat.h>

// Everything under a folder, links not followed: each entry's path
// (relative to the folder) with its kind and what it holds (a file's bytes,
// a link's target), to show that a cleanup left a folder as it was but for
// what it may remove. Plain strings, so that a failed comparison reads.
using FolderTree = std::map<std::string, std::string>;

inline FolderTree folderTree(const QString &root)
{
    FolderTree found;
    const QDir dir(root);
    for (const QString &name : WholeFileCrash::entries(root)) {
        const QString path = dir.filePath(name);
        struct stat st
        {
        };
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        const std::string key = name.toStdString();
        if (S_ISREG(st.st_mode)) {
            found[key] = "file " + readFileBytes(path).toStdString();
        } else if (S_ISLNK(st.st_mode)) {
            found[key] = "link " + QFile::symLinkTarget(path).toStdString();
        } else if (S_ISDIR(st.st_mode)) {
            found[key] = "folder";
            for (const auto &[inside, what] : folderTree(path))
                found[key + '/' + inside] = what;
        } else {
            found[key] = S_ISFIFO(st.st_mode) ? "pipe" : S_ISSOCK(st.st_mode) ? "socket" : "?";
        }
    }
    return found;
}

// tree without the entries named in gone, and what lies under them.
inline FolderTree withoutEntries(FolderTree tree, const QStringList &gone)
{
    for (const QString &name : gone) {
        const std::string entry = name.toStdString();
        tree.erase(entry);
        for (auto it = tree.lower_bound(entry + '/');
             it != tree.end() && it->first.compare(0, entry.size() + 1, entry + '/') == 0;)
            it = tree.erase(it);
    }
    return tree;
}
