/*
 * Points XDG_DATA_HOME at a fresh temporary folder while the object lives, then restores the
 * earlier value or its absence. The data subfolders are created on each call, and shipped tables
 * come from TV_SHARE_DIR/tables when set, else from the build tree.
 */
#include "TempDataDir.h"

#include "FolderThatDoesNotAnswer.h"
#include "runtime/FolderNote.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TempDataDir::TempDataDir()
    : m_previous(qgetenv("XDG_DATA_HOME"))
    , m_hadPrevious(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
{
    qputenv("XDG_DATA_HOME", m_dir.path().toLocal8Bit());
}

TempDataDir::~TempDataDir()
{
    // A start's look in the background (FolderNote::lookOutsideInBackground)
    // works in these folders: none outlives them.
    EXPECT_TRUE(FolderNote::waitForLooks(kLookLimit)) << "a start's look never ended";
    if (m_hadPrevious)
        qputenv("XDG_DATA_HOME", m_previous);
    else
        qunsetenv("XDG_DATA_HOME");
}

QString TempDataDir::zolvena() const
{
    const QString path = m_dir.path() + "/Vesk/Zolvena/";
    QDir().mkpath(path);
    return path;
}

QString TempDataDir::irrigazione() const
{
    const QString path = m_dir.path() + "/Vesk/irrigazione/";
    QDir().mkpath(path);
    return path;
}

QString TempDataDir::shippedDir()
{
    const QString fromEnv = qEnvironmentVariable("TV_SHARE_DIR");
    // An empty TV_SHARE_DIR counts as unset.
    if (!fromEnv.isEmpty())
        return fromEnv + "/tables";
#ifdef TV_BINARY_DIR
    return QStringLiteral(TV_BINARY_DIR) + "/share/tervanola/tables";
#else
    return QString();
#endif
}

bool TempDataDir::copyShipped(const QString &fileName) const
{
    const QString target = zolvena() + fileName;
    // QFile::copy does not overwrite an existing file, so any earlier copy goes first.
    QFile::remove(target);
    return QFile::copy(shippedDir() + "/" + fileName, target);
}

void TempDataDir::copyAllShipped() const
{
    const QDir dir(shippedDir());
    for (const QString &name : dir.entryList(QDir::Files))
        copyShipped(name);
}
