/*
 * Tests how the table classes open themselves when constructed. The cases cover which file path
 * they settle on from the optional file argument and the class's folder and name, whether they
 * open shared or exclusive, which index files they open and which order ends up active, and how a
 * failed table or index open shows. Before each test the fixture writes Province.IRR and Probe.dbf
 * with the same three rows in a physical order that differs from name order. Probe is a local
 * subclass that records when its PreInit and PostInit hooks run and lets a test pick its own index
 * list, order and folder. Small helpers build a name index through a plain DBServer or write
 * non-index bytes where a file is expected.
 */
#include "TempFolder.h"
#include "data/Bilancio.h"
#include "data/Formule.h"
#include "data/Province.h"
#include "data/RA.h"
#include "data_fixture.h"
#include "runtime/RuntimeSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The common construction of the table classes: which file opens, how, with
// which index and order, and what happens when the open fails.
namespace {

// Three character columns; NOME is 20 wide, which is why a seek on it pads its key to 20.
const DBStructure provinceLayout { { "NOME", 'C', 20, 0 }, { "BACINO", 'C', 6, 0 },
    { "LATITUD", 'C', 4, 0 } };

// Physical order differs from name order so that an active order shows.
void writeProvinces(const QString &path)
{
    // Physical records 1, 2, 3 are TARANTO, BARI, "+ MIO"; by name "+ MIO" comes first because '+'
    // sorts before letters, then BARI, then TARANTO.
    writeRows(path, provinceLayout,
        { { "TARANTO", "", "40.5" }, { "BARI", "", "41.1" }, { "+ MIO", "", "40.9" } });
}

// Builds the index on the name field with a separate DBServer and closes it before the table class
// under test opens the same table.
void indexProvinces(const QString &table, const QString &index)
{
    DBServer server(table);
    // An ASSERT inside a void helper returns only from the helper, so the calling test goes on and
    // fails later on its own checks.
    ASSERT_TRUE(server.createIndex(index, "_Field->Nome")) << server.status().toStdString();
    server.close();
}

// Bytes that are neither a table nor an index, used to stand in for a damaged table and for a
// damaged index alike.
void writeGarbage(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not an index at all");
}

// Character fields come back padded to their width, so every comparison trims first.
QString trimmed(const QVariant &v)
{
    return v.toString().trimmed();
}

// A table class of its own, to watch the hooks and try index lists.
class Probe : public TableServer
{
public:
    // Folder, name and order are set before Init so that Init sees them. File and sharing go to
    // Init unchanged, and the defaults mean no index files, the default file and sharing taken
    // from the runtime setting.
    explicit Probe(std::vector<IndexDescription> indexes = {},
        const std::optional<QString> &file = std::nullopt,
        std::optional<bool> shared = std::nullopt, int order = 1, const QString &folder = {})
        : m_indexes(std::move(indexes))
    {
        cDBFPath = folder;
        cName = "Probe.dbf";
        nOrder = order;
        // Init calls the virtual hooks while Probe's constructor body is running, so Probe's
        // overrides are the ones used. m_indexes is filled in the initialiser list, so IndexList
        // already returns it at that point.
        Init(file, shared);
    }

    // Builds new specs on every call. The first entry exposes the stored column NOME under the
    // symbol NOMINATIVO, the second reuses the province latitude rule, and BACINO is not described
    // at all.
    std::vector<FieldDescription> FieldDesc() const override
    {
        std::vector<FieldDescription> fields;
        // reached under another name than the stored one
        fields.push_back({ "NOMINATIVO", "NOME",
            std::make_unique<FieldSpec>(
                HyperLabel { "NOMINATIVO", "Nominativo", "", "" }, 'C', 20, 0) });
        fields.push_back({ "LATITUD", "LATITUD", std::make_unique<Province_LATITUD>() });
        return fields;
    }
    std::vector<IndexDescription> IndexList() const override { return m_indexes; }

    // Hook names in the order they ran.
    QStringList calls;
    // lSharedMode as PreInit found it, which shows whether sharing was already decided by then.
    std::optional<bool> sharedAtPreInit;
    // Whether field 1 was bound when PostInit ran.
    bool boundAtPostInit = false;
    // Name on the current record at PostInit, or empty when the open failed.
    QString nameAtPostInit;

protected:
    void PreInit() override
    {
        calls << "PreInit";
        sharedAtPreInit = lSharedMode;
    }
    void PostInit() override
    {
        calls << "PostInit";
        boundAtPostInit = dataField(1) != nullptr;
        // The isOpen guard keeps the name empty after a failed open instead of reading from an
        // unopened table.
        nameAtPostInit = isOpen() ? trimmed(fieldGet(1)) : QString();
    }
    HyperLabel classHyperLabel() const override { return { "Probe", "Probe", "", "Probe" }; }

private:
    std::vector<IndexDescription> m_indexes;
};

// Index description with only a file name: empty folder and no order list.
IndexDescription index(const QString &file)
{
    return IndexDescription { file, QString(), {} };
}

// Rewrites both tables before every test, so tests that corrupt, delete or pack them do not affect
// the next one.
class TableInit : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        writeProvinces(dataFile("Province.IRR"));
        writeProvinces(dataFile("Probe.dbf"));
    }
};

// Paths are compared in canonical form because the spelling the class keeps can differ from the
// one dataFile builds.
TEST_F(TableInit, WithoutArgumentsOpensTheDefaultFileSharedAndWritable)
{
    Province p;
    ASSERT_TRUE(p.status().isEmpty()) << p.status().toStdString();
    EXPECT_EQ(QFileInfo(p.filePath()).canonicalFilePath(),
        QFileInfo(dataFile("Province.IRR")).canonicalFilePath());
    EXPECT_TRUE(p.isShared());
    EXPECT_FALSE(p.isReadOnly());
    // The decided value is stored, so it is true rather than empty.
    EXPECT_EQ(p.lSharedMode, std::optional<bool>(true));
    EXPECT_FALSE(p.lReadOnlyMode);
    EXPECT_EQ(p.xDriver, QStringList { "DBFNTX" });
    EXPECT_EQ(p.cName, "Province.IRR");
    EXPECT_TRUE(p.cDBFPath.isEmpty());
    EXPECT_EQ(p.hyperLabel(), (HyperLabel { "Province", "Province", "", "Province" }));
}

TEST_F(TableInit, FalseSharingFlagOpensExclusively)
{
    Province exclusive(std::nullopt, false);
    ASSERT_TRUE(exclusive.status().isEmpty()) << exclusive.status().toStdString();
    EXPECT_FALSE(exclusive.isShared());
    EXPECT_EQ(exclusive.lSharedMode, std::optional<bool>(false));

    // While the exclusive handle is open a second open must fail with a status, and once it is
    // closed a new open succeeds.
    Province other;
    EXPECT_FALSE(other.status().isEmpty());
    exclusive.close();
    Province after;
    EXPECT_TRUE(after.status().isEmpty());
}

TEST_F(TableInit, SharingFollowsTheRuntimeSettingAtEachConstruction)
{
    Province first;
    EXPECT_TRUE(first.isShared());
    first.close();
    // The setting is read at construction, so first stays shared and second, made while it is set,
    // opens exclusive.
    RuntimeSettings::setExclusive(true);
    Province second;
    // Set back right after construction, before any check runs, which also shows that second keeps
    // the value it took.
    RuntimeSettings::setExclusive(false);
    EXPECT_EQ(second.lSharedMode, std::optional<bool>(false));
    EXPECT_FALSE(second.isShared());
}

TEST_F(TableInit, ParameterTablesOpenExclusivelyForThePrintout)
{
    writeRows(dataFile("Ra.IRR"), { { "LATITUDINE", 'C', 4, 0 }, { "FORMULA", 'C', 200, 0 } },
        { { "40.5", "NPROG*2" } });
    writeRows(dataFile("Formule.IRR"), { { "ELEM", 'C', 15, 0 }, { "FORMULA", 'C', 200, 0 } },
        { { "ET0", "1" } });
    // Both parameter tables accept the explicit false and open unshared on the files written just
    // above.
    RA ra(std::nullopt, false);
    Formule formule(std::nullopt, false);
    ASSERT_TRUE(ra.status().isEmpty());
    ASSERT_TRUE(formule.status().isEmpty());
    EXPECT_FALSE(ra.isShared());
    EXPECT_FALSE(formule.isShared());
    EXPECT_EQ(trimmed(ra.Latitudine()), "40.5");
    EXPECT_EQ(ra.hyperLabel(), (HyperLabel { "RA", "Ra", "", "Ra" }));
    EXPECT_EQ(formule.hyperLabel(), (HyperLabel { "FORMULE", "Formule", "", "Formule" }));
}

TEST_F(TableInit, HooksRunInOrderWithSharingAlreadyDecided)
{
    Probe probe;
    // PreInit runs before the open and PostInit after it, each exactly once.
    EXPECT_EQ(probe.calls, (QStringList { "PreInit", "PostInit" }));
    EXPECT_EQ(probe.sharedAtPreInit, std::optional<bool>(true));
    EXPECT_TRUE(probe.boundAtPostInit);
    // With Probe's empty index list the table is in physical order, so record 1 is TARANTO.
    EXPECT_EQ(probe.nameAtPostInit, "TARANTO"); // on the first record already
}

TEST_F(TableInit, FailedOpenBindsNothingButStillRunsPostInit)
{
    // With its file gone Probe cannot open, yet the class label, eof and a refused write still
    // behave as checked below.
    QFile::remove(dataFile("Probe.dbf"));
    Probe probe;
    EXPECT_FALSE(probe.status().isEmpty());
    EXPECT_EQ(probe.calls, (QStringList { "PreInit", "PostInit" }));
    EXPECT_FALSE(probe.boundAtPostInit);
    EXPECT_EQ(probe.dataField(1), nullptr);
    EXPECT_EQ(probe.hyperLabel(), (HyperLabel { "Probe", "Probe", "", "Probe" }));
    EXPECT_TRUE(probe.eof());
    EXPECT_FALSE(probe.fieldPut(1, QString("X")));
}

TEST_F(TableInit, AFileInTheWrongFormatFailsLikeAMissingOne)
{
    // A table file in the wrong format fails like a missing one: there is a status and no field is
    // bound.
    writeGarbage(dataFile("Province.IRR"));
    Province p;
    EXPECT_FALSE(p.status().isEmpty());
    EXPECT_EQ(p.dataField(1), nullptr);
    // Nome is allowed to be invalid or empty, as long as it does not come back with a name.
    EXPECT_FALSE(p.Nome().isValid() && !trimmed(p.Nome()).isEmpty());
}

TEST_F(TableInit, AFieldReachedUnderAnotherNameGetsThatName)
{
    Probe probe;
    ASSERT_NE(probe.dataField(1), nullptr);
    // The bound field takes the symbol from FieldDesc, not the stored column name, and fieldGet by
    // that symbol reads the NOME column.
    EXPECT_EQ(probe.dataField(1)->name(), "NOMINATIVO");
    EXPECT_EQ(trimmed(probe.fieldGet(QString("NOMINATIVO"))), "TARANTO");
}

TEST_F(TableInit, WithoutIndexFileTheTableOpensInRecordOrder)
{
    Province p;
    // Order 0 means no active index, so the first record is physical record 1.
    EXPECT_EQ(p.order(), 0);
    EXPECT_EQ(p.recNo(), 1);
    EXPECT_EQ(trimmed(p.Nome()), "TARANTO");
}

TEST_F(TableInit, WithItsIndexTheNameOrderIsActiveOnTheFirstName)
{
    // With Province.ntx in place the class's name order is active: the first record is "+ MIO" and
    // one skip reaches BARI.
    indexProvinces(dataFile("Province.IRR"), dataFile("Province.ntx"));
    Province p;
    EXPECT_EQ(p.order(), 1);
    EXPECT_EQ(trimmed(p.Nome()), "+ MIO");
    ASSERT_TRUE(p.skip());
    EXPECT_EQ(trimmed(p.Nome()), "BARI");
    // the user's province, padded as the field stores it
    EXPECT_TRUE(p.seek(QString("+ MIO").leftJustified(20)));
    EXPECT_TRUE(p.found());
    EXPECT_EQ(trimmed(p.Latitud()), "40.9");
}

TEST_F(TableInit, TheIndexIsFoundWhateverItsCaseOnDisk)
{
    // Written in upper case on disk but still found, so order 1 is active.
    indexProvinces(dataFile("Province.IRR"), dataFile("PROVINCE.NTX"));
    Province p;
    EXPECT_EQ(p.order(), 1);
    EXPECT_EQ(trimmed(p.Nome()), "+ MIO");
}

TEST_F(TableInit, AnIndexThatFailsToOpenActivatesNoOrder)
{
    // A damaged index does not stop the table from opening. Only the order stays 0, in physical
    // order.
    writeGarbage(dataFile("Province.ntx"));
    Province p;
    EXPECT_TRUE(p.isOpen());
    ASSERT_NE(p.dataField(1), nullptr);
    EXPECT_EQ(p.order(), 0);
    EXPECT_EQ(trimmed(p.Nome()), "TARANTO");
}

// One index-list scenario. Its label is also the test name.
struct IndexCase
{
    const char *what;
    std::vector<const char *> files; // "good", "bad" or "missing", in list order
    // Order the table should report after construction.
    int expectedOrder;
};

// Makes gtest print the label instead of the raw struct bytes.
void PrintTo(const IndexCase &c, std::ostream *os)
{
    *os << c.what;
}

class IndexFiles : public TableInit, public ::testing::WithParamInterface<IndexCase>
{
};

// The class's order (here the second) is activated exactly when the last
// existing index file opened; otherwise the orders stay as the index files
// left them (the first one opened leads).
TEST_P(IndexFiles, OrderFollowsTheLastExistingIndexFile)
{
    // Index files are named Probe1.ntx, Probe2.ntx and so on by list position.
    std::vector<IndexDescription> indexes;
    int n = 0;
    for (const char *kind : GetParam().files) {
        // n counts every entry, missing ones included, so a missing file still uses up its number.
        const QString name = QString("Probe%1.ntx").arg(++n);
        // For "missing" nothing is written, but its name still goes into the list.
        if (QString(kind) == "good")
            indexProvinces(dataFile("Probe.dbf"), dataFile(name));
        else if (QString(kind) == "bad")
            writeGarbage(dataFile(name));
        indexes.push_back(index(name));
    }
    // Asks for order 2, that is, the second order.
    Probe probe(indexes, std::nullopt, std::nullopt, 2);
    EXPECT_TRUE(probe.isOpen());
    EXPECT_EQ(probe.order(), GetParam().expectedOrder);
}

// Trace of "good good bad": both good files open, and the last existing file is the bad one, so
// order 2 is not activated and the first opened file leads with order 1. In "good good missing"
// the missing file does not count, so the second good file is the last existing one and order 2 is
// activated.
INSTANTIATE_TEST_SUITE_P(Data, IndexFiles,
    ::testing::Values(IndexCase { "missing", { "missing" }, 0 }, IndexCase { "bad", { "bad" }, 0 },
        IndexCase { "good good", { "good", "good" }, 2 },
        IndexCase { "good good bad", { "good", "good", "bad" }, 1 },
        IndexCase { "good good missing", { "good", "good", "missing" }, 2 },
        IndexCase { "good bad good", { "good", "bad", "good" }, 2 },
        IndexCase { "bad good good", { "bad", "good", "good" }, 2 },
        IndexCase { "missing good good", { "missing", "good", "good" }, 2 }),
    [](const auto &info) {
        // gtest names may hold only letters, digits and underscores, so spaces become underscores.
        QString name = QString(info.param.what).replace(' ', '_');
        return name.toStdString();
    });

// An index file with a folder of its own is looked for there only when the
// table was given by exactly its own full path; a spelling that differs only
// in case opens the same table but counts as another file.
TEST_F(TableInit, AnIndexFolderIsUsedOnlyForTheClasssOwnFile)
{
    TempFolder elsewhere;
    // The index is built against the table in the data folder but stored in a separate temporary
    // folder.
    indexProvinces(dataFile("Probe.dbf"), elsewhere.path() + "/Probe1.ntx");
    const std::vector<IndexDescription> indexes { IndexDescription {
        "Probe1.ntx", elsewhere.path() + "/", {} } };
    // Concatenated directly with the file name, so it is expected to end with a separator.
    const QString folder = dataDir();

    // The file given is exactly folder plus cName, so the index is taken from the other folder,
    // order 1 is active and "+ MIO" comes first.
    Probe own(indexes, folder + "Probe.dbf", std::nullopt, 1, folder);
    ASSERT_TRUE(own.isOpen());
    EXPECT_EQ(own.order(), 1);
    EXPECT_EQ(trimmed(own.fieldGet(1)), "+ MIO");
    own.close();

    // The case-different spelling still opens the same table and becomes cName, but the index
    // folder is not used and the order stays 0.
    Probe otherCase(indexes, folder + "PROBE.dbf", std::nullopt, 1, folder);
    ASSERT_TRUE(otherCase.isOpen());
    EXPECT_EQ(otherCase.order(), 0);
    EXPECT_EQ(otherCase.cName, "PROBE.dbf");
    otherCase.close();

    // With no file argument the default file opens, but the separate index folder is still not
    // used.
    Probe noName(indexes, std::nullopt, std::nullopt, 1, folder);
    ASSERT_TRUE(noName.isOpen());
    EXPECT_EQ(noName.order(), 0);
}

TEST_F(TableInit, AFolderAloneGetsTheDefaultFileName)
{
    TempFolder other;
    writeProvinces(other.path() + "/Province.IRR");
    // A path ending in a separator is taken as a folder: cDBFPath keeps it and cName falls back to
    // the class default.
    Province p(other.path() + "/");
    ASSERT_TRUE(p.status().isEmpty()) << p.status().toStdString();
    EXPECT_EQ(p.cName, "Province.IRR");
    EXPECT_EQ(p.cDBFPath, other.path() + "/");
    EXPECT_EQ(QFileInfo(p.filePath()).canonicalFilePath(),
        QFileInfo(other.path() + "/Province.IRR").canonicalFilePath());
}

TEST_F(TableInit, ABareFileNameIsTakenInTheCurrentDirectory)
{
    TempFolder other;
    writeRows(other.path() + "/Province.IRR", provinceLayout, { { "LECCE", "", "40.3" } });
    const QString previous = QDir::currentPath();
    // The working directory is changed only around the construction and restored before any ASSERT
    // can return early and leave it changed.
    ASSERT_TRUE(QDir::setCurrent(other.path()));
    Province p(QString("Province.IRR"));
    QDir::setCurrent(previous);
    ASSERT_TRUE(p.status().isEmpty()) << p.status().toStdString();
    EXPECT_EQ(trimmed(p.Nome()), "LECCE");
    // The bare name is resolved against the current directory, which becomes cDBFPath in absolute
    // form with a trailing separator.
    EXPECT_EQ(p.cDBFPath, QDir(other.path()).absolutePath() + "/");
}

TEST_F(TableInit, AFullPathElsewhereBecomesTheTablesFolder)
{
    TempFolder other;
    writeRows(other.path() + "/Ra2.dbf",
        { { "LATITUDINE", 'C', 4, 0 }, { "FORMULA", 'C', 200, 0 } }, { { "41.1", "NPROG" } });
    // a doubled leading separator still names the same folder here
    RA ra("/" + other.path() + "/Ra2.dbf");
    ASSERT_TRUE(ra.status().isEmpty()) << ra.status().toStdString();
    // cName is the last path component, and the folder comes from the path instead of the data
    // folder.
    EXPECT_EQ(ra.cName, "Ra2.dbf");
    EXPECT_EQ(trimmed(ra.Latitudine()), "41.1");
}

TEST_F(TableInit, BalanceOpensTheSessionsWorkTableWhateverItsCase)
{
    // made as ".irr" and named ".IRR" elsewhere: either spelling reaches the one file
    ASSERT_TRUE(CreaBilancio(dataFile("Utente45296.IRR")));
    // Given without an extension; the class adds it and finds the file created just above.
    session().cFileBilancio = "Utente45296";
    Bilancio b;
    ASSERT_TRUE(b.status().isEmpty()) << b.status().toStdString();
    // cName carries the lower-case spelling even though the file was created with an upper-case
    // one.
    EXPECT_EQ(b.cName, "Utente45296.irr");
    EXPECT_EQ(b.order(), 0);
    EXPECT_EQ(b.hyperLabel(), (HyperLabel { "Bilancio", "Bilancio", "", "Bilancio" }));
}

TEST_F(TableInit, EachBalanceOpensTheSessionCurrentWhenItIsMade)
{
    ASSERT_TRUE(CreaBilancio(dataFile("Utente1.irr")));
    ASSERT_TRUE(CreaBilancio(dataFile("Utente2.irr")));
    // Each Bilancio reads the session's file name when it is constructed, so changing it
    // afterwards does not move first to the second file.
    session().cFileBilancio = "Utente1";
    Bilancio first;
    session().cFileBilancio = "Utente2";
    Bilancio second;
    EXPECT_EQ(QFileInfo(first.filePath()).fileName(), "Utente1.irr");
    EXPECT_EQ(QFileInfo(second.filePath()).fileName(), "Utente2.irr");
}

TEST_F(TableInit, AnEmptyBalanceIsSeenAsBofAfterGoBottom)
{
    // The session name is set first and the empty table is then created under the same name.
    session().cFileBilancio = "Utente7";
    ASSERT_TRUE(CreaBilancio(dataFile("Utente7.irr")));
    Bilancio b;
    ASSERT_TRUE(b.status().isEmpty());
    // A table with no records is at eof right after opening, and goBottom leaves it at bof with no
    // valid date.
    EXPECT_TRUE(b.eof());
    b.goBottom();
    EXPECT_TRUE(b.bof());
    EXPECT_FALSE(b.Data().toDate().isValid());
}

TEST_F(TableInit, FieldDescriptionsAreFreshOnEveryRead)
{
    Province p;
    // Each call builds new spec objects: the pointers differ while label and length agree.
    const std::vector<FieldDescription> a = p.FieldDesc();
    const std::vector<FieldDescription> b = p.FieldDesc();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NE(a[i].spec.get(), b[i].spec.get());
        EXPECT_EQ(a[i].spec->hyperLabel(), b[i].spec->hyperLabel());
        EXPECT_EQ(a[i].spec->length(), b[i].spec->length());
    }
    // Province declares one index file, Province.ntx, with no folder and a single order named
    // Province on Nome.
    ASSERT_EQ(p.IndexList().size(), 1u);
    EXPECT_EQ(p.IndexList()[0].fileName, "Province.ntx");
    EXPECT_TRUE(p.IndexList()[0].folder.isEmpty());
    ASSERT_EQ(p.IndexList()[0].orders.size(), 1u);
    EXPECT_EQ(p.IndexList()[0].orders[0].name, "Province");
    EXPECT_EQ(p.IndexList()[0].orders[0].keyExpression, "Nome");
}

// Deletes BARI, packs the table and rebuilds the name index, then checks that two records remain
// in name order.
TEST_F(TableInit, StartUpRepairPacksAndReindexesByName)
{
    {
        Province p;
        p.goTo(2); // BARI
        ASSERT_TRUE(p.deleteRecord());
        // Closed inside its scope because the exclusive open just below fails while another handle
        // is open.
        p.close();
    }
    {
        // Opened exclusively to pack the table and then rebuild the index file.
        Province p(std::nullopt, false);
        ASSERT_TRUE(p.status().isEmpty());
        EXPECT_TRUE(p.pack());
        EXPECT_TRUE(p.createIndex(dataFile("Province.ntx"), "_Field->Nome"));
        p.close();
    }
    Province p;
    // After the pack two records are left, in name order "+ MIO" then TARANTO.
    EXPECT_EQ(p.recCount(), 2);
    EXPECT_EQ(trimmed(p.Nome()), "+ MIO");
    p.skip();
    EXPECT_EQ(trimmed(p.Nome()), "TARANTO");
}

} // namespace
