#include "entry/ProfiloScelte.h"

#include "data/SessionState.h"
#include "runtime/DBServer.h"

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
    default:
        return QString();
    }
}
} // namespace

namespace ProfiloScelte {

QString leggi(ProfiloUtente::Field campo)
{
    if (session().cFileProfilo.isEmpty())
        return predefinito(campo);
    DBServer profilo(fileProfilo());
    if (!profilo.isOpen())
        return predefinito(campo);
    profilo.goTop();
    const QString valore
        = profilo.eof() ? predefinito(campo) : profilo.fieldGet(campo).toString().trimmed();
    profilo.close();
    return valore;
}

bool scrivi(ProfiloUtente::Field campo, const QString &valore)
{
    if (session().cFileProfilo.isEmpty())
        return false;
    DBServer profilo(fileProfilo());
    if (!profilo.isOpen())
        return false;
    profilo.goTop();
    const bool scritto = !profilo.eof() && profilo.fieldPut(campo, valore);
    profilo.close();
    return scritto;
}

} // namespace ProfiloScelte
