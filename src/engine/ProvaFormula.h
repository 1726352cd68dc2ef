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
