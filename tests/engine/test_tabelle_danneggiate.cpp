#include "FileBytes.h"
#include "data/SessionState.h"
#include "engine/CalcoloGiornaliero.h"
#include "engine/Calendario.h"
#include "engine/Ricalcolo.h"
#include "engine/RicalcoloPrecipitazioni.h"
#include "engine_fixture.h"
#include "runtime/DbfFormat.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>

// A computation never reads a reference table it cannot trust: a formula,
// radiation, province or temperature table that is cut short, garbage, or
// holds a value that cannot be read refuses the run with one sentence naming
// the file and the record, and the balance stays byte for byte as it was.

namespace {

// Where the bytes of one table lie, read from its own header.
struct Mappa
{
    DbfFormat::Layout layout;
    quint32 conta = 0;

    explicit Mappa(const QByteArray &file)
    {
        QString motivo;
        EXPECT_TRUE(DbfFormat::parsePrologue(
            file.left(32), layout.headerLength, layout.recordLength, conta, motivo));
        EXPECT_TRUE(DbfFormat::parseFields(
            file.left(layout.headerLength), layout.recordLength, layout, motivo));
    }
    // The first byte of field `campo` (1-based) of record `record` (1-based).
    qsizetype campo(int record, int campo) const
    {
        // The offsets count the deletion flag in front of the fields.
        return layout.headerLength + qsizetype(record - 1) * layout.recordLength
            + layout.offsets[std::size_t(campo - 1)];
    }
    int larghezza(int campo) const { return layout.fields[std::size_t(campo - 1)].length; }
    // The file cut after `record` whole records and `parte` bytes more.
    qsizetype dopo(int record, int parte = 0) const
    {
        return layout.headerLength + qsizetype(record) * layout.recordLength + parte;
    }
};

// One damage done to one table of the data folder, given the folder.
using Danno = std::function<void(const QString &cartella)>;

// Replaces a field's text, right-justified as numbers are stored.
// A modification of day giorno with its temperatures typed in, so that the
// recomputation need not read them from the temperature table.
ModificaGiorno conTemperatureScritte(const QDate &giorno)
{
    ModificaGiorno m;
    m.giorno.data = giorno;
    m.giorno.temperatureManuali = true;
    m.giorno.massima = 25;
    m.giorno.minima = 15;
    return m;
}

Danno scriviCampo(const QString &file, int record, int campo, const QByteArray &testo)
{
    return [=](const QString &cartella) {
        QByteArray dati = readFileBytes(cartella + file);
        const Mappa m(dati);
        dati.replace(m.campo(record, campo), m.larghezza(campo),
            testo.rightJustified(m.larghezza(campo), ' '));
        writeFileBytes(cartella + file, dati);
    };
}

// Flips one bit of the first character of a field that is not a blank, as a
// failing disk or a bad copy would.
Danno invertiBit(const QString &file, int record, int campo, char bit)
{
    return [=](const QString &cartella) {
        QByteArray dati = readFileBytes(cartella + file);
        const Mappa m(dati);
        qsizetype i = m.campo(record, campo);
        const qsizetype fine = i + m.larghezza(campo);
        while (i < fine && dati[i] == ' ')
            ++i;
        ASSERT_LT(i, fine) << "a blank field has no character to damage";
        dati[i] = char(dati[i] ^ bit);
        writeFileBytes(cartella + file, dati);
    };
}

// Cuts the file after `record` whole records and `parte` bytes of the next;
// its header still counts every record.
Danno tronca(const QString &file, int record, int parte = 0)
{
    return [=](const QString &cartella) {
        const QByteArray dati = readFileBytes(cartella + file);
        writeFileBytes(cartella + file, dati.left(Mappa(dati).dopo(record, parte)));
    };
}

// Sets the header's count below the records the file holds, as a crash
// between writing records and updating the header leaves it.
Danno contaNellIntestazione(const QString &file, quint32 conta)
{
    return [=](const QString &cartella) {
        QByteArray dati = readFileBytes(cartella + file);
        for (int i = 0; i < 4; ++i)
            dati[4 + i] = char((conta >> (8 * i)) & 0xff);
        writeFileBytes(cartella + file, dati);
    };
}

// Garbage after a sound header, or in place of the whole file.
Danno spazzatura(const QString &file, bool intestazioneSana)
{
    return [=](const QString &cartella) {
        QByteArray dati = readFileBytes(cartella + file);
        const qsizetype da = intestazioneSana ? Mappa(dati).layout.headerLength : 0;
        for (qsizetype i = da; i < dati.size(); ++i)
            dati[i] = "#?x\x7f!"[i % 5];
        writeFileBytes(cartella + file, dati);
    };
}

const QString Tem = QStringLiteral("PROVA.TEM");
const QString Formule = QStringLiteral("Formule.IRR");
const QString Ra = QStringLiteral("Ra.IRR");
const QString Province = QStringLiteral("Province.IRR");

struct Caso
{
    const char *nome;
    Danno danno;
    const char *messaggio;
};

// The days of the fixture's temperature table are numbered from 1 January:
// record 47 is 16 February, the first day the computation fills in below.
const Caso Casi[] = {
    { "FormuleCutShort", tronca(Formule, 10, 108), // 10 and a half of 21 rows
        "Il file \"Formule.IRR\" è danneggiato: registra 21 record ma ne contiene per intero "
        "solo 10." },
    { "FormuleNumberBitFlip", invertiBit(Formule, 7, 2, 0x40),
        "Tabella Formule.IRR danneggiata al record 7" },
    { "FormuleGarbage", spazzatura(Formule, false),
        "Tabella Formule.IRR danneggiata: il file non è una tabella leggibile" },
    { "TemMaxWithALetter", scriviCampo(Tem, 47, 3, "12x.5"),
        "Tabella PROVA.TEM danneggiata al record 47" },
    { "TemMinNotANumber", scriviCampo(Tem, 300, 4, "abc"),
        "Tabella PROVA.TEM danneggiata al record 300" },
    { "TemMaxWithAComma", scriviCampo(Tem, 48, 3, "1,50"),
        "Tabella PROVA.TEM danneggiata al record 48" },
    { "TemHeaderOnly", tronca(Tem, 0),
        "Il file \"PROVA.TEM\" è danneggiato: registra 365 record ma ne contiene per intero "
        "solo 0." },
    { "TemCutShort", tronca(Tem, 100, 7),
        "Il file \"PROVA.TEM\" è danneggiato: registra 365 record ma ne contiene per intero "
        "solo 100." },
    { "TemRecordsBeyondItsCount", contaNellIntestazione(Tem, 300),
        "Il file \"PROVA.TEM\" è danneggiato: registra 300 record ma ne contiene per intero "
        "365." },
    { "TemGarbageRecords", spazzatura(Tem, true), "Tabella PROVA.TEM danneggiata al record 1" },
    { "TemGarbageFile", spazzatura(Tem, false),
        "Tabella PROVA.TEM danneggiata: il file non è una tabella leggibile" },
    { "TemNumberBitFlip", invertiBit(Tem, 49, 3, 0x40),
        "Tabella PROVA.TEM danneggiata al record 49" },
    { "TemDateBitFlip", invertiBit(Tem, 50, 2, 0x40),
        "Tabella PROVA.TEM danneggiata al record 50" },
    { "TemDayNumberBitFlip", invertiBit(Tem, 20, 1, 0x10),
        "Tabella PROVA.TEM danneggiata al record 20" },
    { "RaCutShort", tronca(Ra, 1, 3),
        "Il file \"Ra.IRR\" è danneggiato: registra 3 record ma ne contiene per intero solo 1." },
    { "RaLatitudeBitFlip", invertiBit(Ra, 2, 1, 0x40), "Tabella Ra.IRR danneggiata al record 2" },
    { "ProvinceCutShort", tronca(Province, 1),
        "Il file \"Province.IRR\" è danneggiato: registra 3 record ma ne contiene per intero "
        "solo 1." },
    { "ProvinceLatitudeBitFlip", invertiBit(Province, 2, 3, 0x40),
        "Tabella Province.IRR danneggiata al record 2" },
};

class TabelleDanneggiateTest : public EngineTest, public ::testing::WithParamInterface<Caso>
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Three provinces and radiation rows, so that a damaged second record
        // has a sound one on either side; PROVA is the second.
        scriviProvince({ { QStringLiteral("ALFA"), QStringLiteral("40.1") },
            { ProvinciaDiProva, LatitudineDiProva },
            { QStringLiteral("ZETA"), QStringLiteral("46.0") } });
        scriviRa({ { QStringLiteral("40.1"), QStringLiteral("1") },
            { LatitudineDiProva, RadiazioneDiProva },
            { QStringLiteral("46.0"), QStringLiteral("2") } });
        // The balance ends on 15 February: a Calcola of the 19th fills in
        // the 16th to the 18th from the temperature table.
        aggiungi(QDate(2026, 2, 14), -3);
        aggiungi(QDate(2026, 2, 15), -6);
        m_bilancio.reset();
        m_prima = readFileBytes(fileBilancio());
        ASSERT_FALSE(m_prima.isEmpty());
    }

    QString fileBilancio() const
    {
        return dataFile(session().cFileBilancio + QStringLiteral(".irr"));
    }

    static InserimentoGiorno giorno(const QDate &data)
    {
        InserimentoGiorno in;
        in.data = data;
        return in;
    }

    QByteArray m_prima;
};

TEST_P(TabelleDanneggiateTest, TheDailyComputationRefusesAndStoresNothing)
{
    GetParam().danno(m_dir.zolvena());
    const EsitoCalcolo e = calcolaGiornaliero(bilancio(), session(), giorno(QDate(2026, 2, 19)));
    EXPECT_EQ(e.stato, EsitoCalcolo::FormuleNonValide);
    EXPECT_EQ(e.messaggio, QString::fromUtf8(GetParam().messaggio));
    EXPECT_EQ(e.giorniScritti, 0);
    m_bilancio.reset();
    EXPECT_EQ(readFileBytes(fileBilancio()), m_prima);
}

INSTANTIATE_TEST_SUITE_P(Casi, TabelleDanneggiateTest, ::testing::ValuesIn(Casi),
    [](const ::testing::TestParamInfo<Caso> &info) { return std::string(info.param.nome); });

class TabelleDanneggiateAltreCorseTest : public EngineTest
{
protected:
    QString fileBilancio() const
    {
        return dataFile(session().cFileBilancio + QStringLiteral(".irr"));
    }
};

TEST_F(TabelleDanneggiateAltreCorseTest, TheRecomputationRefusesADamagedTemperatureDay)
{
    aggiungi(QDate(2026, 3, 1), -3);
    aggiungi(QDate(2026, 3, 2), -6);
    m_bilancio.reset();
    const QByteArray prima = readFileBytes(fileBilancio());
    scriviCampo(Tem, 61, 4, "abc")(m_dir.zolvena()); // 2 March

    Bilancio &b = bilancio();
    b.goBottom();
    ModificaGiorno m;
    m.giorno.data = QDate(2026, 3, 2);
    m.giorno.prec = 4;
    const EsitoCalcolo e = ricalcola(b, session(), m);
    EXPECT_EQ(e.stato, EsitoCalcolo::FormuleNonValide);
    EXPECT_EQ(e.messaggio, QStringLiteral("Tabella PROVA.TEM danneggiata al record 61"));
    m_bilancio.reset();
    EXPECT_EQ(readFileBytes(fileBilancio()), prima);
}

TEST_F(TabelleDanneggiateAltreCorseTest, TheRecomputationWithTypedTemperaturesDoesNotReadTheTable)
{
    aggiungi(QDate(2026, 3, 1), -3);
    spazzatura(Tem, false)(m_dir.zolvena());

    Bilancio &b = bilancio();
    b.goBottom();
    const EsitoCalcolo e = ricalcola(b, session(), conTemperatureScritte(QDate(2026, 3, 1)));
    EXPECT_EQ(e.stato, EsitoCalcolo::Eseguito) << e.messaggio.toStdString();
}

TEST_F(TabelleDanneggiateAltreCorseTest, TheRainImportRefusesADamagedFormulaTable)
{
    aggiungi(QDate(2026, 3, 1), -3);
    aggiungi(QDate(2026, 3, 2), -6);
    m_bilancio.reset();
    const QByteArray prima = readFileBytes(fileBilancio());
    tronca(Formule, 10, 100)(m_dir.zolvena());

    const EsitoPrecipitazioni e
        = ricalcolaPrecipitazioni(session(), { { QDate(2026, 3, 1), 12, 0 } }, false);
    EXPECT_EQ(e.stato, EsitoPrecipitazioni::Rifiutato);
    EXPECT_EQ(e.messaggio,
        QStringLiteral("Il file \"Formule.IRR\" è danneggiato: registra 21 record ma ne contiene "
                       "per intero solo 10."));
    EXPECT_EQ(readFileBytes(fileBilancio()), prima);
}

TEST_F(TabelleDanneggiateAltreCorseTest, AnEmptyTemperatureTableIsSaidEmptyNotOutsideTheCampaign)
{
    scriviTem([](int) { return std::optional<std::pair<double, double>>(); });
    const EsitoCalcolo e = calcolaGiornaliero(bilancio(), session(), [] {
        InserimentoGiorno in;
        in.data = QDate(2026, 2, 19);
        return in;
    }());
    EXPECT_EQ(e.stato, EsitoCalcolo::FormuleNonValide);
    EXPECT_EQ(e.messaggio,
        QStringLiteral("Tabella PROVA.TEM vuota: non contiene nessun giorno di campagna"));
}

TEST_F(TabelleDanneggiateAltreCorseTest, ASoundTableStillSaysADateOutsideTheCampaign)
{
    // Only the days from March on: February is outside the campaign.
    scriviTem([](int chiave) {
        return chiave >= 60 ? std::make_optional(std::make_pair(25.0, 15.0))
                            : std::optional<std::pair<double, double>>();
    });
    InserimentoGiorno in;
    in.data = QDate(2026, 2, 19);
    const EsitoCalcolo e = calcolaGiornaliero(bilancio(), session(), in);
    EXPECT_EQ(e.stato, EsitoCalcolo::Rifiutato);
    EXPECT_EQ(e.messaggio, QStringLiteral("DATA 19/02/2026 FUORI CAMPAGNA!!"));
}

TEST_F(TabelleDanneggiateAltreCorseTest, AFormulaInANumberRowIsNamedNotReadAsItsFirstDigits)
{
    auto righe = righeDiProva();
    righe[SogliaIrrigazione - 1] = QStringLiteral("2*5");
    scriviFormule(std::vector<QString>(righe.begin(), righe.end()));
    InserimentoGiorno in;
    in.data = QDate(2026, 2, 19);
    const EsitoCalcolo e = calcolaGiornaliero(bilancio(), session(), in);
    EXPECT_EQ(e.stato, EsitoCalcolo::FormuleNonValide);
    EXPECT_EQ(e.messaggio,
        QStringLiteral("Tabella Formule.IRR: la riga 8 (SogliaIrrigazione) deve essere un numero, "
                       "non \"2*5\""));
    EXPECT_TRUE(giorni().empty());
}

TEST_F(TabelleDanneggiateAltreCorseTest, BlankNumberRowsAndLatitudesAreNotDamage)
{
    // A blank number row reads as 0, as it always has; only a text that is
    // not a number is damage.
    auto righe = righeDiProva();
    righe[SogliaIrrigazione - 1] = QString();
    scriviFormule(std::vector<QString>(righe.begin(), righe.end()));
    scriviRa({ { QString(), QStringLiteral("3") }, { LatitudineDiProva, RadiazioneDiProva } });
    InserimentoGiorno in;
    in.data = QDate(2026, 2, 19);
    const EsitoCalcolo e = calcolaGiornaliero(bilancio(), session(), in);
    EXPECT_EQ(e.stato, EsitoCalcolo::Eseguito) << e.messaggio.toStdString();
}

} // namespace

namespace {

// The balance's own days are read by every run: the daily computation
// carries on from the last deficit, the recomputation and the rain import
// from every later day's stored values.
class BilancioDanneggiatoTest : public TabelleDanneggiateAltreCorseTest
{
protected:
    void SetUp() override
    {
        TabelleDanneggiateAltreCorseTest::SetUp();
        aggiungi(QDate(2026, 3, 1), -3);
        aggiungi(QDate(2026, 3, 2), -6);
        aggiungi(QDate(2026, 3, 3), -9);
        m_bilancio.reset();
    }
    // The balance file, named as the disk spells it.
    QString file() const { return session().cFileBilancio + QStringLiteral(".irr"); }
    QString nome() const { return file(); }
};

TEST_F(BilancioDanneggiatoTest, TheDailyComputationRefusesADamagedLastDeficit)
{
    scriviCampo(file(), 3, 14, "-9x00")(m_dir.zolvena()); // DEFICIT of 3 March
    const QByteArray prima = readFileBytes(fileBilancio());
    InserimentoGiorno in;
    in.data = QDate(2026, 3, 6);
    const EsitoCalcolo e = calcolaGiornaliero(bilancio(), session(), in);
    EXPECT_EQ(e.stato, EsitoCalcolo::FormuleNonValide);
    EXPECT_EQ(e.messaggio, QStringLiteral("Tabella %1 danneggiata al record 3").arg(nome()));
    m_bilancio.reset();
    EXPECT_EQ(readFileBytes(fileBilancio()), prima);
}

// The rewrite of every day's advice takes each deficit from its digits: one
// that is not a number has no advice, never that of a deficit of 0. The pass
// stops there and says why; that day and the ones after keep their advice.
TEST_F(BilancioDanneggiatoTest, TheAdviceRewriteStopsAtADamagedDeficit)
{
    scriviCampo(file(), 1, 14, "-45.00")(m_dir.zolvena()); // DEFICIT of 1 March
    scriviCampo(file(), 2, 14, "-6x00")(m_dir.zolvena()); // DEFICIT of 2 March
    const QByteArray prima = readFileBytes(fileBilancio());
    QString errore;
    EXPECT_FALSE(AggiornaBilancio(&errore));
    EXPECT_EQ(errore.toStdString(),
        QStringLiteral("Tabella %1 danneggiata al record 2: il campo DEFICIT contiene \"-6x00\", "
                       "che non è un numero.")
            .arg(QFileInfo(fileBilancio()).fileName())
            .toStdString());
    const QByteArray dopo = readFileBytes(fileBilancio());
    const Mappa m(dopo);
    EXPECT_EQ(dopo.mid(m.campo(1, 15), m.larghezza(15)).trimmed(), "*** IRRIGA");
    EXPECT_EQ(dopo.mid(m.dopo(1)), prima.mid(m.dopo(1)));
}

TEST_F(BilancioDanneggiatoTest, TheDailyComputationSaysADamagedLastDateIsDamageNotAWrongDate)
{
    invertiBit(file(), 3, 2, 0x40)(m_dir.zolvena()); // DATA of 3 March
    InserimentoGiorno in;
    in.data = QDate(2026, 3, 6);
    const EsitoCalcolo e = calcolaGiornaliero(bilancio(), session(), in);
    EXPECT_EQ(e.stato, EsitoCalcolo::FormuleNonValide);
    EXPECT_EQ(e.messaggio, QStringLiteral("Tabella %1 danneggiata al record 3").arg(nome()));
}

TEST_F(BilancioDanneggiatoTest, TheDailyComputationDoesNotReadDaysLongBeforeTheLast)
{
    for (int giorno = 4; giorno <= 10; ++giorno)
        aggiungi(QDate(2026, 3, giorno), -3.0 * giorno);
    m_bilancio.reset();
    scriviCampo(file(), 1, 6, "abc")(m_dir.zolvena()); // ET0 of 1 March
    InserimentoGiorno in;
    in.data = QDate(2026, 3, 11);
    in.azzera = true;
    const EsitoCalcolo e = calcolaGiornaliero(bilancio(), session(), in);
    EXPECT_EQ(e.stato, EsitoCalcolo::Eseguito) << e.messaggio.toStdString();
}

TEST_F(BilancioDanneggiatoTest, TheRecomputationRefusesADamagedLaterDay)
{
    invertiBit(file(), 3, 12, 0x40)(m_dir.zolvena()); // PREC of 3 March
    const QByteArray prima = readFileBytes(fileBilancio());
    Bilancio &b = bilancio();
    b.goTop();
    const EsitoCalcolo e = ricalcola(b, session(), conTemperatureScritte(QDate(2026, 3, 1)));
    EXPECT_EQ(e.stato, EsitoCalcolo::FormuleNonValide);
    EXPECT_EQ(e.messaggio, QStringLiteral("Tabella %1 danneggiata al record 3").arg(nome()));
    m_bilancio.reset();
    EXPECT_EQ(readFileBytes(fileBilancio()), prima);
}

// An end-of-file mark before a value's digits is damage to every reading of
// the day, by the one reader of numbers: PREC "\x1A24.0" is neither no rain
// to its day's deficit nor 24 mm to the look-back of the days after it. The
// daily computation (whose look-back reads the day), the recomputation and
// the rain import each refuse the balance, naming the record, and leave it
// as it was.
TEST_F(BilancioDanneggiatoTest, AnEndMarkBeforeTheRainsDigitsIsDamageToEveryRun)
{
    scriviCampo(file(), 3, 12,
        QByteArray("\x1A"
                   "24.0"))(m_dir.zolvena()); // PREC of 3 March
    const QByteArray prima = readFileBytes(fileBilancio());
    const QString atteso = QStringLiteral("Tabella %1 danneggiata al record 3").arg(nome());

    InserimentoGiorno in;
    in.data = QDate(2026, 3, 6);
    in.azzera = true;
    const EsitoCalcolo calcolo = calcolaGiornaliero(bilancio(), session(), in);
    EXPECT_EQ(calcolo.stato, EsitoCalcolo::FormuleNonValide);
    EXPECT_EQ(calcolo.messaggio, atteso);

    Bilancio &b = bilancio();
    ASSERT_TRUE(b.goTop());
    const EsitoCalcolo ricalcolo
        = ricalcola(b, session(), conTemperatureScritte(QDate(2026, 3, 1)));
    EXPECT_EQ(ricalcolo.stato, EsitoCalcolo::FormuleNonValide);
    EXPECT_EQ(ricalcolo.messaggio, atteso);
    m_bilancio.reset();

    const EsitoPrecipitazioni importazione
        = ricalcolaPrecipitazioni(session(), { { QDate(2026, 3, 1), 12, 0 } }, false);
    EXPECT_EQ(importazione.stato, EsitoPrecipitazioni::Rifiutato);
    EXPECT_EQ(importazione.messaggio, atteso);
    EXPECT_EQ(readFileBytes(fileBilancio()), prima);
}

TEST_F(BilancioDanneggiatoTest, TheRainImportRefusesADamagedDay)
{
    scriviCampo(file(), 2, 6, "abc")(m_dir.zolvena()); // ET0 of 2 March
    const QByteArray prima = readFileBytes(fileBilancio());
    const EsitoPrecipitazioni e
        = ricalcolaPrecipitazioni(session(), { { QDate(2026, 3, 1), 12, 0 } }, false);
    EXPECT_EQ(e.stato, EsitoPrecipitazioni::Rifiutato);
    EXPECT_EQ(e.messaggio, QStringLiteral("Tabella %1 danneggiata al record 2").arg(nome()));
    EXPECT_EQ(readFileBytes(fileBilancio()), prima);
}

} // namespace
