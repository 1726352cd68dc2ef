#include "data/ImportazionePrecipitazioni.h"

#include "data/CsvStaging.h"
#include "data/DriverMessages.h"
#include "data/ImportTables.h"
#include "runtime/DBServer.h"
#include "runtime/RuntimeSettings.h"

namespace ImportazionePrecipitazioni {

QString converti(const DBServer &testo, DBServer &tabella)
{
    // In the order of the columns, so the first value refused is the one named.
    const QString colonne[]
        = { QStringLiteral("DATA"), QStringLiteral("PREC"), QStringLiteral("IRRI") };
    for (const QString &colonna : colonne) {
        const QString cella = testo.fieldGet(colonna).toString().trimmed();
        const QVariant valore
            = colonna == QLatin1String("DATA") ? QVariant(CToD(cella)) : QVariant(Val(cella));
        if (!tabella.fieldPut(colonna, valore))
            return QStringLiteral("il valore \"%1\" della colonna %2 non entra nella tabella "
                                  "delle precipitazioni.")
                .arg(cella, colonna);
    }
    return QString();
}

FileAppoggio fileAppoggio(const QString &dataDirectory)
{
    const QString n = CsvStaging::numeroCorsa(
        dataDirectory, { QStringLiteral("TabTemp"), QStringLiteral("Tabella") });
    return { dataDirectory + QStringLiteral("TabTemp") + n + QStringLiteral(".dbf"),
        dataDirectory + QStringLiteral("Tabella") + n + QStringLiteral(".dbf") };
}

QString importa(const QString &csvFile, const FileAppoggio &files)
{
    QString why;
    if (!CreaTabTemp(files.testo, &why) || !CreaTabella(files.tabella, &why)) {
        // The first may be there: nothing of a refused import stays behind.
        CsvStaging::cancella(files.testo);
        return why;
    }
    return CsvStaging::converti(csvFile, files.testo, files.tabella, &converti);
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
