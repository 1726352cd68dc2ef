#pragma once

#include <QDate>
#include <QString>

class Bilancio;
class SessionState;

// What the daily entry dialog collects for one computation.
struct InserimentoGiorno
{
    QDate data; // SleDate
    QString pdf = QStringLiteral("ASS"); // CbPdf: "ASS" or "090" ... "230"
    double prec = 0.0; // Prec, mm
    double irri = 0.0; // Irri, mm
    double minima = 0.0; // Min, used with manual temperatures
    double massima = 0.0; // Max
    double kc = 0.0; // Kc, used with the manual Kc
    bool temperatureManuali = false; // RbManuali pressed
    bool kcManuale = false; // RbManuale pressed
    bool azzera = false; // CbAzzera checked
};

// How a computation ended.
struct EsitoCalcolo
{
    enum Stato {
        // An input check failed: messaggio goes to the dialog's message
        // line; nothing was written.
        Rifiutato,
        // The radiation formula is missing, a formula the run needs cannot
        // run, or a table the run reads is damaged: messaggio names it;
        // nothing was written.
        FormuleNonValide,
        // The missing days and the chosen day were stored.
        Eseguito,
        // A missing day lies outside the campaign: the days before it stay
        // stored, the chosen day is not; messaggio is the text to show.
        FuoriCampagna,
        // A formula failed on some day: the days before it stay stored, that
        // day and the rest are not; messaggio names the day and the row.
        // Also a run the disk did not take (see nonSalvato): then nothing is
        // stored and giornoInterrotto is not set.
        Interrotto,
    };

    Stato stato = Rifiutato;
    QString messaggio;
    int giorniScritti = 0; // records appended by this run
    QDate giornoFuoriCampagna; // with FuoriCampagna
    QDate giornoInterrotto; // with Interrotto

    bool modificato() const { return giorniScritti > 0; }
};

// The daily computation behind the entry dialog's Calcola. Checks the inputs
// in their order (the campaign first), then appends to `bilancio` (the
// balance window's server) a record for every missing day after its last
// stored day and one for the chosen day, each with its values rounded to two
// decimals, its deficit and its advice, between one suspension of the
// server's notifications and one refresh. Reads the province, the radiation
// and formula tables and the province's temperature table from the data
// folder; writes stato.nPrimoGiorno (first day of an empty balance) and, for
// the hose reel, stato.nVolumeIrriguo (the volume of each computed day).
EsitoCalcolo calcolaGiornaliero(
    Bilancio &bilancio, SessionState &stato, const InserimentoGiorno &ingresso);

// Rewrites the advice of every stored day of the session's work balance from
// its stored DEFICIT, with the hose-reel volume of its date. Nothing calls it.
// False when the balance cannot be opened, refuses a day's advice or holds a
// DEFICIT that is not a number: errore then says why, and the days from that
// one on keep the advice they had.
[[nodiscard]] bool AggiornaBilancio(QString *errore = nullptr);
