// The orders of DBServer: NTX index files, the active order and seeking on it.
#include "runtime/DBServerPrivate.h"

#include <QFile>

bool DBServer::createIndex(const QString &indexFile, const QString &keyExpression)
{
    if (!d->ready())
        return false;
    d->writeBack();
    const int field = d->keyField(keyExpression);
    if (field < 0)
        return false;
    const QString path = d->indexPath(indexFile);
    // Like every NTX driver, a new index closes the others of this server.
    d->releaseOrders();
    auto order = std::make_shared<NtxOrder>(path, keyExpression.trimmed(), field,
        d->layout().fields[size_t(field)], d->layout().offsets[size_t(field)]);
    // One sentence that names the index once: the write says only why.
    const auto refused = [&](const QString &why) {
        return d->refuse(
            QStringLiteral("Impossibile creare l'indice \"%1\": %2.").arg(path, asClause(why)));
    };
    if (!d->table->build(*order))
        return refused(d->table->lastError());
    if (QString why; !order->writeFile(why))
        return refused(why);
    if (auto previous = d->table->order(path)) {
        // Servers that had the old file open follow the rebuilt one.
        *previous = *order;
        order = previous;
    } else {
        d->table->addOrder(order);
    }
    d->orders.push_back(order);
    d->active = 1;
    goTop();
    return true;
}

bool DBServer::indexIsCurrent(const QString &indexFile, const QString &keyExpression) const
{
    if (!d->ready())
        return false;
    const int field = NtxOrder::fieldOfExpression(keyExpression, d->layout());
    if (field < 0)
        return false;
    const QString path = d->indexPath(indexFile);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    NtxOrder order(path, keyExpression.trimmed(), field, d->layout().fields[size_t(field)],
        d->layout().offsets[size_t(field)]);
    QByteArray image;
    QString why;
    // Byte for byte: any other program reading the file finds what createIndex would write.
    return d->table->build(order) && order.image(image, why) && file.size() == image.size()
        && file.readAll() == image;
}

bool DBServer::setIndex(const QString &indexFile)
{
    if (!d->ready())
        return false;
    d->writeBack();
    const QString path = d->indexPath(indexFile);
    for (size_t i = 0; i < d->orders.size(); ++i) {
        if (d->orders[i]->filePath() == path)
            return true;
    }
    auto order = d->table->order(path);
    if (!order) {
        if (!QFileInfo(path).isFile())
            return d->refuse(QStringLiteral("L'indice \"%1\" non esiste.").arg(path));
        QString expression, why;
        if (!NtxOrder::readExpression(path, expression, why))
            return d->refuse(QStringLiteral("Impossibile aprire l'indice: %1").arg(why));
        const int field = NtxOrder::fieldOfExpression(expression, d->layout());
        if (field < 0)
            return d->refuse(QStringLiteral("L'indice \"%1\" ha una chiave non valida (\"%2\").")
                                 .arg(path, expression));
        order = std::make_shared<NtxOrder>(path, expression, field,
            d->layout().fields[size_t(field)], d->layout().offsets[size_t(field)]);
        // The order is rebuilt from the records, so a stale file cannot mislead.
        if (!d->table->build(*order))
            return d->refuse(d->table->lastError());
        order->markClean(); // rewritten at the first change, not by merely reading
        d->table->addOrder(order);
    }
    d->orders.push_back(order);
    if (d->active == 0)
        d->active = 1;
    goTop();
    return true;
}

bool DBServer::setMemoryOrder(const QString &keyExpression)
{
    if (!d->ready())
        return false;
    d->writeBack();
    const int field = d->keyField(keyExpression);
    if (field < 0)
        return false;
    auto order = d->table->memoryOrder(field, keyExpression);
    if (!order)
        return d->refuse(d->table->lastError());
    size_t i = 0;
    while (i < d->orders.size() && d->orders[i] != order)
        ++i;
    if (i == d->orders.size())
        d->orders.push_back(order);
    d->active = int(i) + 1;
    goTop();
    return true;
}

bool DBServer::prepareMemoryOrder(const QString &keyExpression)
{
    if (!d->ready())
        return false;
    const int field = NtxOrder::fieldOfExpression(keyExpression, d->layout());
    return field >= 0 && d->table->memoryOrder(field, keyExpression) != nullptr;
}

bool DBServer::setOrder(int number)
{
    if (!d->ready() || number < 0 || number > int(d->orders.size()))
        return false;
    d->writeBack();
    d->active = number;
    return true;
}

int DBServer::order() const
{
    return d->ready() ? d->active : 0;
}
int DBServer::orderCount() const
{
    return d->ready() ? int(d->orders.size()) : 0;
}

void DBServer::clearOrders()
{
    if (!d->ready())
        return;
    d->writeBack();
    d->releaseOrders();
}

bool DBServer::seek(const QVariant &key, bool softSeek)
{
    if (!d->ready())
        return false;
    if (!d->writeBack())
        return false; // the record keeps its unsaved change
    notify(NotifyIntentToMove);
    d->found = false;
    NtxOrder *o = d->activeOrder();
    if (!o) {
        d->phantom();
        return d->refuse(
            QStringLiteral("Ricerca in \"%1\" senza indice attivo.").arg(d->table->path()));
    }
    bool partial = false;
    const std::string k = o->keyOfValue(key, &partial);
    const int n = d->count();
    int p = o->lowerBound(k);
    p = d->visibleFrom(o, p, 1);
    // Found only when the record is read: one the file does not give is
    // neither found nor absent (failedReads() tells it apart).
    if (p < n && o->keyStartsWith(p, k))
        d->found = d->load(o->recordAt(p));
    else if (softSeek && p < n)
        // The answer of a soft seek is whether the key itself was found: it
        // was not, whatever the landing. A next record the file does not
        // give leaves the blank record past the end current, counted in
        // failedReads() and said in status(), where the caller looks.
        static_cast<void>(d->load(o->recordAt(p)));
    else
        d->phantom();
    d->bof = false;
    notify(NotifyRecordChange);
    return d->found;
}

bool DBServer::found() const
{
    return d->ready() && d->found;
}
