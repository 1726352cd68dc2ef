#pragma once

#include "runtime/DBField.h"

#include <QString>
#include <array>
#include <cstddef>

// The fifteen fields of every balance table (the work table and the
// archives), in their stored order: the one place where their names, types,
// widths and decimals are written. The table's structure and field rules,
// the computation's rounding and its rewrites, the statistics, the rain
// import's table, the archive check, the balance grid and the export read
// them here.
namespace StrutturaBilancio {

enum Campo : int {
    Nprog,
    Data,
    Max,
    Min,
    Ra,
    Et0,
    Et0cd,
    Kc,
    Etc,
    Pdf,
    Etf,
    Prec,
    Irri,
    Deficit,
    Risultato,
};
inline constexpr int NumeroCampi = Risultato + 1;

struct Forma
{
    Campo campo;
    const char *nome; // as the table's header holds it
    char tipo; // 'N' number, 'C' text, 'D' date
    int lunghezza;
    int decimali;
};

inline constexpr std::array<Forma, NumeroCampi> forme { {
    { Nprog, "NPROG", 'N', 3, 0 },
    { Data, "DATA", 'D', 8, 0 },
    { Max, "MAX", 'N', 4, 1 },
    { Min, "MIN", 'N', 4, 1 },
    { Ra, "RA", 'N', 7, 2 },
    { Et0, "ET0", 'N', 7, 2 },
    { Et0cd, "ET0CD", 'N', 7, 2 },
    { Kc, "KC", 'N', 5, 2 },
    { Etc, "ETC", 'N', 7, 2 },
    { Pdf, "PDF", 'C', 3, 0 },
    { Etf, "ETF", 'N', 7, 2 },
    { Prec, "PREC", 'N', 5, 1 },
    { Irri, "IRRI", 'N', 5, 1 },
    { Deficit, "DEFICIT", 'N', 8, 2 },
    { Risultato, "RISULTATO", 'C', 13, 0 },
} };

// Every row stands at its field's place in the enumeration: a field added to
// one and not the other, or rows out of order, do not compile.
constexpr bool inOrdine()
{
    for (std::size_t i = 0; i < forme.size(); ++i) {
        if (forme[i].campo != Campo(i) || forme[i].nome == nullptr || forme[i].lunghezza <= 0)
            return false;
    }
    return true;
}
static_assert(inOrdine(), "the balance's fields and their enumeration have drifted apart");

constexpr const Forma &forma(Campo campo)
{
    return forme[std::size_t(campo)];
}

inline QString nome(Campo campo)
{
    return QString::fromLatin1(forma(campo).nome);
}

// The field as the driver describes a table's field: for the tables made
// with the balance's fields and the imported columns that go into them.
inline DBField campoDbf(Campo campo)
{
    const Forma &f = forma(campo);
    return { nome(campo), f.tipo, f.lunghezza, f.decimali };
}

} // namespace StrutturaBilancio
