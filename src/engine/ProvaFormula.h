#pragma once

#include "runtime/Expression.h"

#include <QString>

// The check a parameter editor makes before it stores a typed formula.
enum class EsitoProva {
    Accettata, // the formula may be stored
    SpaziOVirgole, // a blank or a comma inside the trimmed text
    Errata, // the trial evaluation failed
};

// The bindings of the trial: the radiation editor binds NPROG alone, the
// formula editor all eleven variables, each to 10. The formula editor does
// not know the role of the row it edits, so a name another step binds (KC
// in an ET0 row) passes its trial.
FormulaVariables variabiliProvaRa();
FormulaVariables variabiliProvaFormule();

// Checks a formula as typed: blanks at both ends do not count; a blank (or
// any white space) inside, or else a comma, refuses it; otherwise the text is
// evaluated once with variabili, session().lErroreFormula being cleared
// first and set through MyErrorHandler by a failure. An empty text fails the
// trial (the evaluator's code 7).
EsitoProva provaFormula(const QString &testo, const FormulaVariables &variabili);

// The message line's words for a refusal; empty for Accettata.
QString messaggioProva(EsitoProva esito);

// The refusal of a number written with a decimal comma in a row the
// computation reads as a number.
QString numeroConLaVirgola();

// The check the formula editor makes of a text typed into row riga of the
// formula table `file` (rows counted from 1, in the order the computation
// reads them): provaFormula with every variable bound; in a row the
// computation reads as a number (rigaNumerica), a number written with a
// decimal comma ("0,65") is refused as such (numeroConLaVirgola), and
// between the blank-or-comma test and the trial any text the computation
// would refuse is refused with the computation's own words
// (rifiutoDellaRiga), so that it never reaches the table: "2*3" passes a
// trial but is no number, and neither is "2,5,1". The message line's words;
// empty when the text may be stored.
QString provaRigaFormule(const QString &testo, const QString &file, int riga);
