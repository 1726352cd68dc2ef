// A number typed with a decimal comma in the entry and modification dialogs
// is the number the user meant: "2,5" is two and a half, shown with the
// point, in every locale the suite runs in. A mark the field cannot take is
// refused whole, with the alert sound, never dropped between two digits.
#include "test_winmodifica_fixture.h"

#include "FileBytes.h"

#include "data/SessionState.h"
#include "entry/Inserimento.h"
#include "entry/WinModifica.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>

#include <cmath>
#include <limits>
#include <optional>

namespace {

using namespace modifica;

QString fileBilancio()
{
    return SessionState::dataFile(session().cFileBilancio + QStringLiteral(".irr"));
}

// The value of one field of a stored day.
double campo(const RigaBilancio &r, const std::string &edit)
{
    if (edit == "Prec")
        return r.prec;
    if (edit == "Irri")
        return r.irri;
    if (edit == "Min")
        return r.min;
    if (edit == "Max")
        return r.max;
    return r.kc;
}

struct Digitato
{
    const char *caso;
    const char *edit;
    const char *tasti;
    const char *mostrato;
    int suoni; // keystrokes refused
    // The value the day stores after Calcola, or the message that refuses it.
    std::optional<double> registrato;
    const char *messaggio = "";
};

void PrintTo(const Digitato &c, std::ostream *os)
{
    *os << c.caso;
}

const Digitato kDigitati[] = {
    { "VirgolaPioggia", "Prec", "2,5", "2.5", 0, 2.5 },
    { "PuntoPioggia", "Prec", "2.5", "2.5", 0, 2.5 },
    { "VirgolaInIzio", "Prec", ",5", ".5", 0, 0.5 },
    { "VirgolaInFondo", "Prec", "12,", "12.", 0, 12 },
    { "VirgolaIrrigazione", "Irri", "4,5", "4.5", 0, 4.5 },
    { "VirgolaMassima", "Max", "23,4", "23.4", 0, 23.4 },
    { "VirgolaMinima", "Min", "11,7", "11.7", 0, 11.7 },
    { "VirgolaKc", "Kc", "0,85", "0.85", 0, 0.85 },
    // A minus is typed where a sign is allowed; the range check says the rest.
    { "NegativoConVirgolaKc", "Kc", "-4,75", "-4.75", 0, std::nullopt,
        "COEFFICIENTE COLTURALE ERRATO!!!" },
    { "NegativoConVirgolaMinima", "Min", "-4,7", "-4.7", 0, -4.7 },
    // A second mark, or a decimal the field does not hold, is refused whole:
    // the digits typed after it go on behind the one mark.
    { "SecondaVirgola", "Prec", "2,5,", "2.5", 1, 2.5 },
    { "PuntoPoiVirgola", "Prec", "2.,5", "2.5", 1, 2.5 },
    { "VirgolaPoiPunto", "Irri", "3,.5", "3.5", 1, 3.5 },
    { "DecimaleInPiu", "Prec", "2,55", "2.5", 1, 2.5 },
    { "DecimaleInPiuMinima", "Min", "-4,75", "-4.7", 1, -4.7 },
    { "DecimaleInPiuKc", "Kc", "0,855", "0.85", 1, 0.85 },
    { "VirgolaOltreLaLarghezza", "Prec", "123,45", "123.4", 1, 123.4 },
    { "VirgolaFuoriLimite", "Prec", "250,5", "250.5", 0, std::nullopt,
        "LIVELLO PRECIPITAZIONI ERRATO!!!" },
    { "SoloLaVirgola", "Prec", ",", ".", 0, std::nullopt, "LIVELLO PRECIPITAZIONI ERRATO!!!" },
    // A typed blank is refused aloud as a letter is, never taken out
    // silently: the digits typed after it go on behind those before.
    { "SpazioNellaPioggia", "Prec", "2 5", "25", 1, 25 },
    { "SpazioInIzio", "Irri", " 4,5", "4.5", 1, 4.5 },
    { "SpazioInFondo", "Max", "23,4 ", "23.4", 1, 23.4 },
    { "SpazioDopoLaVirgola", "Kc", "0, 85", "0.85", 1, 0.85 },
};

class VirgolaNellInserimento : public DialogoTest, public ::testing::WithParamInterface<Digitato>
{
protected:
    void SetUp() override
    {
        f.scriviBilancio({ EntryFixture::giorno(QDate(2025, 6, 9), -4) });
        if (std::string(GetParam().edit) == "Kc")
            f.scriviProfilo(ProfiloUtente::KC, QStringLiteral("M"));
        d = std::make_unique<Inserimento>(&f.finestra(), f.bilancio());
        d->show();
        digitaData(d.get(), QDate(2025, 6, 10));
        // The other temperature is typed too, within the range.
        const std::string edit = GetParam().edit;
        if (edit == "Min" || edit == "Max") {
            clicca(d.get(), "RbManuali");
            digita(d.get(), edit == "Min" ? "Max" : "Min", edit == "Min" ? "30" : "10");
        }
    }

    std::unique_ptr<Inserimento> d;
};

TEST_P(VirgolaNellInserimento, IlValoreMostratoEQuelloRegistrato)
{
    const Digitato &c = GetParam();
    auto *edit = d->findChild<QLineEdit *>(c.edit);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->isVisible());
    digita(d.get(), c.edit, QString::fromLatin1(c.tasti));
    EXPECT_EQ(edit->text(), QString::fromLatin1(c.mostrato));
    EXPECT_EQ(suoni.conteggio(), c.suoni);

    const QByteArray prima = readFileBytes(fileBilancio());
    ASSERT_FALSE(prima.isEmpty());
    const RisultatoVisto v = conRisultato([this] { clicca(d.get(), "PbCalcola"); });
    if (c.registrato) {
        ASSERT_TRUE(v.aperto) << testo(d.get(), "FtMsg").toStdString();
        const auto righe = f.righe();
        ASSERT_EQ(righe.size(), 2u);
        EXPECT_DOUBLE_EQ(campo(righe[1], c.edit), *c.registrato);
        EXPECT_EQ(suoni.conteggio(), c.suoni);
    } else {
        EXPECT_FALSE(v.aperto);
        EXPECT_EQ(testo(d.get(), "FtMsg"), QString::fromLatin1(c.messaggio));
        EXPECT_EQ(suoni.conteggio(), c.suoni + 1);
        EXPECT_EQ(readFileBytes(fileBilancio()), prima);
    }
}

INSTANTIATE_TEST_SUITE_P(Tasti, VirgolaNellInserimento, ::testing::ValuesIn(kDigitati),
    [](const auto &info) { return std::string(info.param.caso); });

class IncollaNellInserimento : public DialogoTest
{
};

// A paste goes in whole, its comma as the point; one that the field cannot
// hold leaves the edit as it was, with the sound.
TEST_F(IncollaNellInserimento, DueVirgolaCinqueRegistraDueEMezzo)
{
    f.scriviBilancio({ EntryFixture::giorno(QDate(2025, 6, 9), -4) });
    Inserimento d(&f.finestra(), f.bilancio());
    d.show();
    digitaData(&d, QDate(2025, 6, 10));
    auto *prec = d.findChild<QLineEdit *>("Prec");
    prec->setFocus();
    digita(&d, "Prec", QStringLiteral("7"));

    QGuiApplication::clipboard()->setText(QStringLiteral("2,5,0"));
    prec->selectAll();
    QTest::keyClick(prec, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(prec->text(), "7");
    EXPECT_EQ(suoni.conteggio(), 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("123456"));
    prec->selectAll();
    QTest::keyClick(prec, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(prec->text(), "7");
    EXPECT_EQ(suoni.conteggio(), 2);

    // A cell copied from a spreadsheet comes with its line end.
    prec->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral(" 1,5 \n"));
    QTest::keyClick(prec, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(prec->text(), "1.5");
    EXPECT_EQ(suoni.conteggio(), 2);

    prec->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("2,5"));
    QTest::keyClick(prec, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(prec->text(), "2.5");
    EXPECT_EQ(suoni.conteggio(), 2);
    ASSERT_TRUE(conRisultato([&] { clicca(&d, "PbCalcola"); }).aperto);
    const auto righe = f.righe();
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_DOUBLE_EQ(righe[1].prec, 2.5);
}

// The modification's edits take each key as the entry's do: the text shown,
// the sounds and the day stored after Calcola.
const Digitato kDigitatiModifica[] = {
    { "VirgolaPioggia", "Prec", "2,5", "2.5", 0, 2.5 },
    { "SecondaVirgola", "Irri", "3,5,", "3.5", 1, 3.5 },
    { "SpazioNellaPioggia", "Prec", "2 5", "25", 1, 25 },
    { "SpazioInIzio", "Irri", " 4,5", "4.5", 1, 4.5 },
    { "SpazioInFondo", "Prec", "12 ", "12", 1, 12 },
    { "SpazioNelKc", "Kc", "0, 6", "0.6", 1, 0.6 },
};

class TastiNellaModifica : public DialogoTest, public ::testing::WithParamInterface<Digitato>
{
};

TEST_P(TastiNellaModifica, IlValoreMostratoEQuelloRegistrato)
{
    const Digitato &c = GetParam();
    f.scriviBilancio(giorni(QDate(2025, 6, 8), 3));
    f.scriviProfilo(ProfiloUtente::KC, QStringLiteral("M"));
    su(QDate(2025, 6, 9));
    WinModifica d(&f.finestra(), f.bilancio());
    d.show();
    auto *edit = d.findChild<QLineEdit *>(c.edit);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->isVisible());
    digita(&d, c.edit, QString::fromLatin1(c.tasti));
    EXPECT_EQ(edit->text(), QString::fromLatin1(c.mostrato));
    EXPECT_EQ(suoni.conteggio(), c.suoni);

    ASSERT_TRUE(conRisultato([&] { clicca(&d, "PbCalcola"); }).aperto)
        << testo(&d, "FtMsg").toStdString();
    const auto righe = f.righe();
    ASSERT_EQ(righe.size(), 3u);
    ASSERT_TRUE(c.registrato.has_value());
    EXPECT_DOUBLE_EQ(campo(righe[1], c.edit), *c.registrato);
    EXPECT_EQ(suoni.conteggio(), c.suoni);
}

INSTANTIATE_TEST_SUITE_P(Tasti, TastiNellaModifica, ::testing::ValuesIn(kDigitatiModifica),
    [](const auto &info) { return std::string(info.param.caso); });

// The modification takes the comma alike, and every later day is recomputed
// from the value meant: the same days as with the point, to the byte.
class VirgolaNellaModifica : public DialogoTest
{
protected:
    // 8 to 11 June 2025; the 9th is corrected.
    QByteArray correggi(const QString &prec, const QString &kc)
    {
        auto righe = giorni(QDate(2025, 6, 8), 4);
        righe[0].deficit = -13;
        f.scriviBilancio(righe);
        f.scriviProfilo(ProfiloUtente::AZZERA, QStringLiteral("N"));
        f.scriviProfilo(ProfiloUtente::KC, QStringLiteral("M"));
        su(QDate(2025, 6, 9));
        WinModifica d(&f.finestra(), f.bilancio());
        d.show();
        digita(&d, "Prec", prec);
        digita(&d, "Kc", kc);
        EXPECT_EQ(d.findChild<QLineEdit *>("Prec")->text(), "1.5");
        EXPECT_EQ(d.findChild<QLineEdit *>("Kc")->text(), "0.65");
        EXPECT_TRUE(conRisultato([&] { clicca(&d, "PbCalcola"); }).aperto);
        return readFileBytes(fileBilancio());
    }
};

TEST_F(VirgolaNellaModifica, IGiorniSeguentiSonoRicalcolatiDalValoreVoluto)
{
    const QByteArray conVirgola = correggi(QStringLiteral("1,5"), QStringLiteral("0,65"));
    const auto g = f.righe();
    ASSERT_EQ(g.size(), 4u);
    // 9 June: ET0 5, Kc 0.65, ETC = ETF = 3.25; -13 - 3.25 + 1.5 = -14.75.
    EXPECT_DOUBLE_EQ(g[1].prec, 1.5);
    EXPECT_DOUBLE_EQ(g[1].kc, 0.65);
    EXPECT_DOUBLE_EQ(g[1].deficit, -14.75);
    // The later days carry the typed Kc: -3.25 each.
    EXPECT_DOUBLE_EQ(g[2].kc, 0.65);
    EXPECT_DOUBLE_EQ(g[2].deficit, -18);
    EXPECT_DOUBLE_EQ(g[3].deficit, -21.25);
    EXPECT_EQ(suoni.conteggio(), 0);

    const QByteArray colPunto = correggi(QStringLiteral("1.5"), QStringLiteral("0.65"));
    EXPECT_EQ(conVirgola, colPunto);
}

} // namespace
