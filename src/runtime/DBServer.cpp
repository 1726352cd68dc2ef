#include "runtime/DBServer.h"

#include "runtime/Cp850.h"
#include "runtime/DBServerPrivate.h"
#include "runtime/TablePaths.h"

#include <QMetaMethod>

#include <atomic>
#include <cstring>

namespace {
quint64 nextBinding()
{
    static std::atomic<quint64> last { 0 };
    return ++last;
}
} // namespace

DBServer::DBServer()
    : d(std::make_unique<Private>(this))
{
}

DBServer::DBServer(const QString &file, std::optional<bool> shared, bool readOnly)
    : d(std::make_unique<Private>(this))
{
    // A constructor has no answer: isOpen() and status() are it.
    static_cast<void>(open(file, shared, readOnly));
}

DBServer::~DBServer()
{
    close();
}

DBServer::ErrorHook DBServer::setErrorHook(ErrorHook hook)
{
    return setDriverErrorHook(std::move(hook));
}

bool DBServer::open(const QString &file, std::optional<bool> shared, bool readOnly)
{
    close();
    d->status.clear();
    d->openFailure = OpenFailure::None;
    d->damagedReported.clear();
    d->shared = shared.value_or(!RuntimeSettings::exclusive());
    d->readOnly = readOnly;
    const QString path = TablePaths::tablePath(file);
    QString why;
    d->table = DBTable::acquire(path, !d->shared, !readOnly, why, &d->openFailure);
    if (!d->table) {
        d->report(QStringLiteral("Impossibile aprire la tabella \"%1\": %2.").arg(path, why));
        return false;
    }
    return attachToTable(readOnly);
}

bool DBServer::openBeside(const DBServer &owner, bool readOnly)
{
    close();
    d->status.clear();
    if (!owner.d->ready() || &owner == this)
        return false;
    d->shared = owner.d->shared;
    d->table = owner.d->table;
    // A cursor beside a read-only owner is read-only as well.
    return attachToTable(readOnly || owner.d->readOnly);
}

bool DBServer::attachToTable(bool readOnly)
{
    // A file that cannot be written is served read-only: reading it works,
    // a change says why it is refused.
    d->readOnly = readOnly || !d->table->isWritable();
    if (d->table->clientCount() == 0) {
        // Once per open of the file, not per server.
        if (!d->table->journalNotice().isEmpty())
            reportError(d->table->journalNotice());
        if (!d->table->damage().isEmpty())
            reportError(d->table->damage());
    }
    d->table->addClient(d.get());
    d->binding = nextBinding();
    d->rec = QByteArray(d->table->recordLength(), ' ');
    d->aliases.assign(d->layout().fields.size(), QString());
    d->recentTexts.assign(d->layout().fields.size(), Private::RecentTexts());
    d->recentMonths.assign(d->layout().fields.size(), RecentMonth());
    d->numberShapes.assign(d->layout().fields.size(), NumberShapes());
    d->found = false;
    goTop();
    return true;
}

void DBServer::close()
{
    if (!d->ready())
        return;
    d->writeBack();
    d->releaseOrders();
    if (!d->table->flush())
        d->report(d->table->lastError());
    d->table->removeClient(d.get());
    d->table.reset();
    d->binding = nextBinding();
    d->recNo = 0;
    d->eof = d->bof = true;
    d->dirty = false;
    d->found = false;
    notify(NotifyClose);
}

bool DBServer::isOpen() const
{
    return d->ready();
}
bool DBServer::isShared() const
{
    return d->shared;
}
bool DBServer::isReadOnly() const
{
    return d->readOnly;
}
QString DBServer::status() const
{
    return d->status;
}
OpenFailure DBServer::openFailure() const
{
    return d->openFailure;
}
QString DBServer::damage() const
{
    return d->ready() ? d->table->damage() : QString();
}

int DBServer::damagedReads() const
{
    return d->damagedReads;
}

int DBServer::failedReads() const
{
    return d->failedReads;
}

QString DBServer::filePath() const
{
    return d->ready() ? d->table->path() : QString();
}

bool DBServer::goTop()
{
    if (!d->ready())
        return false;
    if (!d->writeBack())
        return false; // the record keeps its unsaved change
    notify(NotifyIntentToMove);
    d->table->refresh();
    const NtxOrder *o = d->activeOrder();
    const int p = d->visibleFrom(o, 0, 1);
    bool read = true;
    if (p < d->count()) {
        read = d->load(d->recAt(o, p));
        d->bof = false;
    } else {
        d->phantom();
        d->bof = true;
    }
    notify(NotifyGoTop);
    return read;
}

std::vector<int> DBServer::liveRecords()
{
    std::vector<int> records;
    if (!d->ready())
        return records;
    d->table->refresh(); // as goTop: records other programs appended count too
    const int n = d->count();
    records.reserve(size_t(n));
    const bool hide = RuntimeSettings::deletedHidden();
    QByteArray rec(d->table->recordLength(), ' ');
    for (int r = 1; r <= n; ++r) {
        // A walk ends at a record it cannot read; so does the list, which
        // counts and says it as a move does.
        if (!d->table->read(r, rec.data())) {
            ++d->failedReads;
            d->report(d->table->lastError());
            break;
        }
        if (!hide || rec.at(0) != DbfFormat::kDeleted)
            records.push_back(r);
    }
    return records;
}

bool DBServer::goBottom()
{
    if (!d->ready())
        return false;
    if (!d->writeBack())
        return false; // the record keeps its unsaved change
    notify(NotifyIntentToMove);
    d->table->refresh();
    const NtxOrder *o = d->activeOrder();
    const int p = d->visibleFrom(o, d->count() - 1, -1);
    bool read = true;
    if (p >= 0) {
        read = d->load(d->recAt(o, p));
        d->bof = false;
    } else {
        d->phantom();
        d->bof = true; // an empty table: both ends at once
    }
    notify(NotifyGoBottom);
    return read;
}

bool DBServer::skip(int count)
{
    if (!d->ready())
        return false;
    if (!d->writeBack())
        return false; // the record keeps its unsaved change
    notify(NotifyIntentToMove);
    const NtxOrder *o = d->activeOrder();
    const int n = d->count();
    bool read = true;
    if (count == 0) {
        if (!d->eof)
            read = d->load(d->recNo); // re-read the current record
    } else if (count > 0) {
        d->bof = false;
        for (int i = 0; read && i < count && !d->eof; ++i)
            read = d->loadNextVisible(o, d->posOf(o, d->recNo) + 1);
    } else {
        // In 64 bits: the count may be INT_MIN, whose negation an int cannot hold.
        for (qint64 i = 0; read && i < -qint64(count); ++i) {
            const int from = d->eof ? n - 1 : d->posOf(o, d->recNo) - 1;
            const int p = d->visibleFrom(o, from, -1);
            if (p < 0) {
                // Before the first record: stay on the first visible one.
                const int first = d->visibleFrom(o, 0, 1);
                if (first < n)
                    read = d->load(d->recAt(o, first));
                else
                    d->phantom();
                d->bof = true;
                break;
            }
            read = d->load(d->recAt(o, p));
            d->bof = false;
        }
    }
    notify(NotifyRecordChange);
    return read;
}

bool DBServer::goTo(int recNo)
{
    if (!d->ready())
        return false;
    if (!d->writeBack())
        return false; // the record keeps its unsaved change
    notify(NotifyIntentToMove);
    const bool inRange = recNo >= 1 && recNo <= d->count();
    bool read = false;
    if (inRange)
        read = d->load(recNo);
    else
        d->phantom();
    d->bof = false;
    notify(NotifyRecordChange);
    return read;
}

bool DBServer::eof() const
{
    return !d->ready() || d->eof;
}
bool DBServer::bof() const
{
    return !d->ready() || d->bof;
}
int DBServer::recNo() const
{
    return d->ready() ? d->recNo : 0;
}
int DBServer::recCount() const
{
    return d->ready() ? d->count() : 0;
}

bool DBServer::deleted() const
{
    return d->ready() && !d->eof && d->rec.at(0) == DbfFormat::kDeleted;
}

int DBServer::fieldCount() const
{
    return d->ready() ? int(d->layout().fields.size()) : 0;
}

int DBServer::fieldPos(const QString &name) const
{
    if (!d->ready())
        return 0;
    const auto &fields = d->layout().fields;
    // Callers nearly always spell the name as the file stores it.
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name == name)
            return int(i) + 1;
    }
    const QString n = name.trimmed();
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(n, Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    }
    for (size_t i = 0; i < d->aliases.size(); ++i) {
        if (!d->aliases[i].isEmpty() && d->aliases[i].compare(n, Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    }
    return 0;
}

quint64 DBServer::binding() const
{
    return d->binding;
}

QString DBServer::fieldName(int pos) const
{
    if (pos < 1 || pos > fieldCount())
        return {};
    return d->layout().fields[size_t(pos - 1)].name;
}

DBStructure DBServer::dbStruct() const
{
    return d->ready() ? d->layout().fields : DBStructure();
}

QVariant DBServer::fieldGet(int pos) const
{
    if (!d->ready())
        return {};
    const auto &layout = d->layout();
    if (pos < 1 || pos > int(layout.fields.size()))
        return {};
    const DBField &field = layout.fields[size_t(pos - 1)];
    const int offset = layout.offsets[size_t(pos - 1)];
    const char *text = d->rec.constData() + offset;
    // Numbers first and on their own: most fields of most tables are N, and
    // a scan reads every field of every record. A field with eight bytes
    // from its start within the record is read by the shapes of its last
    // numbers.
    if ((field.type == 'N' || field.type == 'F') && !d->eof) [[likely]] {
        double number = 0.0;
        const bool read = offset + 8 <= d->rec.size()
            ? d->numberShapes[size_t(pos - 1)].read(text, field.length, number)
            : DbfFormat::readNumber(text, field.length, number);
        if (read) [[likely]]
            return QVariant(number);
    }
    return d->otherValue(pos, field, text);
}

std::optional<DbfFormat::NumberDigits> DBServer::fieldDigits(int pos) const
{
    if (!d->ready())
        return std::nullopt;
    const auto &layout = d->layout();
    if (pos < 1 || pos > int(layout.fields.size()))
        return std::nullopt;
    const DBField &field = layout.fields[size_t(pos - 1)];
    if (field.type != 'N' && field.type != 'F')
        return std::nullopt;
    if (d->eof) // the phantom record is blank
        return DbfFormat::NumberDigits();
    const char *text = d->rec.constData() + layout.offsets[size_t(pos - 1)];
    DbfFormat::NumberDigits digits;
    if (DbfFormat::readDigits(text, field.length, digits))
        return digits;
    d->reportDamaged(pos, field, text);
    return std::nullopt;
}

QVariant DBServer::Private::otherValue(int pos, const DBField &field, const char *text)
{
    if (eof) // the phantom record is blank
        return DbfFormat::decode(field, text);
    // Each value is built once, in place: a copy more per field is a good
    // part of a scan's time.
    switch (field.type) {
    case 'N':
    case 'F': {
        double number = 0.0;
        if (DbfFormat::readNumber(text, field.length, number))
            return QVariant(number);
        break;
    }
    case 'D': {
        QDate date;
        if (recentMonths[size_t(pos - 1)].read(text, field.length, date)) [[likely]]
            return QVariant(date);
        break;
    }
    case 'C':
        return QVariant(recentText(pos, field, text));
    default:
        return DbfFormat::decode(field, text);
    }
    reportDamaged(pos, field, text);
    return {};
}

namespace {
// memcmp(a, b, n) == 0 inline, for the short texts of C fields: the call and
// its general loop cost more than the comparison.
bool sameBytes(const char *a, const char *b, size_t n)
{
    const auto same = [a, b](size_t at, auto width) {
        decltype(width) x;
        decltype(width) y;
        std::memcpy(&x, a + at, sizeof x);
        std::memcpy(&y, b + at, sizeof y);
        return x == y;
    };
    if (n >= 8) // the first and the last eight bytes, overlapping
        return same(0, quint64()) && same(n - 8, quint64())
            && (n <= 16 || std::memcmp(a + 8, b + 8, n - 16) == 0);
    if (n >= 4)
        return same(0, quint32()) && same(n - 4, quint32());
    for (size_t i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}
} // namespace

const QString &DBServer::Private::recentText(int pos, const DBField &field, const char *text)
{
    // Texts repeat from record to record (a code, an advice): one of the
    // last few read from this field is handed out again, shared, when the
    // bytes are the same.
    RecentTexts &recent = recentTexts[size_t(pos - 1)];
    const size_t length = size_t(field.length);
    for (size_t i = 0; i < recent.texts.size(); ++i) {
        const QByteArray &seen = recent.bytes[i];
        if (size_t(seen.size()) == length && sameBytes(seen.constData(), text, length))
            return recent.texts[i];
    }
    const size_t slot = recent.next;
    recent.next = (recent.next + 1) % recent.texts.size();
    recent.bytes[slot] = QByteArray(text, field.length);
    recent.texts[slot] = Cp850::toUnicode(text, field.length);
    return recent.texts[slot];
}

QVariant DBServer::fieldGet(const QString &name) const
{
    const int pos = fieldPos(name);
    if (pos == 0 && d->ready()) {
        // A misspelt name must not read as an empty value without a word.
        d->report(QStringLiteral("La tabella %1 non ha il campo %2.")
                      .arg(QFileInfo(d->table->path()).fileName(), name.trimmed()));
        return {};
    }
    return fieldGet(pos);
}

bool DBServer::fieldPut(int pos, const QVariant &value)
{
    if (!d->ready())
        return false;
    if (d->readOnly)
        return d->refuse(d->readOnlyMessage());
    if (pos < 1 || pos > fieldCount())
        return d->refuse(
            QStringLiteral("La tabella \"%1\" non ha il campo %2.").arg(d->table->path()).arg(pos));
    if (d->eof)
        return d->refuse(QStringLiteral("Nessun record corrente in \"%1\": scrittura rifiutata.")
                             .arg(d->table->path()));
    const auto &layout = d->layout();
    const DBField &field = layout.fields[size_t(pos - 1)];
    QString why;
    if (!DbfFormat::encode(field, value, d->rec.data() + layout.offsets[size_t(pos - 1)], why))
        return d->refuse(
            QStringLiteral("Record %1 di \"%2\": %3.").arg(d->recNo).arg(d->table->path(), why));
    d->dirty = true;
    notify(NotifyFieldChange);
    return true;
}

bool DBServer::fieldPut(const QString &name, const QVariant &value)
{
    const int pos = fieldPos(name);
    if (pos == 0 && d->ready())
        return d->refuse(
            QStringLiteral("La tabella \"%1\" non ha il campo %2.").arg(d->table->path(), name));
    return fieldPut(pos, value);
}

QByteArray DBServer::recordBytes() const
{
    return d->ready() ? d->rec : QByteArray();
}

bool DBServer::restoreRecord(const QByteArray &bytes)
{
    if (!d->ready())
        return false;
    if (d->readOnly)
        return d->refuse(d->readOnlyMessage());
    if (d->eof)
        return d->refuse(QStringLiteral("Nessun record corrente in \"%1\": scrittura rifiutata.")
                             .arg(d->table->path()));
    if (bytes.size() != d->rec.size())
        return d->refuse(QStringLiteral("Record %1 di \"%2\": la copia non ha la lunghezza del "
                                        "record.")
                             .arg(d->recNo)
                             .arg(d->table->path()));
    d->rec = bytes;
    d->dirty = true;
    notify(NotifyFieldChange);
    return true;
}

void DBServer::setFieldAlias(int pos, const QString &alias)
{
    if (pos >= 1 && pos <= int(d->aliases.size()))
        d->aliases[size_t(pos - 1)] = alias;
}

bool DBServer::append()
{
    if (!d->ready())
        return false;
    if (d->readOnly)
        return d->refuse(d->readOnlyMessage());
    if (!d->writeBack())
        return false; // the record keeps its unsaved change
    notify(NotifyIntentToMove);
    d->table->refresh(); // a new record goes after those other programs committed
    const QByteArray blank(d->table->recordLength(), ' ');
    const int r = d->table->append(blank.constData(), d.get());
    if (r == 0)
        return d->refuse(QStringLiteral("Impossibile aggiungere un record: %1.")
                             .arg(asClause(d->table->lastError())));
    d->rec = blank;
    d->recNo = r;
    d->eof = d->bof = false;
    d->dirty = false;
    d->found = false;
    notify(NotifyAppend);
    return true;
}

bool DBServer::commit()
{
    if (!d->ready())
        return false;
    bool ok = d->writeBack();
    if (!d->table->flush())
        ok = d->refuse(d->table->lastError());
    return ok;
}

bool DBServer::sync()
{
    if (!d->ready())
        return false;
    bool ok = d->writeBack();
    if (!d->table->sync())
        ok = d->refuse(d->table->lastError());
    return ok;
}

bool DBServer::beginAtomic()
{
    if (!d->ready())
        return false;
    // A change this cursor still holds belongs to what came before the
    // group; one it cannot write back starts no group, so that a caller told
    // "no" has nothing to end.
    if (!d->writeBack())
        return false;
    const bool outermost = !d->table->inAtomic();
    if (!d->table->beginAtomic())
        return d->refuse(d->table->lastError());
    if (outermost) {
        d->groupStart = d->eof ? 0 : d->recNo;
        d->startedGroup = d->table->groupSerial();
    }
    return true;
}

bool DBServer::endAtomic()
{
    if (!d->ready())
        return false;
    bool ok = d->writeBack();
    if (!d->table->endAtomic())
        ok = d->refuse(d->table->lastError());
    return ok;
}

bool DBServer::abortAtomic()
{
    if (!d->ready())
        return false;
    if (d->table->atomicDepth() != 1) {
        const QString why = d->table->inAtomic()
            ? QStringLiteral("si annulla solo dal livello più esterno del gruppo")
            : QStringLiteral("nessun gruppo di modifiche è in corso");
        return d->refuse(QStringLiteral("Impossibile annullare le modifiche a \"%1\": %2.")
                             .arg(d->table->path(), why));
    }
    // The change this cursor holds is part of what is abandoned.
    d->dirty = false;
    const bool began = d->startedGroup == d->table->groupSerial();
    const bool ok = d->table->abortAtomic();
    // Back where the group found this cursor, when it began it.
    if (began) {
        // A record the file no longer gives is counted and said: the table
        // is as before the group all the same.
        if (d->groupStart >= 1 && d->groupStart <= d->count())
            static_cast<void>(d->load(d->groupStart));
        else
            d->phantom();
        notify(NotifyRecordChange);
    }
    if (!ok)
        return d->refuse(QStringLiteral("Le modifiche a \"%1\" sono state annullate e la tabella è "
                                        "com'era, ma %2.")
                             .arg(d->table->path(), d->table->lastError()));
    return true;
}

bool DBServer::Private::mark(char flag, int code)
{
    if (!ready())
        return false;
    if (readOnly)
        return refuse(readOnlyMessage());
    if (eof)
        return refuse(QStringLiteral("Nessun record corrente in \"%1\".").arg(table->path()));
    rec[0] = flag;
    dirty = true;
    const bool ok = writeBack();
    if (ok && code)
        q->notify(code);
    return ok;
}

bool DBServer::deleteRecord()
{
    return d->mark(DbfFormat::kDeleted, NotifyDelete);
}

bool DBServer::recall()
{
    return d->mark(DbfFormat::kLive, NotifyFieldChange);
}

bool DBServer::Private::rewrite(bool zapAll)
{
    if (!ready())
        return false;
    if (readOnly)
        return refuse(readOnlyMessage());
    // A pack made without a change the file did not take would lose it, or
    // put it later on whatever record then holds its number. A zap keeps
    // nothing, such a change included.
    if (!zapAll && !writeBack())
        return false;
    if (!table->pack(zapAll, this)) {
        report(table->lastError());
        return false;
    }
    if (zapAll)
        dirty = false;
    q->goTop();
    q->notify(NotifyFileChange);
    return true;
}

bool DBServer::pack()
{
    return d->rewrite(false);
}
bool DBServer::zap()
{
    return d->rewrite(true);
}

void DBServer::suspendNotification()
{
    ++d->suspended;
}

void DBServer::resetNotification()
{
    if (d->suspended > 0)
        --d->suspended;
}

bool DBServer::notificationsSuspended() const
{
    return d->suspended > 0;
}

void DBServer::notify(int code)
{
    if (d->suspended == 0 && d->watched)
        emit notified(code);
}

void DBServer::connectNotify(const QMetaMethod &signal)
{
    // A walk over a table nobody watches (a scan, a computation) then skips
    // two signal emissions per record. Once watched, always sent: a watcher
    // that goes away costs only the emission.
    if (signal == QMetaMethod::fromSignal(&DBServer::notified))
        d->watched = true;
}
