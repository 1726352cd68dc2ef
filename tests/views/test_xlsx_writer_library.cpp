#include "views/ExportToExcel.h"
#include "views/XlsxWriterLibrary.h"
#include "views_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

bool mapped(const char *library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// The spreadsheet library and the libraries it brings (OpenSSL's libcrypto
// among them) come with the first export, not with the program.
TEST(XlsxWriterLibrary, ComesWithTheFirstExport)
{
    EXPECT_FALSE(mapped("libxlsxwriter"));
    EXPECT_FALSE(mapped("libcrypto"));

    BilancioFixture fixture;
    fixture.scrivi(BilancioFixture::stagione(QDate(2010, 3, 1), 2));
    QTemporaryDir cartella;
    ExportToExcel esportazione(cartella.filePath(QStringLiteral("Campo1.xlsx")));
    EXPECT_TRUE(esportazione.EsportaExcel(true)) << esportazione.errore().toStdString();
    EXPECT_TRUE(QFile::exists(esportazione.cFileExcel()));
    EXPECT_TRUE(mapped("libxlsxwriter"));
    EXPECT_TRUE(XlsxWriterLibrary::instance().caricata());
}

TEST(XlsxWriterLibrary, TheBuiltAgainstVersionHasEveryFunction)
{
    const XlsxWriterLibrary lib = XlsxWriterLibrary::carica(XlsxWriterLibrary::nomeFile());
    ASSERT_TRUE(lib.caricata()) << lib.errore().toStdString();
    EXPECT_TRUE(lib.workbook_new && lib.workbook_close && lib.worksheet_write_datetime
        && lib.format_set_num_format && lib.lxw_strerror);
    EXPECT_STREQ(lib.lxw_strerror(LXW_NO_ERROR), "No error.");
}

// Without the library the export says which file is missing; the error box
// shows it with the workbook's path.
TEST(XlsxWriterLibrary, AMissingLibraryIsNamed)
{
    const XlsxWriterLibrary lib = XlsxWriterLibrary::carica(QStringLiteral("libxlsxwriter.so.999"));
    EXPECT_FALSE(lib.caricata());
    EXPECT_TRUE(lib.errore().contains("libxlsxwriter.so.999")) << lib.errore().toStdString();
    EXPECT_EQ(lib.workbook_new, nullptr);
}

} // namespace
