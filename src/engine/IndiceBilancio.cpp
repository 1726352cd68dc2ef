#include "engine/IndiceBilancio.h"

#include "data/Bilancio.h"
#include "engine/Decimale.h"
#include "runtime/FileSpec.h"
#include "runtime/RuntimeSettings.h"

#include <QFile>
#include <QFileInfo>

#include <array>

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

// Whether the rain of the four days before `giorno`, looked up in date
// order, reaches 80 % of the volume.
bool pioggiaDeiQuattroGiorni(Bilancio &perData, const QDate &giorno, double volume)
{
    std::array<double, 4> piogge {};
    std::size_t trovati = 0;
    for (int k = 4; k >= 1; --k) {
        if (perData.seek(giorno.addDays(-k)))
            piogge[trovati++] = perData.Prec().toDouble();
    }
    return pioggiaSufficiente(std::span(piogge.data(), trovati), volume);
}

} // namespace

bool pioggiaSufficiente(std::span<const double> piogge, double nVolume)
{
    Decimale somma;
    for (const double mm : piogge)
        somma = somma + Decimale::di(mm);
    return somma >= Decimale::di(nVolume).percento(80);
}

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
    const bool raggiunta = pioggiaDeiQuattroGiorni(b, dDate, nVolume);
    b.close();
    return raggiunta;
}

bool SommaPiogge(Bilancio &perData, const QDate &dDate, double nVolume)
{
    if (!dDate.isValid() || !perData.isOpen())
        return false;
    return pioggiaDeiQuattroGiorni(perData, dDate, nVolume);
}
