// The check the parameter editors make on a typed formula before storing it:
// blanks at both ends do not count, a blank or a comma inside refuses it, and
// a trial evaluation with the variables at 10 must not fail.

#include "data/SessionState.h"
#include "engine/ProvaFormula.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

enum class Editore { Ra, Formule };

struct Caso
{
    const char *testo;
    Editore editore;
    EsitoProva atteso;
};

std::ostream &operator<<(std::ostream &os, const Caso &c)
{
    return os << '"' << c.testo << '"' << (c.editore == Editore::Ra ? " (RA)" : " (Formule)");
}

class ProvaFormulaTest : public ::testing::TestWithParam<Caso>
{
protected:
    void TearDown() override { session().reset(); }
};

TEST_P(ProvaFormulaTest, GivesTheOutcomeAndLeavesTheFlagAsTheTrialEnded)
{
    const Caso &c = GetParam();
    // A failure of an earlier trial must not count against this one.
    session().lErroreFormula = true;
    const FormulaVariables variabili
        = c.editore == Editore::Ra ? variabiliProvaRa() : variabiliProvaFormule();
    const EsitoProva esito = provaFormula(QString::fromUtf8(c.testo), variabili);
    EXPECT_EQ(esito, c.atteso);
    EXPECT_EQ(session().lErroreFormula, c.atteso == EsitoProva::Errata);
}

INSTANTIATE_TEST_SUITE_P(TestiDigitati, ProvaFormulaTest,
    ::testing::Values(
        // Blanks and commas inside are refused before any trial.
        Caso { "A B", Editore::Ra, EsitoProva::SpaziOVirgole },
        Caso { "NPROG *2", Editore::Ra, EsitoProva::SpaziOVirgole },
        Caso { "NPROG\t*2", Editore::Ra, EsitoProva::SpaziOVirgole },
        Caso { "10,5", Editore::Ra, EsitoProva::SpaziOVirgole },
        Caso { "0,65", Editore::Formule, EsitoProva::SpaziOVirgole },
        Caso { " 1 ,5 ", Editore::Formule, EsitoProva::SpaziOVirgole },
        // Blanks at both ends are not looked at.
        Caso { "  NPROG*2  ", Editore::Ra, EsitoProva::Accettata },
        Caso { "0.65", Editore::Formule, EsitoProva::Accettata },
        // The trial runs at 10 only.
        Caso { "1/(NPROG-10)", Editore::Ra, EsitoProva::Errata },
        Caso { "1/(NPROG-11)", Editore::Ra, EsitoProva::Accettata },
        Caso { "1/(KC-ETC)", Editore::Formule, EsitoProva::Errata },
        // Malformed, unknown, not a number, empty.
        Caso { "1+", Editore::Ra, EsitoProva::Errata },
        Caso { "(NPROG", Editore::Ra, EsitoProva::Errata },
        Caso { "FOO", Editore::Ra, EsitoProva::Errata },
        Caso { "SQRT(-1)", Editore::Ra, EsitoProva::Errata },
        Caso { "", Editore::Ra, EsitoProva::Errata },
        Caso { "   ", Editore::Formule, EsitoProva::Errata },
        // The radiation trial binds NPROG alone; the formula trial all
        // eleven, whatever the row's role.
        Caso { "KC*2", Editore::Ra, EsitoProva::Errata },
        Caso { "KC*2", Editore::Formule, EsitoProva::Accettata },
        Caso { "RAA+NPROG+MAXI+MINI+ET0CD+KC+ETC+PDFA+PREC+IRRI+ETF", Editore::Formule,
            EsitoProva::Accettata }));

// The formula editor's check of a row: a row the computation reads as a
// number (7 to 21) takes only a number, refused otherwise in the words the
// computation would stop with, before any trial; the other rows take any
// formula that passes it.
struct CasoRiga
{
    int riga;
    const char *testo;
    const char *messaggio; // empty: may be stored
};

std::ostream &operator<<(std::ostream &os, const CasoRiga &c)
{
    return os << "row " << c.riga << " \"" << c.testo << '"';
}

class ProvaRigaFormule : public ::testing::TestWithParam<CasoRiga>
{
protected:
    void TearDown() override { session().reset(); }
};

TEST_P(ProvaRigaFormule, RefusesInANumberRowWhatTheComputationRefuses)
{
    const CasoRiga &c = GetParam();
    session().lErroreFormula = true;
    EXPECT_EQ(
        provaRigaFormule(QString::fromUtf8(c.testo), "/dati/Formule.IRR", c.riga).toStdString(),
        c.messaggio);
    EXPECT_EQ(session().lErroreFormula, std::string(c.messaggio) == "FORMULA ERRATA!!!");
}

INSTANTIATE_TEST_SUITE_P(Righe, ProvaRigaFormule,
    ::testing::Values(CasoRiga { 7, "2*3",
                          "Tabella Formule.IRR: la riga 7 (SogliaPioggia) deve essere un "
                          "numero, non \"2*3\"" },
        CasoRiga { 20, " 1/0 ",
            "Tabella Formule.IRR: la riga 20 (FattoreEtfPrimaverile) deve essere un numero, non "
            "\"1/0\"" },
        // A number written with the decimal comma is told as such in a
        // number row; in a formula row a comma is the formula's fault.
        CasoRiga { 7, "0,65", "IL NUMERO VA SCRITTO CON IL PUNTO DECIMALE, NON CON LA VIRGOLA!!!" },
        CasoRiga {
            21, " -5,5 ", "IL NUMERO VA SCRITTO CON IL PUNTO DECIMALE, NON CON LA VIRGOLA!!!" },
        CasoRiga { 6, "0,65", "SPAZI O VIRGOLE ALL'INTERNO DELLA FORMULA!!!" },
        CasoRiga { 7, "0, 65", "SPAZI O VIRGOLE ALL'INTERNO DELLA FORMULA!!!" },
        CasoRiga { 7, "2,5,1",
            "Tabella Formule.IRR: la riga 7 (SogliaPioggia) deve essere un numero, non \"2,5,1\"" },
        CasoRiga { 7, "", "FORMULA ERRATA!!!" }, CasoRiga { 7, "+5.", "" },
        CasoRiga { 21, " 0.65 ", "" }, CasoRiga { 6, "2*3", "" },
        CasoRiga { 6, "5a", "FORMULA ERRATA!!!" },
        // A row past the 21 the computation reads is not one of its numbers.
        CasoRiga { 22, "2*3", "" }));

TEST(MessaggioProva, NamesEachRefusal)
{
    EXPECT_EQ(
        messaggioProva(EsitoProva::SpaziOVirgole), "SPAZI O VIRGOLE ALL'INTERNO DELLA FORMULA!!!");
    EXPECT_EQ(messaggioProva(EsitoProva::Errata), "FORMULA ERRATA!!!");
    EXPECT_TRUE(messaggioProva(EsitoProva::Accettata).isEmpty());
}

TEST(VariabiliProva, BindEachNameTheEditorNamesToTen)
{
    const FormulaVariables ra = variabiliProvaRa();
    EXPECT_EQ(ra.bound(), variableBit(FormulaVariable::NPROG));
    EXPECT_EQ(ra.value(FormulaVariable::NPROG), 10);
    const FormulaVariables formule = variabiliProvaFormule();
    for (int i = 0; i < FormulaVariableCount; ++i) {
        EXPECT_TRUE(formule.bound() & variableBit(FormulaVariable(i))) << i;
        EXPECT_EQ(formule.value(FormulaVariable(i)), 10) << i;
    }
}

} // namespace
