#include "engine/ProvaFormula.h"

#include "data/SessionState.h"
#include "engine/Valutatori.h"

namespace {
constexpr double ValoreDiProva = 10;

bool haSpazi(const QString &testo)
{
    for (const QChar c : testo)
        if (c.isSpace())
            return true;
    return false;
}
} // namespace

FormulaVariables variabiliProvaRa()
{
    return FormulaVariables().bind(FormulaVariable::NPROG, ValoreDiProva);
}

FormulaVariables variabiliProvaFormule()
{
    return FormulaVariables::all(ValoreDiProva);
}

EsitoProva provaFormula(const QString &testo, const FormulaVariables &variabili)
{
    session().lErroreFormula = false;
    const QString formula = testo.trimmed();
    if (haSpazi(formula) || formula.contains(QLatin1Char(',')))
        return EsitoProva::SpaziOVirgole;
    const ExpressionResult prova = evaluateFormula(formula, variabili);
    if (prova.error.isError())
        MyErrorHandler(prova.error);
    return session().lErroreFormula ? EsitoProva::Errata : EsitoProva::Accettata;
}

QString messaggioProva(EsitoProva esito)
{
    switch (esito) {
    case EsitoProva::Accettata:
        return QString();
    case EsitoProva::SpaziOVirgole:
        return QStringLiteral("SPAZI O VIRGOLE ALL'INTERNO DELLA FORMULA!!!");
    case EsitoProva::Errata:
        return QStringLiteral("FORMULA ERRATA!!!");
    }
    return QString();
}
