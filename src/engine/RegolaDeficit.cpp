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
    using CampoBilancio::valoreRegistrato;
    Deficit d;
    // From the values as stored the balance is a whole number of hundredths:
    // kept as such, so that the tests against 0 below are not decided by the
    // binary noise of the sum.
    irri = valoreRegistrato(StrutturaBilancio::Irri, irri);
    const bool oltreCinque
        = CampoBilancio::decimaleRegistrato(StrutturaBilancio::Irri, irri) > Decimale(5);
    d.saldo = valoreRegistrato(StrutturaBilancio::Deficit,
        valoreRegistrato(StrutturaBilancio::Deficit, precedente.value_or(0.0))
            - valoreRegistrato(StrutturaBilancio::Etf, etf)
            + valoreRegistrato(StrutturaBilancio::Prec, prec) + irri);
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
