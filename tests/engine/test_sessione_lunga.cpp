#include "data/SessionState.h"
#include "engine/CalcoloGiornaliero.h"
#include "engine/Ricalcolo.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

// A session of daily entries, a range delete and a modification, with the
// deficit reset on and off, rain and irrigation that open zero days, gaps
// filled in and typed temperatures and Kc. The stored records must stay byte
// for byte what this program has always written (the expected lines were
// taken from it before the balance's date order moved into memory), whether
// the balance window keeps its server open the whole session or the server
// is opened anew for every entry.

namespace {

struct Passo
{
    Passo(const QDate &d, double p = 0, double i = 0, bool a = true,
        const QString &f = QStringLiteral("ASS"))
        : data(d)
        , prec(p)
        , irri(i)
        , azzera(a)
        , pdf(f)
    {
    }
    QDate data;
    double prec;
    double irri;
    bool azzera;
    QString pdf;
    std::optional<std::pair<double, double>> temperature; // typed max, min
    std::optional<double> kc; // typed
};

// A day with typed temperatures and Kc.
Passo aMano(const QDate &d, const QString &pdf, double max, double min, double kc)
{
    Passo p(d, 0, 0, true, pdf);
    p.temperature = std::pair { max, min };
    p.kc = kc;
    return p;
}

QDate agosto(int giorno)
{
    return QDate(2026, 8, giorno);
}

class SessioneLunga : public EngineTest, public ::testing::WithParamInterface<bool>
{
protected:
    // A province table whose temperatures change from day to day, so that
    // every day's ET0 (max - min) and deficit differ.
    void SetUp() override
    {
        EngineTest::SetUp();
        scriviTem([](int chiave) -> std::optional<std::pair<double, double>> {
            return std::pair { 20.0 + chiave % 7 + 0.5 * (chiave % 3), 11.0 + chiave % 4 };
        });
    }

    // The balance window's server, opened anew before each step when the
    // session is run that way.
    Bilancio &finestra()
    {
        if (GetParam())
            m_bilancio.reset();
        return bilancio();
    }

    void inserisci(const Passo &p)
    {
        InserimentoGiorno in;
        in.data = p.data;
        in.prec = p.prec;
        in.irri = p.irri;
        in.azzera = p.azzera;
        in.pdf = p.pdf;
        if (p.temperature) {
            in.temperatureManuali = true;
            in.massima = p.temperature->first;
            in.minima = p.temperature->second;
        }
        if (p.kc) {
            in.kcManuale = true;
            in.kc = *p.kc;
        }
        const EsitoCalcolo e = calcolaGiornaliero(finestra(), session(), in);
        ASSERT_EQ(e.stato, EsitoCalcolo::Eseguito)
            << p.data.toString(Qt::ISODate).toStdString() << ": " << e.messaggio.toStdString();
    }

    // As the range delete does it: every record from the day on is marked.
    void cancellaDal(const QDate &da)
    {
        Bilancio &b = finestra();
        b.goTop();
        while (!b.eof() && b.Data().toDate() != da)
            b.skip(1);
        for (; !b.eof(); b.skip(1))
            ASSERT_TRUE(b.deleteRecord());
        b.goBottom();
        EXPECT_TRUE(b.commit());
    }

    void modifica(const QDate &giorno, double prec)
    {
        Bilancio &b = finestra();
        b.goTop();
        while (!b.eof() && b.Data().toDate() != giorno)
            b.skip(1);
        ASSERT_FALSE(b.eof());
        ModificaGiorno m;
        m.giorno.data = giorno;
        m.giorno.prec = prec;
        m.giorno.azzera = true;
        const EsitoCalcolo e = ricalcola(b, session(), m);
        ASSERT_EQ(e.stato, EsitoCalcolo::Eseguito) << e.messaggio.toStdString();
    }
};

// NPROG DATA MAX MIN RA ET0 ET0CD KC ETC PDF ETF PREC IRRI DEFICIT RISULTATO
// clang-format off
const char *const Attesi[] = {
    " 2132026080123.012.0  21.30  11.00  11.00 0.90   9.90ASS   9.90  0.0  0.0   -9.90*   ASPETTA  ",
    " 2142026080224.513.0  21.40  11.50   1.00 0.90   0.90ASS   0.90 12.0  0.0    0.00*   ASPETTA  ",
    " 2152026080326.014.0  21.50  12.00  12.00 0.90  10.80ASS  10.80  0.0  0.0    0.00*   ASPETTA  ",
    " 2162026080426.011.0  21.60  15.00  15.00 0.90  13.50ASS  13.50  0.0  0.0    0.00*   ASPETTA  ",
    " 2172026080520.512.0  21.70   8.50   1.00 0.90   0.90ASS   0.90 15.0  0.0    0.00*   ASPETTA  ",
    " 2182026080622.013.0  21.80   9.00   9.00 0.90   8.10ASS   8.10  0.0  6.0    0.00*   ASPETTA  ",
    " 2192026080722.014.0  21.90   8.00   8.00 0.90   7.20ASS   7.20  0.0  0.0    0.00*   ASPETTA  ",
    " 2202026080823.511.0  22.00  12.50  12.50 0.90  11.25ASS  11.25  0.0  0.0    0.00*   ASPETTA  ",
    " 2212026080925.012.0  22.10  13.00  13.00 0.90  11.70ASS  11.70  0.0  0.0  -11.70*   ASPETTA  ",
    " 2222026081025.013.0  22.20  12.00   1.00 0.90   0.90ASS   0.90 30.0  0.0    0.00*   ASPETTA  ",
    " 2232026081126.514.0  22.30  12.50  12.50 0.90  11.25ASS  11.25  0.0  0.0    0.00*   ASPETTA  ",
    " 2242026081221.011.0  22.40  10.00   1.00 0.90   0.90ASS   0.90 25.0  0.0    0.00*   ASPETTA  ",
    " 2252026081321.012.0  22.50   9.00   9.00 0.90   8.10ASS   8.10  0.0  0.0    0.00*   ASPETTA  ",
    " 2262026081422.513.0  22.60   9.50   9.50 0.90   8.55ASS   8.55  0.0  0.0    0.00*   ASPETTA  ",
    " 2272026081524.014.0  22.70  10.00  10.00 0.90   9.00ASS   9.00  0.0  0.0    0.00*   ASPETTA  ",
    " 2282026081624.011.0  22.80  13.00  13.00 0.90  11.70ASS  11.70  0.0  0.0    0.00*   ASPETTA  ",
    " 2292026081725.512.0  22.90  13.50  13.50 0.90  12.15ASS  12.15  0.0  0.0  -12.15*   ASPETTA  ",
    " 2302026081827.013.0  23.00  14.00  14.00 0.90  12.60ASS  12.60  0.0  0.0  -24.75**  PREPARATI",
    " 2312026081920.014.0  23.10   6.00   6.00 0.90   5.40ASS   5.40  0.0  0.0  -30.15*** IRRIGA   ",
    " 2322026082021.511.0  23.20  10.50  10.50 0.90   9.45ASS   9.45  0.0  0.0  -39.60*** IRRIGA   ",
    "*2332026082123.012.0  23.30  11.00   2.00 0.90   1.80120   1.08  0.0 20.0  -41.38*** IRRIGA   ",
    "*2342026082223.013.0  23.40  10.00  10.00 0.90   9.00120   5.40  3.0  0.0  -43.78*** IRRIGA   ",
    "*2352026082330.012.0  23.50  18.00  18.00 0.80  14.40090   6.48  0.0  0.0    0.00*   ASPETTA  ",
    " 2332026082123.012.0  23.30  11.00   1.00 0.90   0.90ASS   0.90  8.0  0.0  -32.50*** IRRIGA   ",
    " 2342026082223.013.0  23.40  10.00   1.00 0.90   0.90ASS   0.90  8.0  0.0  -25.40**  PREPARATI",
    " 2352026082324.514.0  23.50  10.50  10.50 0.90   9.45ASS   9.45  0.0  0.0  -34.85*** IRRIGA   ",
    " 2362026082426.011.0  23.60  15.00   1.00 0.90   0.90ASS   0.90  9.0  0.0  -26.75**  PREPARATI",
    " 2372026082526.012.0  23.70  14.00  14.00 0.90  12.60ASS  12.60  0.0  0.0    0.00*   ASPETTA  ",
    " 2382026082620.513.0  23.80   7.50   7.50 0.90   6.75ASS   6.75  0.0 10.0    0.00*   ASPETTA  ",
    " 2392026082722.014.0  23.90   8.00   8.00 0.90   7.20ASS   7.20  0.0  0.0    0.00*   ASPETTA  ",
    " 2402026082822.011.0  24.00  11.00  11.00 0.90   9.90ASS   9.90  0.0  0.0    0.00*   ASPETTA  ",
    " 2412026082923.512.0  24.10  11.50  11.50 0.90  10.35ASS  10.35  0.0  0.0  -10.35*   ASPETTA  ",
    " 2422026083025.013.0  24.20  12.00  12.00 0.90  10.80ASS  10.80  0.0  0.0  -21.15**  PREPARATI",
    " 2432026083125.014.0  24.30  11.00  11.00 0.90   9.90ASS   9.90  0.0  0.0  -31.05*** IRRIGA   ",
    " 2442026090126.511.0  24.40  15.50  15.50 0.90  13.95ASS  13.95  0.0  0.0  -45.00*** IRRIGA   ",
    " 2452026090221.012.0  24.50   9.00   9.00 0.90   8.10ASS   8.10  0.0  0.0  -53.10*** IRRIGA   ",
};
// clang-format on

TEST_P(SessioneLunga, StoresTheSameRecordsAsEver)
{
    const std::vector<Passo> prima = {
        { agosto(1) },
        { agosto(2), 12 },
        { agosto(5), 15 }, // 3 and 4 filled in
        { agosto(6), 0, 6 }, // irrigated: the next two days are zero days
        { agosto(9) }, // 7 and 8 filled in after the look-back
        { agosto(10), 30 },
        { agosto(20) }, // nine days filled in, the rain look-back on five
        { agosto(21), 0, 20, false, QStringLiteral("120") },
        { agosto(22), 3, 0, false, QStringLiteral("120") },
        aMano(agosto(23), QStringLiteral("090"), 30.0, 12.0, 0.8),
    };
    for (const Passo &p : prima)
        ASSERT_NO_FATAL_FAILURE(inserisci(p));
    // The days from 21 August go; the ones entered again follow them in the file.
    ASSERT_NO_FATAL_FAILURE(cancellaDal(agosto(21)));
    const std::vector<Passo> dopo = {
        { agosto(21), 8 },
        { agosto(22), 8 },
        { agosto(24), 9 }, // 23 filled in
        { agosto(26), 0, 10 },
        { agosto(28) },
    };
    for (const Passo &p : dopo)
        ASSERT_NO_FATAL_FAILURE(inserisci(p));
    ASSERT_NO_FATAL_FAILURE(modifica(agosto(12), 25));
    ASSERT_NO_FATAL_FAILURE(inserisci(Passo(QDate(2026, 9, 2))));
    m_bilancio.reset();

    const auto righe = recordGrezzi(dataFile(session().cFileBilancio + QStringLiteral(".irr")));
    if (righe.size() != std::size(Attesi)) {
        std::string tutte;
        for (const std::string &r : righe)
            tutte += "    \"" + r + "\",\n";
        FAIL() << righe.size() << " records instead of " << std::size(Attesi) << ":\n" << tutte;
    }
    for (std::size_t i = 0; i < righe.size(); ++i)
        EXPECT_EQ(righe[i], Attesi[i]) << "record " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Finestra, SessioneLunga, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool> &info) {
        return info.param ? std::string("ServerOpenedPerEntry") : std::string("ServerKeptOpen");
    });

} // namespace
