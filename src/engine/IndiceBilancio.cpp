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

// Seeks giorno by date and, when it is stored, reads its values with leggi:
// true when they are read, false when the day is not stored. A stored day
// the driver could not give, or a value of it that is damaged, is neither,
// and must not be taken for a day that is not there: nothing then, with
// motivo set.
template <class Leggi>
std::optional<bool> leggiGiorno(
    Bilancio &perData, const QDate &giorno, QString &motivo, const Leggi &leggi)
{
    const int fallitePrima = perData.failedReads();
    const int danneggiatiPrima = perData.damagedReads();
    if (perData.seek(giorno)) {
        leggi();
        if (perData.damagedReads() == danneggiatiPrima)
            return true;
    } else if (perData.failedReads() == fallitePrima) {
        return false;
    }
    motivo = giornoIlleggibile(perData, giorno);
    return std::nullopt;
}

// Whether the rain of the four days before `giorno`, looked up in date
// order, reaches 80 % of the volume.
std::optional<bool> pioggiaDeiQuattroGiorni(
    Bilancio &perData, const QDate &giorno, double volume, QString &motivo)
{
    std::array<double, 4> piogge {};
    std::size_t trovati = 0;
    for (int k = 4; k >= 1; --k) {
        const std::optional<bool> trovato = leggiGiorno(perData, giorno.addDays(-k), motivo,
            [&] { piogge[trovati] = perData.Prec().toDouble(); });
        if (!trovato)
            return std::nullopt;
        if (*trovato)
            ++trovati;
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
    for (int k = 2; k >= 1; --k) {
        const QDate giorno = ancora.addDays(-k);
        double etf = 0.0;
        double prec = 0.0;
        double irri = 0.0;
        const std::optional<bool> trovato = leggiGiorno(perData, giorno, motivo, [&] {
            etf = perData.Etf().toDouble();
            prec = perData.Prec().toDouble();
            irri = perData.Irri().toDouble();
        });
        if (!trovato)
            return std::nullopt;
        if (!*trovato)
            continue;
        const int danneggiatiPrima = perData.damagedReads();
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
