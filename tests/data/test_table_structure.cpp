/*
 * Checks table creation and field binding against fixed layouts. Each creator function must write
 * a file whose structure, as read by DBServer and by an independent dBASE reader, matches its
 * expected field list and holds no records. A creator must also report a failure naming the file,
 * and on a full disk report it once and leave no file behind. Each table class opened on a file of
 * its layout must bind one rule per field that agrees with that layout in name, type, width and
 * decimals, with a caption and a help context. The last two tests match the exported structure
 * functions to the same layouts and check that a saved balance keeps 15 fields.
 */
#include "data/Bilancio.h"
#include "data/Formule.h"
#include "data/ImportTables.h"
#include "data/ProfiloUtente.h"
#include "data/Province.h"
#include "data/RA.h"
#include "data/Tem.h"
#include "data_fixture.h"

#include "FileSizeLimit.h"

#include <QDir>
#include <QFileInfo>

// Every creator lays down its fixed field list, as our driver and an
// independent dBASE reader both see it, and makes no record.
namespace {

// The create function takes the target path and an optional out string for the failure reason,
// which may be nullptr.
struct CreatorCase
{
    const char *creator;
    bool (*create)(const QString &, QString *);
    const char *fileName;
    DBStructure layout;
};

// 15 fields; the last one, RISULTATO, is 13 wide, which is what the archive test below checks.
const DBStructure bilancioLayout {
    { "NPROG", 'N', 3, 0 },
    { "DATA", 'D', 8, 0 },
    { "MAX", 'N', 4, 1 },
    { "MIN", 'N', 4, 1 },
    { "RA", 'N', 7, 2 },
    { "ET0", 'N', 7, 2 },
    { "ET0CD", 'N', 7, 2 },
    { "KC", 'N', 5, 2 },
    { "ETC", 'N', 7, 2 },
    { "PDF", 'C', 3, 0 },
    { "ETF", 'N', 7, 2 },
    { "PREC", 'N', 5, 1 },
    { "IRRI", 'N', 5, 1 },
    { "DEFICIT", 'N', 8, 2 },
    { "RISULTATO", 'C', 13, 0 },
};

const DBStructure profiloLayout {
    { "UTENTE", 'C', 20, 0 },
    { "FGEL", 'C', 10, 0 },
    { "BIETOLA", 'C', 1, 0 },
    { "ROTOLONE", 'C', 1, 0 },
    { "AZZERA", 'C', 1, 0 },
    { "VI", 'N', 2, 0 },
    { "KC", 'C', 1, 0 },
    { "EFF", 'N', 3, 0 },
};

const DBStructure temLayout {
    { "NPROG", 'N', 3, 0 },
    { "DATA", 'D', 8, 0 },
    { "MAX", 'N', 5, 2 },
    { "MIN", 'N', 5, 2 },
};

void PrintTo(const CreatorCase &c, std::ostream *os)
{
    *os << c.creator;
}

class Creators : public DataTest, public ::testing::WithParamInterface<CreatorCase>
{
};

TEST_P(Creators, LayDownTheirFieldsInOrderAndNoRecord)
{
    const CreatorCase &c = GetParam();
    const QString path = dataFile(c.fileName);
    // nullptr for the reason must be accepted on success.
    ASSERT_TRUE(c.create(path, nullptr)) << c.creator;
    ASSERT_TRUE(QFileInfo(path).isFile());

    DBServer table(path);
    ASSERT_TRUE(table.isOpen()) << table.status().toStdString();
    EXPECT_EQ(table.dbStruct(), c.layout) << c.creator;
    EXPECT_EQ(table.recCount(), 0);
    table.close();

    // A second, independent reader, so a layout that only this driver accepts would fail here.
    const std::optional<ForeignView> foreign = readWithDbfread(path);
    ASSERT_TRUE(foreign.has_value());
    EXPECT_EQ(foreign->fields, c.layout) << c.creator << " as dbfread reads it";
    EXPECT_EQ(foreign->records, 0);
}

TEST_P(Creators, ReportAFailedCreation)
{
    QString why;
    // The target sits inside a folder that does not exist, so creation has to fail.
    EXPECT_FALSE(GetParam().create(dataFile("no such folder/") + GetParam().fileName, &why));
    EXPECT_TRUE(why.contains(GetParam().fileName)) << why.toStdString();
}

// A full disk is the reason given, once, and the creation leaves no file:
// neither an empty one under the table's name nor a temporary one.
TEST_P(Creators, OnAFullDiskSayItAndLeaveNoFile)
{
    const QString path = dataFile(GetParam().fileName);
    const QDir folder(QFileInfo(path).path());
    // Hidden files are listed too, so a leftover temporary file would also show up.
    const QStringList before = folder.entryList(QDir::Files | QDir::Hidden);
    QString why;
    bool made = true;
    {
        // The limit applies only inside this block and is lifted before the folder is listed
        // again.
        FileSizeLimit limit(100); // less than any of the headers
        made = GetParam().create(path, &why);
    }
    EXPECT_FALSE(made);
    // The full-disk message must appear exactly once in the reason.
    EXPECT_EQ(why.count(QString::fromUtf8("il disco è pieno")), 1) << why.toStdString();
    EXPECT_TRUE(why.contains(GetParam().fileName)) << why.toStdString();
    // The listing must be unchanged: no empty table under the target name and no temporary file.
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), before);
}

// The file names mix the .irr, .Irr and .dbf extensions. CreaTemp and CreaTabTemp make only
// character columns, while CreaTabella uses date and numeric ones.
INSTANTIATE_TEST_SUITE_P(Data, Creators,
    ::testing::Values(
        CreatorCase { "CreaBilancio", CreaBilancio, "Utente45296.irr", bilancioLayout },
        CreatorCase { "CreaUser", CreaUser, "Profilo45296.Irr", profiloLayout },
        CreatorCase { "CreaFile", CreaFile, "Provvisorio45296.dbf", temLayout },
        CreatorCase { "CreaTemp", CreaTemp, "Temp45296.dbf",
            DBStructure {
                { "NPROG", 'C', 3, 0 },
                { "DATA", 'C', 10, 0 },
                { "MAX", 'C', 5, 0 },
                { "MIN", 'C', 5, 0 },
            } },
        CreatorCase { "CreaTabTemp", CreaTabTemp, "TabTemp45296.dbf",
            DBStructure {
                { "DATA", 'C', 10, 0 },
                { "PREC", 'C', 5, 0 },
                { "IRRI", 'C', 5, 0 },
            } },
        CreatorCase { "CreaTabella", CreaTabella, "Tabella45296.dbf",
            DBStructure {
                { "DATA", 'D', 8, 0 },
                { "PREC", 'N', 5, 1 },
                { "IRRI", 'N', 5, 1 },
            } }),
    [](const auto &info) { return std::string(info.param.creator); });

// The table classes bind, to every field of a table made with the same layout,
// the rule of that field: same name, type, width and decimals, with the
// caption and help context the grids and edits show.
struct ClassCase
{
    const char *table;
    // Factory that constructs the class, which opens its table in the data folder.
    std::function<std::unique_ptr<TableServer>()> open;
    const char *fileName;
    DBStructure layout;
    // Expected captions in field order.
    std::vector<const char *> captions;
};

void PrintTo(const ClassCase &c, std::ostream *os)
{
    *os << c.table;
}

class TableClasses : public DataTest, public ::testing::WithParamInterface<ClassCase>
{
};

TEST_P(TableClasses, BindOneRuleToEveryFieldAgreeingWithTheLayout)
{
    const ClassCase &c = GetParam();
    // The file is written with the layout and no rows before the class opens it.
    writeRows(dataFile(c.fileName), c.layout, {});
    // Needed only for Bilancio, which opens the session's balance, here Utente1.irr.
    session().cFileBilancio = "Utente1";
    const std::unique_ptr<TableServer> server = c.open();
    ASSERT_TRUE(server->status().isEmpty()) << server->status().toStdString();
    ASSERT_EQ(server->fieldCount(), int(c.layout.size()));

    const std::vector<FieldDescription> desc = server->FieldDesc();
    ASSERT_EQ(desc.size(), c.layout.size());
    // Positions are 1-based for the server and 0-based for the layout and the description vector.
    for (int pos = 1; pos <= int(c.layout.size()); ++pos) {
        const DBField &field = c.layout[pos - 1];
        SCOPED_TRACE(field.name.toStdString());
        EXPECT_EQ(desc[pos - 1].symbol, field.name);
        EXPECT_EQ(desc[pos - 1].storedName, field.name);
        ASSERT_NE(server->dataField(pos), nullptr);
        EXPECT_EQ(server->dataField(pos)->name(), field.name);
        const FieldSpec *spec = server->fieldSpec(pos);
        // For example, Province's NOME field is expected to carry the caption "Nome", an empty
        // third part and the help context "Province_NOME".
        EXPECT_EQ(spec->hyperLabel(),
            (HyperLabel {
                field.name, c.captions[pos - 1], "", QString(c.table) + "_" + field.name }));
        EXPECT_EQ(spec->valType(), field.type);
        EXPECT_EQ(spec->length(), field.length);
        EXPECT_EQ(spec->decimals(), field.decimals);
        // No field carries a picture, a required flag, a validation, a range or a minimum length.
        EXPECT_TRUE(spec->picture().isEmpty());
        EXPECT_FALSE(spec->required());
        EXPECT_FALSE(spec->hasValidation());
        EXPECT_FALSE(spec->hasRange());
        EXPECT_EQ(spec->minLength(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Data, TableClasses,
    ::testing::Values(ClassCase { "Bilancio", [] { return std::make_unique<Bilancio>(); },
                          "Utente1.irr", bilancioLayout,
                          { "Nprog", "Data", "Max", "Min", "Ra", "Et0", "Et0cd", "Kc", "Etc", "Pdf",
                              "Etf", "Prec", "Irri", "Deficit", "Risultato" } },
        ClassCase { "Province", [] { return std::make_unique<Province>(); }, "Province.IRR",
            DBStructure {
                { "NOME", 'C', 20, 0 }, { "BACINO", 'C', 6, 0 }, { "LATITUD", 'C', 4, 0 } },
            { "Nome", "Bacino", "Latitud" } },
        ClassCase { "Ra", [] { return std::make_unique<RA>(); }, "Ra.IRR",
            DBStructure { { "LATITUDINE", 'C', 4, 0 }, { "FORMULA", 'C', 200, 0 } },
            { "Latitudine", "Formula" } },
        ClassCase { "Formule", [] { return std::make_unique<Formule>(); }, "Formule.IRR",
            DBStructure { { "ELEM", 'C', 15, 0 }, { "FORMULA", 'C', 200, 0 } },
            { "Elem", "Formula" } }),
    [](const auto &info) { return std::string(info.param.table); });

// The layouts the creators are tested against must also be the ones the code exports.
TEST(TableStructures, CreatorLayoutsMatchTheWrittenFormats)
{
    EXPECT_EQ(bilancioStructure(), bilancioLayout);
    EXPECT_EQ(ProfiloUtente::structure(), profiloLayout);
    EXPECT_EQ(Tem::structure(), temLayout);
}

TEST_F(DataTest, ABalanceArchiveIsRecognisedByItsFifteenthField)
{
    // Saved under a .SAV name, and still recognised by its 15 fields with a 13-wide last field.
    ASSERT_TRUE(CreaBilancio(dataFile("Prova.SAV")));
    DBServer archive(dataFile("Prova.SAV"));
    ASSERT_EQ(archive.fieldCount(), 15);
    EXPECT_EQ(archive.dbStruct()[14].length, 13);
}

} // namespace
