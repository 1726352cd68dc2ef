/*
 * Turns a caller's table name into the table file's path, trying ".dbf", and tells whether two
 * paths lead to one file.
 */
#include "runtime/TablePaths.h"

#include "runtime/FileSpec.h"

#include <QFileInfo>

namespace TablePaths {

QString tablePath(const QString &name)
{
    const QString path = resolveFilePath(name);
    if (QFileInfo(path).isFile() || !FileSpec(path).extension().isEmpty())
        return path;
    const QString withExtension = resolveFilePath(path + QStringLiteral(".dbf"));
    return QFileInfo(withExtension).isFile() ? withExtension : path;
}

bool sameFile(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    // An empty canonical path means the file does not exist, so two missing paths never count as
    // the same.
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace TablePaths
