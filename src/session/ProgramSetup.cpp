#include "session/ProgramSetup.h"

#include "data/SessionState.h"
#include "runtime/RuntimeSettings.h"
#include "session/DataFolder.h"
#include "session/ProvinceTableRepair.h"

#include <QLocale>

namespace ProgramSetup {

void applyRuntimeSettings()
{
    // Numbers and dates as text follow the program's own conventions ("."
    // as decimal mark, dd/mm/yyyy), never the user's locale.
    QLocale::setDefault(QLocale::c());
    RuntimeSettings::setExclusive(false);
    RuntimeSettings::setEpoch(1960);
    RuntimeSettings::setDeleted(true);
    RuntimeSettings::setDefault(SessionState::dataDirectory());
}

void resetSession()
{
    session().reset();
    session().lInizializzato = false;
    session().cPasswordAmministratore = QStringLiteral("lucciola");
    session().cAbilitazione = QStringLiteral("Operatore");
    session().cBilancioSalvato = QStringLiteral("Predefinito");
}

QString prepareDataFolder(const QString &shareFolder)
{
    // The import's help text invites the user to try its example, and its
    // file dialog opens in the data folder: the example must be there.
    QString failure;
    DataFolder::prepare(SessionState::dataDirectory(),
        { shareFolder + QStringLiteral("/tables"), shareFolder + QStringLiteral("/examples") },
        &failure);
    return failure;
}

bool repairProvinceTable(QString *report, const QString &shippedTables)
{
    ProvinceTableRepair repair(SessionState::dataDirectory(), shippedTables);
    const bool sound = repair.run();
    if (report)
        *report = repair.report();
    return sound;
}

} // namespace ProgramSetup
