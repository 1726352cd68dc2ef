#include "engine/ProvaFormula.h"

#include "data/SessionState.h"
#include "engine/RigheFormule.h"
#include "engine/TabellaDanneggiata.h"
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

bool spaziOVirgole(const QString &formula)
{
    return haSpazi(formula) || formula.contains(QLatin1Char(','));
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
    if (spaziOVirgole(formula))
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

QString numeroConLaVirgola()
{
    return QStringLiteral("IL NUMERO VA SCRITTO CON IL PUNTO DECIMALE, NON CON LA VIRGOLA!!!");
}

QString provaRigaFormule(const QString &testo, const QString &file, int riga)
{
    const QString formula = testo.trimmed();
    if (rigaNumerica(riga) && !haSpazi(formula) && formula.contains(QLatin1Char(','))) {
        // "0,65" is a number written with the comma an Italian types by
        // habit: the administrator hears which mark to type instead. Any
        // other text with a comma is no number, with or without it.
        session().lErroreFormula = false; // no trial was made
        return TabellaDanneggiata::numeroLeggibile(
                   QString(formula).replace(QLatin1Char(','), QLatin1Char('.')))
            ? numeroConLaVirgola()
            : rifiutoDellaRiga(file, riga, formula);
    }
    // A blank gets the words it gets in any row.
    if (!spaziOVirgole(formula)) {
        if (const QString rifiuto = rifiutoDellaRiga(file, riga, formula); !rifiuto.isEmpty()) {
            session().lErroreFormula = false; // no trial was made
            return rifiuto;
        }
    }
    return messaggioProva(provaFormula(testo, variabiliProvaFormule()));
}
