/*
 * Compiles a day's formula chain once and then runs it per day. prepara picks each formula row,
 * adding the season offset m_s (1 for spring, 0 for autumn) to the autumn row number, and compiles
 * only the steps whose bits are set in passi. calcola then runs radiation, ET0, ET0cd, Kc, ETC and
 * ETF in that order. Each result is first rounded as its balance field would keep it, so every
 * later step works from stored values. The first failing step stops the chain and records its row
 * in EsitoCatena, with 0 standing for the radiation formula.
 */
#include "engine/CatenaFormule.h"

#include "engine/CampoBilancio.h"
#include "engine/Valutatori.h"
#include "runtime/ExpressionCache.h"

#include <QStringList>

namespace {

using CampoBilancio::valoreRegistrato;

// An evaluator's answer with its value as the step's field keeps it (see
// valoreRegistrato); a failed step stays as it failed, with its error.
ExpressionResult risultatoRegistrato(StrutturaBilancio::Campo campo, ExpressionResult r)
{
    // Only a successful answer is rounded; a failed one keeps its value and error untouched.
    if (r.ok())
        r.value = valoreRegistrato(campo, r.value);
    return r;
}

QString nomeVariabili(FormulaVariableSet set)
{
    QStringList nomi;
    // Names come out in the enumeration's order, whatever order the formula used them in.
    for (int i = 0; i < FormulaVariableCount; ++i) {
        if (set & variableBit(FormulaVariable(i)))
            nomi << formulaVariableName(FormulaVariable(i));
    }
    return nomi.join(QStringLiteral(", "));
}

QString nomeFormula(int riga, const QString &latitudine)
{
    // Row 0 is the radiation formula, which is named by its latitude because it has no formula
    // row.
    if (riga == 0)
        return QStringLiteral("La formula di radiazione della latitudine %1").arg(latitudine);
    return QStringLiteral("La formula della riga %1 (%2)").arg(riga).arg(nomeRiga(riga));
}

// Compiles text and checks that it only names what its step binds.
bool compilaPasso(const QString &testo, FormulaVariableSet legate, int riga,
    const QString &latitudine, Expression &destinazione, QString *errore)
{
    const Expression e = ExpressionCache::shared().compiled(testo);
    QString motivo;
    // The checks run in order (syntax, then an unknown name, then a variable the step does not
    // bind), and only the first problem found is reported.
    if (!e.isValid())
        motivo = e.error().description;
    else if (!e.unknownName().isEmpty())
        motivo = QStringLiteral("Il nome %1 non è una variabile.").arg(e.unknownName());
    else if (const FormulaVariableSet fuori = e.variables() & ~legate)
        motivo = QStringLiteral("Usa %1, ma qui si possono usare solo %2.")
                     .arg(nomeVariabili(fuori), nomeVariabili(legate));
    // destinazione is assigned only on success, so a failed compile leaves the target expression
    // as it was.
    if (motivo.isEmpty()) {
        destinazione = e;
        return true;
    }
    if (errore)
        *errore = QStringLiteral("%1 non è valida: %2").arg(nomeFormula(riga, latitudine), motivo);
    return false;
}

} // namespace

QString EsitoCatena::descrizione() const
{
    if (ok())
        return QString();
    // Row 0 is described as the radiation formula, matching nomeFormula.
    const QString chi = riga == 0
        ? QStringLiteral("la formula di radiazione")
        : QStringLiteral("la formula della riga %1 (%2)").arg(riga).arg(nomeRiga(riga));
    return QStringLiteral("%1: %2").arg(chi, errore.description);
}

std::optional<CatenaFormule> CatenaFormule::prepara(const RigheFormule &righe, int primaverile,
    unsigned passi, QString *errore, const QString &formulaRadiazione, const QString &latitudine)
{
    // Rows read from a damaged table are not computed from, whatever steps
    // the run needs: the damage may lie in any of them.
    if (!righe.danno().isEmpty()) {
        if (errore)
            *errore = righe.danno();
        return std::nullopt;
    }
    CatenaFormule catena;
    catena.m_righe = righe;
    // Any nonzero primaverile gives 1, so, for example, FormulaEt0Autunnale + 1 reads the spring
    // ET0 row.
    catena.m_s = primaverile ? 1 : 0;
    const int s = catena.m_s;
    // Each failure returns at once with errore already filled by compilaPasso, so later steps are
    // never compiled.
    if ((passi & Radiazione)
        && !compilaPasso(
            formulaRadiazione, variabiliRa(), 0, latitudine, catena.m_radiazione, errore))
        return std::nullopt;
    // When this gives a table, calcola reads radiation from it by day number instead of evaluating
    // the compiled formula.
    if (passi & Radiazione)
        catena.m_radiazioneGiorni = ExpressionCache::shared().dayNumberTable(formulaRadiazione);
    if ((passi & Et0)
        && !compilaPasso(righe.testo(FormulaEt0Autunnale + s), variabiliEt0(),
            FormulaEt0Autunnale + s, latitudine, catena.m_et0, errore))
        return std::nullopt;
    if ((passi & Kc)
        && !compilaPasso(righe.testo(FormulaKcAutunnale + s), variabiliKc(), FormulaKcAutunnale + s,
            latitudine, catena.m_kc, errore))
        return std::nullopt;
    // The same day-number shortcut for Kc, which kcAutomatico uses in place of CalcolaKc when it
    // is set.
    if (passi & Kc)
        catena.m_kcGiorni
            = ExpressionCache::shared().dayNumberTable(righe.testo(FormulaKcAutunnale + s));
    if ((passi & Etc)
        && !compilaPasso(
            righe.testo(FormulaEtc), variabiliEtc(), FormulaEtc, latitudine, catena.m_etc, errore))
        return std::nullopt;
    if ((passi & Etf)
        && !compilaPasso(righe.testo(FormulaEtfFalda), variabiliEtf(), FormulaEtfFalda, latitudine,
            catena.m_etf, errore))
        return std::nullopt;
    return catena;
}

double CatenaFormule::et0cd(double et0, double prec, double irri) const
{
    // The stored rain and irrigation, each the number its text writes,
    // against the thresholds as their texts write them: rain of 5.1 mm is
    // not above "5.1", and is above "5.09999999999999999999", whose double
    // is that of 5.1; a PREC text of 5.04 is above "5", though its field
    // declares one decimal.
    double valore = et0;
    using CampoBilancio::decimaleDelCampo;
    // Rain is tested first: when both thresholds are exceeded, the rain value wins, and when
    // neither is exceeded, ET0 passes through unchanged.
    if (m_righe.soglia(SogliaPioggia).superataDa(decimaleDelCampo(StrutturaBilancio::Prec, prec)))
        valore = m_righe.numero(Et0cdPioggia);
    else if (m_righe.soglia(SogliaIrrigazione)
                 .superataDa(decimaleDelCampo(StrutturaBilancio::Irri, irri)))
        valore = m_righe.numero(Et0cdIrrigazione);
    return valoreRegistrato(StrutturaBilancio::Et0cd, valore);
}

ExpressionResult CatenaFormule::kcAutomatico(int nprog) const
{
    ExpressionResult fisso;
    const Decimale giorno(nprog);
    // The day number is an exact Decimale, so a day past the end threshold takes the final Kc, a
    // day short of the start threshold takes the initial Kc, and only the days in between evaluate
    // the formula.
    if (m_righe.soglia(FineKcAutunnale + m_s).superataDa(giorno)) {
        fisso.value = m_righe.numero(KcFinaleAutunnale + m_s);
        return risultatoRegistrato(StrutturaBilancio::Kc, fisso);
    }
    if (m_righe.soglia(InizioKcAutunnale + m_s).nonRaggiuntaDa(giorno)) {
        fisso.value = m_righe.numero(KcInizialeAutunnale + m_s);
        return risultatoRegistrato(StrutturaBilancio::Kc, fisso);
    }
    return risultatoRegistrato(
        StrutturaBilancio::Kc, m_kcGiorni ? m_kcGiorni->evaluate(nprog) : CalcolaKc(m_kc, nprog));
}

ExpressionResult CatenaFormule::etc(double et0cd, double kc) const
{
    return risultatoRegistrato(StrutturaBilancio::Etc, CalcolaEtc(m_etc, et0cd, kc));
}

ExpressionResult CatenaFormule::etf(double etc, double kc, int profondita) const
{
    // The water-table threshold looks at the Kc as the day stores it, the
    // one a reader of the balance sees beside the ETF.
    ExpressionResult risultato;
    // With no water-table depth, or a stored Kc below the threshold, ETF starts from ETC and the
    // ETF formula is not evaluated at all.
    if (profondita == 0
        || m_righe.soglia(SogliaKcFalda)
               .nonRaggiuntaDa(CampoBilancio::decimaleDelCampo(StrutturaBilancio::Kc, kc))) {
        risultato.value = etc;
    } else {
        risultato = CalcolaEtf(m_etf, profondita, etc);
        if (!risultato.ok())
            return risultato;
    }
    // The seasonal factor scales both branches before the ETF rounding.
    risultato.value *= m_righe.numero(FattoreEtfAutunnale + m_s);
    return risultatoRegistrato(StrutturaBilancio::Etf, risultato);
}

EsitoCatena CatenaFormule::calcola(const IngressoGiorno &giorno) const
{
    EsitoCatena esito;
    ValoriGiorno &v = esito.valori;
    // The returned copy keeps the values computed before the failing step.
    auto fallita = [&esito](int riga, const ExpressionResult &r) {
        esito.riga = riga;
        esito.errore = r.error;
        return esito;
    };

    // The inputs are rounded as their fields store them first, so every step below reads stored
    // values.
    v.massima = valoreRegistrato(StrutturaBilancio::Max, giorno.massima);
    v.minima = valoreRegistrato(StrutturaBilancio::Min, giorno.minima);
    v.prec = valoreRegistrato(StrutturaBilancio::Prec, giorno.prec);
    v.irri = valoreRegistrato(StrutturaBilancio::Irri, giorno.irri);

    // A radiation already taken from the balance is used as it is, without being rounded again.
    if (giorno.ra) {
        v.ra = *giorno.ra; // stored: the number its text writes
    } else {
        const ExpressionResult ra = risultatoRegistrato(StrutturaBilancio::Ra,
            m_radiazioneGiorni ? m_radiazioneGiorni->evaluate(giorno.nprog)
                               : CalcolaRa(m_radiazione, giorno.nprog));
        if (!ra.ok())
            return fallita(0, ra);
        v.ra = ra.value;
    }

    const ExpressionResult et0
        = risultatoRegistrato(StrutturaBilancio::Et0, CalcolaEt0(m_et0, v.ra, v.minima, v.massima));
    if (!et0.ok())
        return fallita(FormulaEt0Autunnale + m_s, et0);
    v.et0 = et0.value;

    // ET0cd cannot fail: it only picks a number and rounds it.
    v.et0cd = et0cd(v.et0, v.prec, v.irri);

    // A manual Kc skips the thresholds and the Kc formula, which prepara may have left uncompiled.
    if (giorno.kcManuale) {
        v.kc = valoreRegistrato(StrutturaBilancio::Kc, *giorno.kcManuale);
    } else {
        const ExpressionResult kc = kcAutomatico(giorno.nprog);
        if (!kc.ok())
            return fallita(FormulaKcAutunnale + m_s, kc);
        v.kc = kc.value;
    }

    const ExpressionResult etcGiorno = etc(v.et0cd, v.kc);
    if (!etcGiorno.ok())
        return fallita(FormulaEtc, etcGiorno);
    v.etc = etcGiorno.value;

    // ETF comes last because it needs both the ETC and the Kc computed above.
    const ExpressionResult etfGiorno = etf(v.etc, v.kc, giorno.profondita);
    if (!etfGiorno.ok())
        return fallita(FormulaEtfFalda, etfGiorno);
    v.etf = etfGiorno.value;
    return esito;
}
