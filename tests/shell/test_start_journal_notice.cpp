#include "FileBytes.h"
#include "LeftJournal.h"
#include "ScriptedPrompt.h"
#include "Seam.h"
#include "TempDataDir.h"

#include "runtime/DBServer.h"
#include "runtime/TableJournal.h"
#include "shell/App.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QScreen>

#include <gtest/gtest.h>

// The journals the start settles (played back, removed or set aside) are
// said in one warning box over the main window: one notice each while they
// are few, a blank line between them; past a few, a count and the folder, so
// that the box stays within the screen however many a crash left.

namespace {

QString shareFolder()
{
    const QString fromEnv = qEnvironmentVariable("TV_SHARE_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(TV_BINARY_DIR "/share/tervanola") : fromEnv;
}

struct ManyJournals
{
    const char *name;
    int journals;
    int listed; // journals said one by one
};

void PrintTo(const ManyJournals &m, std::ostream *os)
{
    *os << m.name;
}

class StartJournalNotice : public ::testing::TestWithParam<ManyJournals>
{
};

TEST_P(StartJournalNotice, ListsAFewThenCountsTheRestWithinTheScreen)
{
    const ManyJournals c = GetParam();
    QApplication::setQuitOnLastWindowClosed(false);
    TempDataDir data;
    const Seam silent(DBServer::setErrorHook, DBServer::ErrorHook());
    {
        ScriptedPrompt::Scope prompt;
        App::startUp(shareFolder())->close(); // the data folder as a new user finds it
    }
    // Copies of the province table, each with the journal of another table
    // beside it (a twin's, which names another file): each is set aside.
    const QString folder = data.zolvena();
    const QString twin = folder + "Gemella.IRR";
    ASSERT_TRUE(QFile::copy(folder + "Province.IRR", twin));
    const QByteArray journal = leaveJournal(twin, journalOfAGroup(twin));
    ASSERT_TRUE(QFile::remove(TableJournal::pathFor(twin)));
    QStringList tables;
    for (int i = 1; i <= c.journals; ++i) {
        const QString table = folder + QStringLiteral("Copia%1.IRR").arg(i, 2, 10, QChar('0'));
        ASSERT_TRUE(QFile::copy(folder + "Province.IRR", table));
        writeFileBytes(TableJournal::pathFor(table), journal);
        tables << table;
    }

    std::vector<ScriptedPrompt::Shown> shown;
    {
        ScriptedPrompt::Scope prompt;
        App::startUp(shareFolder())->close();
        shown = prompt->shown();
    }

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().kind, "warning");
    EXPECT_EQ(shown.front().title, "Attenzione!!");
    const QStringList lines = shown.front().text.split("\n\n");
    ASSERT_EQ(lines.size(), c.listed + (c.journals > c.listed ? 1 : 0))
        << shown.front().text.toStdString();
    for (int i = 0; i < c.listed; ++i) {
        const QString aside = TableJournal::pathFor(tables[i]) + "-scartato";
        EXPECT_EQ(lines[i],
            QStringLiteral("Il giornale delle modifiche interrotte della tabella %1 è stato "
                           "scritto per un altro file: non è stato usato ed è stato messo da parte "
                           "in \"%2\", e la tabella, lasciata com'è, può contenere una parte "
                           "della modifica interrotta.")
                .arg(QFileInfo(tables[i]).fileName(), aside));
    }
    if (c.journals > c.listed) {
        EXPECT_EQ(lines.back(),
            QStringLiteral("E altri %1 avvisi sui giornali delle modifiche interrotte della "
                           "cartella \"%2\": quelli messi da parte vi restano come file "
                           "nascosti, con il nome che contiene \"-scartato\".")
                .arg(c.journals - c.listed)
                .arg(QDir::cleanPath(folder)));
    }
    // Every journal was settled, the ones counted as well as the ones listed.
    for (const QString &table : tables) {
        EXPECT_FALSE(QFileInfo::exists(TableJournal::pathFor(table))) << table.toStdString();
        EXPECT_EQ(readFileBytes(TableJournal::pathFor(table) + "-scartato"), journal);
    }

    // The box the user gets, with that text, fits the screen.
    QMessageBox box(QMessageBox::Warning, shown.front().title, shown.front().text);
    box.show();
    const QSize room = QApplication::primaryScreen()->availableGeometry().size();
    EXPECT_LE(box.frameGeometry().height(), room.height());
    EXPECT_LE(box.frameGeometry().width(), room.width());
}

INSTANTIATE_TEST_SUITE_P(Counts, StartJournalNotice,
    ::testing::Values(ManyJournals { "three", 3, 3 }, ManyJournals { "five", 5, 5 },
        ManyJournals { "six", 6, 4 }, ManyJournals { "forty", 40, 4 }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
