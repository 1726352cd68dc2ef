/*
 * Tests the period statistics of a balance table: the sums, averages and rain and irrigation day
 * counts that CalcolaStatistiche gathers, the strings FormattaStatistica makes of them, and the
 * period check against the balance's first and last day. Each test first writes its days through
 * BilancioFixture and only then opens a Bilancio on that file, so the server reads what the
 * fixture wrote. Damage is made on the file itself, by overwriting a field's bytes, cutting the
 * file short, or capping its size. Those tests check that an unreadable day gives no partial sums
 * and leaves notifications resumed.
 */
#include "engine/Statistiche.h"

#include "FailingReads.h"
#include "FileSizeLimit.h"
#include "data/Bilancio.h"
#include "views_fixture.h"

#include <QFile>
#include <QSignalSpy>
#include <QtEndian>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Every test date falls in June 2025, so a case names its days by day of the month alone.
QDate giugno(int giorno)
{
    return QDate(2025, 6, giorno);
}

GiornoFixture giorno(int g, double etf, double etc, double prec, double irri)
{
    GiornoFixture out;
    out.data = giugno(g);
    out.etf = etf;
    out.etc = etc;
    out.prec = prec;
    out.irri = irri;
    return out;
}

// Six days: rain of 12.5 and 0.1 mm, irrigations of 20 and 30 mm.
std::vector<GiornoFixture> seiGiorni()
{
    // Worked totals over all six days: ETF 18.35, ETC 23.50, rain 14.6 mm on 3 days, irrigation 50
    // mm on 2 days. Even the 0.1 mm of the 3rd counts as a rain day.
    return { giorno(1, 3.10, 4.00, 0, 0), giorno(2, 2.50, 3.50, 12.5, 0),
        giorno(3, 2.75, 3.25, 0.1, 0), giorno(4, 3.00, 4.10, 0, 20), giorno(5, 3.40, 4.20, 0, 0),
        giorno(6, 3.60, 4.45, 2.0, 30) };
}

// What the dialog shows, output by output, in the order it writes them.
struct Uscite
{
    QString totGG, sommaEtf, sommaEtc, mediaEtf, mediaEtc, irriTot, precTot, nrPiogge,
        nrIrrigazioni;
};

// Totals and day counts take 0 decimals, ETF and ETC 2, and water amounts 1. Each string is
// right-aligned to a width of 8.
Uscite uscite(const Statistiche &s)
{
    return { FormattaStatistica(s.giorni, 0), FormattaStatistica(s.sommaEtf, 2),
        FormattaStatistica(s.sommaEtc, 2), FormattaStatistica(s.mediaEtf(), 2),
        FormattaStatistica(s.mediaEtc(), 2), FormattaStatistica(s.sommaIrri, 1),
        FormattaStatistica(s.sommaPrec, 1), FormattaStatistica(s.giorniPioggia, 0),
        FormattaStatistica(s.giorniIrrigazione, 0) };
}

struct CasoPeriodo
{
    const char *nome;
    int inizio;
    int fine;
    Uscite attese;
};

// gtest prints a parameter through this overload, so a failure names the case rather than dumping
// its bytes.
void PrintTo(const CasoPeriodo &caso, std::ostream *out)
{
    *out << caso.nome;
}

class StatistichePeriodo : public ::testing::TestWithParam<CasoPeriodo>
{
};

// The balance is written before Bilancio is constructed, so the server opens a table that already
// holds the six days.
TEST_P(StatistichePeriodo, SommeConteggiEMedie)
{
    BilancioFixture fixture;
    fixture.scrivi(seiGiorni());
    Bilancio bilancio;
    const CasoPeriodo &caso = GetParam();
    const Statistiche s = CalcolaStatistiche(bilancio, giugno(caso.inizio), giugno(caso.fine));
    const Uscite u = uscite(s);
    EXPECT_EQ(u.totGG, caso.attese.totGG);
    EXPECT_EQ(u.sommaEtf, caso.attese.sommaEtf);
    EXPECT_EQ(u.sommaEtc, caso.attese.sommaEtc);
    EXPECT_EQ(u.mediaEtf, caso.attese.mediaEtf);
    EXPECT_EQ(u.mediaEtc, caso.attese.mediaEtc);
    EXPECT_EQ(u.irriTot, caso.attese.irriTot);
    EXPECT_EQ(u.precTot, caso.attese.precTot);
    EXPECT_EQ(u.nrPiogge, caso.attese.nrPiogge);
    EXPECT_EQ(u.nrIrrigazioni, caso.attese.nrIrrigazioni);
    // The server is left on the first day of the period.
    EXPECT_EQ(bilancio.Data().toDate(), giugno(caso.inizio));
}

// The lambda makes each case's nome the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(Casi, StatistichePeriodo,
    ::testing::Values(
        // One day: each sum is that day's value and each average its sum; the
        // 0.1 mm of rain make it a rain day.
        CasoPeriodo { "StessoGiorno", 3, 3,
            { "       1", "    2.75", "    3.25", "    2.75", "    3.25", "     0.0", "     0.1",
                "       1", "       0" } },
        CasoPeriodo { "TuttoIlBilancio", 1, 6,
            { "       6", "   18.35", "   23.50", "    3.06", "    3.92", "    50.0", "    14.6",
                "       3", "       2" } },
        // Ends on the last record: the scan stops at the end of the table.
        CasoPeriodo { "FinoAllUltimoGiorno", 4, 6,
            { "       3", "   10.00", "   12.75", "    3.33", "    4.25", "    50.0", "     2.0",
                "       1", "       2" } },
        CasoPeriodo { "InMezzo", 2, 4,
            { "       3", "    8.25", "   10.85", "    2.75", "    3.62", "    20.0", "    12.6",
                "       2", "       1" } }),
    [](const ::testing::TestParamInfo<CasoPeriodo> &info) { return info.param.nome; });

TEST(Statistiche, EsempioDiDodiciGiorni)
{
    // 12 days with an ETF sum of 35.5: "      12", "   35.50", "    2.96".
    BilancioFixture fixture;
    std::vector<GiornoFixture> giorni;
    for (int g = 1; g <= 12; ++g)
        giorni.push_back(giorno(g, g == 12 ? 2.5 : 3.0, 1.0, 0, 0));
    fixture.scrivi(giorni);
    Bilancio bilancio;
    const Uscite u = uscite(CalcolaStatistiche(bilancio, giugno(1), giugno(12)));
    EXPECT_EQ(u.totGG, "      12");
    EXPECT_EQ(u.sommaEtf, "   35.50");
    EXPECT_EQ(u.mediaEtf, "    2.96");
}

TEST(Statistiche, UnaSolaNotificaDopoIlCalcolo)
{
    BilancioFixture fixture;
    fixture.scrivi(seiGiorni());
    Bilancio bilancio;
    // Exactly one NotifyFileChange is expected, and notifications must not be left suspended after
    // the calculation.
    QSignalSpy spy(&bilancio, &DBServer::notified);
    CalcolaStatistiche(bilancio, giugno(2), giugno(5));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), int(NotifyFileChange));
    EXPECT_FALSE(bilancio.notificationsSuspended());
}

TEST(Statistiche, SiFermaDopoLaFineAncheSeMancaIlGiornoSeguente)
{
    // The 4th is missing: the sums still stop after the 3rd.
    BilancioFixture fixture;
    std::vector<GiornoFixture> giorni = seiGiorni();
    // Index 3 is the 4th of June. After the 3rd the scan meets the 5th, which is past the end, and
    // it stops there.
    giorni.erase(giorni.begin() + 3);
    fixture.scrivi(giorni);
    Bilancio bilancio;
    const Statistiche s = CalcolaStatistiche(bilancio, giugno(1), giugno(3));
    EXPECT_EQ(s.giorni, 3);
    EXPECT_DOUBLE_EQ(s.sommaEtf, 3.10 + 2.50 + 2.75);
}

TEST(Statistiche, PeriodoSenzaGiorniMostraMedieVuote)
{
    // A balance without the start day counts nothing: no division by zero.
    BilancioFixture fixture;
    std::vector<GiornoFixture> giorni = seiGiorni();
    giorni.erase(giorni.begin() + 3);
    fixture.scrivi(giorni);
    Bilancio bilancio;
    // The period starts on the removed day, so nothing is counted and the server ends at eof.
    // Averages then format as an empty string rather than dividing by zero.
    const Statistiche s = CalcolaStatistiche(bilancio, giugno(4), giugno(6));
    const Uscite u = uscite(s);
    EXPECT_EQ(u.totGG, "       0");
    EXPECT_EQ(u.sommaEtf, "    0.00");
    EXPECT_EQ(u.mediaEtf, "");
    EXPECT_EQ(u.mediaEtc, "");
    EXPECT_TRUE(bilancio.eof());
}

struct CasoValidita
{
    const char *nome;
    QDate inizio;
    QDate fine;
    bool valido;
};

void PrintTo(const CasoValidita &caso, std::ostream *out)
{
    *out << caso.nome;
}

class ValiditaPeriodo : public ::testing::TestWithParam<CasoValidita>
{
};

TEST_P(ValiditaPeriodo, ControllaLeDate)
{
    // Its fields are the first day, the last day and the damage text, which is left empty here.
    const LimitiBilancio limiti { giugno(1), giugno(6), {} };
    EXPECT_EQ(PeriodoValido(GetParam().inizio, GetParam().fine, limiti), GetParam().valido);
}

INSTANTIATE_TEST_SUITE_P(Casi, ValiditaPeriodo,
    ::testing::Values(CasoValidita { "Accettato", giugno(2), giugno(5), true },
        CasoValidita { "StessoGiornoAiBordi", giugno(1), giugno(1), true },
        CasoValidita { "InteroBilancio", giugno(1), giugno(6), true },
        CasoValidita { "InizioPrimaDelPrimo", QDate(2025, 5, 31), giugno(5), false },
        CasoValidita { "InizioDopoLUltimo", giugno(7), giugno(7), false },
        CasoValidita { "FinePrimaDelPrimo", giugno(1), QDate(2025, 5, 31), false },
        CasoValidita { "FineDopoLUltimo", giugno(2), giugno(7), false },
        CasoValidita { "FinePrimaDellInizio", giugno(4), giugno(3), false },
        CasoValidita { "InizioVuoto", QDate(), giugno(3), false },
        CasoValidita { "FineVuota", giugno(3), QDate(), false }),
    [](const ::testing::TestParamInfo<CasoValidita> &info) { return info.param.nome; });

TEST(Statistiche, BilancioVuotoRifiutaOgniPeriodo)
{
    BilancioFixture fixture;
    Bilancio bilancio;
    // On a table with no records neither limit is a valid date, so even a one-day period is
    // refused.
    const LimitiBilancio limiti = LeggiLimitiBilancio(bilancio);
    EXPECT_FALSE(limiti.primaData.isValid());
    EXPECT_FALSE(limiti.ultimaData.isValid());
    EXPECT_FALSE(PeriodoValido(giugno(1), giugno(1), limiti));
}

TEST(Statistiche, LimitiDelBilancio)
{
    BilancioFixture fixture;
    fixture.scrivi(seiGiorni());
    Bilancio bilancio;
    const LimitiBilancio limiti = LeggiLimitiBilancio(bilancio);
    EXPECT_EQ(limiti.primaData, giugno(1));
    EXPECT_EQ(limiti.ultimaData, giugno(6));
}

// A first or last day the disk does not give is no end of the balance: no
// period is judged by it, and the reason is kept.
TEST(Statistiche, UnEstremoCheIlDiscoNonDaNonELaFineDelBilancio)
{
    for (const int record : { 1, 6 }) {
        SCOPED_TRACE(record);
        BilancioFixture fixture;
        fixture.scrivi(seiGiorni());
        Bilancio bilancio;
        // The object is held for the whole iteration, so reads of that one record fail while the
        // limits are read. Both the first and the last record are tried in turn.
        const auto disco = FailingReads::ofRecords(bilancio.filePath(), record, record);
        const LimitiBilancio limiti = LeggiLimitiBilancio(bilancio);
        EXPECT_FALSE(limiti.primaData.isValid());
        EXPECT_FALSE(limiti.ultimaData.isValid());
        EXPECT_EQ(limiti.danno.toStdString(),
            FailingReads::sentenceFor(bilancio.filePath()).toStdString());
    }
}

TEST(Statistiche, ValoreTroppoLargoMostratoIntero)
{
    // A value wider than 8 characters is not cut. A tiny negative value rounds to 0.00 with no
    // minus sign.
    EXPECT_EQ(FormattaStatistica(123456.789, 2), "123456.79");
    EXPECT_EQ(FormattaStatistica(-0.001, 2), "    0.00");
}

} // namespace

namespace {

// Writes text over field of record recNo in the table's file, as damage
// on the disk would.
void danneggia(const QString &file, int recNo, const QString &campo, const QByteArray &testo)
{
    // It starts at 1 for the byte that comes before the fields in each record. Then it adds the
    // length of each field before the one that matches campo, ignoring case; the matched field
    // itself is not added.
    int offset = 1;
    {
        // The table is opened only inside this block, so it is closed before the file is written
        // directly.
        DBServer tabella(file);
        const DBStructure campi = tabella.dbStruct();
        bool trovato = false;
        for (const DBField &f : campi) {
            if (f.name.compare(campo, Qt::CaseInsensitive) == 0)
                trovato = true;
            if (!trovato)
                offset += f.length;
        }
        // ASSERT in a void function returns at once, so no bytes are written when the field is
        // missing.
        ASSERT_TRUE(trovato);
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray testa = f.read(12);
    // The header stores, little-endian, its own length at byte 8 and the record length at byte 10.
    const int lunghezzaTesta = qFromLittleEndian<quint16>(testa.constData() + 8);
    const int lunghezzaRecord = qFromLittleEndian<quint16>(testa.constData() + 10);
    // For example, record 3 begins at the header length plus 2 record lengths, and the field lies
    // offset bytes into it.
    ASSERT_TRUE(f.seek(lunghezzaTesta + qint64(recNo - 1) * lunghezzaRecord + offset));
    f.write(testo);
}

struct CasoDanno
{
    const char *nome;
    int inizio;
    int fine;
    int recordDanneggiato; // 0: the file cut short by its last record
    bool rifiutato;
    const char *messaggio; // found in danno
};

void PrintTo(const CasoDanno &caso, std::ostream *out)
{
    *out << caso.nome;
}

} // namespace

class StatisticheBilancioDanneggiato : public ::testing::TestWithParam<CasoDanno>
{
};

TEST_P(StatisticheBilancioDanneggiato, NessunaSommaDaUnValoreIllegibile)
{
    const CasoDanno &caso = GetParam();
    BilancioFixture fixture;
    fixture.scrivi(seiGiorni());
    if (caso.recordDanneggiato > 0) {
        // The text is not a number, so the ETF of that record cannot be read. Record 3 lies inside
        // days 1 to 4 and is refused; record 5 lies past day 3 and is never reached.
        danneggia(fixture.fileBilancio(), caso.recordDanneggiato, "ETF", "  3x.1");
    } else {
        QFile f(fixture.fileBilancio());
        const qint64 lunghezzaRecord = [&] {
            DBServer b(fixture.fileBilancio());
            // The record length is the fields' lengths plus the one leading byte, as in danneggia.
            qint64 n = 1;
            for (const DBField &campo : b.dbStruct())
                n += campo.length;
            return n;
        }();
        // This removes the final byte plus one whole record. The header still counts 6 records but
        // only 5 are complete, which is the message expected for FileTroncato.
        ASSERT_TRUE(f.resize(f.size() - 1 - lunghezzaRecord));
    }
    Bilancio bilancio;
    const Statistiche s = CalcolaStatistiche(bilancio, giugno(caso.inizio), giugno(caso.fine));
    if (!caso.rifiutato) {
        EXPECT_TRUE(s.danno.isEmpty()) << s.danno.toStdString();
        EXPECT_EQ(s.giorni, caso.fine - caso.inizio + 1);
        return;
    }
    // On refusal, no sums or counts from the days read before the damaged one are kept.
    EXPECT_TRUE(s.danno.contains(QString::fromUtf8(caso.messaggio))) << s.danno.toStdString();
    EXPECT_EQ(s.giorni, 0);
    EXPECT_EQ(s.sommaEtf, 0.0);
    EXPECT_FALSE(bilancio.notificationsSuspended());
}

INSTANTIATE_TEST_SUITE_P(Casi, StatisticheBilancioDanneggiato,
    ::testing::Values(CasoDanno { "ValoreNelPeriodo", 1, 4, 3, true, "danneggiata al record 3" },
        CasoDanno { "ValoreDopoIlPeriodo", 1, 3, 5, false, "" },
        CasoDanno { "FileTroncato", 1, 3, 0, true,
            "è danneggiato: registra 6 record ma ne contiene per intero solo 5." }),
    [](const ::testing::TestParamInfo<CasoDanno> &info) { return info.param.nome; });

TEST(Statistiche, UnGiornoCheIlFileNonPrendeFermaIlCalcoloSenzaGirareSuSeStesso)
{
    BilancioFixture fixture;
    fixture.scrivi(seiGiorni());
    Bilancio bilancio;
    ASSERT_TRUE(bilancio.goTo(3));
    ASSERT_TRUE(bilancio.fieldPut("ETF", 9.0));
    QFile f(fixture.fileBilancio());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray testa = f.read(12);
    f.close();
    // This is the offset where record 3 begins: the header plus two records. Capping the file
    // there makes writing record 3 fail.
    const qint64 terzo = qFromLittleEndian<quint16>(testa.constData() + 8)
        + 2 * qint64(qFromLittleEndian<quint16>(testa.constData() + 10));
    FileSizeLimit limite(terzo); // the third day keeps its change unsaved
    ASSERT_FALSE(bilancio.commit());
    const Statistiche s = CalcolaStatistiche(bilancio, giugno(1), giugno(6));
    // The calculation stops on the day it cannot take. It reports that record, counts no days, and
    // leaves the server on record 3 instead of going on to a later record.
    EXPECT_TRUE(s.danno.contains("record 3")) << s.danno.toStdString();
    EXPECT_EQ(s.giorni, 0);
    EXPECT_EQ(bilancio.recNo(), 3);
    EXPECT_FALSE(bilancio.notificationsSuspended());
}
