// Whole-table operations of DBServer: copying to a new table and appending
// delimited text.
#include "runtime/DBServerPrivate.h"
#include "runtime/StrictCsv.h"
#include "runtime/TableFileWriter.h"
#include "runtime/TablePaths.h"
#include "runtime/WholeFile.h"
#include "runtime/XBaseFunctions.h"

#include <QFile>
#include <cstring>

namespace {
// One cell into its field; false when a number does not fit or a date is bad
// (the field then stays blank).
bool putCell(const DBField &field, const QString &cell, char *out)
{
    switch (field.type) {
    case 'N':
    case 'F': {
        // Like a text cell, a number keeps only the field's width of characters.
        const QString t = cell.trimmed().left(field.length);
        if (t.isEmpty())
            return true;
        return DbfFormat::formatNumber(Val(t), field.length, field.decimals, out);
    }
    case 'D': {
        // Read whole: cut to eight characters, "01/03/2024" would lose its century.
        const QString t = cell.trimmed();
        if (t.isEmpty())
            return true;
        const QDate d = t.contains(QLatin1Char('/')) ? CToD(t) : SToD(t);
        if (!d.isValid())
            return false;
        std::memcpy(out, DToS(d).toLatin1().constData(), 8);
        return true;
    }
    default: {
        QString why;
        return DbfFormat::encode(field, cell, out, why);
    }
    }
}
} // namespace

bool DBServer::copyDB(const QString &target) const
{
    QStringList all;
    if (d->ready()) {
        for (const DBField &f : d->layout().fields)
            all << f.name;
    }
    return copyDB(target, all);
}

bool DBServer::copyDB(const QString &target, const QStringList &fields) const
{
    if (!d->ready())
        return false;
    QString path = resolveFilePath(target);
    if (FileSpec(path).extension().isEmpty())
        path = resolveFilePath(path + QStringLiteral(".dbf"));
    if (TablePaths::sameFile(path, d->table->path()))
        return d->refuse(QStringLiteral("Impossibile copiare \"%1\" su se stessa.").arg(path));
    QByteArray bytes;
    if (!copyDBBytes(bytes, fields))
        return false;
    QString why;
    if (!writeTableFile(path, bytes, why))
        return d->refuse(QStringLiteral("Impossibile copiare la tabella: %1.").arg(why));
    return true;
}

bool DBServer::copyDBBytes(QByteArray &bytes) const
{
    QStringList all;
    if (d->ready()) {
        for (const DBField &f : d->layout().fields)
            all << f.name;
    }
    return copyDBBytes(bytes, all);
}

bool DBServer::copyDBBytes(QByteArray &bytes, const QStringList &fields) const
{
    if (!d->ready())
        return false;
    // A copy holds every record of the table or is not made: of a damaged
    // file it would hold only those the header counts or the file holds
    // whole, whichever is fewer, and pass for the table.
    if (const QString why = d->table->damage(); !why.isEmpty())
        return d->refuse(why);
    // A change the file did not take would be missing from the copy.
    if (!d->writeBack())
        return false;
    const auto &source = d->layout();
    DBStructure structure;
    std::vector<int> from;
    for (const QString &name : fields) {
        const int pos = fieldPos(name);
        if (pos == 0)
            return d->refuse(QStringLiteral("Impossibile copiare \"%1\": il campo %2 non esiste.")
                                 .arg(d->table->path(), name));
        structure.push_back(source.fields[size_t(pos - 1)]);
        from.push_back(pos - 1);
    }
    const DbfFormat::Layout layout = DbfFormat::makeLayout(structure);
    QByteArray records;
    QByteArray rec(source.recordLength, ' ');
    const int n = d->count();
    records.reserve(qsizetype(n) * layout.recordLength);
    QByteArray out(layout.recordLength, ' ');
    int kept = 0;
    for (int r = 1; r <= n; ++r) {
        // A record the disk does not give ends the copy, never skipped.
        if (!d->table->read(r, rec.data()))
            return d->refuse(d->table->lastError());
        if (rec.at(0) == DbfFormat::kDeleted)
            continue;
        for (size_t i = 0; i < from.size(); ++i) {
            const size_t f = size_t(from[i]);
            std::memcpy(out.data() + layout.offsets[i], rec.constData() + source.offsets[f],
                size_t(source.fields[f].length));
        }
        records += out;
        ++kept;
    }
    bytes = tableFileBytes(layout, records, kept);
    return true;
}

int DBServer::appendDelimited(const QString &textFile, QChar delimiter)
{
    if (!d->ready())
        return -1;
    if (d->readOnly) {
        d->refuse(d->readOnlyMessage());
        return -1;
    }
    if (const QString why = d->table->damage(); !why.isEmpty()) {
        d->refuse(why);
        return -1;
    }
    const QString path = resolveFilePath(textFile);
    QByteArray bytes;
    QString why;
    if (!readFileWhole(path, bytes, why)) {
        d->refuse(QStringLiteral("Impossibile leggere \"%1\": %2.").arg(path, why));
        return -1;
    }
    const QString text = StrictCsv::decodeText(bytes);
    if (!d->writeBack())
        return -1; // the current record keeps a change the file did not take
    notify(NotifyIntentToMove);
    const auto &layout = d->layout();
    QByteArray rec(layout.recordLength, ' ');
    QStringList problems;
    int appended = 0;
    // All or nothing: a failure part-way takes back the records already
    // added, so the table holds what it held before and no half of a file.
    const int before = d->count();
    const auto takeBack = [this, before](const QString &why) {
        if (d->table->truncate(before, d.get()))
            d->refuse(asSentence(why));
        else
            d->refuse(QStringLiteral("%1 (i record già aggiunti restano: %2).")
                          .arg(asSentence(why).chopped(1), asClause(d->table->lastError())));
        notify(NotifyFileChange);
        return -1;
    };
    int lineNo = 0;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        ++lineNo;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue; // blank lines (a final one above all) carry no record
        const QStringList cells = StrictCsv::splitCells(line.toString(), delimiter);
        rec.fill(' ');
        for (size_t f = 0; f < layout.fields.size() && f < size_t(cells.size()); ++f) {
            const DBField &field = layout.fields[f];
            if (!putCell(field, cells.at(qsizetype(f)), rec.data() + layout.offsets[f])) {
                std::memset(rec.data() + layout.offsets[f], ' ', size_t(field.length));
                problems << QStringLiteral("riga %1, campo %2: \"%3\"")
                                .arg(lineNo)
                                .arg(field.name, cells.at(qsizetype(f)).trimmed());
            }
        }
        if (d->table->append(rec.constData(), d.get()) == 0)
            return takeBack(QStringLiteral("Impossibile aggiungere record: %1")
                                .arg(asClause(d->table->lastError())));
        ++appended;
    }
    if (!d->table->flush())
        return takeBack(d->table->lastError());
    // The records are in the file: one that cannot be read back is said,
    // and the cursor is past the end.
    if (appended > 0)
        static_cast<void>(d->load(d->count()));
    if (!problems.isEmpty())
        d->report(QStringLiteral("Valori non validi in \"%1\", lasciati vuoti: %2.")
                      .arg(path, problems.mid(0, 5).join(QStringLiteral("; "))));
    notify(NotifyFileChange);
    return appended;
}

int DBServer::firstUnreadableRecord(int from)
{
    if (!d->ready())
        return 0;
    const DbfFormat::Layout &layout = d->layout();
    QByteArray rec(layout.recordLength, ' ');
    std::vector<RecentMonth> months(layout.fields.size()); // dates come in order
    for (int r = qMax(from, 1); r <= d->count(); ++r) {
        if (!d->table->read(r, rec.data()))
            return r;
        if (rec.at(0) == DbfFormat::kDeleted)
            continue;
        for (size_t f = 0; f < layout.fields.size(); ++f) {
            const DBField &field = layout.fields[f];
            const char *text = rec.constData() + layout.offsets[f];
            double number;
            QDate date;
            const bool readable = field.type == 'N' || field.type == 'F'
                ? DbfFormat::readNumber(text, field.length, number)
                : field.type != 'D' || months[f].read(text, field.length, date);
            if (!readable)
                return r;
        }
    }
    return 0;
}
