/*
 * Creates an empty table file. It resolves the path, adds ".dbf" when the name has no extension,
 * checks the fields, then writes the file from the fields' layout. Each failure sets error() and
 * reports it, naming the path as the caller gave it.
 */
#include "runtime/DBFileSpec.h"

#include "runtime/DriverErrors.h"
#include "runtime/FileSpec.h"
#include "runtime/TableFileWriter.h"

bool DBFileSpec::create(const QString &path, const DBStructure &fields)
{
    m_error.clear();
    QString target = resolveFilePath(path);
    if (FileSpec(target).extension().isEmpty())
        target = resolveFilePath(target + QStringLiteral(".dbf"));
    // The fields are checked before anything is written, so bad fields leave any file already at
    // the target as it was.
    const QString why = DbfFormat::checkFields(fields);
    if (!why.isEmpty()) {
        m_error = QStringLiteral("Impossibile creare la tabella \"%1\": %2.").arg(path, why);
        reportError(m_error);
        return false;
    }
    QString error;
    if (!writeTableFile(
            target, tableFileBytes(DbfFormat::makeLayout(fields), QByteArray(), 0), error)) {
        m_error = QStringLiteral("Impossibile creare la tabella \"%1\": %2.").arg(path, error);
        reportError(m_error);
        return false;
    }
    return true;
}
