#include "session/ProgramSetup.h"

#include "data/CsvStaging.h"
#include "data/ImportazionePrecipitazioni.h"
#include "data/ImportazioneTemperature.h"
#include "data/SessionState.h"
#include "runtime/FolderNote.h"
#include "runtime/RuntimeSettings.h"
#include "runtime/Temporaries.h"
#include "session/DataFolder.h"
#include "session/ProvinceTableRepair.h"
#include "session/WorkFiles.h"

#include <QDir>

namespace ProgramSetup {

namespace {

    // The archives' folder: in the data folder, but it may be a link to
    // another disk (a share, a stick).
    QString bilanci()
    {
        return SessionState::dataDirectory() + QStringLiteral("Bilanci");
    }

} // namespace

void applyRuntimeSettings()
{
    // Numbers already keep the point: the application object put them back
    // in C (ProgramApplication). Dates as text are dd/mm/yyyy whatever the
    // locale (DToC).
    RuntimeSettings::setExclusive(false);
    RuntimeSettings::setEpoch(1960);
    RuntimeSettings::setDeleted(true);
    RuntimeSettings::setDefault(SessionState::dataDirectory());
    // The folders the start cleans; a temporary anywhere else is noted first.
    FolderNote::set(SessionState::dataDirectory(), { bilanci() });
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

namespace {

    // The notice of the journals settled at start: said, one sentence each, from dataDir.
    // A blank line parts the notices, each of which wraps to a few lines.
    QString journalNotice(const QStringList &said, const QString &dataDir)
    {
        const QString between = QStringLiteral("\n\n");
        // Each sentence names a table and a path, and wraps to a few lines in
        // the box: past this many the rest are counted, with the folder where
        // the journals set aside lie.
        constexpr qsizetype kLines = 5;
        if (said.size() <= kLines)
            return said.join(between);
        QStringList lines = said.first(kLines - 1);
        lines << QStringLiteral(
            "E altri %1 avvisi sui giornali delle modifiche interrotte della "
            "cartella \"%2\": quelli messi da parte vi restano come file nascosti, "
            "con il nome che contiene \"-scartato\".")
                     .arg(said.size() - lines.size())
                     .arg(QDir::toNativeSeparators(QDir::cleanPath(dataDir)));
        return lines.join(between);
    }

} // namespace

QString settleJournals()
{
    const QString dataDir = SessionState::dataDirectory();
    return journalNotice(WorkFiles::settleJournals(dataDir), dataDir);
}

QStringList removeLeftovers()
{
    const QString dataDir = SessionState::dataDirectory();
    QStringList removed = Temporaries::removeStale(dataDir);
    if (Temporaries::enterFolder(dataDir))
        removed += CsvStaging::rimuoviAvanzi(dataDir,
            { QLatin1String(ImportazioneTemperature::kPrefissoAppoggio),
                QLatin1String(ImportazionePrecipitazioni::kPrefissoAppoggio) });
    return removed;
}

QStringList removeLeftoversElsewhere()
{
    return FolderNote::lookOutside({ bilanci() });
}

void startRemovingLeftoversElsewhere()
{
    FolderNote::lookOutsideInBackground({ bilanci() });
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
