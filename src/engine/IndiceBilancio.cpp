#include "engine/IndiceBilancio.h"

#include "data/Bilancio.h"
#include "engine/Decimale.h"
#include "runtime/FileSpec.h"
#include "runtime/RuntimeSettings.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <utility>

QString IndiceBilancio::percorso(const QString &base)
{
    return resolveFilePath(RuntimeSettings::getDefault() + base + QStringLiteral(".ntx"));
}

namespace {

IndiceBilancio::BeforeOrder &beforeOrder()
{
    static IndiceBilancio::BeforeOrder step;
    return step;
}

} // namespace

QString IndiceBilancio::ordina(DBServer &server)
{
    if (beforeOrder()) {
        if (const QString report = beforeOrder()(server); !report.isEmpty())
            return report;
    }
    if (server.setMemoryOrder(chiaveData()))
        return QString();
    // A server that did not open keeps the reason in its status, as one the
    // order was refused to does.
    if (const QString report = server.status(); !report.isEmpty())
        return report;
    return QStringLiteral("l'ordine per data di \"%1\" non si può costruire")
        .arg(server.filePath());
}

IndiceBilancio::BeforeOrder IndiceBilancio::setBeforeOrder(BeforeOrder step)
{
    return std::exchange(beforeOrder(), std::move(step));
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

FinestraZero guardaIndietro(Bilancio &perData, const QDate &ancora)
{
    FinestraZero finestra;
    for (int k = 2; k >= 1; --k) {
        const QDate giorno = ancora.addDays(-k);
        if (!perData.seek(giorno))
            continue;
        const double etf = perData.Etf().toDouble();
        const double prec = perData.Prec().toDouble();
        const double irri = perData.Irri().toDouble();
        // The day stored before it, in date order.
        perData.skip(-1);
        std::optional<double> precedente;
        if (!perData.bof())
            precedente = perData.Deficit().toDouble();
        if (regolaDeficit(true, precedente, etf, prec, irri, false).apreFinestra)
            finestra.apriDopo(giorno);
    }
    return finestra;
}

bool SommaPiogge(Bilancio &perData, const QDate &dDate, double nVolume)
{
    if (!dDate.isValid() || !perData.isOpen())
        return false;
    return pioggiaDeiQuattroGiorni(perData, dDate, nVolume);
}
