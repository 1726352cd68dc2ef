#pragma once

#include "runtime/DBServer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class SessionState;

// The archive pair of a balance: the balance copy (normally "<folder
// Bilanci>/<name>.SAV") and its profile copy at the same path with the last
// three characters replaced by "ute". Neither copy has an index.
namespace ArchivioBilancio {
// The folder where the archive dialogs start: data folder + "Bilanci".
QString cartella();

// The profile copy that pairs with a balance copy: the path without its last
// three characters, then "ute" (characters are counted, the extension is not
// looked for). Empty when the path is shorter than three characters.
QString percorsoProfilo(const QString &percorsoBilancio);

// An archived balance is taken as ours when its 15th field is 13 characters
// long (the advice field); older layouts have fewer fields or a shorter one.
bool compatibile(const DBStructure &struttura);

// Whether a regular file is at path (the name matched without regard to case).
bool esisteFile(const QString &path);
// What is at path (matched as esisteFile does, its links followed) when it
// is no regular file, as kindOfNonRegularFile says it: "una cartella", "una
// pipe (FIFO)"...; empty for a regular file or nothing there.
QString tipoNonFile(const QString &path);
// Whether the file at path (matched and followed as above) is one its user
// made read-only: the user may not write it, or nobody may (root may write
// anything, and would otherwise never see a file as read-only).
bool solaLettura(const QString &path);
// Whether a save to either path would write the same file: each is
// followed to the end of its links, as a save follows them, and the letters
// are compared without regard to case, as the program matches every file
// name.
bool stessoFile(const QString &a, const QString &b);
// The session's three work files (balance, its date index, profile), as full paths.
QStringList fileDiLavoro(const SessionState &state);

// The copy of the table at source (opened shared, or for exclusive use so
// that nobody changes it halfway through) that a save or a load puts where
// it goes: a new table with its fields and its live records in order
// (DBServer::copyDBBytes), read whole before any file is written; false with
// *errore saying why. A table cut short, holding records beyond its
// header's count, or with a record the disk does not give is refused in
// the driver's one sentence (DBServer::damage, or the failed read's).
[[nodiscard]] bool copiaTabella(
    const QString &source, bool shared, QByteArray &copia, QString *errore);

// Puts copia at to through one whole-file replacement (saveFileWhole): to
// is replaced at once, never left half written, and on the disk when it
// says so; the links that lead to it stay, and the file at their end is
// the one replaced. On failure *errore says why, naming to.
[[nodiscard]] bool scriviCopia(const QByteArray &copia, const QString &to, QString *errore);
} // namespace ArchivioBilancio
