#include "views/ReportParametri.h"

#include "data/Formule.h"
#include "data/RA.h"
#include "runtime/DriverMessages.h"

namespace {

// The fields print as stored, less the blanks that fill them to their width.
QString senzaSpaziFinali(const QVariant &valore)
{
    QString testo = valore.toString();
    qsizetype fine = testo.size();
    while (fine > 0 && testo.at(fine - 1).isSpace())
        --fine;
    testo.truncate(fine);
    return testo;
}

// The driver's sentence names the file and says why it could not be opened.
QString erroreApertura(const DriverMessages &messages, const TableServer &tabella)
{
    const QString perche = messages.why(tabella);
    return perche.isEmpty()
        ? QStringLiteral("Impossibile aprire la tabella \"%1\".").arg(tabella.cName)
        : perche;
}

// Appends the part of one table: a blank row, its heading, then one row per
// record with its first two fields. False, with errore set, when the table
// cannot be read.
bool aggiungiParte(
    TableServer &tabella, const QString &intestazione, Report &report, QString &errore)
{
    // A table cut short would print as if whole.
    if (!tabella.damage().isEmpty()) {
        errore = tabella.damage();
        return false;
    }
    report.righe.push_back({ { QString(), QString() }, false });
    report.righe.push_back({ { intestazione, QString() }, true });
    for (tabella.goTop(); !tabella.eof(); tabella.skip()) {
        report.righe.push_back(
            { { senzaSpaziFinali(tabella.fieldGet(1)), senzaSpaziFinali(tabella.fieldGet(2)) },
                false });
    }
    if (!tabella.status().isEmpty()) {
        // The driver's reason names the file.
        errore
            = QStringLiteral("Impossibile leggere la tabella: %1.").arg(asClause(tabella.status()));
        return false;
    }
    return true;
}

} // namespace

Report reportParametri(QString &errore)
{
    errore.clear();
    Report report;
    report.nome = QStringLiteral("Parametri");
    report.titolo = QStringLiteral("Parametri");
    report.documento = QStringLiteral("Parametri");
    report.orientamento = Report::Orientamento::Verticale;
    report.colonne = { { QStringLiteral("Descrizione"), Qt::AlignLeft, false },
        { QStringLiteral("Valore"), Qt::AlignLeft, true } };

    // The driver's words are kept and told in our one message.
    DriverMessages messages;
    {
        Formule formule(std::nullopt, true, true);
        if (!formule.isOpen()) {
            errore = erroreApertura(messages, formule);
            return {};
        }
        if (!aggiungiParte(formule, QStringLiteral("TABELLA FORMULE"), report, errore))
            return {};
    }
    {
        RA ra(std::nullopt, true, true);
        if (!ra.isOpen()) {
            errore = erroreApertura(messages, ra);
            return {};
        }
        if (!aggiungiParte(ra, QStringLiteral("TABELLA RA"), report, errore))
            return {};
    }
    return report;
}
