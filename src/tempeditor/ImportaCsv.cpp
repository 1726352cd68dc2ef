#include "tempeditor/ImportaCsv.h"

#include "runtime/DBFileSpec.h"
#include "runtime/DBServer.h"
#include "runtime/DriverMessages.h"
#include "runtime/StrictCsv.h"

#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <vector>

namespace Pravello::ImportaCsv {

namespace {

    // The table's own field of that name, so a cell is held to what this
    // table can keep; an empty name when the table has no such field.
    DBField campo(const DBServer &table, const QString &name)
    {
        for (const DBField &f : table.dbStruct())
            if (f.name.compare(name, Qt::CaseInsensitive) == 0)
                return f;
        return {};
    }

    // The columns of the file as this table takes them; why not, when the
    // table lacks a field or has one of another kind.
    QString colonne(const DBServer &table, std::vector<StrictCsv::Column> &out)
    {
        const QString gradi
            = QStringLiteral("Numero con 1 decimale, il punto come segno decimale (es. 12.5)");
        out = {
            { .name = QStringLiteral("nr. progressivo"),
                .field = campo(table, QStringLiteral("NPROG")),
                .minimum = 1,
                .maximum = 366,
                .format = QStringLiteral("Numero con 0 decimali, da 1 a 366") },
            { .name = QStringLiteral("data"),
                .field = campo(table, QStringLiteral("DATA")),
                .format = QStringLiteral("GG/MM/AA o GG/MM/AAAA") },
            { .name = QStringLiteral("temp. max"),
                .field = campo(table, QStringLiteral("MAX")),
                .format = gradi },
            { .name = QStringLiteral("temp. min"),
                .field = campo(table, QStringLiteral("MIN")),
                .format = gradi },
        };
        for (const StrictCsv::Column &c : out) {
            const char atteso = c.name == QLatin1String("data") ? 'D' : 'N';
            if (c.field.name.isEmpty() || c.field.type != atteso)
                return QStringLiteral("La tabella \"%1\" non è una tabella delle temperature: "
                                      "manca il campo %2 del tipo giusto.")
                    .arg(table.filePath(), c.name);
        }
        return QString();
    }

    // The driver's own words on a group the file did not take; what it left
    // (nothing, or a journal the next open plays back) is in them.
    QString nonEseguita(const QString &nomeFile, const QString &why)
    {
        return QStringLiteral("Importazione di \"%1\" non eseguita: %2.")
            .arg(nomeFile, asClause(why));
    }

    // One line of the file that changes a record of the table.
    struct Modifica
    {
        int record = 0;
        int riga = 0;
        const StrictCsv::Row *valori = nullptr;
    };

} // namespace

bool CreaFileTemp(const QString &path, QString *error)
{
    DBFileSpec spec;
    const bool created = spec.create(path,
        { { QStringLiteral("NPROG"), 'C', 3, 0 }, { QStringLiteral("DATA"), 'C', 10, 0 },
            { QStringLiteral("MAX"), 'C', 5, 0 }, { QStringLiteral("MIN"), 'C', 5, 0 } });
    if (!created && error)
        *error = spec.error();
    return created;
}

Esito importa(DBServer &table, const QString &csvPath)
{
    Esito esito;
    std::vector<StrictCsv::Column> colonneCsv;
    esito.errore = colonne(table, colonneCsv);
    if (!esito.errore.isEmpty())
        return esito;
    // Every line is read before the table is touched: a refused file
    // changes nothing.
    const StrictCsv::Result letto = StrictCsv::read(csvPath, colonneCsv);
    if (!letto.error.isEmpty()) {
        esito.errore = letto.error;
        return esito;
    }

    DriverMessages messages;
    // The grid hears nothing while records change, then re-reads the table
    // once, from its first record, however the run ended.
    table.suspendNotification();
    const auto resume = qScopeGuard([&] {
        table.goTop();
        table.resetNotification();
        table.notify(NotifyFileChange);
    });

    // The first record of each day number, as a seek through an index on
    // NPROG would find it; later records of the same day keep their values.
    // A record the file does not give, the first included, may be a day of
    // the file's: its line must not be passed over as one for a day the
    // table lacks. Nor may a day number whose text is no number, which would
    // read as day 0.
    QHash<int, int> records;
    const int danneggiatiPrima = table.damagedReads();
    bool mosso = table.goTop();
    for (; mosso && !table.eof(); mosso = table.skip()) {
        const int day = qRound(table.fieldGet(QStringLiteral("NPROG")).toDouble());
        if (!records.contains(day))
            records.insert(day, table.recNo());
    }
    if (!mosso || table.damagedReads() > danneggiatiPrima) {
        esito.errore = nonEseguita(QFileInfo(csvPath).fileName(), messages.lastOr(table.status()));
        return esito;
    }
    std::vector<Modifica> modifiche;
    for (const StrictCsv::Row &row : letto.rows) {
        const auto found = records.constFind(qRound(row.values[0].toDouble()));
        if (found == records.constEnd())
            ++esito.ignorate; // the import never adds a day to the table
        else
            modifiche.push_back({ found.value(), row.line, &row });
    }
    const QString nomeFile = QFileInfo(csvPath).fileName();
    if (modifiche.empty()) {
        esito.errore = QStringLiteral("Nessuna riga del file \"%1\" ha il nr. progressivo di un "
                                      "giorno della tabella \"%2\": la tabella non è cambiata.")
                           .arg(nomeFile, QFileInfo(table.filePath()).fileName());
        return esito;
    }

    // The whole file reaches the table as one step: a refusal part-way, or a
    // program killed at any point, leaves the table as it was before.
    if (!table.beginAtomic()) {
        esito.errore = nonEseguita(nomeFile, messages.lastOr(table.status()));
        return esito;
    }
    QString why;
    int rigaRifiutata = 0;
    for (const Modifica &m : modifiche) {
        const bool ok = table.goTo(m.record)
            && table.fieldPut(QStringLiteral("DATA"), m.valori->values[1])
            && table.fieldPut(QStringLiteral("MAX"), m.valori->values[2])
            && table.fieldPut(QStringLiteral("MIN"), m.valori->values[3]);
        if (!ok) {
            why = messages.lastOr(table.status());
            rigaRifiutata = m.riga;
            break;
        }
    }
    if (rigaRifiutata > 0) {
        // Abandoned, the group leaves the table as it was before it, in the
        // file and in the grid; what an abort that fails leaves is in its
        // own words, never passed off as unchanged.
        if (table.abortAtomic()) {
            esito.errore = QStringLiteral("Importazione di \"%1\" non eseguita: la riga %2 non "
                                          "entra nella tabella (%3), che non è cambiata.")
                               .arg(nomeFile, QString::number(rigaRifiutata), asClause(why));
        } else {
            const QString annullamento = messages.lastOr(table.status());
            esito.errore = QStringLiteral("Importazione di \"%1\" interrotta: la riga %2 non entra "
                                          "nella tabella (%3); %4.")
                               .arg(nomeFile, QString::number(rigaRifiutata), asClause(why),
                                   asClause(annullamento));
        }
    } else if (!table.endAtomic()) {
        // An end the disk refuses saves nothing of the group.
        esito.errore = nonEseguita(nomeFile, messages.lastOr(table.status()));
    } else {
        esito.applicate = int(modifiche.size());
    }
    return esito;
}

} // namespace Pravello::ImportaCsv
