#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <vector>

// The names in a folder as stored on disk, read straight from the directory:
// a QDir listing builds and fills a file description per entry, which costs
// more than the names themselves where a folder is looked through often (at
// every start, at every file found without regard to case). With onlyFiles,
// only regular files (or links to them) are kept; otherwise every entry but
// "." and "..". Empty when the folder cannot be read.
QList<QByteArray> folderNames(const QString &folder, bool onlyFiles = false);

// The names in the folder open at folderFd, every entry but "." and "..",
// read through a descriptor of its own (the caller's keeps its lock and its
// place), names as bytes. False, with errno, when the folder cannot be read
// to its end.
[[nodiscard]] bool folderNamesAt(int folderFd, std::vector<QByteArray> &names);
