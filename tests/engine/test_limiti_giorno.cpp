#include "data/SessionState.h"
#include "engine/CalcoloGiornaliero.h"
#include "engine/RicalcoloPrecipitazioni.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>
#include <limits>
#include <ostream>

// A day's rain and irrigation have one set of bounds: a value the daily
// computation takes from the keyboard, the import takes from a file, and a
// value one refuses the other passes over.

namespace {

struct Limite
{
    const char *nome;
    double prec, irri;
    const char *rifiuto; // the daily computation's; empty: accepted by both
};

std::ostream &operator<<(std::ostream &os, const Limite &c)
{
    return os << c.nome;
}

class LimitiDelGiorno : public EngineTest, public ::testing::WithParamInterface<Limite>
{
};

TEST_P(LimitiDelGiorno, TheImportAndTheDailyComputationTakeTheSameValues)
{
    const Limite &c = GetParam();
    const bool ammesso = *c.rifiuto == 0;
    const QDate importato(2026, 3, 2), nuovo(2026, 3, 3);
    aggiungi(importato.addDays(-1), -3, 3);
    aggiungi(importato, -6, 3);

    // The import opens the balance itself: the fixture's server lets it go.
    m_bilancio.reset();
    const EsitoPrecipitazioni importazione
        = ricalcolaPrecipitazioni(session(), { { importato, c.prec, c.irri } }, false);
    ASSERT_EQ(importazione.stato, EsitoPrecipitazioni::Eseguito)
        << importazione.messaggio.toStdString();
    EXPECT_EQ(importazione.applicate, ammesso ? 1 : 0);

    InserimentoGiorno in;
    in.data = nuovo;
    in.prec = c.prec;
    in.irri = c.irri;
    const EsitoCalcolo calcolo = calcolaGiornaliero(bilancio(), session(), in);
    if (ammesso) {
        EXPECT_EQ(calcolo.stato, EsitoCalcolo::Eseguito) << calcolo.messaggio.toStdString();
    } else {
        EXPECT_EQ(calcolo.stato, EsitoCalcolo::Rifiutato);
        EXPECT_EQ(calcolo.messaggio.toStdString(), c.rifiuto);
    }
    EXPECT_EQ(giorni().size(), ammesso ? 3u : 2u);
}

const double NonNumero = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Bordi, LimitiDelGiorno,
    ::testing::Values(Limite { "Dry", 0, 0, "" }, Limite { "Rain200", 200, 0, "" },
        Limite { "Rain200Point1", 200.1, 0, "LIVELLO PRECIPITAZIONI ERRATO!!!" },
        Limite { "RainNegative", -0.1, 0, "LIVELLO PRECIPITAZIONI ERRATO!!!" },
        Limite { "Irrigation100", 0, 100, "" }, Limite { "BothAtTheirBound", 200, 100, "" },
        Limite { "Irrigation100Point1", 0, 100.1, "LIVELLO IRRIGAZIONI ERRATO!!!" },
        Limite { "IrrigationNegative", 0, -0.1, "LIVELLO IRRIGAZIONI ERRATO!!!" },
        // A value that is no number is within no bounds, on either path.
        Limite { "RainNotANumber", NonNumero, 0, "LIVELLO PRECIPITAZIONI ERRATO!!!" },
        Limite { "IrrigationNotANumber", 0, NonNumero, "LIVELLO IRRIGAZIONI ERRATO!!!" }),
    [](const ::testing::TestParamInfo<Limite> &info) { return std::string(info.param.nome); });

} // namespace
