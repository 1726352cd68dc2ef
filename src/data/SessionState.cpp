/*
 * Holds the one session of the process. The constructor and reset give every field its starting
 * value, session() hands out a single function-local instance, and dataDirectory and dataFile
 * build paths under the user's data location.
 */
#include "data/SessionState.h"

#include <QStandardPaths>

SessionState::SessionState()
{
    reset();
}

void SessionState::reset()
{
    cFileBilancio.clear();
    cFileProfilo.clear();
    cBilancioSalvato = QStringLiteral("Predefinito");
    cProvincia.clear();
    cFileTem.clear();
    cImpianto.clear();
    cAbilitazione = QStringLiteral("Operatore");
    cPasswordAmministratore = QStringLiteral("lucciola");
    cFileProvvisorio.clear();
    lInizializzato = false;
    nPrimaverile = 0;
    nEfficienza = 0.0;
    nVolumeIrriguo = 0.0;
    lRotolone = false;
    nPrimoGiorno = 0;
    lErroreFormula = false;
}

QString SessionState::dataDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Vesk/Zolvena/");
}

QString SessionState::dataFile(const QString &fileName)
{
    return dataDirectory() + fileName;
}

SessionState &session()
{
    // Built on the first call; the language runs this initialisation once.
    static SessionState state;
    return state;
}
