#include "engine/TabellaDanneggiata.h"

#include "data/TableServer.h"
#include "runtime/DBServer.h"
#include "runtime/DbfFormat.h"
#include "runtime/DriverMessages.h"
#include "runtime/FileSpec.h"
#include "runtime/RuntimeSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Whether the file's header reads as a table's, as the driver checks it on
// open. A file that cannot be opened at all is not judged: that is not damage.
bool intestazioneLeggibile(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return true;
    const QByteArray prologo = f.read(32);
    if (prologo.size() < 32)
        return false;
    int lunghezzaIntestazione = 0;
    int lunghezzaRecord = 0;
    quint32 conta = 0;
    QString motivo;
    if (!DbfFormat::parsePrologue(prologo, lunghezzaIntestazione, lunghezzaRecord, conta, motivo)
        || lunghezzaIntestazione > f.size())
        return false;
    f.seek(0);
    const QByteArray intestazione = f.read(lunghezzaIntestazione);
    DbfFormat::Layout layout;
    return intestazione.size() == lunghezzaIntestazione
        && DbfFormat::parseFields(intestazione, lunghezzaRecord, layout, motivo);
}

} // namespace

namespace TabellaDanneggiata {

QString nome(const QString &file)
{
    // The driver names a file the same way in its own reports: one table,
    // one name, whichever layer tells the user of it.
    return QFileInfo(resolveFilePath(file)).fileName();
}

QString alRecord(const QString &file, int record)
{
    return QStringLiteral("Tabella %1 danneggiata al record %2").arg(nome(file)).arg(record);
}

QString nonLeggibile(const DBServer &tabella)
{
    return QStringLiteral("Tabella %1 non leggibile: %2")
        .arg(nome(tabella.filePath()), asClause(tabella.status()));
}

QString illeggibile(const QString &file)
{
    return QStringLiteral("Tabella %1 danneggiata: il file non è una tabella leggibile")
        .arg(nome(file));
}

QString senzaGiorni(const QString &file)
{
    return QStringLiteral("Tabella %1 vuota: non contiene nessun giorno di campagna")
        .arg(nome(file));
}

QString delFile(const DBServer &tabella, const QString &file)
{
    if (!tabella.isOpen()) {
        const QString percorso = resolveFilePath(file);
        return QFileInfo(percorso).isFile() && !intestazioneLeggibile(percorso)
            ? illeggibile(percorso)
            : QString();
    }
    // A file cut short or running past its count is said in the driver's
    // one sentence, as every other command says it.
    return tabella.damage();
}

QString delFile(const TableServer &tabella)
{
    const QString cartella
        = tabella.cDBFPath.isEmpty() ? RuntimeSettings::getDefault() : tabella.cDBFPath;
    return delFile(tabella, QDir(cartella).filePath(tabella.cName));
}

QString primoValoreIlleggibile(DBServer &tabella, int daRecord)
{
    const int record = tabella.firstUnreadableRecord(daRecord);
    if (record == 0)
        return QString();
    // Read the record the usual way too, so the driver names the value it
    // cannot read where it reports damage.
    if (tabella.goTo(record)) {
        for (int campo = 1; campo <= tabella.fieldCount(); ++campo)
            tabella.fieldGet(campo);
    }
    return alRecord(tabella.filePath(), record);
}

bool numeroLeggibile(const QString &testo)
{
    const QByteArray latin1 = testo.toLatin1();
    return DbfFormat::isNumberText(latin1.constData(), int(latin1.size()));
}

} // namespace TabellaDanneggiata
