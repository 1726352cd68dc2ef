#include "session/ProvinceTableRepair.h"

#include "runtime/DBServer.h"
#include "runtime/FileSpec.h"
#include "runtime/TableSalvage.h"
#include "runtime/WholeFile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/file.h>

namespace {

const QString kTable = QStringLiteral("Province.IRR");
const QString kIndex = QStringLiteral("Province.ntx");
const QString kKey = QStringLiteral("_Field->Nome");

bool writeWhole(const QString &path, const QByteArray &bytes, QString &error)
{
    return saveFileWhole(path, bytes, error);
}

// What is wrong with the file, told as found (before the repair) or as it was.
QString fault(const TableSalvage::Finding &f, bool past)
{
    if (!f.isTable)
        return QStringLiteral("%1 (%2)").arg(past ? "era illeggibile" : "è illeggibile", f.error);
    if (f.wholeRecords == f.headerCount) // what lies beyond the records is no record
        return (past ? QStringLiteral("era danneggiata (il file conteneva dati estranei dopo i %1 "
                                      "record che l'intestazione contava)")
                     : QStringLiteral("è danneggiata (il file contiene dati estranei dopo i %1 "
                                      "record che l'intestazione conta)"))
            .arg(f.headerCount);
    return (past ? QStringLiteral("era danneggiata (l'intestazione contava %1 record, il file ne "
                                  "conteneva %2 interi)")
                 : QStringLiteral("è danneggiata (l'intestazione conta %1 record, il file ne "
                                  "contiene %2 interi)"))
        .arg(f.headerCount)
        .arg(f.wholeRecords);
}

} // namespace

ProvinceTableRepair::ProvinceTableRepair(const QString &dataDir, const QString &shippedTables)
    : m_dataDir(dataDir)
    , m_shippedTables(shippedTables)
{
}

bool ProvinceTableRepair::run()
{
    m_report.clear();
    m_copy.clear();
    const QString path = resolveFilePath(m_dataDir + kTable);
    if (!QFileInfo(path).isFile())
        return false;
    switch (mendStructure(path)) {
    case Mend::Failed:
    case Mend::Busy:
        return false;
    case Mend::Sound:
    case Mend::Mended:
        break;
    }
    return packAndIndex(path);
}

// Works on the file's bytes, before the driver opens it: the driver would
// read only what the header counts, and a pack would then cut the rest away.
ProvinceTableRepair::Mend ProvinceTableRepair::mendStructure(const QString &path)
{
    const QString name = QFileInfo(path).fileName(); // as the user sees it in the folder
    QFile file(path);
    const bool writable = file.open(QIODevice::ReadWrite);
    if (!writable && !file.open(QIODevice::ReadOnly))
        return Mend::Sound; // the driver's open says why, as for any table
    // Held as the driver holds a table it packs: nobody else may have it open.
    if (::flock(file.handle(), LOCK_EX | LOCK_NB) != 0)
        return Mend::Busy;
    // Whole or not at all: a read the disk stops part-way would pass for a
    // file cut short, to be mended from the part that was read.
    QByteArray bytes;
    QString unread;
    if (!readFileWhole(path, bytes, unread)) {
        m_report = QStringLiteral("La tabella delle province \"%1\" non si può leggere per intero "
                                  "(%2): non è stata controllata né riparata.")
                       .arg(name, unread);
        return Mend::Failed;
    }
    const TableSalvage::Finding finding = TableSalvage::inspect(bytes);
    if (finding.isTable && !finding.damaged())
        return Mend::Sound;

    const QString shipped
        = m_shippedTables.isEmpty() ? QString() : resolveFilePath(m_shippedTables + "/" + kTable);
    const bool replace = finding.wholeRecords == 0 && QFileInfo(shipped).isFile();
    const QString what = fault(finding, false);
    if (!finding.isTable && !replace) {
        m_report = QStringLiteral("La tabella delle province \"%1\" %2 e non è stato possibile "
                                  "ripararla.")
                       .arg(name, what);
        return Mend::Failed;
    }
    if (!writable) {
        m_report = QStringLiteral("La tabella delle province \"%1\" %2, ma il file è in sola "
                                  "lettura e non è stato riparato.")
                       .arg(name, what);
        return Mend::Failed;
    }

    // The damaged file is kept as it was before anything is written, so
    // nothing the user had is lost even where the repair drops it.
    const QString copy = freeCopyName();
    QString error;
    if (!writeWhole(copy, bytes, error)) {
        m_report = QStringLiteral("La tabella delle province \"%1\" %2, ma non è stata riparata: "
                                  "impossibile conservarne una copia in \"%3\" (%4).")
                       .arg(name, what, QDir::toNativeSeparators(copy), error);
        return Mend::Failed;
    }
    m_copy = copy;

    QByteArray repaired;
    if (replace) {
        // The shipped table read whole, or nothing of it written.
        QString why;
        if (!readFileWhole(shipped, repaired, why) || repaired.isEmpty()) {
            repaired.clear();
            error = why.isEmpty()
                ? QStringLiteral("impossibile leggere \"%1\"").arg(shipped)
                : QStringLiteral("impossibile leggere \"%1\": %2").arg(shipped, why);
        }
    } else {
        repaired = TableSalvage::mended(bytes, finding, QDate::currentDate());
    }
    if (repaired.isEmpty() || !writeWhole(path, repaired, error)) {
        // The table is as it was; the copy stays, harmless, for the user.
        m_report = QStringLiteral("La tabella delle province \"%1\" %2, ma non è stato possibile "
                                  "ripararla (%3); il file danneggiato è stato conservato come "
                                  "\"%4\".")
                       .arg(name, what, error, QDir::toNativeSeparators(copy));
        return Mend::Failed;
    }
    const QString how = replace
        ? QStringLiteral("è stata sostituita con quella distribuita con il programma")
        : QStringLiteral("è stata riparata con i record interi recuperati (%1)")
              .arg(finding.wholeRecords);
    m_report = QStringLiteral("La tabella delle province \"%1\" %2: %3. Il file danneggiato è "
                              "stato conservato come \"%4\".")
                   .arg(name, fault(finding, true), how, QDir::toNativeSeparators(copy));
    return Mend::Mended;
}

bool ProvinceTableRepair::packAndIndex(const QString &path)
{
    DBServer province(path, false);
    if (!province.isOpen())
        return false;
    bool packed = true;
    if (!province.isReadOnly()) {
        bool anyDeleted = false;
        for (int r = 1; r <= province.recCount() && !anyDeleted; ++r)
            anyDeleted = province.goTo(r) && province.deleted();
        // A table with nothing to remove is left as it is, its date included.
        if (anyDeleted)
            packed = province.pack();
    }
    const QString index = resolveFilePath(m_dataDir + kIndex);
    const bool indexed = province.indexIsCurrent(index, kKey) || province.createIndex(index, kKey);
    province.close();
    return packed && indexed;
}

QString ProvinceTableRepair::freeCopyName() const
{
    // Dated, numbered when a copy of the same day is already there; the
    // extension stays, so renaming it back gives the table as it was.
    const QString stem = m_dataDir + QStringLiteral("Province-danneggiata-")
        + QDate::currentDate().toString("yyyyMMdd");
    QString name = stem + QStringLiteral(".IRR");
    for (int n = 2; QFileInfo::exists(resolveFilePath(name)); ++n)
        name = stem + QStringLiteral("-%1.IRR").arg(n);
    return name;
}
