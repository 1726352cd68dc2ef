#include "engine/IndiceBilancio.h"

#include "data/Bilancio.h"
#include "engine/Decimale.h"
#include "runtime/DriverMessages.h"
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

QString giornoIlleggibile(const DBServer &server, const QDate &giorno, GiornoDelBilancio quale)
{
    const QString data = giorno.toString(QStringLiteral("dd/MM/yyyy"));
    const QString motivo = asClause(server.status());
    switch (quale) {
    case GiornoDelBilancio::Precedente:
        return QStringLiteral("il giorno che precede il %1 nel bilancio non si può leggere (%2)")
            .arg(data, motivo);
    case GiornoDelBilancio::Successivo:
        return QStringLiteral("il giorno che segue il %1 nel bilancio non si può leggere (%2)")
            .arg(data, motivo);
    case GiornoDelBilancio::Stesso:
        break;
    }
    return QStringLiteral("il giorno %1 del bilancio non si può leggere (%2)").arg(data, motivo);
}

namespace {

// Seeks giorno by date: true with its record current, false when it is not
// stored. A stored day the driver could not read is neither, and must not
// be taken for a day that is not there: nothing then, with motivo set.
std::optional<bool> cerca(Bilancio &perData, const QDate &giorno, QString &motivo)
{
    const int fallitePrima = perData.failedReads();
    if (perData.seek(giorno))
        return true;
    if (perData.failedReads() > fallitePrima) {
        motivo = giornoIlleggibile(perData, giorno);
        return std::nullopt;
    }
    return false;
}

// Whether the rain of the four days before `giorno`, looked up in date
// order, reaches 80 % of the volume.
std::optional<bool> pioggiaDeiQuattroGiorni(
    Bilancio &perData, const QDate &giorno, double volume, QString &motivo)
{
    std::array<double, 4> piogge {};
    std::size_t trovati = 0;
    const int danneggiatiPrima = perData.damagedReads();
    for (int k = 4; k >= 1; --k) {
        const QDate giornoPrima = giorno.addDays(-k);
        const std::optional<bool> trovato = cerca(perData, giornoPrima, motivo);
        if (!trovato)
            return std::nullopt;
        if (!*trovato)
            continue;
        piogge[trovati++] = perData.Prec().toDouble();
        if (perData.damagedReads() > danneggiatiPrima) {
            motivo = giornoIlleggibile(perData, giornoPrima);
            return std::nullopt;
        }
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

std::optional<FinestraZero> guardaIndietro(Bilancio &perData, const QDate &ancora, QString &motivo)
{
    FinestraZero finestra;
    const int danneggiatiPrima = perData.damagedReads();
    for (int k = 2; k >= 1; --k) {
        const QDate giorno = ancora.addDays(-k);
        const std::optional<bool> trovato = cerca(perData, giorno, motivo);
        if (!trovato)
            return std::nullopt;
        if (!*trovato)
            continue;
        const double etf = perData.Etf().toDouble();
        const double prec = perData.Prec().toDouble();
        const double irri = perData.Irri().toDouble();
        if (perData.damagedReads() > danneggiatiPrima) {
            motivo = giornoIlleggibile(perData, giorno);
            return std::nullopt;
        }
        // The day stored before it, in date order.
        const bool letto = perData.skip(-1);
        std::optional<double> precedente;
        if (letto && !perData.bof())
            precedente = perData.Deficit().toDouble();
        if (!letto || perData.damagedReads() > danneggiatiPrima) {
            motivo = giornoIlleggibile(perData, giorno, GiornoDelBilancio::Precedente);
            return std::nullopt;
        }
        if (regolaDeficit(true, precedente, etf, prec, irri, false).apreFinestra)
            finestra.apriDopo(giorno);
    }
    return finestra;
}

std::optional<bool> SommaPiogge(
    Bilancio &perData, const QDate &dDate, double nVolume, QString &motivo)
{
    if (!dDate.isValid() || !perData.isOpen())
        return false;
    return pioggiaDeiQuattroGiorni(perData, dDate, nVolume, motivo);
}
