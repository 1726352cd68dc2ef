/*
 * This builds a temporary data folder holding a session's work balance for view tests. The
 * constructor resets the session, gives it a balance name, province and plant, points the driver's
 * default folder at the folder, and writes an empty balance. scrivi then replaces that balance
 * with the given days, and stagione makes such days. The destructor resets the session again, so
 * the next test starts clean.
 */
#include "views_fixture.h"

#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "runtime/DBServer.h"
#include "runtime/RuntimeSettings.h"

#include <gtest/gtest.h>

BilancioFixture::BilancioFixture()
{
    // Resetting first keeps session fields left by an earlier test out of this one.
    session().reset();
    session().cFileBilancio = QStringLiteral("Utente4242");
    session().cProvincia = QStringLiteral("Ferrara             ");
    session().cImpianto = QStringLiteral("Impianto Goccia");
    RuntimeSettings::setDefault(m_dir.zolvena());
    RuntimeSettings::setDeleted(true);
    RuntimeSettings::setExclusive(false);
    // An empty balance exists from construction, even before any call to scrivi.
    scrivi({});
}

BilancioFixture::~BilancioFixture()
{
    session().reset();
}

QString BilancioFixture::fileBilancio() const
{
    // This relies on zolvena() ending with a separator, since the name is appended directly.
    return m_dir.zolvena() + session().cFileBilancio + QStringLiteral(".irr");
}

void BilancioFixture::scrivi(const std::vector<GiornoFixture> &giorni)
{
    // CreaBilancio recreates the file, so each call replaces the earlier days instead of adding to
    // them.
    ASSERT_TRUE(CreaBilancio(fileBilancio()));
    DBServer tabella(fileBilancio(), false);
    // On failure, the driver's status is printed.
    ASSERT_TRUE(tabella.isOpen()) << tabella.status().toStdString();
    for (const GiornoFixture &g : giorni) {
        ASSERT_TRUE(tabella.append());
        ASSERT_TRUE(tabella.fieldPut(QStringLiteral("NPROG"), g.data.dayOfYear()));
        ASSERT_TRUE(tabella.fieldPut(QStringLiteral("DATA"), g.data));
        ASSERT_TRUE(tabella.fieldPut(QStringLiteral("MAX"), g.max));
        ASSERT_TRUE(tabella.fieldPut(QStringLiteral("MIN"), g.min));
        // RA, ET0, ET0CD and KC are the same on every day. Only the GiornoFixture fields vary.
        ASSERT_TRUE(tabella.fieldPut(QStringLiteral("RA"), 15.2));
        ASSERT_TRUE(tabella.fieldPut(QStringLiteral("ET0"), 4.1));
        ASSERT_TRUE(tabella.fieldPut(QStringLiteral("ET0CD"), 4.0));
        ASSERT_TRUE(tabella.fieldPut(QStringLiteral("KC"), 0.85));
        ASSERT_TRUE(tabella.fieldPut(QStringLiteral("ETC"), g.etc));
        ASSERT_TRUE(tabella.fieldPut(QStringLiteral("PDF"), g.pdf));
        ASSERT_TRUE(tabella.fieldPut(QStringLiteral("ETF"), g.etf));
        ASSERT_TRUE(tabella.fieldPut(QStringLiteral("PREC"), g.prec));
        ASSERT_TRUE(tabella.fieldPut(QStringLiteral("IRRI"), g.irri));
        ASSERT_TRUE(tabella.fieldPut(QStringLiteral("DEFICIT"), g.deficit));
        ASSERT_TRUE(tabella.fieldPut(QStringLiteral("RISULTATO"), g.risultato));
    }
    // The days are committed before close. A failing ASSERT above leaves scrivi at that step.
    ASSERT_TRUE(tabella.commit());
    tabella.close();
}

std::vector<GiornoFixture> BilancioFixture::stagione(const QDate &primo, int n)
{
    std::vector<GiornoFixture> giorni;
    giorni.reserve(n);
    for (int i = 0; i < n; ++i) {
        GiornoFixture g;
        g.data = primo.addDays(i);
        // For example, i = 2 gives ETF 2.5, ETC 3.4, PREC 8.5 and DEFICIT -2. i = 3 gives "***
        // IRRIGA", and i = 4 gives IRRI 20.
        g.etf = 2.0 + (i % 7) * 0.25;
        g.etc = 3.0 + (i % 5) * 0.2;
        g.prec = i % 6 == 2 ? 8.5 : 0;
        g.irri = i % 9 == 4 ? 20 : 0;
        // The deficit cycles from 0 to -39 and starts again at i = 40.
        g.deficit = -(i % 40);
        g.risultato = i % 9 == 3 ? QStringLiteral("*** IRRIGA") : QStringLiteral("*   ASPETTA");
        giorni.push_back(g);
    }
    return giorni;
}
