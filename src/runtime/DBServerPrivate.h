#pragma once

#include "runtime/DBServer.h"
#include "runtime/DBTable.h"
#include "runtime/DriverErrors.h"
#include "runtime/DriverMessages.h"
#include "runtime/FileSpec.h"
#include "runtime/NumberShapes.h"
#include "runtime/RecentMonth.h"
#include "runtime/RuntimeSettings.h"

#include <QFileInfo>
#include <QSet>
#include <array>

// The cursor state of one server over its shared table.
struct DBServer::Private : TableClient
{
    explicit Private(DBServer *server)
        : q(server)
    {
    }

    DBServer *q;
    std::shared_ptr<DBTable> table;
    bool shared = true;
    bool readOnly = false;
    QString status;
    OpenFailure openFailure = OpenFailure::None;
    QByteArray rec; // the current record, flag byte first
    bool dirty = false;
    int recNo = 0;
    // Where this cursor was when it began a group (0: past the end), and
    // which group (DBTable::groupSerial), for an abort of that group to take
    // it back there.
    int groupStart = 0;
    quint64 startedGroup = 0;
    bool eof = true;
    bool bof = true;
    bool found = false;
    int suspended = 0;
    bool watched = false; // something was ever connected to notified()
    std::vector<std::shared_ptr<NtxOrder>> orders;
    int active = 0;
    std::vector<QString> aliases;
    struct RecentTexts
    {
        std::array<QString, 4> texts;
        // The field bytes each text was decoded from: the same bytes decode
        // to the same text, and comparing bytes is cheaper than decoding.
        std::array<QByteArray, 4> bytes;
        size_t next = 0;
    };
    std::vector<RecentTexts> recentTexts; // per field: the last texts read from it
    std::vector<RecentMonth> recentMonths; // per field: the month of its last date
    std::vector<NumberShapes> numberShapes; // per field: the shapes of its last numbers
    quint64 binding = 0; // see DBServer::binding()
    QSet<quint64> damagedReported; // (record << 16 | field) already said damaged
    int damagedReads = 0; // values read that were damaged, repeats included
    int failedReads = 0; // records the cursor could not read from the file

    bool mark(char flag, int code);
    // fieldGet for all but a plain number on a real record.
    [[gnu::noinline]] QVariant otherValue(int pos, const DBField &field, const char *text);
    const QString &recentText(int pos, const DBField &field, const char *text);
    bool rewrite(bool zapAll);

    bool ready() const { return table != nullptr; }
    int count() const { return table->count(); }
    const DbfFormat::Layout &layout() const { return table->layout(); }
    NtxOrder *activeOrder() const
    {
        return active > 0 ? orders[size_t(active - 1)].get() : nullptr;
    }
    int recAt(const NtxOrder *o, int p) const { return o ? o->recordAt(p) : p + 1; }
    int posOf(const NtxOrder *o, int r) const { return o ? o->positionOf(r) : r - 1; }
    bool hidden(int r) const { return RuntimeSettings::deletedHidden() && table->isDeleted(r); }

    // Every report is a sentence of its own, the table's clauses ("errore di
    // scrittura in ...") included: it may be shown as it is.
    void report(const QString &message)
    {
        status = asSentence(message);
        reportError(status);
    }

    // Why a change is refused: the caller asked to only read, the file
    // itself cannot be written (a reference table installed read-only), or
    // the driver serves it for reading only (see DBTable::readOnlyReason).
    QString readOnlyMessage() const
    {
        if (!table->readOnlyReason().isEmpty())
            return QStringLiteral("La tabella \"%1\" si apre in sola lettura: %2.")
                .arg(table->path(), table->readOnlyReason());
        if (table->isWritable())
            return QStringLiteral("La tabella \"%1\" è aperta in sola lettura.").arg(table->path());
        return QStringLiteral("Il file \"%1\" non si può modificare: è in sola lettura.")
            .arg(table->path());
    }

    bool refuse(const QString &message)
    {
        report(message);
        return false;
    }

    // Makes record r current. A record the file does not give leaves the
    // blank record past the end current instead, never taken for r's
    // values: false, counted and said.
    [[nodiscard]] bool load(int r)
    {
        if (!table->read(r, rec.data()))
            return unreadable();
        recNo = r;
        eof = false;
        dirty = false;
        return true;
    }

    bool unreadable()
    {
        ++failedReads;
        report(table->lastError());
        phantom();
        return false;
    }

    // Loads the first visible record from position p on, or the phantom
    // record past the end: false only when a record on the way could not
    // be read. Each record is read once, its deletion mark seen in the copy
    // loaded: a walk does this for every record.
    [[nodiscard]] bool loadNextVisible(const NtxOrder *o, int p)
    {
        const bool hide = RuntimeSettings::deletedHidden();
        for (const int n = count(); p < n; ++p) {
            const int r = recAt(o, p);
            if (!table->read(r, rec.data()))
                return unreadable();
            if (!hide || rec.at(0) != DbfFormat::kDeleted) {
                recNo = r;
                eof = false;
                dirty = false;
                return true;
            }
        }
        phantom();
        return true;
    }

    void phantom()
    {
        rec.fill(' ');
        recNo = count() + 1;
        eof = true;
        dirty = false;
    }

    // A changed record goes back to the file before the cursor leaves it.
    bool writeBack()
    {
        if (!dirty || eof)
            return true;
        // The change stays pending when the write fails, so it is not lost
        // and the cursor does not leave the record behind it.
        if (!table->write(recNo, rec.constData(), this))
            // The table's reason names its file.
            return refuse(QStringLiteral("Impossibile salvare il record %1: %2.")
                              .arg(recNo)
                              .arg(asClause(table->lastError())));
        dirty = false;
        return true;
    }

    // A damaged value reads as null, never as 0 or a blank date, and is
    // said once per record and field, however often a grid repaints it.
    void reportDamaged(int pos, const DBField &field, const char *text)
    {
        ++damagedReads;
        const quint64 cell = (quint64(quint32(recNo)) << 16) | quint64(pos);
        if (!damagedReported.contains(cell)) {
            damagedReported.insert(cell);
            report(QStringLiteral("Tabella %1 danneggiata al record %2: il campo %3 contiene "
                                  "\"%4\", che non è %5.")
                       .arg(QFileInfo(table->path()).fileName())
                       .arg(recNo)
                       .arg(field.name, QString::fromLatin1(text, field.length).trimmed(),
                           field.type == 'D' ? QStringLiteral("una data")
                                             : QStringLiteral("un numero")));
        } else {
            status = QStringLiteral("Tabella %1 danneggiata al record %2.")
                         .arg(QFileInfo(table->path()).fileName())
                         .arg(recNo);
        }
    }

    // First visible position from p in direction step; -1 or count() when none.
    int visibleFrom(const NtxOrder *o, int p, int step) const
    {
        const int n = count();
        while (p >= 0 && p < n && hidden(recAt(o, p)))
            p += step;
        return p;
    }

    void tableChanged(int r) override
    {
        if (eof) {
            recNo = count() + 1;
        } else if (r == 0 || r == recNo) {
            if (recNo > count())
                phantom();
            else if (!dirty)
                // Counted and said: the next move, or failedReads(), tells.
                static_cast<void>(load(recNo));
        }
        q->notify(NotifyFileChange);
    }

    // The field a key expression orders by; -1, refused and said, when the
    // expression names no field of the table.
    int keyField(const QString &keyExpression)
    {
        const int field = NtxOrder::fieldOfExpression(keyExpression, layout());
        if (field < 0)
            refuse(QStringLiteral("Chiave \"%1\" non valida per la tabella \"%2\".")
                       .arg(keyExpression, table->path()));
        return field;
    }

    QString indexPath(const QString &name) const
    {
        QString p = name;
        p.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (FileSpec(p).extension().isEmpty())
            p += QStringLiteral(".ntx");
        if (!p.contains(QLatin1Char('/')))
            p = QFileInfo(table->path()).absolutePath() + QLatin1Char('/') + p;
        return resolveFilePath(p);
    }

    // Writes orders that only this server still holds before letting them go.
    void releaseOrders()
    {
        for (auto &o : orders) {
            QString why;
            if (o.use_count() == 1 && o->isDirty() && !o->write(why))
                report(why);
        }
        orders.clear();
        active = 0;
    }
};
