/*
 * Builds the balance report for the session's level. The title and layout name come from the
 * session, and the columns come from BilancioModel for that level. The rows come from a Bilancio
 * of its own, read from top to end, and each cell goes through the model's cell text. Failing to
 * open the table, a damaged table or a read error during the walk returns an empty report with
 * errore set.
 */
#include "views/ReportBilancio.h"

#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "runtime/DriverMessages.h"
#include "views/BilancioModel.h"

#include <algorithm>

QString titoloStampa(const SessionState &sessione)
{
    if (sessione.cBilancioSalvato == QLatin1String("Predefinito"))
        return sessione.cProvincia;
    // Without a slash lastIndexOf gives -1, so +1 keeps the whole name; "Campo1.SAV" alone still
    // gives "Campo1".
    const QString nome
        = sessione.cBilancioSalvato.mid(sessione.cBilancioSalvato.lastIndexOf('/') + 1);
    // A name shorter than its extension gives an empty title, not a crash.
    return nome.left(std::max<qsizetype>(0, nome.size() - 4));
}

QString nomeReportBilancio(const QString &abilitazione)
{
    return abilitazione == QLatin1String("Amministratore") ? QStringLiteral("BilancioIdrico1")
                                                           : QStringLiteral("BilancioIdrico2");
}

Report reportBilancio(QString &errore)
{
    errore.clear();
    const SessionState &sessione = session();
    Report report;
    report.nome = nomeReportBilancio(sessione.cAbilitazione);
    report.titolo = titoloStampa(sessione);
    // Trimmed again so that an empty title gives "Bilancio", not "Bilancio " with a trailing
    // blank.
    report.documento = (QStringLiteral("Bilancio ") + report.titolo.trimmed()).trimmed();
    const std::vector<BilancioModel::Colonna> colonne
        = BilancioModel::colonneDelLivello(sessione.cAbilitazione);
    // A portrait page holds the operator's columns; more (the
    // administrator's) need the width of a landscape page.
    report.orientamento = colonne.size() > BilancioModel::colonneOperatore.size()
        ? Report::Orientamento::Orizzontale
        : Report::Orientamento::Verticale;
    for (BilancioModel::Colonna colonna : colonne)
        report.colonne.push_back(
            { BilancioModel::caption(colonna), BilancioModel::allineamento(colonna), false });

    DriverMessages messages;
    Bilancio bilancio(std::nullopt, true, true);
    if (!bilancio.isOpen()) {
        const QString perche = messages.why(bilancio);
        errore = perche.isEmpty()
            ? QStringLiteral("Impossibile aprire la tabella \"%1\".").arg(bilancio.cName)
            : perche;
        return {};
    }
    // A balance cut short would print as if whole.
    if (!bilancio.damage().isEmpty()) {
        errore = bilancio.damage();
        return {};
    }
    // Field positions are looked up once, before the walk, so that posizioni[c] pairs with
    // colonne[c] for every row.
    std::vector<int> posizioni;
    for (BilancioModel::Colonna colonna : colonne)
        posizioni.push_back(bilancio.fieldPos(BilancioModel::campo(colonna)));
    for (bilancio.goTop(); !bilancio.eof(); bilancio.skip()) {
        RigaReport riga;
        for (size_t c = 0; c < colonne.size(); ++c)
            riga.celle << BilancioModel::testoCella(bilancio.fieldGet(posizioni[c]), colonne[c]);
        report.righe.push_back(std::move(riga));
    }
    // Checked after the walk, so a read error partway through discards the rows already gathered
    // rather than printing part of the balance.
    if (!bilancio.status().isEmpty()) {
        // The driver's reason names the file.
        errore = QStringLiteral("Impossibile leggere la tabella: %1.")
                     .arg(asClause(bilancio.status()));
        return {};
    }
    return report;
}
