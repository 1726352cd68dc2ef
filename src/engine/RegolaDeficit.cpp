#include "engine/RegolaDeficit.h"

#include "engine/CampoBilancio.h"

void FinestraZero::apriDopo(const QDate &giorno)
{
    primo = giorno.addDays(1);
    secondo = giorno.addDays(2);
}

Deficit regolaDeficit(bool azzera, std::optional<double> precedente, double etf, double prec,
    double irri, bool giornoZero)
{
    Deficit d;
    // The inputs are added as the decimals their fields hold, 15.96 of a
    // PREC text being 15.96 whatever decimals the field declares: neither a
    // binary fraction of the sum nor a rounding of a stored value decides
    // the tests below. Only the sum, not yet stored, is rounded, to DEFICIT.
    using CampoBilancio::decimaleDelCampo;
    const Decimale irrigazione = decimaleDelCampo(StrutturaBilancio::Irri, irri);
    const bool oltreCinque = irrigazione > Decimale(5);
    const Decimale saldo = decimaleDelCampo(StrutturaBilancio::Deficit, precedente.value_or(0.0))
        + -decimaleDelCampo(StrutturaBilancio::Etf, etf)
        + decimaleDelCampo(StrutturaBilancio::Prec, prec) + irrigazione;
    d.saldo = CampoBilancio::valoreRegistrato(StrutturaBilancio::Deficit, saldo.valore());
    if (!azzera) {
        d.valore = precedente && *precedente > 0 ? 0.0 : d.saldo;
        return d;
    }
    d.apreFinestra = d.saldo > 0 || oltreCinque;
    if (!precedente)
        d.valore = d.saldo > 0 ? 0.0 : d.saldo;
    else
        d.valore = giornoZero || d.saldo > 0 || oltreCinque ? 0.0 : d.saldo;
    return d;
}
