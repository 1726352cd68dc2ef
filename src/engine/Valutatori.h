#pragma once

#include "runtime/Expression.h"

#include <QString>

// The evaluators of the formula chain. Each binds the variables of its step
// for one evaluation only, so a formula sees exactly those names: one that
// names any other variable fails with code 30. None touches a table, a
// window or the session state.
//
// The text forms compile through the shared cache (a text is parsed once);
// the compiled forms are for callers that prepared their formulas up front.

ExpressionResult CalcolaRa(const QString &formula, double nprog);
ExpressionResult CalcolaEt0(const QString &formula, double ra, double minima, double massima);
ExpressionResult CalcolaKc(const QString &formula, double nprog);
ExpressionResult CalcolaEtc(const QString &formula, double et0cd, double kc);
ExpressionResult CalcolaEtf(const QString &formula, double profondita, double etc);
// Nothing calls it; it completes the family.
ExpressionResult CalcolaDeficit(const QString &formula, double prec, double irri, double etf);

ExpressionResult CalcolaRa(const Expression &formula, double nprog);
ExpressionResult CalcolaEt0(const Expression &formula, double ra, double minima, double massima);
ExpressionResult CalcolaKc(const Expression &formula, double nprog);
ExpressionResult CalcolaEtc(const Expression &formula, double et0cd, double kc);
ExpressionResult CalcolaEtf(const Expression &formula, double profondita, double etc);
ExpressionResult CalcolaDeficit(const Expression &formula, double prec, double irri, double etf);

// The variables each step binds, for checking a formula before a run.
FormulaVariableSet variabiliRa();
FormulaVariableSet variabiliEt0();
FormulaVariableSet variabiliKc();
FormulaVariableSet variabiliEtc();
FormulaVariableSet variabiliEtf();
FormulaVariableSet variabiliDeficit();

// The handler the formula editors use around a trial evaluation: a failure
// with generic code 30, 7 or 5 sets session().lErroreFormula; any other code
// leaves it as it is. Never clears the flag; answers its value.
bool MyErrorHandler(const ExpressionError &error);
