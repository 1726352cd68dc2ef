#pragma once

#include "engine/Decimale.h"

#include <QString>

#include <array>

class Formule;

// The roles of the 21 rows of the formula table, by their row number (record
// order). Paired rows hold the autumn crop's value in the odd row and the
// spring crop's in the even one: the engine reads base + nPrimaverile.
enum RigaFormule : int {
    FormulaEt0Autunnale = 1,
    FormulaEt0Primaverile = 2,
    FormulaKcAutunnale = 3,
    FormulaKcPrimaverile = 4,
    FormulaEtc = 5,
    FormulaEtfFalda = 6,
    SogliaPioggia = 7,
    SogliaIrrigazione = 8,
    Et0cdPioggia = 9,
    Et0cdIrrigazione = 10,
    InizioKcAutunnale = 11,
    InizioKcPrimaverile = 12,
    FineKcAutunnale = 13,
    FineKcPrimaverile = 14,
    KcInizialeAutunnale = 15,
    KcInizialePrimaverile = 16,
    KcFinaleAutunnale = 17,
    KcFinalePrimaverile = 18,
    FattoreEtfAutunnale = 19,
    FattoreEtfPrimaverile = 20,
    SogliaKcFalda = 21,
};
constexpr int NumeroRigheFormule = 21;

// The role's name, as above ("FormulaEtc"), for messages.
QString nomeRiga(int riga);

// Whether the computation reads row riga as a number kept as text: rows 7 to
// 21 (SogliaPioggia onwards).
bool rigaNumerica(int riga);

// Why the computation will not read `testo` in row riga of the formula table
// `file`: in a number row, a text that is not a plain number (see
// TabellaDanneggiata::numeroLeggibile), "Tabella FORMULE.IRR: la riga 7
// (SogliaPioggia) deve essere un numero, non "2*3"". Empty for a text it
// reads: any text of a formula row, a number or blanks (read as 0) in a
// number row. The formula editor refuses such a text with these words.
QString rifiutoDellaRiga(const QString &file, int riga, const QString &testo);

// The 21 texts of the formula table, read once per computation. Rows 1 to 6
// are formulas; rows 7 to 21 are numbers kept as text and read with Val (an
// empty text, or one without a leading number, is 0).
class RigheFormule
{
public:
    RigheFormule() = default;
    // Rows given directly (tests, editors); missing rows are empty texts.
    explicit RigheFormule(const std::array<QString, NumeroRigheFormule> &testi);

    // The first 21 records of an open formula table, each FORMULA trimmed;
    // rows past the end of the table are empty texts. A damaged table (see
    // danno) is still read, so that an editor can show what is left.
    static RigheFormule leggi(Formule &tabella);
    // The same from the formula table of the data folder.
    static RigheFormule leggi();

    // Row 1 to 21; any other number gives an empty text.
    QString testo(int riga) const;
    double numero(int riga) const;
    // A number row as a threshold, exactly as its text writes it (see
    // Soglia): what the day's values are compared with.
    Soglia soglia(int riga) const;

    // Empty, or why the rows were read from a table the computation must not
    // use: the driver's sentence for a file cut short after ten rows ("Il
    // file "Formule.IRR" è danneggiato: registra 21 record ma ne contiene per
    // intero solo 10."), "Tabella FORMULE.IRR danneggiata al record 7" for a
    // number row whose text is not a number (a flipped bit turns "5" into
    // "u", which would silently read as 0); a number row holding a formula
    // ("2*3") is named as such instead.
    QString danno() const { return m_danno; }

private:
    void leggiNumeri();

    std::array<QString, NumeroRigheFormule> m_testi;
    // Val of each text, read once: the texts do not change during a run.
    std::array<double, NumeroRigheFormule> m_numeri {};
    std::array<Soglia, NumeroRigheFormule> m_soglie {};
    QString m_danno;
};
