/*
 * Checks that reset() returns every field of the shared session state to its starting value, and
 * that the data folder and its files are found under the XDG data home.
 */
#include "data/SessionState.h"

#include "../support/TempDataDir.h"

#include <gtest/gtest.h>

// The program starts every run, and the tests every case, from reset(): no
// value of an earlier session may survive it.
TEST(SessionState, ResetForgetsEverythingOfASession)
{
    // session() hands out the shared object itself, so the fields set below are the ones reset()
    // must clear.
    SessionState &s = session();
    s.cFileBilancio = "Utente45296";
    s.cFileProfilo = "Profilo45296.Irr";
    s.cBilancioSalvato = "/dati/archivio.irr";
    s.cProvincia = "Ferrara";
    s.cFileTem = "Ferrara.tem";
    s.cImpianto = "Rotolone";
    s.cAbilitazione = "Amministratore";
    s.cPasswordAmministratore = "nuova";
    s.cFileProvvisorio = "/tmp/import.dbf";
    s.lInizializzato = true;
    s.nPrimaverile = 1;
    s.nEfficienza = 80;
    s.nVolumeIrriguo = 30;
    s.lRotolone = true;
    s.nPrimoGiorno = 45296;
    s.lErroreFormula = true;
    s.reset();
    EXPECT_TRUE(s.cFileBilancio.isEmpty());
    EXPECT_TRUE(s.cFileProfilo.isEmpty());
    // reset() does not empty every field: some return to fixed non-empty defaults.
    EXPECT_EQ(s.cBilancioSalvato, "Predefinito");
    EXPECT_TRUE(s.cProvincia.isEmpty());
    EXPECT_TRUE(s.cFileTem.isEmpty());
    EXPECT_TRUE(s.cImpianto.isEmpty());
    EXPECT_EQ(s.cAbilitazione, "Operatore");
    EXPECT_EQ(s.cPasswordAmministratore, "lucciola");
    EXPECT_TRUE(s.cFileProvvisorio.isEmpty());
    EXPECT_FALSE(s.lInizializzato);
    EXPECT_EQ(s.nPrimaverile, 0);
    EXPECT_EQ(s.nEfficienza, 0.0);
    EXPECT_EQ(s.nVolumeIrriguo, 0.0);
    EXPECT_FALSE(s.lRotolone);
    EXPECT_EQ(s.nPrimoGiorno, 0);
    EXPECT_FALSE(s.lErroreFormula);
}

TEST(SessionState, DataDirectoryFollowsXdgDataHomeAndEndsWithSlash)
{
    TempDataDir dir;
    // dataDirectory() ends with a slash, so dataFile() can append a name directly.
    EXPECT_EQ(SessionState::dataDirectory(), dir.root() + "/Vesk/Zolvena/");
    EXPECT_EQ(SessionState::dataFile("Province.IRR"), dir.root() + "/Vesk/Zolvena/Province.IRR");
}
