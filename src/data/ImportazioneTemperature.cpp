#include "data/ImportazioneTemperature.h"

#include "data/CsvStaging.h"
#include "data/ImportTables.h"
#include "data/ProvinceName.h"
#include "data/Tem.h"
#include "runtime/DBServer.h"
#include "runtime/FileSpec.h"
#include "runtime/RuntimeSettings.h"

#include <QFileInfo>
#include <QRegularExpression>

ImportazioneTemperature::Nomi ImportazioneTemperature::nomi(
    const QString &csvPath, const QString &dataDirectory)
{
    Nomi nomi;
    const QString file = QFileInfo(csvPath).fileName();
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

QString ImportazioneTemperature::converti(const DBServer &testo, DBServer &tem)
{
    // In the order of the columns, so the first value refused is the one named.
    const QString colonne[] = { QStringLiteral("NPROG"), QStringLiteral("DATA"),
        QStringLiteral("MAX"), QStringLiteral("MIN") };
    for (const QString &colonna : colonne) {
        const QString cella = testo.fieldGet(colonna).toString().trimmed();
        const QVariant valore
            = colonna == QLatin1String("DATA") ? QVariant(CToD(cella)) : QVariant(Val(cella));
        if (!tem.fieldPut(colonna, valore))
            return QStringLiteral("il valore \"%1\" della colonna %2 non entra nella tabella "
                                  "delle temperature.")
                .arg(cella, colonna);
    }
    return QString();
}

ImportazioneTemperature::FileAppoggio ImportazioneTemperature::fileAppoggio(
    const QString &dataDirectory)
{
    const QString n = CsvStaging::numeroCorsa(
        dataDirectory, { QStringLiteral("Temp"), QStringLiteral("Provvisorio") });
    return { dataDirectory + QStringLiteral("Temp") + n + QStringLiteral(".dbf"),
        dataDirectory + QStringLiteral("Provvisorio") + n + QStringLiteral(".dbf") };
}

QString ImportazioneTemperature::importa(const QString &csvFile, const FileAppoggio &files)
{
    // Their failures show when the conversion opens them.
    CreaTemp(files.testo);
    CreaFile(files.tabella);
    return CsvStaging::converti(csvFile, files.testo, files.tabella, &converti);
}
