/*
 * Reads and writes the entry dialogs' two choices in the session profile, one field at a time.
 * leggi and scrivi each open the profile file by name with a fresh DBServer, go to its first
 * record and touch one field, so nothing stays open between calls. leggiScelte runs leggi twice
 * and turns the texts into flags: "S" means reset on, "A" means automatic Kc. An empty profile
 * name, a file that does not open or a file with no record gives the new-profile defaults.
 */
#include "entry/ProfiloScelte.h"

#include "data/SessionState.h"
#include "gui/MessageBoxes.h"
#include "runtime/DBServer.h"
#include "runtime/DriverMessages.h"

namespace {
QString fileProfilo()
{
    return SessionState::dataFile(session().cFileProfilo);
}

// What a new profile holds in the fields the dialogs read.
QString predefinito(ProfiloUtente::Field campo)
{
    switch (campo) {
    case ProfiloUtente::AZZERA:
        return ProfiloUtente::defaultAzzera;
    case ProfiloUtente::KC:
        return ProfiloUtente::defaultKc;
    // Fields without a listed default get an empty string, which matches neither "S" nor "A".
    default:
        return QString();
    }
}
} // namespace

namespace ProfiloScelte {

QString leggi(ProfiloUtente::Field campo, QString &illeggibile)
{
    if (session().cFileProfilo.isEmpty())
        return predefinito(campo);
    DBServer profilo(fileProfilo());
    if (!profilo.isOpen())
        return predefinito(campo);
    if (!profilo.goTop()) {
        illeggibile = QStringLiteral("Il profilo della sessione non si può leggere: %1.")
                          .arg(asClause(profilo.status()));
        return predefinito(campo);
    }
    // A file that opens with no record counts as a new profile, not as an unreadable one.
    const QString valore
        = profilo.eof() ? predefinito(campo) : profilo.fieldGet(campo).toString().trimmed();
    profilo.close();
    return valore;
}

Scelte leggiScelte(QWidget *owner)
{
    QString illeggibile;
    Scelte scelte;
    scelte.azzera = leggi(ProfiloUtente::AZZERA, illeggibile) == QLatin1String("S");
    scelte.kcAutomatico = leggi(ProfiloUtente::KC, illeggibile) == QLatin1String("A");
    // Both reads share one illeggibile, so a failing profile gives one box, not two.
    if (!illeggibile.isEmpty())
        ErrorBox(owner, illeggibile);
    return scelte;
}

bool scrivi(ProfiloUtente::Field campo, const QString &valore, QWidget *owner)
{
    if (session().cFileProfilo.isEmpty())
        return false;
    DBServer profilo(fileProfilo());
    bool scritto = profilo.isOpen();
    if (scritto) {
        profilo.goTop();
        // Short-circuit order: commit runs only after fieldPut succeeds, and any failed step
        // leaves scritto false.
        scritto = !profilo.eof() && profilo.fieldPut(campo, valore) && profilo.commit();
    }
    if (!scritto) {
        // An empty status is taken as a file that opened with no record.
        const QString perche = profilo.status().isEmpty()
            ? QStringLiteral("il profilo \"%1\" non ha record").arg(fileProfilo())
            : asClause(profilo.status());
        ErrorBox(
            owner, QStringLiteral("La scelta non è stata salvata nel profilo: %1.").arg(perche));
    }
    return scritto;
}

} // namespace ProfiloScelte
