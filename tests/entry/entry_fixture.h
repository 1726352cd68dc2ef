#pragma once

#include "TempDataDir.h"

#include "data/ProfiloUtente.h"

#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class Bilancio;
class Inserimento;

// One stored day of the balance, as the tests write and read it.
struct RigaBilancio
{
    int nprog = 0;
    QDate data;
    double max = 0, min = 0, ra = 0, et0 = 0, et0cd = 0, kc = 0, etc = 0;
    QString pdf = QStringLiteral("ASS");
    double etf = 0, prec = 0, irri = 0, deficit = 0;
    QString risultato;
};

// A data folder with parameter tables whose results can be worked out by
// hand, a session on it and the balance window's server:
// - province "PROVA", latitude 45.0, radiation formula "10";
// - ET0 = RAA*(MAXI-MINI)/40: 5 mm with the table's 30 and 10 degrees;
// - Kc = NPROG/200 between days 100 and 200 (0.5 before, 0.4 after), so with
//   no rain or irrigation above the thresholds ETF = ETC = NPROG/40;
// - rain above 5 mm gives ET0CD 1, irrigation above 10 mm ET0CD 2;
// - a water table counts from Kc 0.6 on: ETF = ETC - PDFA/100;
// - the temperature table "PROVA.TEM" holds 1 May to 30 September (days 121
//   to 273) except day 200, 30 and 10 degrees every day;
// - autumn crop, drip system, 20 mm, efficiency 100; profile AZZERA "S",
//   KC "A"; the balance is empty.
class EntryFixture
{
public:
    EntryFixture();
    ~EntryFixture();

    static constexpr int GiornoMancanteTem = 200; // 19 July in a non-leap year

    // Hand-worked values of a day of the table's temperatures.
    static double etf(int nprog) { return nprog / 40.0; }

    TempDataDir &dir() { return m_dir; }
    QWidget &finestra() { return m_finestra; }
    Bilancio &bilancio() { return *m_bilancio; }

    // Replaces the balance with these days (NPROG from each date).
    void scriviBilancio(const std::vector<RigaBilancio> &righe);
    std::vector<RigaBilancio> righe() const;

    // Replaces the formula of one row (1 to 21) of the formula table.
    void scriviFormula(int riga, const QString &formula);

    void scriviProfilo(ProfiloUtente::Field campo, const QString &valore);
    QString leggiProfilo(ProfiloUtente::Field campo) const;

    // A stored day with a given deficit, as a previous run would leave it.
    static RigaBilancio giorno(const QDate &data, double deficit, const QString &pdf = "ASS",
        double prec = 0, double irri = 0);

private:
    void scriviTabelle();

    TempDataDir m_dir;
    QWidget m_finestra;
    std::unique_ptr<Bilancio> m_bilancio;
};

// What the advice window showed before the test closed it.
struct RisultatoVisto
{
    bool aperto = false;
    QWidget *owner = nullptr;
    QString titolo;
    QString data;
    QString deficit;
    QString volume;
    QString messaggio;
    QColor sfondoMessaggio;
    QColor testoMessaggio;
    // "rosso", "giallo", "verde": the lit lamp and where it is; empty when
    // the lamps are not one lit and two unlit.
    QString lampada;
    // The accessible names of the three lamps, top to bottom.
    QStringList nomiLampade;
};

// Runs action; an advice window opened modally meanwhile is read and closed
// with its own button.
RisultatoVisto conRisultato(const std::function<void()> &action);
// Reads an advice window that is open.
RisultatoVisto leggiRisultato(QWidget *risultato);

// Types text into a child edit of the dialog, replacing what it holds.
void digita(QWidget *dialog, const char *edit, const QString &text);
// Types a date into the date edit the way a user does: digits only.
void digitaData(QWidget *dialog, const QDate &date);
void clicca(QWidget *dialog, const char *button);
// The text of a child label and whether it is shown.
QString testo(QWidget *dialog, const char *label);
bool visibile(QWidget *dialog, const char *widget);
