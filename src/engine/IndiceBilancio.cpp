#include "engine/IndiceBilancio.h"

#include "data/Bilancio.h"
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

FinestraZero guardaIndietro(const QDate &ancora)
{
    FinestraZero finestra;
    Bilancio b;
    if (!b.isOpen() || !IndiceBilancio::ordina(b))
        return finestra;
    for (int k = 2; k >= 1; --k) {
        const QDate giorno = ancora.addDays(-k);
        if (!b.seek(giorno))
            continue;
        const double etf = b.Etf().toDouble();
        const double prec = b.Prec().toDouble();
        const double irri = b.Irri().toDouble();
        // The day stored before it, in date order.
        b.skip(-1);
        std::optional<double> precedente;
        if (!b.bof())
            precedente = b.Deficit().toDouble();
        if (regolaDeficit(true, precedente, etf, prec, irri, false).apreFinestra)
            finestra.apriDopo(giorno);
    }
    b.close();
    return finestra;
}

bool SommaPiogge(const QDate &dDate, double nVolume)
{
    if (!dDate.isValid())
        return false;
    Bilancio b;
    if (!b.isOpen() || !IndiceBilancio::ordina(b))
        return false;
    const bool raggiunta = pioggiaDeiQuattroGiorni(b, dDate) >= nVolume * 80 / 100;
    b.close();
    return raggiunta;
}

bool SommaPiogge(Bilancio &perData, const QDate &dDate, double nVolume)
{
    if (!dDate.isValid() || !perData.isOpen())
        return false;
    return pioggiaDeiQuattroGiorni(perData, dDate) >= nVolume * 80 / 100;
}
