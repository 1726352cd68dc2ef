/*
 * Builds the engine test fixture. SetUp points the runtime at a temporary data folder, resets the
 * session to a test province, and writes the province, radiation and formula tables, a constant
 * temperature file and an empty balance table. The helpers that add, patch and read balance days
 * share one Bilancio that is opened the first time it is needed. The look-back helpers open their
 * own Bilancio and order it with IndiceBilancio first. TearDown drops the shared Bilancio before
 * resetting the session and clears the expression cache.
 */
#include "engine_fixture.h"

#include "data/SessionState.h"
#include "data/Tem.h"
#include "engine/Calendario.h"
#include "engine/IndiceBilancio.h"
#include "engine/RegolaPioggia.h"
#include "runtime/DBFileSpec.h"
#include "runtime/DBServer.h"
#include "runtime/ExpressionCache.h"
#include "runtime/RuntimeSettings.h"

#include <QFile>
#include <QtEndian>

// One formula text per formula row, 21 in all. If NumeroRigheFormule is larger, the remaining
// entries stay empty strings; if it is smaller, this does not compile.
std::array<QString, NumeroRigheFormule> righeDiProva()
{
    return { QStringLiteral("MAXI-MINI"), QStringLiteral("(MAXI-MINI)*2"),
        QStringLiteral("NPROG/1000"), QStringLiteral("NPROG/500"), QStringLiteral("ET0CD*KC"),
        QStringLiteral("ETC*PDFA/200"), QStringLiteral("5"), QStringLiteral("10"),
        QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("100"), QStringLiteral("120"),
        QStringLiteral("200"), QStringLiteral("220"), QStringLiteral("0.3"), QStringLiteral("0.4"),
        QStringLiteral("0.9"), QStringLiteral("0.8"), QStringLiteral("1"), QStringLiteral("0.5"),
        QStringLiteral("0.5") };
}

// Runtime settings and session values are set before any table is written, because the balance
// file name below comes from the session.
void EngineTest::SetUp()
{
    RuntimeSettings::setDefault(m_dir.zolvena());
    RuntimeSettings::setExclusive(false);
    RuntimeSettings::setDeleted(true);
    SessionState &s = session();
    s.reset();
    s.cFileBilancio = QStringLiteral("Utente4242");
    s.cProvincia = ProvinciaDiProva;
    // Matches the file scriviTem writes: province name plus ".TEM".
    s.cFileTem = ProvinciaDiProva + QStringLiteral(".TEM");
    s.nPrimaverile = 0;
    s.nVolumeIrriguo = 30;
    s.lRotolone = false;

    scriviProvince({ { ProvinciaDiProva, LatitudineDiProva } });
    scriviRa({ { LatitudineDiProva, RadiazioneDiProva } });
    const auto righe = righeDiProva();
    scriviFormule(std::vector<QString>(righe.begin(), righe.end()));
    temCostante();
    // The balance is created under the session's name with the lower-case .irr extension.
    ASSERT_TRUE(CreaBilancio(dataFile(s.cFileBilancio + QStringLiteral(".irr"))));
}

void EngineTest::TearDown()
{
    // The shared table is closed before the session it was opened for is reset.
    m_bilancio.reset();
    session().reset();
    // Cleared so entries cached by this test are not seen by the next one.
    ExpressionCache::shared().clear();
}

// Creates the structure, reopens it, appends each row with values by position, and commits once at
// the end. An ASSERT here returns only from this helper.
static void scriviTabella(const QString &path, const DBStructure &struttura,
    const std::vector<std::vector<QVariant>> &righe)
{
    DBFileSpec spec;
    ASSERT_TRUE(spec.create(path, struttura)) << spec.error().toStdString();
    DBServer t(path);
    ASSERT_TRUE(t.isOpen()) << t.status().toStdString();
    for (const auto &riga : righe) {
        ASSERT_TRUE(t.append());
        // A row shorter than the structure leaves the rest of its fields as append left them.
        for (std::size_t i = 0; i < riga.size(); ++i)
            ASSERT_TRUE(t.fieldPut(int(i) + 1, riga[i])) << t.status().toStdString();
    }
    EXPECT_TRUE(t.commit());
    t.close();
}

void EngineTest::scriviProvince(const std::vector<std::pair<QString, QString>> &nomeLatitudine)
{
    std::vector<std::vector<QVariant>> righe;
    for (const auto &[nome, latitudine] : nomeLatitudine)
        righe.push_back({ nome, QStringLiteral("PO"), latitudine });
    const QString path = dataFile(QStringLiteral("Province.IRR"));
    scriviTabella(path,
        { { QStringLiteral("NOME"), 'C', 20, 0 }, { QStringLiteral("BACINO"), 'C', 6, 0 },
            { QStringLiteral("LATITUD"), 'C', 4, 0 } },
        righe);
    // The name index is built on a new handle after scriviTabella has closed its own.
    DBServer t(path);
    ASSERT_TRUE(
        t.createIndex(dataFile(QStringLiteral("Province.ntx")), QStringLiteral("_Field->Nome")));
}

void EngineTest::scriviRa(const std::vector<std::pair<QString, QString>> &latitudineFormula)
{
    std::vector<std::vector<QVariant>> righe;
    for (const auto &[latitudine, formula] : latitudineFormula)
        righe.push_back({ latitudine, formula });
    scriviTabella(dataFile(QStringLiteral("Ra.IRR")),
        { { QStringLiteral("LATITUDINE"), 'C', 4, 0 }, { QStringLiteral("FORMULA"), 'C', 200, 0 } },
        righe);
}

void EngineTest::scriviFormule(const std::vector<QString> &testi)
{
    std::vector<std::vector<QVariant>> righe;
    for (std::size_t i = 0; i < testi.size(); ++i)
        righe.push_back({ nomeRiga(int(i) + 1).left(15), testi[i] });
    scriviTabella(dataFile(QStringLiteral("Formule.IRR")),
        { { QStringLiteral("ELEM"), 'C', 15, 0 }, { QStringLiteral("FORMULA"), 'C', 200, 0 } },
        righe);
}

// For each key from 1 to 365 the callback returns an optional (max, min); days without a value are
// left out. The date is key − 1 days after a fixed start day, so NPROG and DATA agree, and the
// file is indexed on NProg.
void EngineTest::scriviTem(const Temperatura &temperatura, const QString &provincia)
{
    std::vector<std::vector<QVariant>> righe;
    for (int chiave = 1; chiave <= 365; ++chiave) {
        if (const auto t = temperatura(chiave))
            righe.push_back(
                { double(chiave), QDate(2001, 1, 1).addDays(chiave - 1), t->first, t->second });
    }
    const QString path = dataFile(provincia + QStringLiteral(".TEM"));
    scriviTabella(path, Tem::structure(), righe);
    DBServer t(path);
    ASSERT_TRUE(t.createIndex(
        dataFile(provincia + QStringLiteral(".ntx")), QStringLiteral("_Field->NProg")));
}

void EngineTest::temCostante()
{
    // Every day gets a maximum of 25 and a minimum of 15.
    scriviTem([](int) { return std::make_optional(std::make_pair(25.0, 15.0)); });
}

// Opened the first time it is needed and reused by the writers. EXPECT is used instead of ASSERT
// because the function has to return a reference.
Bilancio &EngineTest::bilancio()
{
    if (!m_bilancio) {
        m_bilancio = std::make_unique<Bilancio>();
        EXPECT_TRUE(m_bilancio->isOpen()) << m_bilancio->status().toStdString();
    }
    return *m_bilancio;
}

// Adds one day with fixed temperatures 25/15 and result "*   ASPETTA". Nprog comes from the
// calendar for that date, and the radiation and evapotranspiration fields are left unset.
void EngineTest::aggiungi(const QDate &data, double deficit, double etf, double prec, double irri,
    double kc, const QString &pdf)
{
    Bilancio &b = bilancio();
    ASSERT_TRUE(b.append());
    ASSERT_TRUE(b.Nprog(Calendario::nprog(data)));
    ASSERT_TRUE(b.Data(data));
    ASSERT_TRUE(b.Max(25.0));
    ASSERT_TRUE(b.Min(15.0));
    ASSERT_TRUE(b.Kc(kc));
    ASSERT_TRUE(b.Pdf(pdf));
    ASSERT_TRUE(b.Etf(etf));
    ASSERT_TRUE(b.Prec(prec));
    ASSERT_TRUE(b.Irri(irri));
    ASSERT_TRUE(b.Deficit(deficit));
    ASSERT_TRUE(b.Risultato(QStringLiteral("*   ASPETTA")));
    ASSERT_TRUE(b.commit());
}

// Writes every field of a day as given, in field order, and commits.
void EngineTest::scriviGiorno(const GiornoLetto &g)
{
    Bilancio &b = bilancio();
    ASSERT_TRUE(b.append());
    ASSERT_TRUE(b.Nprog(g.nprog));
    ASSERT_TRUE(b.Data(g.data));
    ASSERT_TRUE(b.Max(g.max));
    ASSERT_TRUE(b.Min(g.min));
    ASSERT_TRUE(b.Ra(g.ra));
    ASSERT_TRUE(b.Et0(g.et0));
    ASSERT_TRUE(b.Et0cd(g.et0cd));
    ASSERT_TRUE(b.Kc(g.kc));
    ASSERT_TRUE(b.Etc(g.etc));
    ASSERT_TRUE(b.Pdf(g.pdf));
    ASSERT_TRUE(b.Etf(g.etf));
    ASSERT_TRUE(b.Prec(g.prec));
    ASSERT_TRUE(b.Irri(g.irri));
    ASSERT_TRUE(b.Deficit(g.deficit));
    ASSERT_TRUE(b.Risultato(g.risultato));
    ASSERT_TRUE(b.commit());
}

// Puts raw text into one field of an existing day without going through the typed setters. The day
// is found by scanning from the top and comparing dates.
void EngineTest::scriviTesto(
    const QDate &data, StrutturaBilancio::Campo campo, const QByteArray &testo)
{
    Bilancio &b = bilancio();
    ASSERT_TRUE(b.goTop());
    while (!b.eof() && b.Data().toDate() != data)
        ASSERT_TRUE(b.skip(1));
    ASSERT_FALSE(b.eof()) << "no day " << data.toString(Qt::ISODate).toStdString();
    // The field's byte offset is 1 plus the widths of all fields listed before it in forme. For
    // example, if the first entry is 3 wide, the second field starts at byte 4.
    int da = 1; // after the deletion flag
    for (const StrutturaBilancio::Forma &f : StrutturaBilancio::forme) {
        if (f.campo == campo)
            break;
        da += f.lunghezza;
    }
    const int larghezza = StrutturaBilancio::forma(campo).lunghezza;
    ASSERT_LE(testo.size(), larghezza);
    QByteArray record = b.recordBytes();
    // Exactly larghezza bytes are replaced with the text right-aligned and space-padded, so the
    // record length does not change.
    record.replace(da, larghezza, testo.rightJustified(larghezza, ' '));
    ASSERT_TRUE(b.restoreRecord(record)) << b.status().toStdString();
    ASSERT_TRUE(b.commit()) << b.status().toStdString();
}

// Reads every record through a new Bilancio in whatever order it opens with.
std::vector<GiornoLetto> EngineTest::giorni()
{
    std::vector<GiornoLetto> letti;
    Bilancio b;
    for (b.goTop(); !b.eof(); b.skip(1)) {
        GiornoLetto g;
        g.nprog = b.Nprog().toInt();
        g.data = b.Data().toDate();
        g.max = b.Max().toDouble();
        g.min = b.Min().toDouble();
        g.ra = b.Ra().toDouble();
        g.et0 = b.Et0().toDouble();
        g.et0cd = b.Et0cd().toDouble();
        g.kc = b.Kc().toDouble();
        g.etc = b.Etc().toDouble();
        g.pdf = b.Pdf().toString();
        g.etf = b.Etf().toDouble();
        g.prec = b.Prec().toDouble();
        g.irri = b.Irri().toDouble();
        g.deficit = b.Deficit().toDouble();
        g.risultato = b.Risultato().toString();
        letti.push_back(g);
    }
    return letti;
}

FinestraZero EngineTest::guardaIndietroDa(const QDate &ancora)
{
    Bilancio b;
    // ordina returns an empty string on success and otherwise a reason.
    const QString motivo = IndiceBilancio::ordina(b);
    EXPECT_TRUE(motivo.isEmpty()) << motivo.toStdString();
    QString illeggibile;
    const std::optional<FinestraZero> finestra = guardaIndietro(b, ancora, illeggibile);
    EXPECT_TRUE(finestra.has_value()) << illeggibile.toStdString();
    // When the look-back finds nothing, the failed expectation is reported and a default window is
    // returned.
    return finestra.value_or(FinestraZero());
}

bool EngineTest::pioggiaDeiQuattroGiorniRaggiungeOttantaPercento(const QDate &giorno, double volume)
{
    Bilancio b;
    const QString motivo = IndiceBilancio::ordina(b);
    EXPECT_TRUE(motivo.isEmpty()) << motivo.toStdString();
    QString illeggibile;
    const std::optional<bool> raggiunta
        = ::pioggiaDeiQuattroGiorniRaggiungeOttantaPercento(b, giorno, volume, illeggibile);
    EXPECT_TRUE(raggiunta.has_value()) << illeggibile.toStdString();
    return raggiunta.value_or(false);
}

// Copies the current record into an edit form: pdf is trimmed and the temperatures are marked as
// entered by hand.
ModificaGiorno moduloDelRecord(Bilancio &b)
{
    ModificaGiorno m;
    m.giorno.data = b.Data().toDate();
    m.giorno.pdf = b.Pdf().toString().trimmed();
    m.giorno.prec = b.Prec().toDouble();
    m.giorno.irri = b.Irri().toDouble();
    m.giorno.massima = b.Max().toDouble();
    m.giorno.minima = b.Min().toDouble();
    m.giorno.kc = b.Kc().toDouble();
    m.giorno.temperatureManuali = true;
    return m;
}

// Reads the dBASE header directly: record count as a 32-bit little-endian value at byte 4, header
// length at 8 and record length at 10. An unreadable file or one under 12 bytes gives an empty
// list.
std::vector<std::string> recordGrezzi(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray tutto = f.readAll();
    if (tutto.size() < 12)
        return {};
    const qint64 conteggio = qFromLittleEndian<quint32>(tutto.constData() + 4);
    const int testata = qFromLittleEndian<quint16>(tutto.constData() + 8);
    const int lunghezza = qFromLittleEndian<quint16>(tutto.constData() + 10);
    std::vector<std::string> righe;
    // Stops at the header's count or at the first record that would run past the end, so a
    // truncated file gives fewer records. Each string starts with the deletion flag byte.
    for (qint64 r = 0; r < conteggio && testata + (r + 1) * lunghezza <= tutto.size(); ++r)
        righe.emplace_back(tutto.constData() + testata + r * lunghezza, size_t(lunghezza));
    return righe;
}
