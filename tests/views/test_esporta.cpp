/*
 * Exercises the balance window's export to an Excel workbook: the menu command, direct calls to
 * EsportaFile, the Esporta dialog that picks and saves the Excel version, and how failures are
 * reported. Proprietario stands in for the main window, and its menu item shows whether the
 * balance window has emitted closed. Each test starts by writing a balance season, creating a
 * fresh user profile with its default record, and showing the owner. Messages and opened documents
 * are read back through the ScriptedPrompt scope held by the fixture. Windows closed by an export
 * are destroyed only after deferred deletes are flushed.
 */
#include "TempFolder.h"
#include "views/Esporta.h"

#include "ControlsAtCentre.h"
#include "FileSizeLimit.h"
#include "ObeyFilePermissions.h"
#include "RunCommand.h"
#include "ScriptedPrompt.h"
#include "data/ProfiloUtente.h"
#include "data/SessionState.h"
#include "runtime/DBServer.h"
#include "views/MenuPrincipale.h"
#include "views/Principale.h"
#include "views_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

namespace {

// Stands in for the main window: its menu goes off while a balance window is
// open and comes back when it closes.
class Proprietario : public QMainWindow
{
public:
    Proprietario() { voce = menuBar()->addAction(QStringLiteral("&Bilancio")); }

    // The item is disabled before the window shows and only the closed signal enables it again, so
    // a test that finds voce enabled knows the window really ended.
    Principale *apri()
    {
        auto *finestra = new Principale(this);
        voce->setEnabled(false);
        connect(finestra, &Principale::closed, this, [this] { voce->setEnabled(true); });
        finestra->Show(1);
        return finestra;
    }

    QAction *voce;
};

// Opens the profile afresh on each call, so the value is what was written to the file, trimmed of
// surrounding whitespace.
QString leggiFgel()
{
    DBServer profilo(SessionState::dataFile(session().cFileProfilo));
    return profilo.fieldGet(ProfiloUtente::FGEL).toString().trimmed();
}

class EsportaTest : public ::testing::Test
{
protected:
    // Order matters: the balance data and the profile must exist before any Principale opens and
    // reads them; a failed ASSERT here stops the test before its body runs.
    void SetUp() override
    {
        fixture.scrivi(BilancioFixture::stagione(QDate(2010, 3, 1), 5));
        session().cFileProfilo = QStringLiteral("Profilo4242.Irr");
        const QString profilo = SessionState::dataFile(session().cFileProfilo);
        ASSERT_TRUE(CreaUser(profilo));
        DBServer tabella(profilo, false);
        ASSERT_TRUE(ProfiloUtente::appendDefaults(tabella));
        proprietario.show();
    }

    // The record is written and closed before the window or dialog opens, so they read the new
    // label; a failed ASSERT returns only from this helper.
    void scriviFgel(const QString &etichetta)
    {
        DBServer profilo(SessionState::dataFile(session().cFileProfilo));
        ASSERT_TRUE(profilo.fieldPut(ProfiloUtente::FGEL, etichetta));
        profilo.close();
    }

    // The workbook an export from the data folder writes today.
    static QString workbookDiOggi()
    {
        // The name has the form "Ferrara dd-MM-yyyy.xlsx" in the data folder, built from today's
        // date, so it matches only an export run on the same day.
        return SessionState::dataDirectory() + QStringLiteral("Ferrara ")
            + QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(".xlsx");
    }

    static void eliminaRinviati()
    {
        // Objects released with deleteLater stay alive until deferred deletes run; without this
        // call the QPointer checks would still see the closed window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Members are destroyed in reverse order, so the owner and its child windows go before the
    // prompt scope and the balance fixture.
    BilancioFixture fixture;
    ScriptedPrompt::Scope prompt;
    Proprietario proprietario;
};

} // namespace

// The menu route: the workbook is written and opened, only document messages appear, the window
// closes, and the balance file can be opened again.
TEST_F(EsportaTest, IlComandoEsportaApreIlFoglioEChiudeLaFinestra)
{
    QPointer<Principale> w = proprietario.apri();
    QAction *esporta = w->menuPrincipale()->item(MenuPrincipale::Esporta);
    ASSERT_TRUE(esporta->isEnabled());
    runCommand(esporta);

    EXPECT_TRUE(QFile::exists(workbookDiOggi()));
    EXPECT_EQ(prompt->openedDocuments(), QStringList { workbookDiOggi() });
    // Every message shown must be of kind "document"; an empty list also passes.
    for (const auto &s : prompt->shown())
        EXPECT_EQ(s.kind, "document") << s.text.toStdString();
    EXPECT_TRUE(proprietario.voce->isEnabled());
    eliminaRinviati();
    EXPECT_TRUE(w.isNull());
    // The balance is released and nothing of the writing is left behind.
    DBServer esclusivo(fixture.fileBilancio(), false);
    EXPECT_TRUE(esclusivo.isOpen()) << esclusivo.status().toStdString();
    // Hidden files starting with .esportazione would be leftovers of the writing.
    EXPECT_TRUE(QDir(SessionState::dataDirectory())
                    .entryList({ QStringLiteral(".esportazione*") }, QDir::Files | QDir::Hidden)
                    .isEmpty());
}

TEST_F(EsportaTest, UnaDestinazioneNonScrivibileDaUnSoloErroreENessunaApertura)
{
    TempFolder cartella;
    const QString archivio = cartella.filePath(QStringLiteral("Bilanci/Campo1.SAV"));
    session().cBilancioSalvato = archivio;
    QPointer<Principale> w = proprietario.apri();
    w->EsportaFile();

    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown().front().kind, "error");
    EXPECT_TRUE(prompt->shown().front().text.contains(
        cartella.filePath(QStringLiteral("Bilanci/Campo1.xlsx"))))
        << prompt->shown().front().text.toStdString();
    EXPECT_TRUE(prompt->openedDocuments().isEmpty());
    EXPECT_TRUE(QDir(cartella.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    // The window ends all the same, as after any export.
    EXPECT_TRUE(proprietario.voce->isEnabled());
    eliminaRinviati();
    EXPECT_TRUE(w.isNull());
}

namespace {

// What keeps the workbook from being written.
enum class Ostacolo {
    DiscoPieno, // files can grow only up to limite bytes
    CartellaNonScrivibile,
    CartellaAlPostoDelFoglio, // the workbook's name is taken by a folder
};

struct CasoOstacolo
{
    const char *nome;
    Ostacolo ostacolo;
    // Used only by DiscoPieno; the other cases pass 0.
    qint64 limite;
    const char *motivo; // the end of the user's sentence
};

// Lets gtest print the case by its name.
void PrintTo(const CasoOstacolo &caso, std::ostream *out)
{
    *out << caso.nome;
}

class EsportaOstacolata : public EsportaTest, public ::testing::WithParamInterface<CasoOstacolo>
{
};

} // namespace

// The user reads one error box naming the workbook and the system's reason,
// the same under every locale; nothing of the export is left in the folder
// and a workbook already there stays as it was.
TEST_P(EsportaOstacolata, DiceIlMotivoDelSistemaENonLasciaNulla)
{
    const CasoOstacolo &caso = GetParam();
    TempFolder cartella;
    const QString bilanci = cartella.filePath(QStringLiteral("Bilanci"));
    ASSERT_TRUE(QDir().mkpath(bilanci));
    session().cBilancioSalvato = bilanci + QStringLiteral("/Campo1.SAV");
    const QString workbook = bilanci + QStringLiteral("/Campo1.xlsx");
    const QByteArray vecchio("il foglio di ieri, da non perdere");
    // A folder takes the workbook's name, or a workbook with known bytes is written so the test
    // can check it survives unchanged.
    if (caso.ostacolo == Ostacolo::CartellaAlPostoDelFoglio) {
        ASSERT_TRUE(QDir().mkdir(workbook));
    } else {
        QFile file(workbook);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(vecchio), vecchio.size());
        file.close();
    }
    QPointer<Principale> w = proprietario.apri();
    // Engaged only for the non-writable folder; when the running user is not held to file
    // permissions the case is skipped with the helper's reason.
    std::optional<ObeyFilePermissions> comeUnUtente;
    if (caso.ostacolo == Ostacolo::CartellaNonScrivibile) {
        // Read and execute bits only, so nothing can be created inside Bilanci.
        ASSERT_TRUE(QFile::setPermissions(bilanci,
            QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                | QFile::ReadOther | QFile::ExeOther));
        if (!comeUnUtente.emplace().enforced())
            GTEST_SKIP() << comeUnUtente->whyNot().toStdString();
    }
    {
        // The size limit holds only for the export call and is lifted at the end of the block,
        // before the checks read the folder.
        std::optional<FileSizeLimit> limite;
        if (caso.ostacolo == Ostacolo::DiscoPieno)
            limite.emplace(caso.limite);
        w->EsportaFile();
    }
    // Permission enforcement ends before the folder's write bits are restored.
    comeUnUtente.reset();
    // So that the folder can be emptied at the end under any user.
    ASSERT_TRUE(QFile::setPermissions(bilanci,
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser
            | QFile::ExeUser));

    ASSERT_EQ(prompt->shown().size(), 1u);
    EXPECT_EQ(prompt->shown().front().kind, "error");
    const QString testo = prompt->shown().front().text;
    // The message is this prefix with the quoted workbook path, then the case's reason and a full
    // stop; for the non-writable folder the tail is "permesso negato.".
    const QString inizio
        = QStringLiteral("Impossibile scrivere il foglio Excel \"%1\": ").arg(workbook);
    EXPECT_TRUE(testo.startsWith(inizio)) << testo.toStdString();
    EXPECT_EQ(testo.mid(inizio.size()), QString::fromUtf8(caso.motivo) + QLatin1Char('.'))
        << testo.toStdString();
    EXPECT_TRUE(prompt->openedDocuments().isEmpty());
    // Hidden entries are listed too, so a leftover temporary file would fail this.
    EXPECT_EQ(QDir(bilanci).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList { "Campo1.xlsx" });
    if (caso.ostacolo == Ostacolo::CartellaAlPostoDelFoglio) {
        EXPECT_TRUE(QFileInfo(workbook).isDir());
    } else {
        QFile file(workbook);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), vecchio);
    }
    EXPECT_TRUE(proprietario.voce->isEnabled());
}

// 1000 bytes is too little for the workbook itself; 6000 fits the packed workbook but not the
// library's unpacked parts.
INSTANTIATE_TEST_SUITE_P(Casi, EsportaOstacolata,
    ::testing::Values(
        // The export's own file is made, and the workbook cannot fill it.
        CasoOstacolo { "DiscoPienoPerIlFoglio", Ostacolo::DiscoPieno, 1000, "il disco è pieno" },
        // Room for the packed workbook but not for the library's own
        // temporary parts, which it writes unpacked first and never checks.
        CasoOstacolo { "DiscoPienoPerLeParti", Ostacolo::DiscoPieno, 6000,
            "il foglio scritto è incompleto, di solito perché il disco è pieno" },
        CasoOstacolo {
            "CartellaNonScrivibile", Ostacolo::CartellaNonScrivibile, 0, "permesso negato" },
        CasoOstacolo { "UnaCartellaHaIlNomeDelFoglio", Ostacolo::CartellaAlPostoDelFoglio, 0,
            "è una cartella" }),
    [](const auto &info) { return info.param.nome; });

// Opening the workbook is refused: it is still written, one opening is attempted, the last message
// is plain text naming its path, and the window still closes.
TEST_F(EsportaTest, UnFoglioCheNessunProgrammaApreVieneDettoConIlSuoPercorso)
{
    prompt->setOpenDocumentResult(false);
    Principale *w = proprietario.apri();
    w->EsportaFile();
    EXPECT_TRUE(QFile::exists(workbookDiOggi()));
    ASSERT_EQ(prompt->openedDocuments().size(), 1);
    ASSERT_EQ(prompt->shown().back().kind, "text");
    EXPECT_TRUE(prompt->shown().back().text.contains(workbookDiOggi()));
    EXPECT_TRUE(proprietario.voce->isEnabled());
}

struct CasoFgel
{
    const char *nome;
    const char *fgel;
    // Empty means no radio button is checked.
    const char *premuto; // empty: none
};

void PrintTo(const CasoFgel &caso, std::ostream *out)
{
    *out << caso.nome;
}

class EsportaFgel : public EsportaTest, public ::testing::WithParamInterface<CasoFgel>
{
};

// Counts the checked radios, so both "exactly this one" and "none" are checked: an empty label
// selects Rb2000, while an unknown or lower-case label selects nothing, so matching is
// case-sensitive.
TEST_P(EsportaFgel, LEtichettaSalvataPremeIlSuoPulsante)
{
    scriviFgel(QString::fromLatin1(GetParam().fgel));
    Principale *w = proprietario.apri();
    auto *dialogo = new Esporta(w);
    EXPECT_EQ(dialogo->objectName(), "Esporta");
    EXPECT_EQ(dialogo->windowTitle(), "Esporta in Excel");
    QStringList premuti;
    for (QRadioButton *rb : dialogo->findChildren<QRadioButton *>())
        if (rb->isChecked())
            premuti << rb->objectName();
    const QString atteso = QString::fromLatin1(GetParam().premuto);
    EXPECT_EQ(premuti, atteso.isEmpty() ? QStringList() : QStringList { atteso });
    // The dialog is deleted before the window it belongs to is closed.
    delete dialogo;
    w->close();
}

INSTANTIATE_TEST_SUITE_P(Casi, EsportaFgel,
    ::testing::Values(CasoFgel { "Vuoto", "", "Rb2000" },
        CasoFgel { "Excel97", "EXCEL 97", "Rb97" },
        CasoFgel { "Excel2000", "EXCEL 2000", "Rb2000" },
        CasoFgel { "ExcelXP", "EXCEL XP", "RbXP" },
        CasoFgel { "Excel2003", "EXCEL 2003", "Rb2003" },
        CasoFgel { "Sconosciuto", "LOTUS 123", "" }, CasoFgel { "Minuscolo", "excel xp", "" }),
    [](const auto &info) { return info.param.nome; });

TEST_F(EsportaTest, IlDialogoHaITestiEIControlliDelleSueScelte)
{
    Principale *w = proprietario.apri();
    Esporta dialogo(w);
    QStringList radio;
    for (const char *nome : { "Rb97", "Rb2000", "RbXP", "Rb2003" }) {
        auto *rb = dialogo.findChild<QRadioButton *>(nome);
        ASSERT_NE(rb, nullptr) << nome;
        radio << rb->text();
    }
    // The 97 button's text starts with an apostrophe, so the joined string is "'97|2000|XP|2003".
    EXPECT_EQ(radio.join('|'), "'97|2000|XP|2003");
    EXPECT_EQ(dialogo.findChild<QWidget *>("RbgTipoExcel")->property("title").toString(),
        "TIPO DI EXCEL");
    EXPECT_EQ(
        dialogo.findChild<QWidget *>("FixedText2")->property("text").toString(), "ATTENZIONE:");
    EXPECT_EQ(dialogo.findChild<QWidget *>("FixedText1")->property("text").toString(),
        "CHIUDERE EVENTUALI APPLICAZIONI EXCEL APERTE !!!");
    auto *ok = dialogo.findChild<QPushButton *>("PbEsportaFile");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(dialogo.findChild<QPushButton *>("PbEsci")->text(), "Esci");
    EXPECT_FALSE(dialogo.windowIcon().isNull());
    w->close();
}

TEST_F(EsportaTest, OgniControlloPrendeIlClicAlSuoCentro)
{
    Principale *w = proprietario.apri();
    Esporta dialogo(w);
    dialogo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogo));
    // Each control of the shown dialog must take a click at its centre.
    EXPECT_TRUE(everyControlAtItsCentre(&dialogo));
    dialogo.close();
    w->close();
}

struct CasoScelta
{
    const char *nome;
    const char *premi; // empty: press none
    // The label the profile must hold after OK; empty for no choice.
    const char *salvato;
};

void PrintTo(const CasoScelta &caso, std::ostream *out)
{
    *out << caso.nome;
}

class EsportaScelta : public EsportaTest, public ::testing::WithParamInterface<CasoScelta>
{
};

// OK exports to the data folder, writes the chosen label to the profile, closes both the dialog
// and the window.
TEST_P(EsportaScelta, OkEsportaSalvaLaSceltaEChiudeLaFinestra)
{
    // An unknown label presses nothing, so an export may run with none.
    scriviFgel(QStringLiteral("LOTUS 123"));
    QPointer<Principale> w = proprietario.apri();
    QPointer<Esporta> dialogo = new Esporta(w);
    dialogo->show();
    // Skips the radio click when premi is empty.
    if (*GetParam().premi)
        QTest::mouseClick(dialogo->findChild<QRadioButton *>(GetParam().premi), Qt::LeftButton);
    QTest::mouseClick(dialogo->findChild<QPushButton *>("PbEsportaFile"), Qt::LeftButton);

    // With nothing pressed the saved label becomes empty, replacing "LOTUS 123".
    EXPECT_EQ(leggiFgel(), QString::fromLatin1(GetParam().salvato));
    EXPECT_TRUE(QFile::exists(workbookDiOggi()));
    EXPECT_EQ(prompt->openedDocuments(), QStringList { workbookDiOggi() });
    EXPECT_TRUE(proprietario.voce->isEnabled());
    eliminaRinviati();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(dialogo.isNull());
}

INSTANTIATE_TEST_SUITE_P(Casi, EsportaScelta,
    ::testing::Values(CasoScelta { "Nessuna", "", "" }, CasoScelta { "XP", "RbXP", "EXCEL XP" },
        CasoScelta { "Novantasette", "Rb97", "EXCEL 97" }),
    [](const auto &info) { return info.param.nome; });

// A full disk at OK: the workbook and the choice are each refused in one
// sentence that names its file once.
TEST_F(EsportaTest, UnDiscoPienoDiceIlFoglioEIlProfiloUnaVoltaCiascuno)
{
    scriviFgel(QStringLiteral("EXCEL 97"));
    QPointer<Principale> w = proprietario.apri();
    QPointer<Esporta> dialogo = new Esporta(w);
    dialogo->show();
    QTest::mouseClick(dialogo->findChild<QRadioButton *>("RbXP"), Qt::LeftButton);
    {
        // A zero size limit during the OK click makes every write fail; it ends with the block.
        FileSizeLimit limite(0);
        QTest::mouseClick(dialogo->findChild<QPushButton *>("PbEsportaFile"), Qt::LeftButton);
    }

    ASSERT_EQ(prompt->shown().size(), 2u) << prompt->texts().join('\n').toStdString();
    EXPECT_EQ(prompt->shown()[0].kind, "error");
    EXPECT_EQ(prompt->shown()[0].text,
        QStringLiteral("Impossibile scrivere il foglio Excel \"%1\": il disco è pieno.")
            .arg(workbookDiOggi()));
    EXPECT_EQ(prompt->shown()[1].kind, "error");
    EXPECT_EQ(prompt->shown()[1].text,
        QStringLiteral("La versione scelta non è stata salvata nel profilo: impossibile salvare "
                       "il record 1: errore di scrittura in \"%1\": il disco è pieno.")
            .arg(SessionState::dataFile(session().cFileProfilo)));
    // The profile keeps the label it had before XP was clicked, and no workbook exists.
    EXPECT_EQ(leggiFgel(), "EXCEL 97");
    EXPECT_FALSE(QFile::exists(workbookDiOggi()));
    eliminaRinviati();
}

// Toggling the radio without a click must still change etichettaScelta, and calling PbEsportaFile
// directly saves it.
TEST_F(EsportaTest, UnaSceltaSenzaClicValeComeUnClic)
{
    scriviFgel(QStringLiteral("EXCEL 2003"));
    QPointer<Principale> w = proprietario.apri();
    auto *dialogo = new Esporta(w);
    dialogo->show();
    // An assistive tool toggles the radio without a click.
    dialogo->findChild<QRadioButton *>("RbXP")->toggle();
    EXPECT_EQ(dialogo->etichettaScelta(), "EXCEL XP");
    dialogo->PbEsportaFile();
    EXPECT_EQ(leggiFgel(), "EXCEL XP");
}

// Esci ends the dialog without saving or exporting; the window stays shown with its server open
// and the menu item still disabled.
TEST_F(EsportaTest, EsciNonToccaNeIlProfiloNeLaFinestra)
{
    scriviFgel(QStringLiteral("EXCEL 97"));
    QPointer<Principale> w = proprietario.apri();
    QPointer<Esporta> dialogo = new Esporta(w);
    dialogo->show();
    QTest::mouseClick(dialogo->findChild<QRadioButton *>("RbXP"), Qt::LeftButton);
    QTest::mouseClick(dialogo->findChild<QPushButton *>("PbEsci"), Qt::LeftButton);

    EXPECT_TRUE(dialogo->isEnded());
    EXPECT_EQ(leggiFgel(), "EXCEL 97");
    eliminaRinviati();
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->server().isOpen());
    EXPECT_FALSE(proprietario.voce->isEnabled());
    EXPECT_TRUE(prompt->openedDocuments().isEmpty());
    EXPECT_FALSE(QFile::exists(workbookDiOggi()));
    w->close();
}

namespace {

// Tries to close the export dialog while the workbook is being opened, that
// is while the export still runs.
class PromptCheChiude : public ScriptedPrompt
{
public:
    QPointer<Esporta> dialogo;
    bool inCorso = false;
    bool apertoDopoLaChiusura = false;

    bool openDocument(const QString &path) override
    {
        // The pointer is null until a test sets it, or after the dialog is deleted.
        if (dialogo) {
            inCorso = dialogo->lEsportazioneInCorso();
            dialogo->close();
            QTest::keyClick(dialogo, Qt::Key_Escape);
            // Checked again, since close or Escape could have deleted the dialog.
            apertoDopoLaChiusura = dialogo && !dialogo->isEnded();
        }
        // Delegates so the opening is still recorded in openedDocuments.
        return ScriptedPrompt::openDocument(path);
    }
};

} // namespace

TEST_F(EsportaTest, NonSiChiudeMentreLEsportazioneCorre)
{
    auto *chiude = new PromptCheChiude;
    // The installed prompt takes the place of the fixture's; the previous one is kept and
    // reinstalled at the end, while chiude stays usable until then.
    auto precedente = Prompt::install(std::unique_ptr<Prompt>(chiude));
    QPointer<Principale> w = proprietario.apri();
    chiude->dialogo = new Esporta(w);
    chiude->dialogo->show();
    EXPECT_FALSE(chiude->dialogo->lEsportazioneInCorso());
    // The export reaches openDocument on the same call stack, so the close attempts happen
    // mid-export.
    chiude->dialogo->PbEsportaFile();
    EXPECT_TRUE(chiude->inCorso);
    EXPECT_TRUE(chiude->apertoDopoLaChiusura);
    EXPECT_EQ(chiude->openedDocuments().size(), 1);
    Prompt::install(std::move(precedente));
}

TEST_F(EsportaTest, WinEsportaApreIlDialogoModale)
{
    scriviFgel(QStringLiteral("EXCEL XP"));
    QPointer<Principale> w = proprietario.apri();
    bool visto = false;
    // A zero-delay timer fires inside the modal loop WinEsporta starts, where the dialog is the
    // active modal widget; a failed ASSERT returns only from the lambda.
    QTimer::singleShot(0, [&] {
        auto *dialogo = qobject_cast<Esporta *>(QApplication::activeModalWidget());
        ASSERT_NE(dialogo, nullptr);
        // The saved "EXCEL XP" must have pre-checked RbXP.
        visto = dialogo->findChild<QRadioButton *>("RbXP")->isChecked();
        QTest::mouseClick(dialogo->findChild<QPushButton *>("PbEsportaFile"), Qt::LeftButton);
    });
    w->WinEsporta();
    EXPECT_TRUE(visto);
    EXPECT_EQ(leggiFgel(), "EXCEL XP");
    EXPECT_TRUE(proprietario.voce->isEnabled());
    eliminaRinviati();
    EXPECT_TRUE(w.isNull());
}

// No action in the window is named WinEsporta, so the dialog opens only by calling WinEsporta.
TEST_F(EsportaTest, NessunaVoceNePulsanteApreIlDialogo)
{
    Principale *w = proprietario.apri();
    for (QAction *azione : w->findChildren<QAction *>())
        EXPECT_NE(azione->objectName(), "WinEsporta");
    w->close();
}
