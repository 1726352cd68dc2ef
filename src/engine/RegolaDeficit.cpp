#include "engine/RegolaDeficit.h"

void FinestraZero::apriDopo(int nprog, int lunghezzaAnno)
{
    w1 = nprog + 1;
    w2 = nprog + 2;
    avvolgi(lunghezzaAnno);
}

void FinestraZero::avvolgi(int lunghezzaAnno)
{
    if (w1 > lunghezzaAnno)
        w1 -= lunghezzaAnno;
    if (w2 > lunghezzaAnno)
        w2 -= lunghezzaAnno;
}

Deficit regolaDeficit(bool azzera, std::optional<double> precedente, double etf, double prec,
    double irri, bool giornoZero)
{
    Deficit d;
    d.saldo = precedente.value_or(0.0) - etf + prec + irri;
    if (!azzera) {
        d.valore = precedente && *precedente > 0 ? 0.0 : d.saldo;
        return d;
    }
    d.apreFinestra = d.saldo > 0 || irri > 5;
    if (!precedente)
        d.valore = d.saldo > 0 ? 0.0 : d.saldo;
    else
        d.valore = giornoZero || d.saldo > 0 || irri > 5 ? 0.0 : d.saldo;
    return d;
}
