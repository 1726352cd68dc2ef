#include "engine/IndiceBilancio.h"

#include "data/Bilancio.h"
#include "engine/Calendario.h"
#include "engine/CampoBilancio.h"
#include "runtime/FileSpec.h"
#include "runtime/RuntimeSettings.h"

#include <QFile>
#include <QFileInfo>

QString IndiceBilancio::percorso(const QString &base)
{
    return resolveFilePath(RuntimeSettings::getDefault() + base + QStringLiteral(".ntx"));
}

bool IndiceBilancio::ordina(DBServer &server)
{
    return server.setMemoryOrder(chiaveData());
}

void IndiceBilancio::cancella(const QString &base)
{
    const QString file = percorso(base);
    if (QFileInfo(file).isFile())
        QFile::remove(file);
}

namespace {

// previous - ETF + PREC + IRRI of the current record, in hundredths as the
// day's own computation tested it (see regolaDeficit).
double saldo(const Bilancio &b, double precedente)
{
    return CampoBilancio::valoreRegistrato(StrutturaBilancio::Deficit,
        precedente - b.Etf().toDouble() + b.Prec().toDouble() + b.Irri().toDouble());
}

int nprog(const Bilancio &b)
{
    return b.Nprog().toInt();
}

// The rain of the four days before `giorno`, looked up in date order.
double pioggiaDeiQuattroGiorni(Bilancio &perData, const QDate &giorno)
{
    double somma = 0.0;
    for (int k = 4; k >= 1; --k) {
        if (perData.seek(giorno.addDays(-k)))
            somma += perData.Prec().toDouble();
    }
    return somma;
}

} // namespace

FinestraZero guardaIndietro(const QDate &ancora, int lunghezzaAnno)
{
    FinestraZero finestra;
    Bilancio b;
    if (!b.isOpen() || !IndiceBilancio::ordina(b))
        return finestra;

    const QDate meno3 = ancora.addDays(-3);
    const QDate meno2 = ancora.addDays(-2);
    const QDate meno1 = ancora.addDays(-1);

    // The day before the anchor's eve: tested from the record before it.
    if (b.seek(meno3)) {
        const double p = b.Deficit().toDouble();
        b.skip(1);
        if (!b.eof() && saldo(b, p) > 0)
            finestra.w2 = nprog(b) + 2;
    } else if (b.seek(meno2)) {
        if (saldo(b, 0.0) > 0)
            finestra.w2 = nprog(b) + 2;
    }
    // The anchor's eve.
    if (b.seek(meno2)) {
        const double p = b.Deficit().toDouble();
        b.skip(1);
        if (!b.eof() && saldo(b, p) > 0) {
            finestra.w2 = nprog(b) + 2;
            finestra.w1 = nprog(b) + 1;
        }
    } else if (b.seek(meno1)) {
        if (saldo(b, 0.0) > 0) {
            finestra.w2 = nprog(b) + 2;
            finestra.w1 = nprog(b) + 1;
        }
    }
    if (b.seek(meno2) && b.Irri().toDouble() > 5)
        finestra.w2 = nprog(b) + 2;
    if (b.seek(meno1) && b.Irri().toDouble() > 5) {
        finestra.w2 = nprog(b) + 2;
        finestra.w1 = nprog(b) + 1;
    }
    b.close();
    finestra.avvolgi(
        lunghezzaAnno > 0 ? lunghezzaAnno : Calendario::lunghezzaAnno(ancora.addDays(-5)));
    return finestra;
}

bool SommaPiogge(const QDate &dDate, double nVolume)
{
    if (!dDate.isValid())
        return false;
    Bilancio b;
    // Putting the server in order leaves it on its first day: none, and the
    // balance is empty.
    if (!b.isOpen() || !IndiceBilancio::ordina(b) || b.eof())
        return false;
    const bool raggiunta = pioggiaDeiQuattroGiorni(b, dDate) >= nVolume * 80 / 100;
    b.close();
    return raggiunta;
}

bool SommaPiogge(Bilancio &perData, const QDate &dDate, double nVolume)
{
    if (!dDate.isValid() || !perData.isOpen())
        return false;
    const double soglia = nVolume * 80 / 100;
    if (soglia <= 0) {
        // Nothing to reach: only an empty balance answers false, and only
        // here is going to its top (which drops the driver's read cache)
        // worth its cost.
        perData.goTop();
        return !perData.eof();
    }
    return pioggiaDeiQuattroGiorni(perData, dDate) >= soglia;
}
