#pragma once

// The number fields of a balance record that a day's computation writes, and
// a value as its field keeps it.
namespace CampoBilancio {

enum Campo { Max, Min, Ra, Et0, Et0cd, Kc, Etc, Etf, Prec, Irri, Deficit };

// The number that reading the field back gives after `valore` was written
// to it: the value rounded to the field's decimals, or to fewer when it
// needs their room; `valore` itself when it does not fit at all (the write
// is then refused). Every computation of a day works on these values, each
// step from the ones before it as stored, so that a day computed again from
// its stored record comes out byte for byte the same. (The formula chain
// applies it to its evaluator's answers.)
double valoreRegistrato(Campo campo, double valore);

} // namespace CampoBilancio
