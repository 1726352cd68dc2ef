#include "data/ImportazionePrecipitazioni.h"

#include "data/CsvStaging.h"
#include "data/ImportTables.h"
#include "runtime/DBServer.h"
#include "runtime/DriverMessages.h"
#include "runtime/RuntimeSettings.h"

namespace ImportazionePrecipitazioni {

std::vector<StrictCsv::Column> colonne()
{
    const QString numero
        = QStringLiteral("Numero con 1 decimali, il punto come segno decimale (es. 12.5)");
    // An empty rain or irrigation cell is a day without it, as the import
    // has always read it; text that is no number is refused.
    return {
        { .name = QStringLiteral("data"),
            .field = { QStringLiteral("DATA"), 'D', 8, 0 },
            .format = QStringLiteral("Data (GG/MM/AAAA)") },
        { .name = QStringLiteral("precipitazioni"),
            .field = { QStringLiteral("PREC"), 'N', 5, 1 },
            .emptyAllowed = true,
            .format = numero },
        { .name = QStringLiteral("irrigazioni"),
            .field = { QStringLiteral("IRRI"), 'N', 5, 1 },
            .emptyAllowed = true,
            .format = numero },
    };
}

FileAppoggio fileAppoggio(const QString &dataDirectory)
{
    const QString n = CsvStaging::numeroCorsa(dataDirectory, { QStringLiteral("Tabella") });
    return { dataDirectory + QStringLiteral("Tabella") + n + QStringLiteral(".dbf") };
}

QString importa(const QString &csvFile, const FileAppoggio &files)
{
    return CsvStaging::converti(csvFile, colonne(), files.tabella, &CreaTabella);
}

std::vector<RigaPrecipitazioni> leggi(const QString &path, QString *errore)
{
    DriverMessages messages;
    std::vector<RigaPrecipitazioni> righe;
    DBServer tabella(path, true, true);
    if (!tabella.isOpen()) {
        if (errore)
            *errore = QStringLiteral("Impossibile leggere la tabella \"%1\": %2")
                          .arg(path, messages.why(tabella));
        return righe;
    }
    for (tabella.goTop(); !tabella.eof(); tabella.skip()) {
        RigaPrecipitazioni r;
        r.data = tabella.fieldGet(QStringLiteral("DATA")).toDate();
        r.prec = tabella.fieldGet(QStringLiteral("PREC")).toDouble();
        r.irri = tabella.fieldGet(QStringLiteral("IRRI")).toDouble();
        righe.push_back(r);
    }
    tabella.close();
    if (errore)
        errore->clear();
    return righe;
}

} // namespace ImportazionePrecipitazioni
