#include "data/ImportazioneTemperature.h"

#include "data/CsvStaging.h"
#include "data/ImportTables.h"
#include "data/ProvinceName.h"
#include "data/Tem.h"
#include "runtime/DBServer.h"
#include "runtime/FileSpec.h"

#include <QFileInfo>
#include <QRegularExpression>

ImportazioneTemperature::Nomi ImportazioneTemperature::nomi(
    const QString &csvPath, const QString &dataDirectory)
{
    Nomi nomi;
    const QString file = ProvinceName::fromFileName(QFileInfo(csvPath).fileName());
    // The name is the file's less its last four characters; without a point
    // and three characters there, a cut would eat into the name itself.
    static const QRegularExpression extension(QStringLiteral("^.+\\.[^.]{3}$"));
    if (!extension.match(file).hasMatch()) {
        nomi.errore = QStringLiteral("Il nome del file \"%1\" non termina con un'estensione di "
                                     "tre lettere come \".csv\".")
                          .arg(file);
        return nomi;
    }
    const QString provincia = ProvinceName::forUserTable(file.chopped(4));
    nomi.errore = ProvinceName::error(provincia);
    if (!nomi.errore.isEmpty())
        return nomi;
    nomi.nuovaProvincia = provincia;
    // The table keeps the letters of the CSV file's name ("Bologna.CSV" gives
    // "+ Bologna.tem"); the province's name in capitals finds it all the same,
    // as tables are found without regard to letter case. Trailing blanks go,
    // as they go from the province's name.
    QString base = file.chopped(4);
    while (base.endsWith(QLatin1Char(' ')))
        base.chop(1);
    nomi.nomeFile
        = resolveFilePath(dataDirectory + QStringLiteral("+ ") + base + QStringLiteral(".tem"));
    return nomi;
}

std::vector<StrictCsv::Column> ImportazioneTemperature::colonne()
{
    const QString gradi
        = QStringLiteral("Numero con 1 decimale, il punto come segno decimale (es. 12.5)");
    return {
        { .name = QStringLiteral("nr. progressivo del giorno"),
            .field = { QStringLiteral("NPROG"), 'N', 3, 0 },
            .minimum = 1,
            .maximum = 366,
            .format = QStringLiteral("Numero con 0 decimali, da 1 a 366") },
        { .name = QStringLiteral("data"),
            .field = { QStringLiteral("DATA"), 'D', 8, 0 },
            .format = QStringLiteral("GG/MM/AAAA") },
        { .name = QStringLiteral("temp. max"),
            .field = { QStringLiteral("MAX"), 'N', 5, 2 },
            .format = gradi },
        { .name = QStringLiteral("temp. min"),
            .field = { QStringLiteral("MIN"), 'N', 5, 2 },
            .format = gradi },
    };
}

ImportazioneTemperature::FileAppoggio ImportazioneTemperature::fileAppoggio(
    const QString &dataDirectory)
{
    const QString n = CsvStaging::numeroCorsa(dataDirectory, { QLatin1String(kPrefissoAppoggio) });
    return { dataDirectory + QLatin1String(kPrefissoAppoggio) + n + QStringLiteral(".dbf") };
}

QString ImportazioneTemperature::importa(const QString &csvFile, const FileAppoggio &files)
{
    return CsvStaging::converti(csvFile, colonne(), files.tabella, &CreaFile);
}
