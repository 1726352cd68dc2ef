#include "data/ImportazionePrecipitazioni.h"

#include "data/CsvStaging.h"
#include "data/ImportTables.h"
#include "data/StrutturaBilancio.h"
#include "runtime/DBServer.h"
#include "runtime/DriverMessages.h"

namespace ImportazionePrecipitazioni {

std::vector<StrictCsv::Column> colonne()
{
    const QString numero
        = QStringLiteral("Numero con 1 decimale, il punto come segno decimale (es. 12.5)");
    // An empty rain or irrigation cell is a day without it, as the import
    // has always read it; text that is no number is refused. Each value goes
    // into the balance's own field, so it is checked against that field.
    using namespace StrutturaBilancio;
    return {
        { .name = QStringLiteral("data"),
            .field = campoDbf(Data),
            .format = QStringLiteral("Data (GG/MM/AAAA)") },
        { .name = QStringLiteral("precipitazioni"),
            .field = campoDbf(Prec),
            .emptyAllowed = true,
            .format = numero },
        { .name = QStringLiteral("irrigazioni"),
            .field = campoDbf(Irri),
            .emptyAllowed = true,
            .format = numero },
    };
}

FileAppoggio fileAppoggio(const QString &dataDirectory)
{
    const QString n = CsvStaging::numeroCorsa(dataDirectory, { QLatin1String(kPrefissoAppoggio) });
    return { dataDirectory + QLatin1String(kPrefissoAppoggio) + n + QStringLiteral(".dbf") };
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
        // The driver's sentence names the table and says why.
        const QString why = messages.why(tabella);
        if (errore)
            *errore = why.isEmpty()
                ? QStringLiteral("Impossibile leggere la tabella \"%1\".").arg(path)
                : asSentence(why);
        return righe;
    }
    // A table cut short, or holding rows beyond its header's count, would
    // hand on only part of its rows.
    if (const QString danno = tabella.damage(); !danno.isEmpty()) {
        if (errore)
            *errore = danno;
        return righe;
    }
    const int danneggiatiPrima = tabella.damagedReads();
    bool letto = tabella.goTop();
    for (; letto && !tabella.eof(); letto = tabella.skip()) {
        RigaPrecipitazioni r;
        r.data = tabella.fieldGet(StrutturaBilancio::nome(StrutturaBilancio::Data)).toDate();
        r.prec = tabella.fieldGet(StrutturaBilancio::nome(StrutturaBilancio::Prec)).toDouble();
        r.irri = tabella.fieldGet(StrutturaBilancio::nome(StrutturaBilancio::Irri)).toDouble();
        righe.push_back(r);
    }
    // A row the file does not give ends no import short without a word, and
    // a cell whose text is no number or date is no rain of 0 or a day the
    // balance lacks: the driver's sentence names the table and the record.
    if (!letto || tabella.damagedReads() > danneggiatiPrima) {
        if (errore)
            *errore = asSentence(messages.why(tabella));
        righe.clear();
        return righe;
    }
    tabella.close();
    if (errore)
        errore->clear();
    return righe;
}

} // namespace ImportazionePrecipitazioni
