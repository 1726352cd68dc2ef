#include "engine/Decimale.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

using Intero = __int128;

// The most decimals an N field's text has, as the driver reads it.
constexpr int DecimaliMassimi = DbfFormat::kMostDecimals;

constexpr Intero potenzaDiDieci(int esponente)
{
    Intero p = 1;
    for (int i = 0; i < esponente; ++i)
        p *= 10;
    return p;
}

// No N field holds a number of this magnitude (20 characters hold at most 20
// digits): a larger one is held at it, and compares with every field's
// number as it would.
constexpr Intero Saturazione = potenzaDiDieci(20);

// Half away from zero, as the fields round: n / d with d > 0. The remainder
// is weighed against what is left of d, never doubled: n may already fill
// most of the integer.
Intero quozienteArrotondato(Intero n, Intero d)
{
    const Intero assoluto = n < 0 ? -n : n;
    const Intero resto = assoluto % d;
    const Intero q = assoluto / d + (resto >= d - resto ? 1 : 0);
    return n < 0 ? -q : q;
}

} // namespace

Decimale Decimale::daIntero(Intero unita, int decimali)
{
    Decimale d;
    d.m_unita = unita;
    d.m_decimali = decimali;
    return d;
}

Decimale Decimale::saturato(bool negativo)
{
    return daIntero(negativo ? -Saturazione : Saturazione, 0);
}

Decimale Decimale::delCampo(const DbfFormat::NumberDigits &cifre)
{
    return daIntero(cifre.units, cifre.decimals);
}

Decimale Decimale::di(double valore)
{
    if (std::isnan(valore))
        return Decimale();
    if (!(std::abs(valore) < 1e20))
        return saturato(valore < 0);
    // The shortest digits that read back as the double, as d.ddde+x.
    char testo[64];
    const auto scritto
        = std::to_chars(testo, testo + sizeof testo, valore, std::chars_format::scientific);
    const char *p = testo;
    const bool negativo = *p == '-';
    if (negativo)
        ++p;
    Intero cifre = 0;
    int quante = 0;
    for (; p < scritto.ptr && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') {
            cifre = cifre * 10 + (*p - '0');
            ++quante;
        }
    }
    int esponente = 0;
    if (p < scritto.ptr) {
        const char *inizio = *(p + 1) == '+' ? p + 2 : p + 1;
        if (std::from_chars(inizio, scritto.ptr, esponente).ec != std::errc())
            esponente = 0; // to_chars always writes it
    }
    // cifre × 10^(esponente - (quante - 1))
    int decimali = quante - 1 - esponente;
    if (decimali < 0) {
        cifre *= potenzaDiDieci(-decimali);
        decimali = 0;
    } else if (decimali > DecimaliMassimi) {
        // Digits that all lie past the 18th decimal round to 0.
        const int oltre = decimali - DecimaliMassimi;
        cifre = oltre > quante ? 0 : quozienteArrotondato(cifre, potenzaDiDieci(oltre));
        decimali = DecimaliMassimi;
    }
    return daIntero(negativo ? -cifre : cifre, decimali);
}

Decimale Decimale::percento(int p) const
{
    return daIntero(m_unita * p, m_decimali + 2);
}

Decimale Decimale::diviso(const Decimale &divisore, int decimali) const
{
    if (divisore.m_unita == 0)
        return Decimale(0, decimali);
    // (a / 10^da) / (b / 10^db) in units of 10^-decimali:
    // a × 10^(db + decimali - da) / b, the power of ten on whichever side it
    // is whole (see the header for how far that reaches).
    const int esponente = divisore.m_decimali + decimali - m_decimali;
    Intero n = m_unita * potenzaDiDieci(std::max(esponente, 0));
    Intero d = divisore.m_unita * potenzaDiDieci(std::max(-esponente, 0));
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return daIntero(quozienteArrotondato(n, d), decimali);
}

double Decimale::valore() const
{
    // Read from its digits, as the driver reads a field: the double nearest
    // to the number, however many digits it has.
    const QByteArray cifre = testo().toLatin1();
    double v = 0.0;
    std::from_chars(cifre.constData(), cifre.constData() + cifre.size(), v);
    return v;
}

QString Decimale::testo() const
{
    const Intero assoluto = m_unita < 0 ? -m_unita : m_unita;
    QString cifre;
    Intero resto = assoluto;
    do {
        cifre.prepend(QChar(char('0' + int(resto % 10))));
        resto /= 10;
    } while (resto > 0);
    if (m_decimali > 0) {
        if (cifre.size() <= m_decimali)
            cifre = QString(m_decimali + 1 - cifre.size(), QLatin1Char('0')) + cifre;
        cifre.insert(cifre.size() - m_decimali, QLatin1Char('.'));
    }
    return m_unita < 0 ? QLatin1Char('-') + cifre : cifre;
}

Decimale operator+(const Decimale &a, const Decimale &b)
{
    const int decimali = std::max(a.m_decimali, b.m_decimali);
    return Decimale::daIntero(a.m_unita * potenzaDiDieci(decimali - a.m_decimali)
            + b.m_unita * potenzaDiDieci(decimali - b.m_decimali),
        decimali);
}

Decimale operator-(const Decimale &a)
{
    return Decimale::daIntero(-a.m_unita, a.m_decimali);
}

int Decimale::confronta(const Decimale &a, const Decimale &b)
{
    // The whole parts first, then the fractions at the larger decimals: no
    // side is scaled past its own decimals' room, so a field's number of 20
    // digits compares exactly with a threshold of 18 decimals.
    const Intero pa = potenzaDiDieci(a.m_decimali);
    const Intero pb = potenzaDiDieci(b.m_decimali);
    // Both parts truncated towards zero: each fraction has its number's sign.
    const Intero interoA = a.m_unita / pa;
    const Intero interoB = b.m_unita / pb;
    if (interoA != interoB)
        return interoA < interoB ? -1 : 1;
    const int decimali = std::max(a.m_decimali, b.m_decimali);
    const Intero x = (a.m_unita % pa) * potenzaDiDieci(decimali - a.m_decimali);
    const Intero y = (b.m_unita % pb) * potenzaDiDieci(decimali - b.m_decimali);
    return x < y ? -1 : (x > y ? 1 : 0);
}

Soglia Soglia::leggi(const QString &testo)
{
    // What Val reads: blanks, a sign, digits, a point and more digits.
    const qsizetype n = testo.size();
    qsizetype i = 0;
    while (i < n && (testo.at(i) == QLatin1Char(' ') || testo.at(i) == QLatin1Char('\t')))
        ++i;
    bool negativo = false;
    if (i < n && (testo.at(i) == QLatin1Char('-') || testo.at(i) == QLatin1Char('+')))
        negativo = testo.at(i++) == QLatin1Char('-');
    const auto cifra = [&](qsizetype k) {
        return k < n && testo.at(k) >= QLatin1Char('0') && testo.at(k) <= QLatin1Char('9');
    };
    Intero unita = 0;
    bool oltre = false; // the integer part reaches past every value a table holds
    for (; cifra(i); ++i) {
        unita = unita * 10 + (testo.at(i).unicode() - '0');
        if (unita >= Saturazione)
            oltre = true;
        if (oltre)
            unita = Saturazione;
    }
    int decimali = 0;
    bool resto = false; // a digit past the 18th decimal that is not 0
    if (i < n && testo.at(i) == QLatin1Char('.')) {
        for (++i; cifra(i); ++i) {
            if (decimali < DecimaliMassimi) {
                unita = unita * 10 + (testo.at(i).unicode() - '0');
                ++decimali;
            } else if (testo.at(i) != QLatin1Char('0')) {
                resto = true;
            }
        }
    }
    Soglia s;
    if (oltre) {
        s.m_sotto = s.m_sopra = Decimale::saturato(negativo);
        return s;
    }
    s.m_sotto = s.m_sopra = Decimale::daIntero(negativo ? -unita : unita, decimali);
    if (resto) {
        // Past the digits kept the number lies further from 0.
        const Decimale unaUnita = Decimale::daIntero(1, decimali);
        if (negativo)
            s.m_sotto = s.m_sotto + -unaUnita;
        else
            s.m_sopra = s.m_sopra + unaUnita;
    }
    return s;
}
