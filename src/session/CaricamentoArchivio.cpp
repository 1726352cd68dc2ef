#include "session/CaricamentoArchivio.h"

#include "data/ProfiloUtente.h"
#include "data/Province.h"
#include "data/SessionState.h"
#include "data/Tem.h"
#include "runtime/DBServer.h"
#include "runtime/DriverMessages.h"
#include "runtime/FileSpec.h"
#include "session/ArchivioBilancio.h"
#include "session/SessionStart.h"
#include "session/WorkFiles.h"

#include <QFile>

using namespace ArchivioBilancio;

namespace CaricamentoArchivio {
namespace {

    // Whether the province table has a record named exactly provincia.
    bool provinciaEsiste(const QString &provincia, QString *errore)
    {
        DriverMessages errori;
        Province province;
        const auto illeggibile = [&] {
            *errore = QStringLiteral("La tabella delle province non si può leggere.\n%1")
                          .arg(errori.why(province));
            return false;
        };
        if (!province.isOpen())
            return illeggibile();
        const QString chiave = provincia.leftJustified(20, QLatin1Char(' '));
        // A row the file does not give may be the province: not one the
        // table lacks.
        const int fallitePrima = province.failedReads();
        if (province.order() > 0) {
            if (province.seek(chiave))
                return province.Nome().toString() == chiave;
            return province.failedReads() > fallitePrima ? illeggibile() : false;
        }
        // Without its name index the table is read through.
        bool letto = province.goTop();
        for (; letto && !province.eof(); letto = province.skip(1)) {
            if (province.Nome().toString() == chiave)
                return true;
        }
        return letto ? false : illeggibile();
    }

    QString leggiProfilo(Piano &piano)
    {
        DriverMessages errori;
        DBServer profilo(piano.profilo, false);
        const auto illeggibile = [&] {
            return QStringLiteral("Il profilo del bilancio non si può leggere:\n%1")
                .arg(errori.why(profilo));
        };
        if (!profilo.isOpen())
            return illeggibile();
        // Said before anything is asked or written, in the words the copy
        // would refuse it with.
        if (const QString danno = profilo.damage(); !danno.isEmpty())
            return danno;
        if (profilo.fieldCount() < ProfiloUtente::EFF)
            return QStringLiteral("Il file \"%1\" non è il profilo di un bilancio.")
                .arg(piano.profilo);
        // A record the file does not give is no blank profile.
        if (!profilo.goTop())
            return illeggibile();
        // A volume or an efficiency whose text is no number is refused in
        // the driver's words, never taken into the session as 0.
        const int danneggiatiPrima = profilo.damagedReads();
        piano.valori.utente = profilo.fieldGet(ProfiloUtente::UTENTE).toString();
        piano.valori.bietola = profilo.fieldGet(ProfiloUtente::BIETOLA).toString();
        piano.valori.rotolone = profilo.fieldGet(ProfiloUtente::ROTOLONE).toString();
        piano.valori.vi = profilo.fieldGet(ProfiloUtente::VI).toDouble();
        piano.valori.eff = profilo.fieldGet(ProfiloUtente::EFF).toDouble();
        if (profilo.damagedReads() > danneggiatiPrima)
            return illeggibile();
        profilo.close();
        piano.provincia = piano.valori.utente.trimmed();
        return QString();
    }

    void applicaProfilo(const Profilo &valori, const QString &provincia, SessionState &state)
    {
        state.cProvincia = provincia;
        // A bare name: tables named without a folder are found in the data folder.
        state.cFileTem = provincia + QStringLiteral(".TEM");
        state.nEfficienza = valori.eff;
        state.nVolumeIrriguo = valori.vi;
        if (valori.bietola == QLatin1String("P"))
            state.nPrimaverile = 1;
        else if (valori.bietola == QLatin1String("A"))
            state.nPrimaverile = 0;
        if (valori.rotolone.size() == 1) {
            const QString impianto = SessionStart::impiantoName(valori.rotolone.at(0));
            if (!impianto.isEmpty()) {
                state.cImpianto = impianto;
                state.lRotolone = valori.rotolone == QLatin1String("r");
            }
        }
    }

    // A session whose profile was made with the defaults works with them.
    void applicaProfiloPredefinito(SessionState &state)
    {
        state.nVolumeIrriguo = ProfiloUtente::defaultVi;
        state.nEfficienza = ProfiloUtente::defaultEff;
        state.cImpianto = SessionStart::impiantoName(ProfiloUtente::defaultRotolone.at(0));
        state.lRotolone = false;
    }

} // namespace

QString verifica(const QString &percorso, Piano &piano)
{
    piano = Piano();
    piano.percorso = percorso;
    if (!esisteFile(percorso))
        return kFileNonValido;
    piano.bilancio = resolveFilePath(percorso);

    {
        DriverMessages errori;
        DBServer archivio(piano.bilancio, false);
        if (!archivio.isOpen())
            return QStringLiteral("Il file scelto non è un bilancio leggibile:\n%1")
                .arg(errori.why(archivio));
        if (!compatibile(archivio.dbStruct()))
            return kNonCompatibile;
        // An archive cut short, or holding days beyond its header's count,
        // would bring back only part of the days: the copy refuses it, and
        // the load says so at once, in the same words.
        if (const QString danno = archivio.damage(); !danno.isEmpty())
            return danno;
    }

    const QString profilo = percorsoProfilo(percorso);
    if (!esisteFile(profilo))
        return QString();
    piano.profilo = resolveFilePath(profilo);
    const QString errore = leggiProfilo(piano);
    if (!errore.isEmpty())
        return errore;

    QString erroreProvince;
    if (!provinciaEsiste(piano.provincia, &erroreProvince))
        return erroreProvince.isEmpty() ? kProvinciaSconosciuta : erroreProvince;
    if (Tem::existingFile(piano.provincia).isEmpty())
        return QStringLiteral("Manca la tabella delle temperature della provincia %1 (%1.TEM).")
            .arg(piano.provincia);
    return QString();
}

QString carica(const Piano &piano, SessionState &state)
{
    const QString dir = SessionState::dataDirectory();
    const bool conProfilo = !piano.profilo.isEmpty();

    QString errore;
    if (conProfilo && !SessionStart::rebuildTemperatureIndex(piano.provincia, &errore))
        return QStringLiteral("L'indice della tabella delle temperature di %1 non si può "
                              "ricostruire:\n%2")
            .arg(piano.provincia, errore);

    // Both copies are read whole first: a failure leaves the work files alone.
    QByteArray bilancio;
    if (!copiaTabella(piano.bilancio, false, bilancio, &errore))
        return QStringLiteral("Il bilancio non si può copiare:\n%1").arg(errore);
    QByteArray profilo;
    if (conProfilo && !copiaTabella(piano.profilo, false, profilo, &errore))
        return QStringLiteral("Il profilo del bilancio non si può copiare:\n%1").arg(errore);

    const SessionState prima = state;
    if (!state.lInizializzato) {
        // Named as for a new session, with a default profile in case the
        // archive brings none.
        if (!SessionStart::prepareNewSession(state, &errore)) {
            state = prima;
            return QStringLiteral("Il profilo della sessione non si può creare:\n%1").arg(errore);
        }
        state.lInizializzato = true;
    }
    const bool nuovaSessione = !prima.lInizializzato;

    if (!scriviCopia(bilancio, resolveFilePath(dir + state.cFileBilancio + QStringLiteral(".irr")),
            &errore)) {
        if (nuovaSessione) {
            WorkFiles::eraseOrLog(dir + state.cFileProfilo);
            state = prima;
        }
        return QStringLiteral("Il bilancio non si può copiare:\n%1").arg(errore);
    }

    if (conProfilo) {
        if (!scriviCopia(profilo, resolveFilePath(dir + state.cFileProfilo), &errore))
            return QStringLiteral("Il bilancio è stato caricato ma il suo profilo no:\n%1")
                .arg(errore);
        applicaProfilo(piano.valori, piano.provincia, state);
    } else if (nuovaSessione) {
        applicaProfiloPredefinito(state);
    }
    state.cBilancioSalvato = piano.percorso.trimmed();
    return QString();
}

} // namespace CaricamentoArchivio
