/*
 * Builds and inspects the data folder for the user-table tests. SetUp makes a temporary data
 * folder and scripted message boxes, resets the session with FERRARA as the current province, sets
 * the runtime settings, then writes a three-row province table and a five-day FERRARA.TEM. The
 * helpers open tables through DBServer to write rows or read them back. TearDown resets the
 * session, then drops the prompts and then the folder, the reverse of SetUp's order.
 */
#include "tabelle_utente_fixture.h"

#include "data/SessionState.h"
#include "data/Tem.h"
#include "runtime/DBFileSpec.h"
#include "runtime/DBServer.h"
#include "runtime/RuntimeSettings.h"

#include <QDate>
#include <QDir>
#include <QFile>

void TabelleUtenteTest::SetUp()
{
    m_data = std::make_unique<TempDataDir>();
    m_prompt = std::make_unique<ScriptedPrompt::Scope>();
    session().reset();
    // Padded with blanks to twenty characters, the width of the NOME field that province()
    // creates.
    session().cProvincia = QStringLiteral("FERRARA             ");
    // The runtime settings go in before the first table below is created or opened.
    RuntimeSettings::setDefault(dataDir());
    RuntimeSettings::setDeleted(true);
    RuntimeSettings::setExclusive(false);
    province({ { "FERRARA", "44.8" }, { "BOLOGNA", "44.5" }, { "ANCONA", "43.6" } });
    tem("FERRARA.TEM", 5);
}

void TabelleUtenteTest::TearDown()
{
    session().reset();
    m_prompt.reset();
    m_data.reset();
}

void TabelleUtenteTest::province(const std::vector<std::pair<QString, QString>> &rows)
{
    DBFileSpec spec;
    ASSERT_TRUE(spec.create(path("Province.IRR"),
        { { "NOME", 'C', 20, 0 }, { "BACINO", 'C', 6, 0 }, { "LATITUD", 'C', 4, 0 } }));
    DBServer table(path("Province.IRR"));
    for (const auto &[nome, lat] : rows) {
        ASSERT_TRUE(table.append());
        // Field numbers start at 1: field 1 is NOME and field 3 is LATITUD, so BACINO is left
        // blank in every row.
        ASSERT_TRUE(table.fieldPut(1, nome));
        ASSERT_TRUE(table.fieldPut(3, lat));
    }
    // The name index is built after all appends, so it covers every row written.
    ASSERT_TRUE(table.createIndex(path("Province.ntx"), "_Field->Nome"));
    table.close();
}

QStringList TabelleUtenteTest::righe() const
{
    QStringList out;
    DBServer table(path("Province.IRR"));
    // Both fields are trimmed, so the blank padding of the fixed-width fields never shows in the
    // result.
    for (table.goTop(); !table.eof(); table.skip())
        out << table.fieldGet("NOME").toString().trimmed() + "|"
                + table.fieldGet("LATITUD").toString().trimmed();
    return out;
}

void TabelleUtenteTest::tem(const QString &name, int giorni)
{
    ASSERT_TRUE(CreaFile(path(name)));
    DBServer table(path(name));
    for (int g = 1; g <= giorni; ++g) {
        ASSERT_TRUE(table.append());
        ASSERT_TRUE(table.fieldPut("NPROG", g));
        // Day g falls g-1 days after 1 January 2021, so with five days the last one is 5 January.
        ASSERT_TRUE(table.fieldPut("DATA", QDate(2021, 1, 1).addDays(g - 1)));
        ASSERT_TRUE(table.fieldPut("MAX", 20.0));
        ASSERT_TRUE(table.fieldPut("MIN", 10.0));
    }
    table.close();
}

QList<int> TabelleUtenteTest::giorni(const QString &name) const
{
    QList<int> out;
    DBServer table(path(name));
    EXPECT_TRUE(table.isOpen()) << name.toStdString();
    for (table.goTop(); !table.eof(); table.skip())
        out << table.fieldGet("NPROG").toInt();
    return out;
}

QString TabelleUtenteTest::csv(const QString &name, const QByteArray &bytes) const
{
    const QString folder = m_data->root() + "/Documenti/";
    QDir().mkpath(folder);
    QFile f(folder + name);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return folder + name;
}

QStringList TabelleUtenteTest::appoggi() const
{
    return QDir(dataDir()).entryList({ "Temp*", "Provvisorio*" }, QDir::Files);
}

QByteArray TabelleUtenteTest::bytes(const QString &name) const
{
    QFile f(path(name));
    // A missing or unreadable file gives an empty array instead of failing the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QPushButton *TabelleUtenteTest::button(QWidget *w, const char *name)
{
    auto *b = w->findChild<QPushButton *>(name);
    // Both checks only record a failure, so a missing button comes back as null and the caller
    // must not click it.
    EXPECT_NE(b, nullptr) << name;
    EXPECT_TRUE(b && b->isEnabled()) << name;
    return b;
}
