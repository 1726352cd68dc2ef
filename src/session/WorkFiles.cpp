/*
 * Names, probes and erases the work files of one session in the data folder, and settles the
 * journals that interrupted table changes left there. freeSessionNumber rounds the clock's seconds
 * since midnight and counts up until sessionFilesExist finds none of the three names.
 * eraseSessionFiles sends each name through eraseOrLog to eraseRegularFile, which removes only a
 * regular file and then any journal beside it. settleJournals walks the folder's journals: it
 * removes those of work files that are gone, and opens every other table once, gathering what the
 * driver said.
 */
#include "session/WorkFiles.h"

#include "data/SessionState.h"
#include "runtime/DBServer.h"
#include "runtime/DriverErrors.h"
#include "runtime/DriverMessages.h"
#include "runtime/FileSpec.h"
#include "runtime/TableJournal.h"
#include "runtime/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>
#include <cmath>

QString WorkFiles::sessionNumberAt(double secondsSinceMidnight)
{
    // Adding 0.5 before floor rounds halves up: 3600.4 gives "3600" and 3600.5 gives "3601".
    return QString::number(static_cast<qint64>(std::floor(secondsSinceMidnight + 0.5)));
}

bool WorkFiles::sessionFilesExist(const QString &dataDir, const QString &number)
{
    const QString names[] = { QStringLiteral("Utente") + number + QStringLiteral(".irr"),
        QStringLiteral("Utente") + number + QStringLiteral(".ntx"),
        QStringLiteral("Profilo") + number + QStringLiteral(".Irr") };
    // Any one of the three names existing is enough to make the number taken.
    for (const QString &name : names) {
        if (QFileInfo::exists(resolveFilePath(dataDir + name)))
            return true;
    }
    return false;
}

QString WorkFiles::freeSessionNumber(const QString &dataDir, double secondsSinceMidnight)
{
    qint64 number = static_cast<qint64>(std::floor(secondsSinceMidnight + 0.5));
    // From the rounded clock upward: at 3600.4 the first try is 3600, and if Utente3600.irr exists
    // the next is 3601, ending at the first number with none of the three files.
    while (sessionFilesExist(dataDir, QString::number(number)))
        ++number;
    return QString::number(number);
}

QString WorkFiles::freeSessionNumber(const QString &dataDir)
{
    const QTime now = QTime::currentTime();
    // Dividing by 1000.0 keeps the milliseconds, so the overload rounds to the nearest second
    // rather than truncating.
    return freeSessionNumber(dataDir, now.msecsSinceStartOfDay() / 1000.0);
}

bool WorkFiles::eraseRegularFile(const QString &path, QString *why)
{
    const QString resolved = resolveFilePath(path);
    const QFileInfo info(resolved);
    // A missing file, a folder or a link returns false with why untouched, so eraseOrLog stays
    // silent for them.
    if (!info.exists() || !info.isFile() || info.isSymLink())
        return false;
    QString reason;
    if (!removeFile(resolved, reason)) {
        if (why)
            *why = QStringLiteral("impossibile eliminare \"%1\": %2").arg(resolved, reason);
        return false;
    }
    // A journal of the file, left by a change that could not finish, goes
    // with it: it must never meet a new file of the same name.
    QString journalWhy;
    // Reached only after the file itself is gone; when the file cannot be removed, its journal
    // stays too.
    if (!TableJournal::remove(TableJournal::pathFor(resolved), journalWhy)) {
        if (why)
            *why = journalWhy;
        return false;
    }
    return true;
}

void WorkFiles::eraseOrLog(const QString &path)
{
    QString why;
    // An empty why means there was nothing to erase, so only real removal failures reach the log.
    if (!eraseRegularFile(path, &why) && !why.isEmpty())
        reportError(why);
}

void WorkFiles::eraseSessionFiles(const SessionState &state)
{
    const QString dir = SessionState::dataDirectory();
    // Empty names would point at ".irr", ".ntx" or the folder itself: files
    // this run never made.
    if (!state.cFileBilancio.isEmpty()) {
        // The balance and its index share one base name and differ only in extension, while the
        // profile name is used as it stands.
        eraseOrLog(dir + state.cFileBilancio + QStringLiteral(".irr"));
        eraseOrLog(dir + state.cFileBilancio + QStringLiteral(".ntx"));
    }
    if (!state.cFileProfilo.isEmpty())
        eraseOrLog(dir + state.cFileProfilo);
}

bool WorkFiles::isWorkFileName(const QString &name)
{
    // Built once and anchored at both ends, so "Profilo123.IRR" matches but "Utente123.ntx" does
    // not, and a journal of a vanished index is kept.
    static const QRegularExpression work(QStringLiteral("^(utente|profilo)[0-9]+\\.irr$"),
        QRegularExpression::CaseInsensitiveOption);
    return work.match(name).hasMatch();
}

QStringList WorkFiles::settleJournals(const QString &dataDir)
{
    QStringList said;
    // Journal names start with a dot, so Hidden is needed for them to be listed; sorting by name
    // keeps the messages in a stable order.
    const QFileInfoList journals = QDir(dataDir).entryInfoList(
        { QStringLiteral(".*-journal") }, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &journal : journals) {
        const QString table = TableJournal::tableFor(journal.absoluteFilePath());
        // A journal whose name tableFor cannot map to a table is left alone.
        if (table.isEmpty())
            continue;
        const QFileInfo tableFile(table);
        // A dangling link counts as present, so its journal is not removed here but goes on to the
        // open below.
        if (!tableFile.exists() && !tableFile.isSymLink()) {
            if (!isWorkFileName(tableFile.fileName()))
                continue; // a table the user may put back
            QString why;
            if (TableJournal::remove(journal.absoluteFilePath(), why))
                said << QStringLiteral("Il giornale delle modifiche interrotte del file di lavoro "
                                       "%1, che non esiste più, è stato eliminato.")
                            .arg(tableFile.fileName());
            else
                said << why;
            continue;
        }
        // Made before the open so that all() afterwards returns what the opening said.
        const DriverMessages told;
        DBServer opened(table); // plays the journal back, or sets it aside and says so
        opened.close();
        said << told.all();
    }
    return said;
}
