#pragma once

#include "runtime/DBServer.h"

#include <QDate>
#include <QString>
#include <optional>

// The province's historical temperature table, ordered by its index named
// after the province. The days it holds are the province's campaign.
class TemperatureProvincia
{
public:
    // fileTem: cFileTem (with or without the data folder); empty: the
    // province's name + ".TEM" in the data folder.
    TemperatureProvincia(const QString &fileTem, const QString &provincia);

    bool aperta() const { return m_tem.isOpen(); }
    QString nomeFile() const { return m_nome; }
    // The refusal when the table cannot be opened; it names the file only,
    // without the folder the session may keep in front of it. A table held
    // by another program (Pravello editing it) is said to be in use there,
    // not missing.
    QString tabellaNonDisponibile() const;
    // Empty when the table can be computed from; otherwise the refusal that
    // names the file and, where one is known, the first damaged record: a
    // file that is not a table, one cut short or longer than its header
    // says, a value that cannot be read in any record, or a table without a
    // single day. Walks the whole table once; a later call repeats the answer.
    QString danno();

    // Looks the day up by its key (a leap year's days after 28 February one
    // number lower) and reads its temperatures: true when they are read,
    // false when the table does not hold the day (it is outside the
    // campaign). Nothing when the table holds the day but its temperatures
    // cannot be read (the file fails the read, or a value in it is damaged:
    // never 0 °C in their place), with illeggibile() saying why.
    [[nodiscard]] std::optional<bool> cerca(const QDate &giorno);
    // Why the last cerca read nothing, as the clause that stops a run: the
    // day, the table and the driver's report.
    QString illeggibile() const { return m_illeggibile; }
    // The temperatures of the day the last cerca read.
    double massima() const { return m_massima; }
    double minima() const { return m_minima; }

    void chiudi() { m_tem.close(); }

private:
    DBServer m_tem;
    QString m_nome;
    QString m_file; // the path looked for, resolved
    bool m_inUso = false; // the open failed: another program holds the table
    std::optional<QString> m_danno; // set by the first danno()
    double m_massima = 0.0;
    double m_minima = 0.0;
    QString m_illeggibile;
};
