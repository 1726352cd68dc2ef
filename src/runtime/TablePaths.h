#pragma once

#include <QString>

// Where a table or index name given by a caller lives on disk.
namespace TablePaths {
// The table file a name stands for: folder-less names in the default data
// folder, letter case ignored, ".dbf" tried when the name has no extension.
QString tablePath(const QString &name);
// Whether two paths name the same file on disk (both must exist).
bool sameFile(const QString &a, const QString &b);
} // namespace TablePaths
