#include "engine/CampoBilancio.h"

#include "data/Bilancio.h"
#include "runtime/DbfFormat.h"
#include "runtime/RuntimeSettings.h"

#include <array>
#include <cmath>
#include <iterator>

namespace {

struct Forma
{
    int lunghezza = 0;
    int decimali = 0;
    // Below this size a value keeps all its decimals (a negative one needs
    // a character for its sign).
    double limitePositivo = 0.0;
    double limiteNegativo = 0.0;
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
                risultato[i] = { campo.length, campo.decimals,
                    std::pow(10.0, campo.length - campo.decimals - (campo.decimals > 0 ? 1 : 0)),
                    std::pow(10.0, campo.length - campo.decimals - (campo.decimals > 0 ? 2 : 1)) };
        }
    }
    return risultato;
}

} // namespace

double CampoBilancio::valoreRegistrato(Campo campo, double valore)
{
    static const std::array<Forma, Deficit + 1> tutte = forme();
    const Forma &f = tutte[std::size_t(campo)];
    // The common case without writing the text: the driver writes the value
    // rounded as Round rounds it, and reading those digits back divides by
    // the same power of ten. Adding 0 turns a -0 into the 0 the field holds.
    if (const double r = Round(valore, f.decimali); r < f.limitePositivo && -r < f.limiteNegativo)
        return r + 0.0;
    char testo[32];
    if (f.lunghezza <= 0 || f.lunghezza > int(sizeof testo)
        || !DbfFormat::formatNumber(valore, f.lunghezza, f.decimali, testo))
        return valore;
    return DbfFormat::parseNumber(testo, f.lunghezza);
}
