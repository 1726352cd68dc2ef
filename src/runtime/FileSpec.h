#pragma once

#include <QString>

// A file name split into its parts. On this platform Drive is always empty;
// Path ends with '/', Extension starts with '.'.
class FileSpec
{
public:
    FileSpec() = default;
    explicit FileSpec(const QString &fullName);

    QString drive() const { return m_drive; }
    QString path() const { return m_path; }
    QString fileName() const { return m_fileName; }
    QString extension() const { return m_extension; }
    void setDrive(const QString &drive) { m_drive = drive; }
    void setPath(const QString &path); // adds the trailing '/'
    void setFileName(const QString &name) { m_fileName = name; }
    void setExtension(const QString &ext) { m_extension = ext; }
    QString fullPath() const;

    // Whether the file exists (name matched without regard to case; a name
    // without folder is looked up in the default data folder).
    bool find() const;

private:
    QString m_drive;
    QString m_path;
    QString m_fileName;
    QString m_extension;
};

// The existing file that path names, matching its file name without regard to
// letter case; a name without folder is taken in the default data folder.
// When nothing matches, the path as it would be created.
QString resolveFilePath(const QString &path);
