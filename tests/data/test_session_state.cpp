#include "data/SessionState.h"

#include "../support/TempDataDir.h"

#include <gtest/gtest.h>

TEST(SessionState, StartsWithTheValuesOfEveryRun)
{
    SessionState s;
    EXPECT_EQ(s.cBilancioSalvato, "Predefinito");
    EXPECT_EQ(s.cAbilitazione, "Operatore");
    EXPECT_EQ(s.cPasswordAmministratore, "lucciola");
    EXPECT_FALSE(s.lInizializzato);
    EXPECT_TRUE(s.cFileBilancio.isEmpty());
    EXPECT_TRUE(s.cFileProfilo.isEmpty());
    EXPECT_TRUE(s.cProvincia.isEmpty());
    EXPECT_TRUE(s.cFileTem.isEmpty());
    EXPECT_TRUE(s.cImpianto.isEmpty());
    EXPECT_TRUE(s.cFileProvvisorio.isEmpty());
    EXPECT_EQ(s.nPrimaverile, 0);
    EXPECT_EQ(s.nEfficienza, 0.0);
    EXPECT_EQ(s.nVolumeIrriguo, 0.0);
    EXPECT_FALSE(s.lRotolone);
    EXPECT_EQ(s.nPrimoGiorno, 0);
    EXPECT_FALSE(s.lErroreFormula);
}

TEST(SessionState, ResetForgetsASession)
{
    SessionState &s = session();
    s.cFileBilancio = "Utente45296";
    s.cAbilitazione = "Amministratore";
    s.lInizializzato = true;
    s.nVolumeIrriguo = 30;
    s.lErroreFormula = true;
    s.reset();
    EXPECT_TRUE(s.cFileBilancio.isEmpty());
    EXPECT_EQ(s.cAbilitazione, "Operatore");
    EXPECT_FALSE(s.lInizializzato);
    EXPECT_EQ(s.nVolumeIrriguo, 0.0);
    EXPECT_FALSE(s.lErroreFormula);
}

TEST(SessionState, DataDirectoryFollowsXdgDataHomeAndEndsWithSlash)
{
    TempDataDir dir;
    EXPECT_EQ(SessionState::dataDirectory(), dir.root() + "/Vesk/Zolvena/");
    EXPECT_EQ(SessionState::dataFile("Province.IRR"), dir.root() + "/Vesk/Zolvena/Province.IRR");
}
