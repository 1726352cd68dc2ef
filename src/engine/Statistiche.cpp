#include "engine/Statistiche.h"

#include "data/StrutturaBilancio.h"
#include "runtime/DBServer.h"
#include "runtime/XBaseFunctions.h"

namespace {

QDate dataDelRecord(const DBServer &server)
{
    return server.fieldGet(StrutturaBilancio::nome(StrutturaBilancio::Data)).toDate();
}

double numero(const DBServer &server, StrutturaBilancio::Campo campo)
{
    return server.fieldGet(StrutturaBilancio::nome(campo)).toDouble();
}

// Moves to the first record dated giorno, or past the last record when the
// balance has none: a plain scan, since the balance carries no index. False
// when a move is refused (the record being left keeps a change the file did
// not take), which would otherwise keep the scan on one record for ever, or
// a record on the way cannot be read, which is no end of the balance.
bool trovaGiorno(DBServer &server, const QDate &giorno)
{
    if (!server.goTop())
        return false;
    while (!server.eof() && dataDelRecord(server) != giorno) {
        if (!server.skip())
            return false;
    }
    return true;
}

} // namespace

std::optional<double> Statistiche::mediaEtf() const
{
    if (giorni == 0)
        return std::nullopt;
    return sommaEtf / giorni;
}

std::optional<double> Statistiche::mediaEtc() const
{
    if (giorni == 0)
        return std::nullopt;
    return sommaEtc / giorni;
}

LimitiBilancio LeggiLimitiBilancio(DBServer &server)
{
    LimitiBilancio limiti;
    const bool ultimo = server.goBottom();
    if (ultimo && !server.eof())
        limiti.ultimaData = dataDelRecord(server);
    const bool primo = ultimo && server.goTop();
    if (primo && !server.eof())
        limiti.primaData = dataDelRecord(server);
    // A first or last day the file does not give is no end of the balance.
    if (!primo && server.isOpen())
        limiti = LimitiBilancio { .primaData = {}, .ultimaData = {}, .danno = server.status() };
    return limiti;
}

bool PeriodoValido(const QDate &inizio, const QDate &fine, const LimitiBilancio &limiti)
{
    if (!inizio.isValid() || !fine.isValid())
        return false;
    if (!limiti.primaData.isValid() || !limiti.ultimaData.isValid())
        return false;
    return limiti.primaData <= inizio && inizio <= fine && fine <= limiti.ultimaData;
}

Statistiche CalcolaStatistiche(DBServer &bilancio, const QDate &inizio, const QDate &fine)
{
    Statistiche s;
    // The grid attached to the server must not follow every skip of the scan.
    bilancio.suspendNotification();
    // A value read as null because its text is damaged would count as 0.
    const int danneggiatiPrima = bilancio.damagedReads();
    bool mosso = trovaGiorno(bilancio, inizio);
    // Stops at the first record after the period even when the day right
    // after the end is missing from the balance.
    while (mosso && !bilancio.eof()) {
        const QDate giorno = dataDelRecord(bilancio);
        if (giorno.isValid() && giorno > fine)
            break;
        const double irri = numero(bilancio, StrutturaBilancio::Irri);
        const double prec = numero(bilancio, StrutturaBilancio::Prec);
        s.sommaIrri += irri;
        if (irri > 0)
            ++s.giorniIrrigazione;
        s.sommaPrec += prec;
        if (prec > 0)
            ++s.giorniPioggia;
        s.sommaEtf += numero(bilancio, StrutturaBilancio::Etf);
        s.sommaEtc += numero(bilancio, StrutturaBilancio::Etc);
        ++s.giorni;
        if (bilancio.damagedReads() > danneggiatiPrima)
            break;
        mosso = bilancio.skip();
    }
    if (!bilancio.damage().isEmpty())
        s = Statistiche { .danno = bilancio.damage() };
    else if (!mosso || bilancio.damagedReads() > danneggiatiPrima)
        s = Statistiche { .danno = bilancio.status() };
    if (mosso)
        trovaGiorno(bilancio, inizio);
    bilancio.resetNotification();
    bilancio.notify(NotifyFileChange);
    return s;
}

QString FormattaStatistica(double value, int decimals)
{
    const QString text = Str(value, 8, decimals);
    if (!text.startsWith(QLatin1Char('*')))
        return text;
    // Wider than its field: shown whole instead of as asterisks.
    double r = Round(value, decimals);
    if (r == 0.0)
        r = 0.0;
    return QString::number(r, 'f', decimals);
}

QString FormattaStatistica(const std::optional<double> &value, int decimals)
{
    return value ? FormattaStatistica(*value, decimals) : QString();
}
