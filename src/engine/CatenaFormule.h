#pragma once

#include "engine/RigheFormule.h"
#include "runtime/DayNumberTable.h"
#include "runtime/Expression.h"

#include <QString>
#include <memory>
#include <optional>

// The inputs of one day's chain.
struct IngressoGiorno
{
    int nprog = 0; // day of the year, as stored
    double massima = 0.0;
    double minima = 0.0;
    double prec = 0.0;
    double irri = 0.0;
    int profondita = 0; // water table in cm; 0 = none ("ASS")
    // Manual Kc mode: the Kc to use. Unset: automatic Kc from the rows.
    std::optional<double> kcManuale;
    // A stored radiation term to use in place of the radiation formula (the
    // recomputation keeps each day's RA), as stored: taken as it is. Every
    // other input is typed (or, for a day filled in, copied into the new
    // day's record) and is taken rounded to its field.
    std::optional<double> ra;
};

// The values of one day as the balance stores them (see
// CampoBilancio::valoreRegistrato): the inputs the chain worked from, and each
// step's result.
struct ValoriGiorno
{
    double massima = 0.0;
    double minima = 0.0;
    double prec = 0.0;
    double irri = 0.0;
    double ra = 0.0;
    double et0 = 0.0;
    double et0cd = 0.0;
    double kc = 0.0;
    double etc = 0.0;
    double etf = 0.0;
};

struct EsitoCatena
{
    ValoriGiorno valori;
    // The row whose formula failed (0: the radiation formula), -1 when none.
    int riga = -1;
    ExpressionError errore;

    bool ok() const { return riga < 0; }
    // "la formula della riga 5 (FormulaEtc): <reason>"
    QString descrizione() const;
};

// The formulas and numbers of one computation: the rows of the crop's season
// picked once, the formulas the run uses compiled and checked before anything
// is written, so a formula that cannot run is refused up front instead of
// stopping the run halfway.
class CatenaFormule
{
public:
    // The steps whose formulas a computation needs.
    enum Passo : unsigned {
        Radiazione = 1,
        Et0 = 2,
        Kc = 4,
        Etc = 8,
        Etf = 16,
        Tutti = 31,
    };

    // primaverile: nPrimaverile (0 autumn, 1 spring). formulaRadiazione is
    // used only with the Radiazione step; latitudine names it in messages.
    // On rows read from a damaged table, a formula that does not compile,
    // names an unknown name or a variable its step does not bind: nullopt
    // and *errore set.
    static std::optional<CatenaFormule> prepara(const RigheFormule &righe, int primaverile,
        unsigned passi, QString *errore, const QString &formulaRadiazione = QString(),
        const QString &latitudine = QString());

    // Steps 1 to 7 of a day: Ra, ET0, ET0CD, Kc, ETC, then ETF with the water
    // table and its factor. Every step works from the values before it as
    // the balance stores them and gives its own as stored, so that the daily
    // computation, the fill-in, the recomputation after a modification and
    // the one after a rain import, which start from stored values, all give
    // the same record from the same inputs.
    EsitoCatena calcola(const IngressoGiorno &giorno) const;

    // The single steps, for callers that start from stored values; each
    // takes its inputs as stored, the number each field's text writes with
    // all its digits (a value read from the balance, or one a step or the
    // caller has already rounded to its field), and gives its result as
    // stored, rounded to its own field.
    double et0cd(double et0, double prec, double irri) const;
    // Automatic Kc: the final Kc after row 13+s (tested first), the initial
    // Kc before row 11+s, the Kc formula in between, both ends included.
    ExpressionResult kcAutomatico(int nprog) const;
    ExpressionResult etc(double et0cd, double kc) const;
    // ETF with the water table (ignored when absent or the stored Kc below
    // row 21) and the factor of row 19+s.
    ExpressionResult etf(double etc, double kc, int profondita) const;

    int primaverile() const { return m_s; }
    const RigheFormule &righe() const { return m_righe; }

private:
    CatenaFormule() = default;

    RigheFormule m_righe;
    int m_s = 0;
    Expression m_radiazione;
    Expression m_et0;
    Expression m_kc;
    Expression m_etc;
    Expression m_etf;
    // The radiation and Kc formulas name only the day number: their values
    // are read from tables kept for the whole session (nullptr for a step
    // the run does not use).
    std::shared_ptr<const DayNumberTable> m_radiazioneGiorni;
    std::shared_ptr<const DayNumberTable> m_kcGiorni;
};
