#include "engine/CampoBilancio.h"

#include "data/Bilancio.h"
#include "runtime/DbfFormat.h"

#include <array>
#include <iterator>

namespace {

struct Forma
{
    int lunghezza = 0;
    int decimali = 0;
};

// The width and decimals of each field, in the order of the enumeration,
// taken from the balance's own structure.
std::array<Forma, CampoBilancio::Deficit + 1> forme()
{
    static const char *const nomi[]
        = { "MAX", "MIN", "RA", "ET0", "ET0CD", "KC", "ETC", "ETF", "PREC", "IRRI", "DEFICIT" };
    static_assert(std::size(nomi) == CampoBilancio::Deficit + 1);
    std::array<Forma, CampoBilancio::Deficit + 1> risultato {};
    const DBStructure struttura = bilancioStructure();
    for (std::size_t i = 0; i < std::size(nomi); ++i) {
        for (const DBField &campo : struttura) {
            if (campo.name == QLatin1String(nomi[i]))
                risultato[i] = { campo.length, campo.decimals };
        }
    }
    return risultato;
}

} // namespace

double CampoBilancio::comeRegistrato(Campo campo, double valore)
{
    static const std::array<Forma, Deficit + 1> tutte = forme();
    const Forma &f = tutte[std::size_t(campo)];
    char testo[32];
    if (f.lunghezza <= 0 || f.lunghezza > int(sizeof testo)
        || !DbfFormat::formatNumber(valore, f.lunghezza, f.decimali, testo))
        return valore;
    return DbfFormat::parseNumber(testo, f.lunghezza);
}
