/*
 * Builds the in-memory date order of a balance server and reads stored days by date through it,
 * keeping a day that is not stored apart from one that cannot be read. ordina must put the server
 * in date order before leggiGiorno or guardaIndietro seek by date. guardaIndietro reads each of
 * two earlier days through leggiGiorno, then steps back one record in that order to get the
 * deficit before it. The test step lives in a function-local static that setBeforeOrder swaps.
 */
#include "engine/IndiceBilancio.h"

#include "data/Bilancio.h"
#include "runtime/DriverMessages.h"
#include "runtime/FileSpec.h"
#include "runtime/RuntimeSettings.h"

#include <QFile>
#include <QFileInfo>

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
    // A non-empty report from the test step ends the ordering before setMemoryOrder runs, as a
    // driver failure would.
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
    // Only a regular file is removed, so a directory of that name is left alone.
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

std::optional<bool> leggiGiorno(
    Bilancio &perData, const QDate &giorno, QString &motivo, const std::function<void()> &leggi)
{
    // These counters tell the three outcomes apart: a failed seek with no new failed read is a day
    // not stored (false), and a found day with no new damaged read is true. Anything else is
    // unreadable.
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

std::optional<FinestraZero> guardaIndietro(Bilancio &perData, const QDate &ancora, QString &motivo)
{
    FinestraZero finestra;
    // k runs 2 then 1: with ancora on 10 March it reads 8 March, then 9 March, the earlier day
    // first.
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
        // A day that is not stored opens nothing and is skipped.
        if (!*trovato)
            continue;
        const int danneggiatiPrima = perData.damagedReads();
        // The day stored before it, in date order.
        const bool letto = perData.skip(-1);
        std::optional<double> precedente;
        // At bof there is no earlier day, so precedente stays empty and regolaDeficit starts from
        // 0.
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
