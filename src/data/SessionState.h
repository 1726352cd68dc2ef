#pragma once

#include <QString>

// The process-wide memory of one run of the main program: the current work
// files, the province, the crop and plant settings and the user level. Every
// dialog, the daily computation and the balance window share it; it is only
// touched from the GUI thread, so it carries no lock.
class SessionState
{
public:
    SessionState();

    // Base name "Utente" + session number of the work balance (without ".irr").
    QString cFileBilancio;
    // "Profilo" + session number + ".Irr", relative to the data directory.
    QString cFileProfilo;
    // Path of the archive last loaded or saved; "Predefinito" otherwise.
    QString cBilancioSalvato;
    // The current province: a NOME of the province table.
    QString cProvincia;
    // The current province's temperature table.
    QString cFileTem;
    // Display name of the irrigation system.
    QString cImpianto;
    // "Operatore" or "Amministratore".
    QString cAbilitazione;
    // Held only in memory.
    QString cPasswordAmministratore;
    // Full path of the staging table of the last CSV import.
    QString cFileProvvisorio;
    // A session exists; once true it stays true for the run.
    bool lInizializzato = false;
    // 1 for a spring crop, 0 for an autumn crop.
    int nPrimaverile = 0;
    // Plant efficiency in percent.
    double nEfficienza = 0.0;
    // Irrigation volume in mm, the advice's threshold.
    double nVolumeIrriguo = 0.0;
    // The irrigation system is the hose reel.
    bool lRotolone = false;
    // Day number of the first day entered into an empty balance in this run.
    int nPrimoGiorno = 0;
    // Set when a trial formula evaluation failed.
    bool lErroreFormula = false;

    // Back to the values every run starts with (tests call it between cases).
    void reset();

    // The program's data folder, <XDG_DATA_HOME>/Vesk/Zolvena/, ending with '/'
    // so that file names are appended directly. Looked up on every call so that
    // a changed XDG_DATA_HOME (tests) is followed.
    static QString dataDirectory();
    // Data folder + name.
    static QString dataFile(const QString &fileName);
};

// The one session of this process.
SessionState &session();
