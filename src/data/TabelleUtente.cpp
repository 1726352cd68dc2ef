#include "data/TabelleUtente.h"

#include "data/CsvStaging.h"
#include "data/Province.h"
#include "runtime/DriverErrors.h"
#include "runtime/DriverMessages.h"
#include "runtime/FileSpec.h"
#include "runtime/WholeFile.h"

#include <QFile>
#include <cstring>
#include <optional>

namespace {
const QString kPrefisso = QStringLiteral("+ ");

QString senzaSpaziFinali(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// The first row whose name is exactly nome (the field's blank filling
// aside); the table is left at EOF when there is none. Nothing when a row
// cannot be read: it may be the one, and must not be added again.
std::optional<bool> trovaRiga(Province &province, const QString &nome)
{
    const QString cercato = senzaSpaziFinali(nome);
    bool letto = province.goTop();
    for (; letto && !province.eof(); letto = province.skip()) {
        if (senzaSpaziFinali(province.Nome().toString()) == cercato)
            return true;
    }
    if (!letto)
        return std::nullopt;
    return false;
}

// Why the last operation on the province table failed, as the end of a
// sentence; the driver's reason names the file.
QString motivo(const DriverMessages &messages, const Province &province)
{
    const QString why = messages.why(province);
    return why.isEmpty() ? QStringLiteral("errore della tabella") : asClause(why);
}

// Why the province table did not open: the driver's sentence names the file
// and says why.
QString nonAperta(const DriverMessages &messages, const Province &province)
{
    const QString why = messages.why(province);
    return why.isEmpty() ? QStringLiteral("Impossibile aprire la tabella delle province.")
                         : asSentence(why);
}
} // namespace

QStringList TabelleUtente::elenco(const QString &provinciaCorrente, QString *errore)
{
    QStringList nomi;
    DriverMessages messages;
    Province province;
    if (!province.isOpen()) {
        if (errore)
            *errore = nonAperta(messages, province);
        return nomi;
    }
    bool letto = province.goTop();
    for (; letto && !province.eof(); letto = province.skip()) {
        const QString nome = province.Nome().toString();
        if (nome.startsWith(kPrefisso) && nome.trimmed() != provinciaCorrente.trimmed())
            nomi << nome.trimmed();
    }
    // A row the file does not give would drop a table from the list unsaid.
    if (!letto && errore)
        *errore = QStringLiteral("L'elenco delle tabelle è incompleto: %1.")
                      .arg(motivo(messages, province));
    province.close();
    nomi.sort();
    return nomi;
}

QString TabelleUtente::scriviProvincia(const QString &nome, const QString &latitudine)
{
    DriverMessages messages;
    Province province;
    if (!province.isOpen())
        return nonAperta(messages, province);
    bool scritto = false;
    if (const std::optional<bool> trovata = trovaRiga(province, nome); trovata) {
        scritto = *trovata
            ? province.Latitud(latitudine)
            : province.append() && province.Nome(nome) && province.Latitud(latitudine);
    }
    scritto = province.commit() && scritto;
    const QString errore = scritto
        ? QString()
        : QStringLiteral("La provincia \"%1\" non è stata registrata: %2.")
              .arg(nome.trimmed(), motivo(messages, province));
    province.close();
    return errore;
}

QString TabelleUtente::elencoModificabile()
{
    DriverMessages messages;
    Province province;
    if (!province.isOpen())
        return nonAperta(messages, province);
    return province.damage();
}

QString TabelleUtente::installa(const QString &provvisorio, const QString &nomeFile)
{
    // Replaces the target in one step, synced as every whole-file
    // replacement is; QFile::rename would refuse an existing one.
    QString why;
    if (moveFileInto(provvisorio, nomeFile, why))
        return QString();
    const QString errore
        = QStringLiteral("Impossibile scrivere la tabella \"%1\": %2.").arg(nomeFile, why);
    CsvStaging::cancella(provvisorio);
    return errore;
}

QString TabelleUtente::rimuovi(const QString &nome, const QString &dataDirectory)
{
    if (const QString rifiuto = elencoModificabile(); !rifiuto.isEmpty())
        return QStringLiteral("La tabella non è stata rimossa: %1.").arg(asClause(rifiuto));
    const QString base = dataDirectory + nome.trimmed();
    QString errore;
    if (!CsvStaging::cancella(base + QStringLiteral(".tem"), &errore))
        return QStringLiteral("La tabella non è stata rimossa: %1.").arg(errore);
    CsvStaging::cancella(base + QStringLiteral(".ntx"));

    DriverMessages messages;
    Province province;
    if (!province.isOpen())
        return nonAperta(messages, province);
    // The table file is gone already: a row left behind is said, so the
    // user knows the list still names it.
    const std::optional<bool> trovata = trovaRiga(province, nome.trimmed());
    if (!trovata || (*trovata && !province.deleteRecord()) || !province.commit()) {
        const QString errore
            = QStringLiteral("La tabella è stata rimossa, ma non la sua riga nell'elenco delle "
                             "province: %1.")
                  .arg(motivo(messages, province));
        province.close();
        return errore;
    }
    // Refused while another window holds the table; the deleted row is
    // hidden meanwhile and goes at the next start.
    static_cast<void>(province.pack());
    province.close();
    return QString();
}
