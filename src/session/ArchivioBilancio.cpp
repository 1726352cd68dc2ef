/*
 * Builds the archive paths, checks what lies at a path, and moves a table between disk and memory.
 * Paths go through resolveFilePath before any check or write. copiaTabella reads a table whole
 * into a byte array and scriviCopia writes such an array in one replacement, so a caller can read
 * every copy before it writes any file.
 */
#include "session/ArchivioBilancio.h"

#include "data/SessionState.h"
#include "data/StrutturaBilancio.h"
#include "runtime/DriverMessages.h"
#include "runtime/FileSpec.h"
#include "runtime/SystemErrorText.h"
#include "runtime/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace ArchivioBilancio {

QString cartella()
{
    return SessionState::dataDirectory() + QStringLiteral("Bilanci");
}

QString percorsoProfilo(const QString &percorsoBilancio)
{
    if (percorsoBilancio.size() < 3)
        return QString();
    // Example: "Bilanci/a.SAV" has 13 characters, so left(10) gives "Bilanci/a." and the result is
    // "Bilanci/a.ute".
    return percorsoBilancio.left(percorsoBilancio.size() - 3) + QStringLiteral("ute");
}

bool compatibile(const DBStructure &struttura)
{
    // The advice field is the last of the balance's: an archive is ours when
    // it has at least as many fields and that one as wide as ours.
    constexpr StrutturaBilancio::Campo consiglio = StrutturaBilancio::Risultato;
    // The size test comes first so that the subscript never runs past the structure.
    return struttura.size() > std::size_t(consiglio)
        && struttura[std::size_t(consiglio)].length
        == StrutturaBilancio::forma(consiglio).lunghezza;
}

bool esisteFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    return QFileInfo(resolveFilePath(path)).isFile();
}

QString tipoNonFile(const QString &path)
{
    struct stat st
    {
    };
    // stat follows links and fails when nothing is there; that case and a regular file both give
    // an empty text.
    if (path.isEmpty() || ::stat(QFile::encodeName(resolveFilePath(path)).constData(), &st) != 0
        || S_ISREG(st.st_mode))
        return QString();
    return kindOfNonRegularFile(st.st_mode);
}

bool solaLettura(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QByteArray file = QFile::encodeName(resolveFilePath(path));
    struct stat st
    {
    };
    if (::stat(file.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // No write bit for anyone counts as read-only. Otherwise only an EACCES refusal for this user
    // counts; any other access failure does not.
    return (st.st_mode & 0222) == 0 || (::access(file.constData(), W_OK) != 0 && errno == EACCES);
}

// The file a save to path writes: a save follows links to the end of their
// chain, so a name that is a link is the file it leads to.
static QString fileScritto(const QString &path)
{
    const QString resolved = resolveFilePath(path);
    QString why;
    // The reason replacedFile gives is dropped. When it finds no end, the name's absolute path
    // stands for the file.
    const QString end = replacedFile(resolved, why);
    return end.isEmpty() ? QFileInfo(resolved).absoluteFilePath() : end;
}

bool stessoFile(const QString &a, const QString &b)
{
    return fileScritto(a).compare(fileScritto(b), Qt::CaseInsensitive) == 0;
}

QStringList fileDiLavoro(const SessionState &state)
{
    const QString dir = SessionState::dataDirectory();
    QStringList files;
    // Entries are skipped for empty names, so the list holds between none and three paths.
    if (!state.cFileBilancio.isEmpty())
        files << dir + state.cFileBilancio + QStringLiteral(".irr")
              << dir + state.cFileBilancio + QStringLiteral(".ntx");
    if (!state.cFileProfilo.isEmpty())
        files << dir + state.cFileProfilo;
    return files;
}

bool copiaTabella(const QString &source, bool shared, QByteArray &copia, QString *errore)
{
    DriverMessages errori;
    DBServer table(source, shared);
    // The copy is tried only on an open table; either failure takes its message from the table.
    if (table.isOpen() && table.copyDBBytes(copia))
        return true;
    *errore = errori.why(table);
    return false;
}

bool scriviCopia(const QByteArray &copia, const QString &to, QString *errore)
{
    QString why;
    if (saveFileWhole(to, copia, why))
        return true;
    *errore = QStringLiteral("Impossibile scrivere \"%1\": %2.").arg(to, why);
    return false;
}

} // namespace ArchivioBilancio
