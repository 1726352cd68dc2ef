#pragma once

#include <QString>
#include <QTemporaryDir>
#include <sys/types.h>

// Removes the folder at path with everything under it, through the system's
// calls on the names' own bytes: QDir::removeRecursively reads each name as
// text, so a name that is not UTF-8 (an import test's file from an older
// system) comes back as another name, stays, and keeps its folder with it.
// A link is removed, never followed; a folder a test made read-only or
// unreadable is opened up to the owner first. False, with why, when
// anything stays.
[[nodiscard]] bool removeFolderTree(const QString &path, QString &why);

// A test's own temporary folder in the run's temporary folder (TMPDIR), made
// as QTemporaryDir makes it and removed whole with removeFolderTree when it
// goes, whatever the test put in it; a removal that leaves something fails
// the test. Only the process that made it removes it: a forked child that
// ends normally leaves its parent's folder alone.
class TempFolder
{
public:
    // Named after the test program, also before its application object.
    TempFolder();
    // templatePath as QTemporaryDir takes it: "XXXXXX" at its end is made
    // unique.
    explicit TempFolder(const QString &templatePath);
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &fileName) const { return m_dir.filePath(fileName); }

private:
    QTemporaryDir m_dir;
    pid_t m_maker;
};
