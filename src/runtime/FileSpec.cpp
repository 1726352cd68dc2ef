#include "runtime/FileSpec.h"

#include "runtime/FolderNames.h"
#include "runtime/RuntimeSettings.h"

#include <QFile>
#include <QFileInfo>

namespace {
QString normalised(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

// The entry of folder whose name equals name without regard to case; name
// itself when there is none. Of several such entries ("prova.tem" and
// "PROVA.TEM"), the first in the order of their characters.
QString matchEntry(const QString &folder, const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return name;
    const QString exact = folder + name;
    if (QFileInfo::exists(exact))
        return name;
    QString found;
    for (const QByteArray &stored : folderNames(folder.isEmpty() ? QStringLiteral(".") : folder)) {
        const QString e = QFile::decodeName(stored);
        if (e.compare(name, Qt::CaseInsensitive) == 0 && (found.isEmpty() || e < found))
            found = e;
    }
    return found.isEmpty() ? name : found;
}
} // namespace

FileSpec::FileSpec(const QString &fullName)
{
    const QString p = normalised(fullName);
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    m_path = slash >= 0 ? p.left(slash + 1) : QString();
    const QString name = p.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) {
        m_fileName = name.left(dot);
        m_extension = name.mid(dot);
    } else {
        m_fileName = name;
    }
}

void FileSpec::setPath(const QString &path)
{
    m_path = normalised(path);
    if (!m_path.isEmpty() && !m_path.endsWith(QLatin1Char('/')))
        m_path += QLatin1Char('/');
}

QString FileSpec::fullPath() const
{
    return m_drive + m_path + m_fileName + m_extension;
}

bool FileSpec::find() const
{
    const QString full = fullPath();
    if (m_fileName.isEmpty() && m_extension.isEmpty())
        return false;
    return QFileInfo(resolveFilePath(full)).isFile();
}

QString resolveFilePath(const QString &path)
{
    QString p = normalised(path);
    if (p.isEmpty())
        return p;
    if (!p.contains(QLatin1Char('/')))
        p = RuntimeSettings::getDefault() + p;
    if (QFileInfo::exists(p))
        return p;
    // Mostly the folders are spelt as they are and only the file's name
    // differs in case, or names a file not there yet: it is matched in its
    // folder alone.
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    if (slash > 0 && slash + 1 < p.size()) {
        const QString folder = p.left(slash + 1);
        if (QFileInfo(folder).isDir())
            return folder + matchEntry(folder, p.mid(slash + 1));
    }
    // Walk the folders, matching each part without regard to case.
    const bool absolute = p.startsWith(QLatin1Char('/'));
    const QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString result = absolute ? QStringLiteral("/") : QString();
    for (int i = 0; i < parts.size(); ++i) {
        result += matchEntry(result, parts.at(i));
        if (i + 1 < parts.size())
            result += QLatin1Char('/');
    }
    if (p.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return result;
}
