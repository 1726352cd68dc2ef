#pragma once

#include <QString>

class SessionState;

// Loading an archive pair over the session's work files, apart from the
// dialog that chooses it. Everything that can refuse the load is checked
// before a work file is touched, so a refused load changes nothing.
namespace CaricamentoArchivio {
inline const QString kFileNonValido = QStringLiteral("File non valido!!");
inline const QString kNonCompatibile
    = QStringLiteral("Il bilancio non è di Tervanola2005 o superiore!!");
inline const QString kProvinciaSconosciuta
    = QStringLiteral("Attenzione - Il profilo non è stato caricato perchè non corrispondente alle "
                     "province esistenti!!");
inline const QString kProfiloMancante
    = QStringLiteral("Attenzione - Il profilo non è stato trovato: verificare che quello corrente "
                     "sia corretto!!");
inline const QString kRiuscito = QStringLiteral("Caricamento Bilancio Riuscito");
inline const QString kInCorso = QStringLiteral("Caricamento in corso");

// The archived profile's values, read by field position.
struct Profilo
{
    QString utente;
    QString bietola;
    QString rotolone;
    double vi = 0;
    double eff = 0;
};

// What a load will do, as found by verifica().
struct Piano
{
    QString percorso; // the archive's path as chosen
    QString bilancio; // the balance copy on disk
    QString profilo; // the profile copy on disk; empty when there is none
    Profilo valori; // read from the profile copy
    QString provincia; // its province, trimmed
};

// Checks the archive at percorso: a file, a readable table, our balance
// layout, and, when its profile copy is there, a readable profile of a known
// province whose temperature table exists. Returns the refusal to show, empty
// when the load may go on (piano then says what to do).
[[nodiscard]] QString verifica(const QString &percorso, Piano &piano);

// Copies the pair over the work files (both read whole first, then each
// written in place through one replacement), names the work files when the session has none yet,
// and takes the archived profile into the session. Returns the failure to show, empty on success.
// On failure the session and its work files are as before, except when the profile could not be put
// in place after the balance was (the message says so).
[[nodiscard]] QString carica(const Piano &piano, SessionState &state);
} // namespace CaricamentoArchivio
