// A formula stored through the parameter editors is the one the next daily
// computation runs, over the tables the program ships.

#include "parametri_fixture.h"

#include "FileBytes.h"

#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "engine/CalcoloGiornaliero.h"
#include "gui/TableGrid.h"
#include "views/ParameterRowEditor.h"
#include "views/WinFormule.h"
#include "views/WinRA.h"

#include <QFileInfo>
#include <QPushButton>

namespace {

class ParametriNelCalcolo : public ParametriTest
{
protected:
    void SetUp() override
    {
        ParametriTest::SetUp();
        // The shipped tables of this build, also when the test runs on its own.
        if (qEnvironmentVariableIsEmpty("TV_SHARE_DIR"))
            qputenv("TV_SHARE_DIR", QByteArray(TV_BINARY_DIR "/share/tervanola"));
        m_data->copyAllShipped();
        ASSERT_TRUE(QFileInfo::exists(path("FERRARA.TEM")));
        SessionState &s = session();
        s.cFileBilancio = QStringLiteral("Utente778");
        s.cProvincia = QStringLiteral("FERRARA");
        s.cFileTem = QStringLiteral("FERRARA.TEM");
        s.nPrimaverile = 1;
        s.nVolumeIrriguo = 30;
        ASSERT_TRUE(CreaBilancio(path(s.cFileBilancio + QStringLiteral(".irr"))));
    }

    // Types formula into the row whose first column reads chiave, and OKs
    // it: the editor's message line, empty when it stored the formula.
    QString prova(ParameterTableWindow &window, const QString &chiave, const QString &formula)
    {
        const auto *model = window.Browser()->model();
        int riga = -1;
        for (int r = 0; r < model->rowCount() && riga < 0; ++r)
            if (model->index(r, 0).data().toString() == chiave)
                riga = r;
        EXPECT_GE(riga, 0) << chiave.toStdString();
        window.show();
        QString messaggio;
        bool chiuso = false;
        EXPECT_TRUE(modifica(window, riga, [&](ParameterRowEditor &editor) {
            digita(editor, formula);
            premi(editor, "PbOk");
            chiuso = editor.isEnded();
            messaggio = editor.FtMsg();
        }));
        EXPECT_EQ(chiuso, messaggio.isEmpty());
        return messaggio;
    }

    void salva(ParameterTableWindow &window, const QString &chiave, const QString &formula)
    {
        EXPECT_EQ(prova(window, chiave, formula).toStdString(), "") << formula.toStdString();
    }

    // A day of July with its temperatures typed in.
    EsitoCalcolo calcolaUnGiorno(Bilancio &bilancio)
    {
        InserimentoGiorno in;
        in.data = QDate(2026, 7, 15); // day 196
        in.temperatureManuali = true;
        in.massima = 31.8;
        in.minima = 19.7;
        return calcolaGiornaliero(bilancio, session(), in);
    }
};

TEST_F(ParametriNelCalcolo, TheNextDayIsComputedWithTheEditedFormulas)
{
    {
        WinRA ra(nullptr);
        salva(ra, "44.8", "NPROG/10"); // Ferrara's latitude
        WinFormule formule(nullptr);
        salva(formule, "ETC", "ET0CD*KC*2");
    }
    Bilancio bilancio;
    const EsitoCalcolo esito = calcolaUnGiorno(bilancio);
    ASSERT_EQ(esito.stato, EsitoCalcolo::Eseguito) << esito.messaggio.toStdString();

    bilancio.goBottom();
    EXPECT_EQ(bilancio.Nprog().toInt(), 196);
    EXPECT_DOUBLE_EQ(bilancio.Ra().toDouble(), 19.6);
    const double atteso = 2 * bilancio.Et0cd().toDouble() * bilancio.Kc().toDouble();
    EXPECT_NEAR(bilancio.Etc().toDouble(), atteso, 0.011);
}

// A formula in a row the computation reads as a number would refuse every
// later computation: the editor refuses it with the computation's own
// sentence, and the next day is computed from the table as it was.
TEST_F(ParametriNelCalcolo, AFormulaInANumberRowIsRefusedAndTheNextDayIsComputed)
{
    const QString file = path(QStringLiteral("Formule.IRR"));
    const QByteArray prima = readFileBytes(file);
    {
        WinFormule formule(nullptr);
        EXPECT_EQ(prova(formule, "SOGLIA PIOGGIA", "2*3").toStdString(),
            "Tabella Formule.IRR: la riga 7 (SogliaPioggia) deve essere un numero, non \"2*3\"");
        EXPECT_EQ(suoni, 1);
    }
    EXPECT_EQ(readFileBytes(file), prima);
    Bilancio bilancio;
    const EsitoCalcolo esito = calcolaUnGiorno(bilancio);
    EXPECT_EQ(esito.stato, EsitoCalcolo::Eseguito) << esito.messaggio.toStdString();
}

} // namespace
