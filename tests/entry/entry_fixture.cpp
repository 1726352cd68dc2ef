/*
 * Builds a throwaway data folder for the entry dialogs and points the session at it. The folder
 * holds a province, radiation, formula and temperature tables, a user profile and an empty balance
 * file. The constructor sets the runtime defaults and session fields first, because table writing
 * reads them; it then writes the tables and opens the balance server that tests hand to the
 * dialogs. scriviBilancio, scriviFormula and scriviProfilo rewrite those files between steps, and
 * righe and leggiProfilo read them back from disk. The free helpers drive dialogs through their
 * children's object names; conRisultato catches the modal advice window while an action runs.
 */
#include "entry_fixture.h"

#include "controls/Bitmaps.h"
#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "data/Tem.h"
#include "runtime/DBFileSpec.h"
#include "runtime/DBServer.h"
#include "runtime/RuntimeSettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Rows are written in this order, so record n of Formule.IRR is entry n-1 here, and scriviFormula
// addresses them by that 1-based number: record 3 is "KC AUTUNNALE" and record 5 is "ETC".
const char *const kFormule[21][2] = {
    { "ET0 AUTUNNALE", "RAA*(MAXI-MINI)/40" },
    { "ET0 PRIMAVERILE", "RAA*(MAXI-MINI)/40" },
    { "KC AUTUNNALE", "NPROG/200" },
    { "KC PRIMAVERILE", "NPROG/200" },
    { "ETC", "ET0CD*KC" },
    { "ETF FALDA", "ETC-PDFA/100" },
    { "SOGLIA PIOGGIA", "5" },
    { "SOGLIA IRRIGAZ.", "10" },
    { "ET0CD PIOGGIA", "1" },
    { "ET0CD IRRIGAZ.", "2" },
    { "INIZIO KC AUT.", "100" },
    { "INIZIO KC PRIM.", "100" },
    { "FINE KC AUT.", "200" },
    { "FINE KC PRIM.", "200" },
    { "KC INIZ. AUT.", "0.5" },
    { "KC INIZ. PRIM.", "0.5" },
    { "KC FIN. AUT.", "0.4" },
    { "KC FIN. PRIM.", "0.4" },
    { "FATT. ETF AUT.", "1" },
    { "FATT. ETF PRIM.", "1" },
    { "SOGLIA KC FALDA", "0.6" },
};

// Creates a table with the given field layout, then appends one record per row. A failed ASSERT
// here returns only from this helper; the calling test carries on with a fatal failure recorded.
void creaTabella(
    const QString &path, const DBStructure &campi, const std::vector<std::vector<QVariant>> &righe)
{
    DBFileSpec spec;
    ASSERT_TRUE(spec.create(path, campi)) << spec.error().toStdString();
    DBServer tabella(path, false);
    ASSERT_TRUE(tabella.isOpen()) << tabella.status().toStdString();
    for (const auto &riga : righe) {
        ASSERT_TRUE(tabella.append());
        // Fields are numbered from 1, so column i of a row goes to field i+1. A row shorter than
        // the layout leaves the remaining fields as append left them.
        for (size_t i = 0; i < riga.size(); ++i)
            ASSERT_TRUE(tabella.fieldPut(int(i) + 1, riga[i])) << tabella.status().toStdString();
    }
    // The appended records are committed explicitly, and a failed commit fails the test before the
    // server is closed.
    ASSERT_TRUE(tabella.commit());
    tabella.close();
}

// The balance file name is the session's cFileBilancio plus ".irr", resolved through
// SessionState::dataFile. With the fixture's session this is "Utente4711.irr".
QString fileBilancio()
{
    return SessionState::dataFile(session().cFileBilancio + QStringLiteral(".irr"));
}

} // namespace

// Order matters here: the settings and session fields are set first, the tables are written next
// (scriviTabelle reads cFileProfilo), and the empty balance is created last, which also opens
// m_bilancio.
EntryFixture::EntryFixture()
{
    // These runtime defaults are set before any table is created or opened, so every DBServer
    // below uses the temporary folder.
    RuntimeSettings::setDefault(m_dir.zolvena());
    RuntimeSettings::setDeleted(true);
    RuntimeSettings::setExclusive(false);

    SessionState &s = session();
    // The session is reset first so that nothing left by an earlier test survives; the destructor
    // resets it again.
    s.reset();
    s.cFileBilancio = QStringLiteral("Utente4711");
    s.cFileProfilo = QStringLiteral("Profilo4711.Irr");
    s.cProvincia = QStringLiteral("PROVA");
    s.cFileTem = QStringLiteral("PROVA.TEM");
    s.cImpianto = QStringLiteral("Impianto Goccia");
    s.lInizializzato = true;
    s.nPrimaverile = 0;
    // The advice window prints this volume, which is why tests expect "VOLUME IRRIGUO: 20.00".
    s.nVolumeIrriguo = 20;
    s.nEfficienza = 100;
    s.lRotolone = false;

    scriviTabelle();
    // Tests check that the advice window's parent is this widget.
    m_finestra.setObjectName(QStringLiteral("Principale"));
    scriviBilancio({});
}

EntryFixture::~EntryFixture()
{
    // The balance server is destroyed before the session is cleared.
    m_bilancio.reset();
    session().reset();
}

void EntryFixture::scriviTabelle()
{
    const QString z = m_dir.zolvena();
    // One province, "PROVA", whose latitude "45.0" is the key of the single row in Ra.IRR.
    creaTabella(z + "Province.IRR",
        { { "NOME", 'C', 20 }, { "BACINO", 'C', 6 }, { "LATITUD", 'C', 4 } },
        { { "PROVA", "PO", "45.0" } });
    // The radiation formula "10" gives RAA 10, so ET0 = 10 * (30 - 10) / 40 = 5 mm on every table
    // day.
    creaTabella(
        z + "Ra.IRR", { { "LATITUDINE", 'C', 4 }, { "FORMULA", 'C', 200 } }, { { "45.0", "10" } });
    std::vector<std::vector<QVariant>> formule;
    for (const auto &f : kFormule)
        formule.push_back({ QString::fromLatin1(f[0]), QString::fromLatin1(f[1]) });
    creaTabella(z + "Formule.IRR", { { "ELEM", 'C', 15 }, { "FORMULA", 'C', 200 } }, formule);

    // Day numbers 121 to 273 of 2025 give 153 days; skipping GiornoMancanteTem leaves 152 rows.
    // The damaged-table test expects "registra 152 record" for exactly that count.
    std::vector<std::vector<QVariant>> tem;
    for (int d = 121; d <= 273; ++d) {
        if (d != GiornoMancanteTem)
            tem.push_back({ d, QDate(2025, 1, 1).addDays(d - 1), 30.0, 10.0 });
    }
    // Tem::structure supplies the layout, and each row's four values fill its fields in order.
    creaTabella(z + "PROVA.TEM", Tem::structure(), tem);

    const QString profilo = SessionState::dataFile(session().cFileProfilo);
    ASSERT_TRUE(CreaUser(profilo));
    DBServer p(profilo, false);
    // appendDefaults adds the profile record; the four fieldPut calls that follow overwrite fields
    // of that record.
    ASSERT_TRUE(ProfiloUtente::appendDefaults(p));
    ASSERT_TRUE(p.fieldPut(ProfiloUtente::UTENTE, QStringLiteral("PROVA")));
    ASSERT_TRUE(p.fieldPut(ProfiloUtente::BIETOLA, QStringLiteral("A")));
    ASSERT_TRUE(p.fieldPut(ProfiloUtente::AZZERA, QStringLiteral("S")));
    ASSERT_TRUE(p.fieldPut(ProfiloUtente::KC, QStringLiteral("A")));
    p.close();
}

// The current Bilancio is released before the file is recreated, so no server holds it while it is
// rewritten. The new server is opened only after the writer's scope has ended.
void EntryFixture::scriviBilancio(const std::vector<RigaBilancio> &righe)
{
    m_bilancio.reset();
    ASSERT_TRUE(CreaBilancio(fileBilancio()));
    {
        DBServer tabella(fileBilancio(), false);
        ASSERT_TRUE(tabella.isOpen()) << tabella.status().toStdString();
        for (const RigaBilancio &r : righe) {
            ASSERT_TRUE(tabella.append());
            // The 15 values are in field order. NPROG is taken from the date's day of the year,
            // and r.nprog is ignored: 9 June 2025 is stored as 160.
            const QVariant valori[] = { r.data.dayOfYear(), r.data, r.max, r.min, r.ra, r.et0,
                r.et0cd, r.kc, r.etc, r.pdf, r.etf, r.prec, r.irri, r.deficit, r.risultato };
            for (int i = 0; i < 15; ++i)
                ASSERT_TRUE(tabella.fieldPut(i + 1, valori[i])) << tabella.status().toStdString();
        }
        ASSERT_TRUE(tabella.commit());
    }
    // A fresh Bilancio replaces the one released above, and an open failure fails the test.
    m_bilancio = std::make_unique<Bilancio>();
    ASSERT_TRUE(m_bilancio->isOpen());
}

// Reads every record from top to end of file through a local Bilancio, so m_bilancio and its
// position are not touched.
std::vector<RigaBilancio> EntryFixture::righe() const
{
    std::vector<RigaBilancio> out;
    Bilancio b;
    for (b.goTop(); !b.eof(); b.skip(1)) {
        RigaBilancio r;
        r.nprog = b.Nprog().toInt();
        r.data = b.Data().toDate();
        r.max = b.Max().toDouble();
        r.min = b.Min().toDouble();
        r.ra = b.Ra().toDouble();
        r.et0 = b.Et0().toDouble();
        r.et0cd = b.Et0cd().toDouble();
        r.kc = b.Kc().toDouble();
        r.etc = b.Etc().toDouble();
        r.pdf = b.Pdf().toString();
        r.etf = b.Etf().toDouble();
        r.prec = b.Prec().toDouble();
        r.irri = b.Irri().toDouble();
        r.deficit = b.Deficit().toDouble();
        r.risultato = b.Risultato().toString();
        out.push_back(r);
    }
    return out;
}

// Opens Formule.IRR, moves to the 1-based record riga and overwrites field 2, FORMULA. For
// example, 5 replaces the ETC formula.
void EntryFixture::scriviFormula(int riga, const QString &formula)
{
    DBServer formule(m_dir.zolvena() + "Formule.IRR");
    ASSERT_TRUE(formule.isOpen());
    ASSERT_TRUE(formule.goTo(riga));
    ASSERT_TRUE(formule.fieldPut(2, formula));
    formule.close();
}

// The profile is used as a single record, so the value is written to the first record.
void EntryFixture::scriviProfilo(ProfiloUtente::Field campo, const QString &valore)
{
    DBServer p(SessionState::dataFile(session().cFileProfilo));
    ASSERT_TRUE(p.isOpen());
    p.goTop();
    ASSERT_TRUE(p.fieldPut(campo, valore));
    p.close();
}

// Reads the field from the first profile record on disk, so values written by a dialog are seen.
QString EntryFixture::leggiProfilo(ProfiloUtente::Field campo) const
{
    DBServer p(SessionState::dataFile(session().cFileProfilo));
    p.goTop();
    return p.fieldGet(campo).toString();
}

// Builds a day worked out by hand from the table temperatures: ET0 5, Kc nprog/200 and ETC = ETF =
// nprog/40. For 9 June, nprog is 160, Kc is 0.8 and ETC is 4. Kc is not limited to the formulas'
// start and end values.
RigaBilancio EntryFixture::giorno(
    const QDate &data, double deficit, const QString &pdf, double prec, double irri)
{
    RigaBilancio r;
    r.nprog = data.dayOfYear();
    r.data = data;
    r.max = 30;
    r.min = 10;
    r.ra = 10;
    r.et0 = 5;
    r.et0cd = 5;
    // 200.0 forces floating division; the integer expression 160/200 would give 0.
    r.kc = r.nprog / 200.0;
    r.etc = etf(r.nprog);
    r.pdf = pdf;
    r.etf = etf(r.nprog);
    r.prec = prec;
    r.irri = irri;
    r.deficit = deficit;
    // The stored result is the waiting advice, the text the red lamp's days carry.
    r.risultato = QStringLiteral("*   ASPETTA");
    return r;
}

// Reads the open advice window's labels and the colours of its message. It tells the lamps apart
// by comparing each lamp label's image with the lit and unlit bitmaps. Lamps are read top to
// bottom, Fb1 to Fb3, and paired with "rosso", "giallo" and "verde".
RisultatoVisto leggiRisultato(QWidget *w)
{
    RisultatoVisto v;
    // The flag marks that a window was seen; conRisultato reads a window only while it is still
    // false.
    v.aperto = true;
    v.owner = w->parentWidget();
    v.titolo = w->windowTitle();
    v.data = testo(w, "FtData");
    v.deficit = testo(w, "FtDeficit");
    v.volume = testo(w, "FtVi");
    v.messaggio = testo(w, "FtMsg");
    auto *msg = w->findChild<QLabel *>("FtMsg");
    v.sfondoMessaggio = msg->palette().color(QPalette::Window);
    v.testoMessaggio = msg->palette().color(QPalette::WindowText);

    // The pixmaps are converted to images so that they are compared pixel by pixel.
    const QImage spento = BSpento().pixmap().toImage();
    const std::pair<const char *, QImage> lampade[] = { { "Fb1", BRosso().pixmap().toImage() },
        { "Fb2", BGiallo().pixmap().toImage() }, { "Fb3", BVerde().pixmap().toImage() } };
    const char *nomi[] = { "rosso", "giallo", "verde" };
    int accese = 0;
    int spente = 0;
    for (int i = 0; i < 3; ++i) {
        auto *lampada = w->findChild<QLabel *>(lampade[i].first);
        v.nomiLampade << lampada->accessibleName();
        const QImage shown = lampada->pixmap().toImage();
        if (shown == lampade[i].second) {
            ++accese;
            v.lampada = nomi[i];
        } else if (shown == spento) {
            ++spente;
        }
    }
    // Two lit lamps, or a lamp matching neither bitmap, leave no name. With red lit and the other
    // two unlit, the result is "rosso".
    if (accese != 1 || spente != 2)
        v.lampada.clear();
    return v;
}

// The 5 ms timer fires only while action runs an event loop, such as a modal exec. Only the first
// window named "Risultato" is read, and others are left alone. If no such window opens, aperto
// stays false.
RisultatoVisto conRisultato(const std::function<void()> &action)
{
    RisultatoVisto visto;
    QTimer watcher;
    watcher.setInterval(5);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // The lambda captures visto by reference; the timer is stopped before visto is returned.
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != QLatin1String("Risultato") || visto.aperto)
            return;
        visto = leggiRisultato(modal);
        // The window is closed through its own OK button so that the modal loop ends and action
        // can return. Without the button the window stays open.
        auto *ok = modal->findChild<QAbstractButton *>("PbOk");
        if (ok)
            ok->click();
    });
    watcher.start();
    action();
    watcher.stop();
    return visto;
}

// Select all followed by Backspace empties the edit, and the text is then typed as key events, as
// a user's typing would arrive.
void digita(QWidget *dialog, const char *edit, const QString &text)
{
    auto *e = dialog->findChild<QLineEdit *>(edit);
    ASSERT_NE(e, nullptr) << edit;
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, text);
}

// The edit is not cleared first: the cursor goes to the start and the eight digits are typed with
// no separators. 9 June 2025 becomes "09062025".
void digitaData(QWidget *dialog, const QDate &date)
{
    auto *e = dialog->findChild<QLineEdit *>("SleDate");
    ASSERT_NE(e, nullptr);
    e->setFocus();
    e->home(false);
    QTest::keyClicks(e, date.toString(QStringLiteral("ddMMyyyy")));
}

// The enabled check makes a click on a disabled button, which would do nothing, fail the test by
// name.
void clicca(QWidget *dialog, const char *button)
{
    auto *b = dialog->findChild<QAbstractButton *>(button);
    ASSERT_NE(b, nullptr) << button;
    ASSERT_TRUE(b->isEnabled()) << button;
    b->click();
}

// A missing label yields "<missing NAME>", so a comparison fails with a readable value instead of
// dereferencing null.
QString testo(QWidget *dialog, const char *label)
{
    auto *l = dialog->findChild<QLabel *>(label);
    return l ? l->text() : QStringLiteral("<missing %1>").arg(QLatin1String(label));
}

// isVisibleTo is measured relative to the dialog, so the answer does not depend on whether the
// dialog itself is shown. A missing widget counts as not visible.
bool visibile(QWidget *dialog, const char *widget)
{
    auto *w = dialog->findChild<QWidget *>(widget);
    return w && w->isVisibleTo(dialog);
}
