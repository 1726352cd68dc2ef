#pragma once

#include "../support/TempDataDir.h"
#include "data/Bilancio.h"
#include "engine/RegolaDeficit.h"
#include "engine/Ricalcolo.h"
#include "engine/RigheFormule.h"

#include <QDate>
#include <QString>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Formula rows small enough to check by hand. Autumn and spring differ in
// every paired row so a test sees which one was read.
//   ET0  autumn MAXI-MINI        spring (MAXI-MINI)*2
//   Kc   autumn NPROG/1000 from day 100 to 200, 0.3 before, 0.9 after
//        spring NPROG/500  from day 120 to 220, 0.4 before, 0.8 after
//   ETC  ET0CD*KC             ETF with water table ETC*PDFA/200
//   rain above 5 mm: ET0CD 1; irrigation above 10 mm: ET0CD 2
//   ETF factor autumn 1, spring 0.5; water table ignored below Kc 0.5
std::array<QString, NumeroRigheFormule> righeDiProva();

// The province of the fixture and its latitude, whose radiation formula is
// NPROG/10.
// The form as the modification dialog opens it on b's current record: its
// stored values, the stored temperatures offered as typed, nothing else set.
ModificaGiorno moduloDelRecord(Bilancio &b);

// Every record of a balance file, deleted ones included, as its raw bytes:
// what two computations must agree on.
std::vector<std::string> recordGrezzi(const QString &file);

inline const QString ProvinciaDiProva = QStringLiteral("PROVA");
inline const QString LatitudineDiProva = QStringLiteral("44.8");
inline const QString RadiazioneDiProva = QStringLiteral("NPROG/10");

// One stored day, as written or read back.
struct GiornoLetto
{
    int nprog = 0;
    QDate data;
    double max = 0, min = 0, ra = 0, et0 = 0, et0cd = 0, kc = 0, etc = 0;
    QString pdf;
    double etf = 0, prec = 0, irri = 0, deficit = 0;
    QString risultato;
};

// A data folder holding the province, radiation and formula tables, a
// temperature table and an empty work balance, with the session pointing at
// them: province PROVA, autumn crop, drip volume 30 mm, no hose reel.
class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString dataFile(const QString &name) const { return m_dir.zolvena() + name; }

    void scriviProvince(const std::vector<std::pair<QString, QString>> &nomeLatitudine);
    void scriviRa(const std::vector<std::pair<QString, QString>> &latitudineFormula);
    void scriviFormule(const std::vector<QString> &righe);
    // Replaces the province's temperature table with the days of `anno`
    // (non-leap numbering 1..365) for which temperature gives a value.
    using Temperatura = std::function<std::optional<std::pair<double, double>>(int chiave)>;
    void scriviTem(const Temperatura &temperatura, const QString &provincia = ProvinciaDiProva);
    // Every day 25 °C maximum and 15 °C minimum: ET0 10 mm in autumn.
    void temCostante();

    // The balance window's server on the work balance.
    Bilancio &bilancio();
    // Appends a stored day directly (the days before a computation).
    void aggiungi(const QDate &data, double deficit, double etf = 0, double prec = 0,
        double irri = 0, double kc = 0.3, const QString &pdf = QStringLiteral("ASS"));
    // Appends a stored day with every field as given (a day an earlier run
    // left, values to be replaced included).
    void scriviGiorno(const GiornoLetto &giorno);
    // Replaces the text of one field of the stored day `data` byte for byte,
    // right-justified, as another program may have written it (more decimals
    // than the field declares, bytes that are no number).
    void scriviTesto(const QDate &data, StrutturaBilancio::Campo campo, const QByteArray &testo);
    std::vector<GiornoLetto> giorni();
    // The look-backs over a server of their own on the stored days, put in
    // date order as a run puts the one it keeps.
    FinestraZero guardaIndietroDa(const QDate &ancora);
    bool pioggiaDeiQuattroGiorniRaggiungeOttantaPercento(const QDate &giorno, double volume);

    TempDataDir m_dir;
    std::unique_ptr<Bilancio> m_bilancio;
};
