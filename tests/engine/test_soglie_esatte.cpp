#include "data/ProfiloUtente.h"
#include "engine/CampoBilancio.h"
#include "engine/CatenaFormule.h"
#include "engine/Consiglio.h"
#include "engine/Decimale.h"
#include "engine/RegolaDeficit.h"
#include "engine/RegolaPioggia.h"
#include "engine_fixture.h"
#include "runtime/DBFileSpec.h"
#include "runtime/DBServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

// A threshold met exactly is met, whatever binary fractions the values are
// held in: the rain of four days against 80 % of the volume, the deficit
// against the volume and 70 % of it, the thresholds of the formula table.
// Pure functions over values as the balance stores them, every volume a user
// can choose, and every rain that reaches a threshold exactly (or a large
// grid of them).

namespace {

// A value as the balance holds it, given in units of its field's last
// decimal: the digits the field is written with for the double the day's
// computation works on.
Decimale letto(StrutturaBilancio::Campo campo, long long unita)
{
    const double scala = StrutturaBilancio::forma(campo).decimali == 1 ? 10.0 : 100.0;
    return CampoBilancio::decimaleRegistrato(campo, double(unita) / scala);
}

// The volumes a user can choose are those the profile keeps: its VI field.
TEST(VolumiScelti, AreTheWholeMillimetresOfTheProfilesField)
{
    const DBField vi = ProfiloUtente::structure().at(ProfiloUtente::VI - 1);
    EXPECT_EQ(vi.name, QStringLiteral("VI"));
    EXPECT_EQ(vi.type, 'N');
    // Whole millimetres from 0 to 99: the sweeps below take every one of
    // them, the systems' own 20, 30 and 40 and the hose reel's 30 and 40
    // among them.
    EXPECT_EQ(vi.length, 2);
    EXPECT_EQ(vi.decimals, 0);
}

constexpr int VolumeMassimo = 99;

struct Decimali
{
    double valore;
    const char *testo;
};

void PrintTo(const Decimali &c, std::ostream *os)
{
    *os << c.testo;
}

class DecimaleDi : public ::testing::TestWithParam<Decimali>
{
};

TEST_P(DecimaleDi, IsTheDecimalTheDoubleStandsFor)
{
    EXPECT_EQ(Decimale::di(GetParam().valore).testo().toStdString(), GetParam().testo);
}

INSTANTIATE_TEST_SUITE_P(Valori, DecimaleDi,
    ::testing::Values(Decimali { 5.6, "5.6" }, Decimali { 30, "30" }, Decimali { -21.35, "-21.35" },
        Decimali { 0, "0" }, Decimali { -0.0, "0" },
        Decimali { 0.1 + 0.2, "0.30000000000000004" }, // a sum, not a stored value
        Decimali { 1e14, "100000000000000" }, Decimali { 0.000123, "0.000123" },
        // Fifteen significant digits are found again whatever their place.
        Decimali { 123456789012.345, "123456789012.345" },
        Decimali { -999999999999999, "-999999999999999" },
        // Past the 18th decimal they round, half away from zero.
        Decimali { 0.000000000000000123456789012345, "0.000000000000000123" },
        Decimali { 1e-19, "0.000000000000000000" }, Decimali { 6e-18, "0.000000000000000006" },
        Decimali { 1.5e-18, "0.000000000000000002" }, Decimali { 4.9e-324, "0.000000000000000000" },
        // Wider numbers keep a double's 17 digits: 10000000000000001 is not
        // a double, and the field of 20 digits holding 12345678901234567890
        // reads as 12345678901234567168, whose shortest digits these are.
        Decimali { 1e16, "10000000000000000" },
        Decimali { 10000000000000001.0, "10000000000000000" },
        Decimali { 12345678901234567890.0, "12345678901234567000" },
        Decimali { 9.999999999999998e19, "99999999999999980000" },
        Decimali { 1e20, "100000000000000000000" }, // beyond every field
        Decimali { 1e300, "100000000000000000000" },
        Decimali { -HUGE_VAL, "-100000000000000000000" }));

TEST(Decimale, AddsSharesAndDividesExactly)
{
    const Decimale somma = Decimale::di(5.6) + Decimale::di(11.2) + Decimale::di(7.2);
    EXPECT_EQ(somma, Decimale(24));
    EXPECT_EQ(Decimale(30).percento(80), Decimale(24));
    EXPECT_EQ(Decimale(30).percento(70).testo(), QStringLiteral("21.00"));
    EXPECT_GT(Decimale::di(23.999999999999996), Decimale::di(23.99999999999999));
    EXPECT_LT(Decimale::di(23.999999999999996), Decimale(24));
    EXPECT_EQ((-Decimale::di(0.01)).testo(), QStringLiteral("-0.01"));
    // Half away from zero, as the fields round.
    EXPECT_EQ(Decimale(1).diviso(Decimale(32, 2), 2).testo(), QStringLiteral("3.13"));
    EXPECT_EQ(Decimale(-1).diviso(Decimale(32, 2), 2).testo(), QStringLiteral("-3.13"));
    EXPECT_EQ(Decimale(20).diviso(Decimale(9, 1), 2).testo(), QStringLiteral("22.22"));
    EXPECT_EQ(Decimale(20).diviso(Decimale(), 2), Decimale());
    EXPECT_EQ(Decimale(2235, 2).valore(), 22.35);
}

// The longest numbers a double gives (17 digits), over a share of one with
// 18 decimals: the quotient is exact however wide the scaled operands grow.
TEST(Decimale, DividesTheLongestNumbersExactly)
{
    const Decimale divisore = Decimale::di(0.0012345678901234567).percento(1);
    ASSERT_EQ(divisore.testo().toStdString(), "0.00001234567890123457");
    EXPECT_EQ(Decimale::di(123456789012345.67).diviso(divisore, 2).testo().toStdString(),
        "9999999999999997570.00");
    EXPECT_EQ(
        Decimale::di(0.9999999999999999).diviso(divisore, 2).testo().toStdString(), "81000.00");
    EXPECT_EQ(
        Decimale::di(0.17976931348623157).diviso(divisore, 2).testo().toStdString(), "14561.31");
    EXPECT_EQ((-Decimale::di(0.17976931348623157)).diviso(divisore, 2).testo().toStdString(),
        "-14561.31");
}

// Three days of rain whose doubles add up to 23.999999999999996: 5.6, 11.2
// and 7.2 mm are 24.0 mm as stored, which is 80 % of 30.
TEST(PioggiaAzzeraDeficit, RainOfTwentyFourReachesEightyPercentOfThirty)
{
    const auto mm = [](long long decimi) { return letto(StrutturaBilancio::Prec, decimi); };
    EXPECT_TRUE(pioggiaAzzeraDeficit(std::array { mm(0), mm(56), mm(112), mm(72) }, 30));
    EXPECT_TRUE(pioggiaAzzeraDeficit(std::array { mm(60), mm(60), mm(60), mm(60) }, 30));
    EXPECT_FALSE(pioggiaAzzeraDeficit(std::array { mm(60), mm(60), mm(60), mm(59) }, 30));
    EXPECT_TRUE(pioggiaAzzeraDeficit({}, 0)); // no rain at all reaches 0
}

class PioggiaPerVolume : public ::testing::TestWithParam<int>
{
};

// For a volume of V mm, 80 % is 8V tenths of a millimetre. Every sequence of
// four days of one-decimal rain on a grid that adds up to exactly that
// reaches it; the same with one tenth less on its wettest day does not. The
// grid steps by a number of tenths that is neither even nor a multiple of
// 5, so its rains end in every decimal; with up to 32 steps a day it takes
// every sequence for the smallest volumes, and thousands for every other.
TEST_P(PioggiaPerVolume, FourDaysThatReachEightyPercentExactlyReachIt)
{
    const int volume = GetParam();
    const int soglia = 8 * volume; // tenths
    int passo = std::max(1, soglia / 32);
    while (passo > 1 && (passo % 2 == 0 || passo % 5 == 0))
        ++passo;
    long long provate = 0;
    std::string mancate;
    const auto prova = [&](const std::array<int, 4> &decimi, bool atteso) {
        std::array<Decimale, 4> mm {};
        for (std::size_t i = 0; i < 4; ++i)
            mm[i] = letto(StrutturaBilancio::Prec, decimi[i]);
        ++provate;
        if (pioggiaAzzeraDeficit(mm, volume) != atteso && mancate.size() < 400)
            mancate += " " + std::to_string(decimi[0]) + "+" + std::to_string(decimi[1]) + "+"
                + std::to_string(decimi[2]) + "+" + std::to_string(decimi[3])
                + (atteso ? " (missed)" : " (reached)");
    };
    for (int a = 0; a <= soglia; a += passo) {
        for (int b = 0; a + b <= soglia; b += passo) {
            for (int c = 0; a + b + c <= soglia; c += passo) {
                std::array<int, 4> decimi { a, b, c, soglia - a - b - c };
                prova(decimi, true);
                if (soglia > 0) {
                    *std::max_element(decimi.begin(), decimi.end()) -= 1;
                    prova(decimi, false);
                }
            }
        }
    }
    EXPECT_GT(provate, 0);
    EXPECT_TRUE(mancate.empty()) << "in tenths:" << mancate;
}

INSTANTIATE_TEST_SUITE_P(OgniVolume, PioggiaPerVolume, ::testing::Range(0, VolumeMassimo + 1));

// The volumes of the systems and of the hose reel, 20, 30 and 40 mm: every
// sequence of three days that adds up to 80 % (a dry day anywhere among the
// four adds nothing), and for 30 mm every sequence of four days.
class PioggiaOgniSequenza : public ::testing::TestWithParam<int>
{
};

TEST_P(PioggiaOgniSequenza, EverySequenceThatReachesEightyPercentReachesIt)
{
    const int volume = GetParam();
    const int soglia = 8 * volume;
    const bool quattro = volume == 30;
    long long mancate = 0;
    std::array<Decimale, 4> mm {};
    for (int a = 0; a <= soglia; ++a) {
        mm[0] = letto(StrutturaBilancio::Prec, a);
        for (int b = 0; a + b <= soglia; ++b) {
            mm[1] = letto(StrutturaBilancio::Prec, b);
            for (int c = quattro ? 0 : soglia - a - b; a + b + c <= soglia; ++c) {
                mm[2] = letto(StrutturaBilancio::Prec, c);
                mm[3] = letto(StrutturaBilancio::Prec, soglia - a - b - c);
                if (!pioggiaAzzeraDeficit(mm, volume))
                    ++mancate;
            }
        }
    }
    EXPECT_EQ(mancate, 0) << "sequences that fell short of " << soglia << " tenths";
}

INSTANTIATE_TEST_SUITE_P(Impianti, PioggiaOgniSequenza, ::testing::Values(20, 30, 40));

class ConsiglioPerVolume : public ::testing::TestWithParam<int>
{
};

// A stored deficit of exactly the volume irrigates, of exactly 70 % of it
// waits; one hundredth either side tips each the other way.
TEST_P(ConsiglioPerVolume, DeficitAtTheVolumeAndAtSeventyPercent)
{
    const int volume = GetParam();
    const long long tutto = -100LL * volume; // hundredths
    const long long settanta = -70LL * volume;
    for (const long long centesimi :
        { tutto - 1, tutto, tutto + 1, settanta - 1, settanta, settanta + 1, 0LL, 1LL }) {
        const QString atteso = centesimi <= tutto ? Consiglio::Irriga
            : centesimi < settanta                ? Consiglio::Preparati
                                                  : Consiglio::Aspetta;
        const Decimale deficit = letto(StrutturaBilancio::Deficit, centesimi);
        EXPECT_EQ(Consiglio::perDeficit(deficit, volume).toStdString(), atteso.toStdString())
            << "deficit " << deficit.testo().toStdString() << " against " << volume;
    }
}

INSTANTIATE_TEST_SUITE_P(OgniVolume, ConsiglioPerVolume, ::testing::Range(0, VolumeMassimo + 1));

// The widest number fields hold 20 digits, more than a double keeps: taken
// from their own digits, their numbers meet a threshold as written.
struct CampoLargoCase
{
    const char *testo; // in an N field of 20
    int decimali;
    const char *soglia;
    bool superata, nonRaggiunta;
};

void PrintTo(const CampoLargoCase &c, std::ostream *os)
{
    *os << c.testo << " against \"" << c.soglia << '"';
}

class CampoLargo : public ::testing::TestWithParam<CampoLargoCase>
{
protected:
    TempDataDir m_dir;
};

TEST_P(CampoLargo, MeetsAThresholdAsTheNumberItsDigitsWrite)
{
    const CampoLargoCase &c = GetParam();
    const QString file = m_dir.zolvena() + QStringLiteral("Largo.dbf");
    DBFileSpec spec;
    ASSERT_TRUE(spec.create(file, { { QStringLiteral("VALORE"), 'N', 20, c.decimali } }))
        << spec.error().toStdString();
    DBServer tabella(file);
    ASSERT_TRUE(tabella.append());
    QByteArray record = tabella.recordBytes();
    record.replace(1, 20, QByteArray(c.testo).rightJustified(20, ' '));
    ASSERT_TRUE(tabella.restoreRecord(record));
    ASSERT_TRUE(tabella.commit());

    const std::optional<DbfFormat::NumberDigits> cifre = tabella.fieldDigits(1);
    ASSERT_TRUE(cifre.has_value()) << tabella.status().toStdString();
    const Decimale valore = Decimale::delCampo(*cifre);
    EXPECT_EQ(valore.testo().toStdString(), c.testo);
    const Soglia soglia = Soglia::leggi(QString::fromLatin1(c.soglia));
    EXPECT_EQ(soglia.superataDa(valore), c.superata);
    EXPECT_EQ(soglia.nonRaggiuntaDa(valore), c.nonRaggiunta);
}

INSTANTIATE_TEST_SUITE_P(Venti, CampoLargo,
    ::testing::Values(CampoLargoCase { "12345678901234567890", 0, "2000000000000000", true, false },
        CampoLargoCase { "10000000000000000", 0, "2000000000000000", true, false },
        CampoLargoCase { "2000000000000000", 0, "2000000000000000", false, false },
        CampoLargoCase { "1999999999999999", 0, "2000000000000000", false, true },
        CampoLargoCase { "-1234567890123456789", 0, "2000000000000000", false, true },
        // One apart where their doubles are the same.
        CampoLargoCase { "12345678901234567890", 0, "12345678901234567889", true, false },
        CampoLargoCase { "12345678901234567890", 0, "12345678901234567891", false, true },
        CampoLargoCase { "99999999999999999.99", 2, "99999999999999999.98", true, false },
        CampoLargoCase { "99999999999999999.99", 2, "99999999999999999.99", false, false }));

struct SogliaCase
{
    const char *testo;
    long long unita; // the value compared, in units of its decimals
    int decimali;
    bool superata, nonRaggiunta;
};

void PrintTo(const SogliaCase &c, std::ostream *os)
{
    *os << '"' << c.testo << "\" against " << c.unita << "e-" << c.decimali;
}

class SogliaDelTesto : public ::testing::TestWithParam<SogliaCase>
{
};

TEST_P(SogliaDelTesto, IsComparedAsItsTextWritesIt)
{
    const SogliaCase &c = GetParam();
    const Soglia s = Soglia::leggi(QString::fromLatin1(c.testo));
    const Decimale valore(c.unita, c.decimali);
    EXPECT_EQ(s.superataDa(valore), c.superata);
    EXPECT_EQ(s.nonRaggiuntaDa(valore), c.nonRaggiunta);
}

INSTANTIATE_TEST_SUITE_P(Testi, SogliaDelTesto,
    ::testing::Values(SogliaCase { "5", 50, 1, false, false },
        SogliaCase { "5", 51, 1, true, false }, SogliaCase { "5", 49, 1, false, true },
        SogliaCase { "5.1", 51, 1, false, false }, SogliaCase { "0.65", 65, 2, false, false },
        SogliaCase { "0.65", 64, 2, false, true },
        // Digits a double cannot tell from 5.1 still count.
        SogliaCase { "5.09999999999999999999", 51, 1, true, false },
        SogliaCase { "5.10000000000000000001", 51, 1, false, true },
        SogliaCase { "-0.50000000000000000001", -5, 1, true, false },
        SogliaCase { "-0.5", -5, 1, false, false },
        // What Val reads: blanks, then the leading number; none is 0.
        SogliaCase { "  7.5xyz", 75, 1, false, false }, SogliaCase { "", 0, 0, false, false },
        SogliaCase { "abc", 1, 0, true, false }, SogliaCase { "+3.", 3, 0, false, false },
        SogliaCase { "1000000000000000000000000", 99999999, 2, false, true },
        // Every decimal a field can have counts, the 18th too; a 19th only
        // places the threshold between two values of 18.
        SogliaCase { "0.000000000000000001", 1, 18, false, false },
        SogliaCase { "0.000000000000000002", 1, 18, false, true },
        SogliaCase { "0.0000000000000000009", 1, 18, true, false },
        SogliaCase { "0.0000000000000000011", 1, 18, false, true },
        SogliaCase { "-0.000000000000000001", -1, 18, false, false },
        SogliaCase { "-0.0000000000000000011", -1, 18, true, false },
        // Thresholds as large as a field's numbers are held as written.
        SogliaCase { "2000000000000000", 1500000000000000, 0, false, true },
        SogliaCase { "2000000000000000", 2000000000000000, 0, false, false },
        SogliaCase { "2000000000000000", 2000000000000001, 0, true, false },
        SogliaCase { "9223372036854775807.5", 9223372036854775807, 0, false, true },
        SogliaCase { "99999999999999999999", 9223372036854775807, 0, false, true }));

// Each threshold of the formula table decides a day as its text writes it,
// even where the double of the text is the day's value: rain of 5.1 mm is
// above "5.09999999999999999999", day 200 is after "199.99999999999999999".
struct SogliaCatenaCase
{
    const char *nome;
    int riga;
    const char *testo;
    IngressoGiorno giorno;
    double et0cd, kc, etf;
};

void PrintTo(const SogliaCatenaCase &c, std::ostream *os)
{
    *os << c.nome;
}

class SogliaNellaCatena : public ::testing::TestWithParam<SogliaCatenaCase>
{
};

TEST_P(SogliaNellaCatena, DecidesTheDayAsItsTextWritesIt)
{
    const SogliaCatenaCase &c = GetParam();
    std::array<QString, NumeroRigheFormule> righe = righeDiProva();
    righe[std::size_t(c.riga - 1)] = QString::fromLatin1(c.testo);
    QString errore;
    const auto catena = CatenaFormule::prepara(RigheFormule(righe), 0, CatenaFormule::Tutti,
        &errore, RadiazioneDiProva, LatitudineDiProva);
    ASSERT_TRUE(catena.has_value()) << errore.toStdString();
    const EsitoCatena e = catena->calcola(c.giorno);
    ASSERT_TRUE(e.ok()) << e.descrizione().toStdString();
    EXPECT_DOUBLE_EQ(e.valori.et0cd, c.et0cd);
    EXPECT_DOUBLE_EQ(e.valori.kc, c.kc);
    EXPECT_DOUBLE_EQ(e.valori.etf, c.etf);
}

// Day 150 at 25/15 °C in autumn: ET0 10, Kc 0.15, so ETF 1.5; rain above
// row 7 makes ET0CD 1, irrigation above row 8 makes it 2.
IngressoGiorno giorno(
    int nprog, double prec, double irri, std::optional<double> kc = {}, int profondita = 0)
{
    IngressoGiorno g;
    g.nprog = nprog;
    g.massima = 25;
    g.minima = 15;
    g.prec = prec;
    g.irri = irri;
    g.kcManuale = kc;
    g.profondita = profondita;
    return g;
}

INSTANTIATE_TEST_SUITE_P(Righe, SogliaNellaCatena,
    ::testing::Values(SogliaCatenaCase { "RainAtTheThreshold", SogliaPioggia, "5.1",
                          giorno(150, 5.1, 0), 10, 0.15, 1.5 },
        SogliaCatenaCase { "RainAboveALongThreshold", SogliaPioggia, "5.09999999999999999999",
            giorno(150, 5.1, 0), 1, 0.15, 0.15 },
        SogliaCatenaCase { "RainBelowALongThreshold", SogliaPioggia, "5.10000000000000000001",
            giorno(150, 5.1, 0), 10, 0.15, 1.5 },
        SogliaCatenaCase { "IrrigationAboveALongThreshold", SogliaIrrigazione,
            "10.09999999999999999999", giorno(150, 0, 10.1), 2, 0.15, 0.3 },
        SogliaCatenaCase { "DayAfterALongEnd", FineKcAutunnale, "149.99999999999999999",
            giorno(150, 0, 0), 10, 0.9, 9 },
        SogliaCatenaCase { "DayBeforeALongStart", InizioKcAutunnale, "150.00000000000000001",
            giorno(150, 0, 0), 10, 0.3, 3 },
        // Row 21: a Kc below it ignores the water table (ETF = ETC = 5),
        // else ETC * PDFA / 200 = 2.5.
        SogliaCatenaCase { "KcAtTheWaterTableThreshold", SogliaKcFalda, "0.5",
            giorno(150, 0, 0, 0.5, 100), 10, 0.5, 2.5 },
        SogliaCatenaCase { "KcBelowALongWaterTableThreshold", SogliaKcFalda,
            "0.50000000000000000001", giorno(150, 0, 0, 0.5, 100), 10, 0.5, 5 }),
    [](const auto &info) { return std::string(info.param.nome); });

// The irrigation that opens the zero days is more than 5 mm as stored.
TEST(RegolaDeficit, IrrigationOfFiveOpensNoWindowAndFivePointOneDoes)
{
    EXPECT_FALSE(regolaDeficit(true, -50.0, 1, 0, 5.0, false).apreFinestra);
    EXPECT_TRUE(regolaDeficit(true, -50.0, 1, 0, 5.1, false).apreFinestra);
    EXPECT_EQ(regolaDeficit(true, -50.0, 1, 0, 5.1, false).valore, 0.0);
    EXPECT_EQ(regolaDeficit(true, -50.0, 1, 0, 5.0, false).valore, -46.0);
}

} // namespace
