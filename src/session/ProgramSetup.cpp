#include "session/ProgramSetup.h"

#include "data/SessionState.h"
#include "runtime/RuntimeSettings.h"
#include "session/DataFolder.h"
#include "session/ProvinceTableRepair.h"
#include "session/WorkFiles.h"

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
    // With no shipped tables found there is nothing to copy, but the folder
    // is made all the same. The import's help text invites the user to try
    // its example, and its file dialog opens in the data folder: the example
    // must be there.
    const QStringList sources = shareFolder.isEmpty()
        ? QStringList()
        : QStringList { shareFolder + QStringLiteral("/tables"),
              shareFolder + QStringLiteral("/examples") };
    QString failure;
    DataFolder::prepare(SessionState::dataDirectory(), sources, &failure);
    return failure;
}

QString settleJournals()
{
    return WorkFiles::settleJournals(SessionState::dataDirectory()).join(QLatin1Char('\n'));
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
