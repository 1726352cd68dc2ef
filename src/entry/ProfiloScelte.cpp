#include "entry/ProfiloScelte.h"

#include "data/SessionState.h"
#include "runtime/DBServer.h"

namespace {
QString fileProfilo()
{
    return SessionState::dataFile(session().cFileProfilo);
}
} // namespace

namespace ProfiloScelte {

QString leggi(ProfiloUtente::Field campo)
{
    if (session().cFileProfilo.isEmpty())
        return QString();
    DBServer profilo(fileProfilo());
    if (!profilo.isOpen())
        return QString();
    profilo.goTop();
    const QString valore = profilo.eof() ? QString() : profilo.fieldGet(campo).toString().trimmed();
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
