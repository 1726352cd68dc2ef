#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

class SessionState;

// Saving the session's work balance and profile as an archive pair, apart
// from the dialog that chooses the name.
namespace SalvataggioArchivio {
inline const QString kNomeMancante = QStringLiteral("Nome Mancante!!");
inline const QString kNomeNonCorretto = QStringLiteral("Nome File non corretto !!");
inline const QString kFileEsiste = QStringLiteral("Attenzione il file esiste già !!");
inline const QString kSostituirlo = QStringLiteral(" Sostituirlo ? ");

// A day as the archive names carry it: "08-12-2026".
QString dataOggi(const QDate &today);
// The name the file dialog proposes: the last archive of the session, else
// the trimmed province, a blank, the day and ".SAV" (no folder).
QString nomeProposto(const SessionState &state, const QDate &today);
// The path the save dialog opens with: the last archive of the session, else
// the proposed name in the folder "Bilanci" of the data folder.
QString percorsoProposto(const SessionState &state, const QDate &today);

// Why name cannot be saved to; empty when it can. Besides an empty name and
// a blank before a dot, it refuses a name whose profile copy would be the
// balance copy itself (the same name, or two names whose links lead to one
// file), a work file of the session, or lie outside the balance copy's
// folder, and a name of either copy that leads to something no file may
// take the place of (a folder, a pipe, a socket, a device).
QString verificaNome(const QString &name, const SessionState &state);

// The question asked before the archive at name is replaced, under the
// title kFileEsiste: kSostituirlo, followed by which of the pair (the
// balance copy, its profile copy, or both) the user made read-only, so that
// the answer is given knowing it. Asked when the balance copy is there, and
// when a profile copy made read-only is there without it: a file the user
// protected is never replaced unasked. Empty when no question is due.
QString domandaSostituzione(const QString &name);

// The pair a save writes, as read from the work files.
struct Copie
{
    QByteArray bilancio;
    QByteArray profilo;
};

// Reads the work balance (for exclusive use, so that nobody changes it
// halfway through) and the work profile whole, as the pair a save writes.
// Returns the failure to show, empty on success: a table cut short, holding
// records beyond its header's count, or with a record the disk does not
// give is refused in the driver's words, before anything is asked or written.
[[nodiscard]] QString leggi(const SessionState &state, Copie &copie);

// Writes copie as the pair at name, each copy in place through one
// replacement, and records name as the session's archive only when both
// are in place. Returns the failure to show, empty on success.
[[nodiscard]] QString scrivi(const QString &name, const Copie &copie, SessionState &state);

// leggi, then scrivi: a work file that cannot be read whole leaves the
// archive as it was.
[[nodiscard]] QString salva(const QString &name, SessionState &state);
} // namespace SalvataggioArchivio
