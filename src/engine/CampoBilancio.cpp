#include "engine/CampoBilancio.h"

#include "runtime/DBServer.h"
#include "runtime/DbfFormat.h"
#include "runtime/XBaseFunctions.h"

#include <array>
#include <cmath>

namespace {

struct Limiti
{
    // Below this size a value keeps all its decimals (a negative one needs
    // a character for its sign).
    double positivo = 0.0;
    double negativo = 0.0;
};

std::array<Limiti, StrutturaBilancio::NumeroCampi> limiti()
{
    std::array<Limiti, StrutturaBilancio::NumeroCampi> risultato {};
    for (const StrutturaBilancio::Forma &f : StrutturaBilancio::forme) {
        const int interi = f.lunghezza - f.decimali - (f.decimali > 0 ? 1 : 0);
        risultato[std::size_t(f.campo)] = { std::pow(10.0, interi), std::pow(10.0, interi - 1) };
    }
    return risultato;
}

} // namespace

double CampoBilancio::valoreRegistrato(StrutturaBilancio::Campo campo, double valore)
{
    static const std::array<Limiti, StrutturaBilancio::NumeroCampi> tutti = limiti();
    const StrutturaBilancio::Forma &f = StrutturaBilancio::forma(campo);
    if (f.tipo != 'N')
        return valore;
    const Limiti &l = tutti[std::size_t(campo)];
    // The common case without writing the text: the driver writes the value
    // rounded as Round rounds it, and reading those digits back divides by
    // the same power of ten. Adding 0 turns a -0 into the 0 the field holds.
    if (const double r = Round(valore, f.decimali); r < l.positivo && -r < l.negativo)
        return r + 0.0;
    char testo[32];
    if (f.lunghezza > int(sizeof testo)
        || !DbfFormat::formatNumber(valore, f.lunghezza, f.decimali, testo))
        return valore;
    return DbfFormat::parseNumber(testo, f.lunghezza);
}

Decimale CampoBilancio::decimaleRegistrato(StrutturaBilancio::Campo campo, double valore)
{
    const StrutturaBilancio::Forma &f = StrutturaBilancio::forma(campo);
    char testo[32];
    DbfFormat::NumberDigits cifre;
    if (f.tipo == 'N' && f.lunghezza <= int(sizeof testo)
        && DbfFormat::formatNumber(valore, f.lunghezza, f.decimali, testo)
        && DbfFormat::readDigits(testo, f.lunghezza, cifre))
        return Decimale::delCampo(cifre);
    return Decimale::di(valore);
}

// Fifteen significant digits of a decimal come back from its double.
constexpr bool campiStretti()
{
    for (const StrutturaBilancio::Forma &f : StrutturaBilancio::forme) {
        if (f.tipo == 'N' && f.lunghezza > 15)
            return false;
    }
    return true;
}
static_assert(campiStretti(), "a stored number wider than a double's digits needs its own digits");

Decimale CampoBilancio::decimaleDelCampo(StrutturaBilancio::Campo, double valore)
{
    return Decimale::di(valore);
}

std::optional<Decimale> CampoBilancio::decimaleLetto(
    const DBServer &server, StrutturaBilancio::Campo campo)
{
    const std::optional<DbfFormat::NumberDigits> cifre
        = server.fieldDigits(server.fieldPos(StrutturaBilancio::nome(campo)));
    if (!cifre)
        return std::nullopt;
    return Decimale::delCampo(*cifre);
}
