/*
 * Evaluates each step of the formula chain by binding that step's inputs into a fresh
 * FormulaVariables and evaluating an Expression against them. Each text overload compiles its
 * formula through compilata and forwards to the Expression overload with the same arguments, so
 * each step's binding lives in one place. The variabili functions give the same names as bit sets,
 * one set per step, and MyErrorHandler records selected failure codes in the session flag.
 */
#include "engine/Valutatori.h"

#include "data/SessionState.h"
#include "runtime/ExpressionCache.h"

namespace {

// The cache is shared by every caller, so a text evaluated again on each day of a run is parsed
// only the first time.
Expression compilata(const QString &testo)
{
    return ExpressionCache::shared().compiled(testo);
}

} // namespace

ExpressionResult CalcolaRa(const Expression &formula, double nprog)
{
    // Ra and Kc bind the same single name, NPROG, so one formula text evaluates the same way
    // through either.
    return formula.evaluate(FormulaVariables().bind(FormulaVariable::NPROG, nprog));
}

ExpressionResult CalcolaEt0(const Expression &formula, double ra, double minima, double massima)
{
    // The three names are chained onto a temporary set that lives only for this evaluate call, so
    // no binding carries over to the next step.
    return formula.evaluate(FormulaVariables()
                                .bind(FormulaVariable::MINI, minima)
                                .bind(FormulaVariable::MAXI, massima)
                                .bind(FormulaVariable::RAA, ra));
}

ExpressionResult CalcolaKc(const Expression &formula, double nprog)
{
    return formula.evaluate(FormulaVariables().bind(FormulaVariable::NPROG, nprog));
}

ExpressionResult CalcolaEtc(const Expression &formula, double et0cd, double kc)
{
    return formula.evaluate(
        FormulaVariables().bind(FormulaVariable::ET0CD, et0cd).bind(FormulaVariable::KC, kc));
}

ExpressionResult CalcolaEtf(const Expression &formula, double profondita, double etc)
{
    return formula.evaluate(
        FormulaVariables().bind(FormulaVariable::PDFA, profondita).bind(FormulaVariable::ETC, etc));
}

ExpressionResult CalcolaDeficit(const Expression &formula, double prec, double irri, double etf)
{
    return formula.evaluate(FormulaVariables()
                                .bind(FormulaVariable::PREC, prec)
                                .bind(FormulaVariable::IRRI, irri)
                                .bind(FormulaVariable::ETF, etf));
}

ExpressionResult CalcolaRa(const QString &formula, double nprog)
{
    return CalcolaRa(compilata(formula), nprog);
}

ExpressionResult CalcolaEt0(const QString &formula, double ra, double minima, double massima)
{
    return CalcolaEt0(compilata(formula), ra, minima, massima);
}

ExpressionResult CalcolaKc(const QString &formula, double nprog)
{
    return CalcolaKc(compilata(formula), nprog);
}

ExpressionResult CalcolaEtc(const QString &formula, double et0cd, double kc)
{
    return CalcolaEtc(compilata(formula), et0cd, kc);
}

ExpressionResult CalcolaEtf(const QString &formula, double profondita, double etc)
{
    return CalcolaEtf(compilata(formula), profondita, etc);
}

ExpressionResult CalcolaDeficit(const QString &formula, double prec, double irri, double etf)
{
    return CalcolaDeficit(compilata(formula), prec, irri, etf);
}

FormulaVariableSet variabiliRa()
{
    // Each set must name exactly what the matching Calcola binds: a name bound there but missing
    // here would make a check before a run reject a formula that the evaluation accepts.
    return variableBit(FormulaVariable::NPROG);
}

FormulaVariableSet variabiliEt0()
{
    return variableBit(FormulaVariable::MINI) | variableBit(FormulaVariable::MAXI)
        | variableBit(FormulaVariable::RAA);
}

FormulaVariableSet variabiliKc()
{
    return variableBit(FormulaVariable::NPROG);
}

FormulaVariableSet variabiliEtc()
{
    return variableBit(FormulaVariable::ET0CD) | variableBit(FormulaVariable::KC);
}

FormulaVariableSet variabiliEtf()
{
    return variableBit(FormulaVariable::PDFA) | variableBit(FormulaVariable::ETC);
}

FormulaVariableSet variabiliDeficit()
{
    return variableBit(FormulaVariable::PREC) | variableBit(FormulaVariable::IRRI)
        | variableBit(FormulaVariable::ETF);
}

bool MyErrorHandler(const ExpressionError &error)
{
    SessionState &stato = session();
    // A failure with code 5 followed by one with code 12 answers true both times: the second call
    // leaves the flag as the first one set it.
    if (error.genCode == 30 || error.genCode == 7 || error.genCode == 5)
        stato.lErroreFormula = true;
    return stato.lErroreFormula;
}
