#include "session/ProgramSetup.h"

#include "data/SessionState.h"
#include "runtime/DBServer.h"
#include "runtime/FileSpec.h"
#include "runtime/RuntimeSettings.h"
#include "session/DataFolder.h"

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

void prepareDataFolder(const QString &shareFolder)
{
    DataFolder::prepare(SessionState::dataDirectory(), shareFolder + QStringLiteral("/tables"));
    // The import's help text invites the user to try its example, and its
    // file dialog opens in the data folder: the example must be there.
    DataFolder::prepare(SessionState::dataDirectory(), shareFolder + QStringLiteral("/examples"));
}

bool repairProvinceTable()
{
    const QString dir = SessionState::dataDirectory();
    if (!FileSpec(dir + QStringLiteral("Province.IRR")).find())
        return false;
    DBServer province(dir + QStringLiteral("Province.IRR"), false);
    if (!province.isOpen())
        return false;
    // A province table installed read-only is used as it is: nothing to pack.
    const bool packed = province.isReadOnly() || province.pack();
    const bool indexed = province.createIndex(
        resolveFilePath(dir + QStringLiteral("Province.ntx")), QStringLiteral("_Field->Nome"));
    province.close();
    return packed && indexed;
}

} // namespace ProgramSetup
