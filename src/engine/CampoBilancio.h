#pragma once

#include "data/StrutturaBilancio.h"
#include "engine/Decimale.h"

#include <optional>

class DBServer;

// A value as its balance field keeps it. The fields are named and sized once,
// in StrutturaBilancio, and everything spells them from there.
namespace CampoBilancio {

// The number that reading the number field back gives after `valore` was
// written to it: the value rounded to the field's decimals, or to fewer when
// it needs their room; `valore` itself when it does not fit at all (the write
// is then refused), or when the field holds no number. Every computation of
// a day works on these values, each step from the ones before it as stored,
// so that a day computed again from its stored record comes out byte for
// byte the same. (The formula chain applies it to its evaluator's answers.)
double valoreRegistrato(StrutturaBilancio::Campo campo, double valore);

// The same value as an exact decimal, for the thresholds a value about to be
// written meets (see Decimale): the digits of the text the driver writes into
// the field for `valore`, so 5.6 of PREC is 56 tenths. A value the field
// cannot hold (its write is refused) is the decimal of its double
// (Decimale::di).
Decimale decimaleRegistrato(StrutturaBilancio::Campo campo, double valore);

// A value campo already holds (read back from the balance, or as
// valoreRegistrato gave it) as the exact decimal its text writes, with all
// the text's decimals, never rounded again to the field's: PREC "15.96",
// as another program may write it, is 15.96. No number field of the balance
// is wider than 15 characters, so its double reads back as its text's
// digits (Decimale::di).
Decimale decimaleDelCampo(StrutturaBilancio::Campo campo, double valore);

// The number field campo of server's current record, straight from its
// digits (DBServer::fieldDigits): how a value the balance stores meets a
// threshold. Nothing when its text is damaged, which the driver counts and
// says as for any read.
std::optional<Decimale> decimaleLetto(const DBServer &server, StrutturaBilancio::Campo campo);

} // namespace CampoBilancio
