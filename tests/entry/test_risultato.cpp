/*
 * Tests for Risultato, the advice window that shows the last balance day's date, deficit,
 * irrigation volume and one lit lamp of three. mostra opens it modally over the fixture's window,
 * and conRisultato returns a RisultatoVisto snapshot of what it showed. Table-driven tests map
 * advice texts to lamps, messages and colours, and volumes plus efficiencies to the shown volume.
 * Single tests cover an empty balance, a last record that cannot be read or is damaged, fonts and
 * colours, the button's accessible name, and closing with Ok, which leaves the balance and the
 * server as they were.
 */
#include "entry_fixture.h"

#include "FailingReads.h"
#include "FileBytes.h"
#include "ScriptedPrompt.h"

#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "data/StrutturaBilancio.h"
#include "entry/Risultato.h"
#include "entry/Semaforo.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QFileInfo>
#include <QLabel>

#include <string>

#include <gtest/gtest.h>

namespace {

// Opens the advice window over the fixture's balance window, modally as the
// computations do, and reads it.
RisultatoVisto mostra(EntryFixture &f)
{
    return conRisultato([&] {
        Risultato risultato(&f.finestra());
        risultato.Show(ShowModal);
    });
}

// One case: the advice text stored in the last day, plus the lamp, the message and the message
// colours expected for it.
struct Lampada
{
    const char *caso;
    const char *risultato;
    const char *lampada;
    const char *messaggio;
    QColor sfondo;
    QColor testo;
};

const QColor kBianco(255, 255, 255);
const QColor kRossoAttesa(192, 0, 0);

// An advice text that matches none of the starred forms, such as an empty one or "IRRIGA" without
// stars, falls back to the yellow lamp. Leading blanks do not change the lamp.
const Lampada kLampade[] = {
    { "Aspetta", "*   ASPETTA", "rosso", "     ASPETTA AD IRRIGARE ", kRossoAttesa, kBianco },
    { "AspettaConBlanchiDavanti", "  *   ASPETTA", "rosso", "     ASPETTA AD IRRIGARE ",
        kRossoAttesa, kBianco },
    { "Irriga", "*** IRRIGA", "verde", "     PROCEDI AD IRRIGARE ", QColor(0, 111, 0), kBianco },
    { "IrrigaConBlanchiDavanti", "   *** IRRIGA", "verde", "     PROCEDI AD IRRIGARE ",
        QColor(0, 111, 0), kBianco },
    { "Preparati", "**  PREPARATI", "giallo", "    PREPARATI AD IRRIGARE", QColor(252, 224, 127),
        QColor(0, 128, 0) },
    { "Vuoto", "", "giallo", "    PREPARATI AD IRRIGARE", QColor(252, 224, 127),
        QColor(0, 128, 0) },
    { "Rovinato", "IRRIGA", "giallo", "    PREPARATI AD IRRIGARE", QColor(252, 224, 127),
        QColor(0, 128, 0) },
};

void PrintTo(const Lampada &c, std::ostream *os)
{
    *os << c.caso;
}

class RisultatoLampada : public ::testing::TestWithParam<Lampada>
{
};

TEST_P(RisultatoLampada, LightsTheLampOfTheLastDaysAdvice)
{
    const Lampada &c = GetParam();
    EntryFixture f;
    // The first day advises irrigating on purpose: only the last day's advice, deficit and date
    // may reach the window.
    RigaBilancio primo = EntryFixture::giorno(QDate(2025, 6, 9), -4);
    primo.risultato = QStringLiteral("*** IRRIGA");
    RigaBilancio ultimo = EntryFixture::giorno(QDate(2025, 6, 10), -8.5);
    ultimo.risultato = QString::fromLatin1(c.risultato);
    f.scriviBilancio({ primo, ultimo });

    const RisultatoVisto v = mostra(f);
    ASSERT_TRUE(v.aperto);
    EXPECT_EQ(v.lampada, c.lampada);
    // A screen reader hears which lamp is lit.
    const QString colori[] = { "rossa", "gialla", "verde" };
    const QString lampade[] = { "rosso", "giallo", "verde" };
    // Every case lists three lamp names, in the order red, yellow, green.
    ASSERT_EQ(v.nomiLampade.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(v.nomiLampade[i],
            "Luce " + colori[i] + (lampade[i] == c.lampada ? " accesa" : " spenta"));
    EXPECT_EQ(v.messaggio, c.messaggio);
    // Each message is padded to 25 characters.
    EXPECT_EQ(v.messaggio.size(), 25);
    EXPECT_EQ(v.sfondoMessaggio, c.sfondo);
    EXPECT_EQ(v.testoMessaggio, c.testo);
    EXPECT_EQ(v.data, "10/06/2025");
    // A deficit of -8.5 is shown with two decimals.
    EXPECT_EQ(v.deficit, "DEFICIT: -8.50");
}

INSTANTIATE_TEST_SUITE_P(Consigli, RisultatoLampada, ::testing::ValuesIn(kLampade),
    [](const auto &info) { return std::string(info.param.caso); });

// One case: the net volume in mm, the efficiency in percent and the text the window should show.
struct Volume
{
    double volume;
    double efficienza;
    const char *mostrato;
};

void PrintTo(const Volume &c, std::ostream *os)
{
    *os << c.volume << " mm at " << c.efficienza << " %";
}

class RisultatoVolume : public ::testing::TestWithParam<Volume>
{
};

TEST_P(RisultatoVolume, ShowsTheVolumeCorrectedForTheEfficiency)
{
    const Volume &c = GetParam();
    EntryFixture f;
    f.scriviBilancio({ EntryFixture::giorno(QDate(2025, 6, 9), -4) });
    // The volume and efficiency come from the shared session state, so they are set before the
    // window opens.
    session().nVolumeIrriguo = c.volume;
    session().nEfficienza = c.efficienza;

    const RisultatoVisto v = mostra(f);
    EXPECT_EQ(v.volume, QString("VOLUME IRRIGUO: ") + c.mostrato);
}

// The volume is divided by the efficiency as a fraction: 30 / 0.80 = 37.50 and 20 / 0.90 = 22.22,
// rounded to two decimals. A negative efficiency also shows the net volume.
INSTANTIATE_TEST_SUITE_P(Efficienze, RisultatoVolume,
    ::testing::Values(Volume { 30, 100, "30.00" }, Volume { 30, 80, "37.50" },
        Volume { 20, 90, "22.22" },
        // No efficiency set: the net volume, not a division by zero.
        Volume { 20, 0, "20.00" }, Volume { 40, -5, "40.00" }),
    [](const auto &info) {
        // The case index goes into the name because the volumes 30 and 20 each appear twice.
        return "Volume" + std::to_string(int(info.param.volume)) + "Eff"
            + std::to_string(int(info.index));
    });

TEST(Risultato, ShowsAZeroDeficitWithTwoDecimals)
{
    EntryFixture f;
    f.scriviBilancio({ EntryFixture::giorno(QDate(2025, 6, 9), 0) });
    EXPECT_EQ(mostra(f).deficit, "DEFICIT: 0.00");
}

TEST(Risultato, EmptyBalanceShowsABlankDayAndTheYellowLamp)
{
    EntryFixture f;
    const RisultatoVisto v = mostra(f);
    ASSERT_TRUE(v.aperto);
    // With no day, the date field shows only its separators.
    EXPECT_EQ(v.data.trimmed(), "/  /");
    EXPECT_EQ(v.deficit, "DEFICIT: 0.00");
    EXPECT_EQ(v.lampada, "giallo");
}

// A last day the disk does not give has no deficit nor advice to show: no
// lamp is lit, and the user hears why.
TEST(Risultato, ALastDayTheDiskCannotReadLightsNoLampAndIsSaid)
{
    EntryFixture f;
    f.scriviBilancio({ EntryFixture::giorno(QDate(2025, 6, 9), -3),
        EntryFixture::giorno(QDate(2025, 6, 10), -40) });
    const QString file = f.bilancio().filePath();
    // Records prompts in place of showing them, so the error can be counted and read.
    ScriptedPrompt::Scope prompt;
    RisultatoVisto v;
    {
        // The failing reads last only for this inner block, which covers the time the window reads
        // the file.
        const auto disco = FailingReads::ofRecords(file, 2, 2);
        v = mostra(f);
    }
    ASSERT_TRUE(v.aperto);
    // With the day unreadable, all three texts stay empty; none falls back to a default.
    EXPECT_EQ(v.data, "");
    EXPECT_EQ(v.deficit, "");
    EXPECT_EQ(v.messaggio, "");
    EXPECT_EQ(v.nomiLampade,
        (QStringList { "Luce rossa spenta", "Luce gialla spenta", "Luce verde spenta" }));
    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown()[0].kind, "error");
    EXPECT_EQ(prompt->shown()[0].text.toStdString(),
        ("L'ultimo giorno del bilancio non si può leggere: " + FailingReads::clauseFor(file) + ".")
            .toStdString());
}

// A last day whose deficit is damaged in the file is no day to advise on:
// its deficit is not shown as 0, no lamp is lit, and the user hears the
// driver's words.
TEST(Risultato, ALastDayWithADamagedDeficitLightsNoLampAndIsSaid)
{
    EntryFixture f;
    f.scriviBilancio({ EntryFixture::giorno(QDate(2025, 6, 9), -3),
        EntryFixture::giorno(QDate(2025, 6, 10), -40) });
    const QString file = f.bilancio().filePath();
    qint64 header = 0;
    qint64 record = 0;
    ASSERT_TRUE(FailingReads::recordLayout(file, header, record));
    // Finds the deficit field's offset inside a record: the flag byte plus the lengths of the
    // fields before Deficit in StrutturaBilancio's order.
    qint64 campo = 1; // the deletion flag
    for (int c = StrutturaBilancio::Nprog; c < StrutturaBilancio::Deficit; ++c)
        campo += StrutturaBilancio::forma(StrutturaBilancio::Campo(c)).lunghezza;
    QByteArray bytes = readFileBytes(file);
    // header + record skips the first record, so this overwrites the second day's deficit with 8
    // bytes that are not a number.
    bytes.replace(header + record + campo, 8, "  -4x.00");
    writeFileBytes(file, bytes);
    // Reopens so the server reads the changed bytes from disk.
    f.bilancio().close();
    ASSERT_TRUE(f.bilancio().open(file));

    ScriptedPrompt::Scope prompt;
    const RisultatoVisto v = mostra(f);
    ASSERT_TRUE(v.aperto);
    EXPECT_EQ(v.deficit, "");
    EXPECT_EQ(v.messaggio, "");
    EXPECT_EQ(v.nomiLampade,
        (QStringList { "Luce rossa spenta", "Luce gialla spenta", "Luce verde spenta" }));
    ASSERT_EQ(prompt->shown().size(), 1u) << prompt->texts().join(" / ").toStdString();
    EXPECT_EQ(prompt->shown()[0].kind, "error");
    // The message names the table file, the record number, the field and the bad text with its
    // blanks trimmed.
    EXPECT_EQ(prompt->shown()[0].text,
        QStringLiteral("L'ultimo giorno del bilancio non si può leggere: tabella %1 danneggiata "
                       "al record 2: il campo DEFICIT contiene \"-4x.00\", che non è un numero.")
            .arg(QFileInfo(file).fileName()));
}

TEST(Risultato, OpensOverTheBalanceWindowWithoutTitle)
{
    EntryFixture f;
    f.scriviBilancio({ EntryFixture::giorno(QDate(2025, 6, 9), -4) });
    const RisultatoVisto v = mostra(f);
    EXPECT_EQ(v.owner, &f.finestra());
    EXPECT_TRUE(v.titolo.isEmpty());
}

// The four texts share one bold 14-point font; date, deficit and volume are
// white on the teal of the window.
TEST(Risultato, TextsCarryTheirFontAndColours)
{
    EntryFixture f;
    f.scriviBilancio({ EntryFixture::giorno(QDate(2025, 6, 9), -4) });
    Risultato risultato(&f.finestra());
    // The window colour that date, deficit and volume share as their background below.
    const QColor teal(54, 135, 152);
    EXPECT_EQ(risultato.objectName(), "Risultato");
    EXPECT_EQ(risultato.palette().color(QPalette::Window), teal);
    EXPECT_FALSE(risultato.windowIcon().isNull());
    EXPECT_FALSE(risultato.findChild<QAbstractButton *>("PbOk")->icon().isNull());
    for (const char *nome : { "FtMsg", "FtDeficit", "FtData", "FtVi" }) {
        const QFont font = risultato.findChild<QLabel *>(nome)->font();
        EXPECT_EQ(font.family(), "MS Sans Serif") << nome;
        EXPECT_EQ(font.pointSize(), 14) << nome;
        EXPECT_TRUE(font.bold()) << nome;
    }
    for (const char *nome : { "FtDeficit", "FtData", "FtVi" }) {
        const QPalette pal = risultato.findChild<QLabel *>(nome)->palette();
        EXPECT_EQ(pal.color(QPalette::WindowText), QColor(255, 255, 255)) << nome;
        EXPECT_EQ(pal.color(QPalette::Window), teal) << nome;
    }
}

// The button shows only a picture; a screen reader reads it by what it does.
TEST(Risultato, AScreenReaderReadsTheButtonAsWhatItDoes)
{
    EntryFixture f;
    f.scriviBilancio({ EntryFixture::giorno(QDate(2025, 6, 9), -4) });
    Risultato risultato(&f.finestra());
    risultato.show();
    auto *ok = risultato.findChild<QAbstractButton *>("PbOk");
    ASSERT_NE(ok, nullptr);
    // The button has no text, so the accessible name below must come from somewhere other than a
    // caption.
    EXPECT_TRUE(ok->text().isEmpty());
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(ok);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Button);
    EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), "Chiudi");
}

TEST(Risultato, OkClosesAndLeavesBalanceAndWindowServerAsTheyWere)
{
    EntryFixture f;
    f.scriviBilancio({ EntryFixture::giorno(QDate(2025, 6, 9), -4),
        EntryFixture::giorno(QDate(2025, 6, 10), -8) });
    // Puts the server on record 1, which is checked again after Ok.
    f.bilancio().goTop();
    const auto prima = f.righe();

    Risultato risultato(&f.finestra());
    risultato.show();
    auto *ok = risultato.findChild<QAbstractButton *>("PbOk");
    ASSERT_NE(ok, nullptr);
    ok->click();

    EXPECT_TRUE(risultato.isEnded());
    EXPECT_FALSE(risultato.isVisible());
    EXPECT_EQ(f.bilancio().recNo(), 1); // the window's own server was not moved
    const auto dopo = f.righe();
    ASSERT_EQ(dopo.size(), prima.size());
    // Date, deficit and advice of every day must match the copy taken before the window opened.
    for (size_t i = 0; i < dopo.size(); ++i) {
        EXPECT_EQ(dopo[i].data, prima[i].data);
        EXPECT_EQ(dopo[i].deficit, prima[i].deficit);
        EXPECT_EQ(dopo[i].risultato, prima[i].risultato);
    }
}

} // namespace
