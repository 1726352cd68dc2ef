/*
 * Saves the session's work balance and profile as an archive pair and supplies the save dialog's
 * proposals, refusals and replace question. The pair is read whole into Copie by leggi before
 * anything is written, then written by scrivi, with the balance copy first and its profile copy at
 * percorsoProfilo of the same name. SessionState.cBilancioSalvato is shared state: it holds the
 * session's last archive, or kPredefinito when none exists. Only a fully written pair replaces
 * that value, and later proposals return it unchanged.
 */
#include "session/SalvataggioArchivio.h"

#include "data/SessionState.h"
#include "runtime/DBServer.h"
#include "runtime/FileSpec.h"
#include "runtime/XBaseFunctions.h"
#include "session/ArchivioBilancio.h"

#include <QFile>
#include <QFileInfo>

using namespace ArchivioBilancio;

namespace SalvataggioArchivio {
namespace {
    // The value cBilancioSalvato holds until an archive is saved; while it stands, names and paths
    // fall back to the province-and-day default.
    const QString kPredefinito = QStringLiteral("Predefinito");

    // The refusal of a copy's name that leads to what no file may take the
    // place of; empty for a file or nothing there.
    QString nonUnFile(const QString &path)
    {
        const QString tipo = tipoNonFile(path);
        if (tipo.isEmpty())
            return QString();
        return kNomeNonCorretto + QStringLiteral("\n\"%1\" è %2, non un file.").arg(path, tipo);
    }
} // namespace

QString dataOggi(const QDate &today)
{
    // The date is sliced at fixed positions: "08/12/2026" gives "08", "12" and "2026", so the
    // result is "08-12-2026".
    const QString text = DToC(today); // dd/mm/yyyy
    return text.mid(0, 2) + QLatin1Char('-') + text.mid(3, 2) + QLatin1Char('-') + text.mid(6, 4);
}

QString nomeProposto(const SessionState &state, const QDate &today)
{
    if (state.cBilancioSalvato != kPredefinito)
        return state.cBilancioSalvato;
    // A province "Lecce  " saved on 8 December 2026 gives "Lecce 08-12-2026.SAV".
    return state.cProvincia.trimmed() + QLatin1Char(' ') + dataOggi(today) + QStringLiteral(".SAV");
}

QString percorsoProposto(const SessionState &state, const QDate &today)
{
    if (state.cBilancioSalvato != kPredefinito)
        return state.cBilancioSalvato;
    return cartella() + QLatin1Char('/') + nomeProposto(state, today);
}

QString verificaNome(const QString &name, const SessionState &state)
{
    if (name.isEmpty())
        return kNomeMancante;
    if (name.contains(QStringLiteral(" .")))
        return kNomeNonCorretto;

    const QFileInfo bilancio(resolveFilePath(name));
    if (const QString refusal = nonUnFile(name); !refusal.isEmpty())
        return refusal;
    const QString profilo = percorsoProfilo(name);
    // An empty profile path, or one differing only in case, would make the profile copy overwrite
    // the balance copy.
    if (profilo.isEmpty() || profilo.compare(name, Qt::CaseInsensitive) == 0)
        return kNomeNonCorretto
            + QStringLiteral("\nIl profilo del bilancio prenderebbe il posto del bilancio stesso: "
                             "usare l'estensione .SAV.");
    // Different names can still reach one file through links, which a comparison of names alone
    // would miss.
    if (stessoFile(profilo, name))
        return kNomeNonCorretto
            + QStringLiteral("\n\"%1\" e \"%2\" portano allo stesso file attraverso "
                             "collegamenti: il profilo del bilancio prenderebbe il posto del "
                             "bilancio stesso.")
                  .arg(QFileInfo(name).fileName(), QFileInfo(profilo).fileName());
    // Both paths are resolved so that the profile's folder is compared with the balance's folder.
    if (QFileInfo(resolveFilePath(profilo)).absolutePath() != bilancio.absolutePath())
        return kNomeNonCorretto
            + QStringLiteral("\nIl nome è troppo corto: il profilo del bilancio non starebbe "
                             "nella stessa cartella.");
    if (const QString refusal = nonUnFile(profilo); !refusal.isEmpty())
        return refusal;
    // Either archive file landing on a work file of the session would overwrite the data being
    // saved.
    for (const QString &lavoro : fileDiLavoro(state)) {
        if (stessoFile(name, lavoro) || stessoFile(profilo, lavoro))
            return kNomeNonCorretto
                + QStringLiteral("\n\"%1\" è un file di lavoro della sessione corrente.")
                      .arg(QFileInfo(lavoro).fileName());
    }
    return QString();
}

QString domandaSostituzione(const QString &name)
{
    const QString profilo = percorsoProfilo(name);
    const bool bilancioProtetto = solaLettura(name);
    const bool profiloProtetto = solaLettura(profilo);
    // A missing balance copy with a writable profile copy asks nothing, and such a profile is
    // replaced silently.
    if (!esisteFile(name) && !profiloProtetto)
        return QString();
    const QString nomeBilancio = QFileInfo(name).fileName();
    const QString nomeProfilo = QFileInfo(profilo).fileName();
    QString protetti;
    if (bilancioProtetto && profiloProtetto)
        protetti = QStringLiteral("Il file \"%1\" e il file del profilo \"%2\" sono in sola "
                                  "lettura: rispondendo Sì saranno sostituiti comunque.")
                       .arg(nomeBilancio, nomeProfilo);
    else if (bilancioProtetto)
        protetti = QStringLiteral("Il file \"%1\" è in sola lettura: rispondendo Sì sarà "
                                  "sostituito comunque.")
                       .arg(nomeBilancio);
    else if (profiloProtetto)
        protetti = QStringLiteral("Il file del profilo \"%1\" è in sola lettura: rispondendo Sì "
                                  "sarà sostituito comunque.")
                       .arg(nomeProfilo);
    // The read-only warning, when there is one, follows the question after a blank line.
    return protetti.isEmpty() ? kSostituirlo : kSostituirlo + QStringLiteral("\n\n") + protetti;
}

QString leggi(const SessionState &state, Copie &copie)
{
    // Both work-file names are needed; without them there is no session to save.
    if (state.cFileBilancio.isEmpty() || state.cFileProfilo.isEmpty())
        return QStringLiteral("Non c'è un bilancio da salvare: iniziarne uno con Ricomincia o "
                              "caricarne uno salvato.");
    const QString dir = SessionState::dataDirectory();
    QString errore;
    // Both copies are taken into memory before any write, so a failed read leaves an existing
    // archive as it was.
    if (!copiaTabella(resolveFilePath(dir + state.cFileBilancio + QStringLiteral(".irr")), false,
            copie.bilancio, &errore))
        return QStringLiteral("Il bilancio non è stato salvato:\n%1").arg(errore);
    if (!copiaTabella(resolveFilePath(dir + state.cFileProfilo), true, copie.profilo, &errore))
        return QStringLiteral("Il bilancio non è stato salvato: il profilo non si può copiare:\n%1")
            .arg(errore);
    return QString();
}

QString scrivi(const QString &name, const Copie &copie, SessionState &state)
{
    const QString bilancio = resolveFilePath(name);
    const QString profilo = resolveFilePath(percorsoProfilo(name));
    QString errore;
    // The balance is written first; if the profile then fails, the new balance stays but
    // cBilancioSalvato keeps its old value.
    if (!scriviCopia(copie.bilancio, bilancio, &errore))
        return QStringLiteral("Il bilancio non è stato salvato:\n%1").arg(errore);
    if (!scriviCopia(copie.profilo, profilo, &errore))
        return QStringLiteral("Il bilancio è stato salvato ma il suo profilo no:\n%1").arg(errore);
    // Stored trimmed, so the next nomeProposto and percorsoProposto return this archive.
    state.cBilancioSalvato = name.trimmed();
    return QString();
}

QString salva(const QString &name, SessionState &state)
{
    Copie copie;
    const QString errore = leggi(state, copie);
    return errore.isEmpty() ? scrivi(name, copie, state) : errore;
}
} // namespace SalvataggioArchivio
