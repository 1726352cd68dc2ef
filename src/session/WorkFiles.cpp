#include "session/WorkFiles.h"

#include "data/SessionState.h"
#include "runtime/FileSpec.h"

#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <cmath>

QString WorkFiles::sessionNumberAt(double secondsSinceMidnight)
{
    return QString::number(static_cast<qint64>(std::floor(secondsSinceMidnight + 0.5)));
}

bool WorkFiles::sessionFilesExist(const QString &dataDir, const QString &number)
{
    const QString names[] = { QStringLiteral("Utente") + number + QStringLiteral(".irr"),
        QStringLiteral("Utente") + number + QStringLiteral(".ntx"),
        QStringLiteral("Profilo") + number + QStringLiteral(".Irr") };
    for (const QString &name : names) {
        if (QFileInfo::exists(resolveFilePath(dataDir + name)))
            return true;
    }
    return false;
}

QString WorkFiles::freeSessionNumber(const QString &dataDir, double secondsSinceMidnight)
{
    qint64 number = static_cast<qint64>(std::floor(secondsSinceMidnight + 0.5));
    while (sessionFilesExist(dataDir, QString::number(number)))
        ++number;
    return QString::number(number);
}

QString WorkFiles::freeSessionNumber(const QString &dataDir)
{
    const QTime now = QTime::currentTime();
    return freeSessionNumber(dataDir, now.msecsSinceStartOfDay() / 1000.0);
}

bool WorkFiles::eraseRegularFile(const QString &path)
{
    const QString resolved = resolveFilePath(path);
    const QFileInfo info(resolved);
    if (!info.exists() || !info.isFile() || info.isSymLink())
        return false;
    return QFile::remove(resolved);
}

void WorkFiles::eraseSessionFiles(const SessionState &state)
{
    const QString dir = SessionState::dataDirectory();
    // Empty names would point at ".irr", ".ntx" or the folder itself: files
    // this run never made.
    if (!state.cFileBilancio.isEmpty()) {
        eraseRegularFile(dir + state.cFileBilancio + QStringLiteral(".irr"));
        eraseRegularFile(dir + state.cFileBilancio + QStringLiteral(".ntx"));
    }
    if (!state.cFileProfilo.isEmpty())
        eraseRegularFile(dir + state.cFileProfilo);
}
