#include "TempFolder.h"
#include "gui/ModuleFolders.h"
#include "printing/PrintModule.h"
#include "views/ExportToExcel.h"
#include "views/XlsxWriterLibrary.h"
#include "views_fixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <ostream>

namespace {

bool mapped(const char *library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// The .xlsx module, the spreadsheet library and the libraries it brings
// (OpenSSL's libcrypto among them) come with the first export, not with the
// program.
TEST(XlsxWriterLibrary, ComesWithTheFirstExport)
{
    EXPECT_FALSE(mapped("libtervanola-xlsx"));
    EXPECT_FALSE(mapped("libxlsxwriter"));
    EXPECT_FALSE(mapped("libcrypto"));

    BilancioFixture fixture;
    fixture.scrivi(BilancioFixture::stagione(QDate(2010, 3, 1), 2));
    TempFolder cartella;
    ExportToExcel esportazione(cartella.filePath(QStringLiteral("Campo1.xlsx")));
    EXPECT_TRUE(esportazione.EsportaExcel(true)) << esportazione.errore().toStdString();
    EXPECT_TRUE(QFile::exists(esportazione.cFileExcel()));
    EXPECT_TRUE(mapped("libtervanola-xlsx"));
    EXPECT_TRUE(mapped("libxlsxwriter"));
    EXPECT_TRUE(XlsxWriterLibrary::instance().caricata());
}

// Where the modules of the build are looked for, the writer is found whole.
TEST(XlsxWriterLibrary, TheModuleIsFoundWithItsEntryPoint)
{
    const XlsxWriterLibrary lib = XlsxWriterLibrary::carica();
    EXPECT_TRUE(lib.caricata()) << lib.errore().toStdString();
    EXPECT_TRUE(lib.errore().isEmpty());
}

// Keeps the folders in force for the test and restores them after.
class ModuleAltrove : public ::testing::Test
{
protected:
    void SetUp() override { m_prima = ModuleFolders::folders(); }
    void TearDown() override { ModuleFolders::setFolders(m_prima); }

private:
    QStringList m_prima;
};

// Without the module the user reads, in one sentence, that the export is not
// available, which file is missing and where it was looked for; nothing is
// written.
TEST_F(ModuleAltrove, AMissingModuleIsNamedWithTheFoldersLookedIn)
{
    TempFolder vuota;
    ModuleFolders::setFolders({ vuota.path() });
    const XlsxWriterLibrary lib = XlsxWriterLibrary::carica();
    EXPECT_FALSE(lib.caricata());
    EXPECT_TRUE(lib.errore().startsWith(
        QString::fromUtf8("L'esportazione in Excel non è disponibile: il modulo di esportazione "
                          "\"libtervanola-xlsx.so\" non è in nessuna delle cartelle ")))
        << lib.errore().toStdString();
    EXPECT_TRUE(lib.errore().contains(vuota.path())) << lib.errore().toStdString();
    QString perche;
    TempFolder cartella;
    const QString workbook = cartella.filePath(QStringLiteral("Campo1.xlsx"));
    EXPECT_FALSE(lib.scrivi(workbook, cartella.path(), XlsxSheet {}, &perche));
    EXPECT_EQ(perche, lib.errore());
    EXPECT_FALSE(QFile::exists(workbook));
}

// What lies at the module's place instead of the module.
struct CasoModuloGuasto
{
    const char *nome;
    bool libreria; // a real library without the entry point, else a text file
    const char *motivo; // what the sentence says of the file
};

void PrintTo(const CasoModuloGuasto &caso, std::ostream *out)
{
    *out << caso.nome;
}

class ModuloGuasto : public ModuleAltrove, public ::testing::WithParamInterface<CasoModuloGuasto>
{
};

// A file of the module's name that is not the module of this build is named
// by its path, with what is wrong with it, in Italian: the loader's own
// reason is English and goes to the log.
TEST_P(ModuloGuasto, EDettoConIlSuoPercorso)
{
    const CasoModuloGuasto &caso = GetParam();
    QString cercate;
    const QString stampa = ModuleFolders::find(printModuleFileName(), &cercate);
    ASSERT_FALSE(stampa.isEmpty()) << cercate.toStdString();
    TempFolder cartella;
    const QString falso = QDir(cartella.path()).filePath(xlsxModuleFileName());
    if (caso.libreria) {
        ASSERT_TRUE(QFile::copy(stampa, falso));
    } else {
        QFile file(falso);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("non una libreria");
    }
    ModuleFolders::setFolders({ cartella.path() });
    const XlsxWriterLibrary lib = XlsxWriterLibrary::carica();
    EXPECT_FALSE(lib.caricata());
    EXPECT_EQ(lib.errore(),
        QString::fromUtf8("L'esportazione in Excel non è disponibile: il modulo di esportazione "
                          "\"%1\" %2.")
            .arg(falso, QString::fromUtf8(caso.motivo)));
}

INSTANTIATE_TEST_SUITE_P(Casi, ModuloGuasto,
    ::testing::Values(CasoModuloGuasto { "NonUnaLibreria", false, "non si carica" },
        // A module of another build, or another module under its name.
        CasoModuloGuasto {
            "SenzaIlPuntoDiIngresso", true, "non è della versione di questo programma" }),
    [](const auto &info) { return info.param.nome; });

} // namespace
