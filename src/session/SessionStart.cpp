#include "session/SessionStart.h"

#include "data/Bilancio.h"
#include "data/ProfiloUtente.h"
#include "data/SessionState.h"
#include "data/Tem.h"
#include "runtime/DBServer.h"
#include "runtime/DriverErrors.h"
#include "runtime/DriverMessages.h"
#include "runtime/FileSpec.h"
#include "session/WorkFiles.h"

namespace {
const QString kPredefinito = QStringLiteral("Predefinito");

QString trimmedText(const QVariant &value)
{
    return value.toString().trimmed();
}

// Writes the choices the profile keeps and commits them: the province and
// the season only for a session on new choices (whole). False when the
// table refused them; its status() says why.
bool writeProfile(const SessionChoices &choices, DBServer &profile, bool whole)
{
    bool written = true;
    if (whole)
        written = profile.fieldPut(ProfiloUtente::UTENTE, choices.provincia)
            && profile.fieldPut(ProfiloUtente::BIETOLA,
                choices.primaverile ? QStringLiteral("P") : QStringLiteral("A"));
    if (written && !choices.impianto.isNull())
        written = profile.fieldPut(ProfiloUtente::ROTOLONE, QString(choices.impianto));
    return written && profile.fieldPut(ProfiloUtente::VI, choices.volume)
        && profile.fieldPut(ProfiloUtente::EFF, choices.efficienza) && profile.commit();
}

// The session values of the choices, once the profile holds them.
void applyChoices(const SessionChoices &choices, SessionState &state)
{
    state.lInizializzato = true;
    state.nPrimaverile = choices.primaverile ? 1 : 0;
    if (!choices.impianto.isNull()) {
        state.cImpianto = SessionStart::impiantoName(choices.impianto);
        state.lRotolone = choices.impianto == QLatin1Char('r');
    }
    state.nVolumeIrriguo = choices.volume;
    state.nEfficienza = choices.efficienza;
}

// A session on a newly chosen province, season or volume: the profile and
// the state take every choice, and the saved balance in use is the default.
bool adoptChoices(const SessionChoices &choices, DBServer &profile, SessionState &state,
    const QString &temFile, QString *error)
{
    if (!writeProfile(choices, profile, true)) {
        if (error)
            *error = profile.status();
        return false;
    }
    applyChoices(choices, state);
    state.cFileTem = temFile;
    state.cProvincia = choices.provincia;
    state.cBilancioSalvato = kPredefinito;
    return true;
}
} // namespace

QString SessionStart::impiantoName(QChar code)
{
    switch (code.unicode()) {
    case 'i':
        return QStringLiteral("Impianto Goccia");
    case 'm':
        return QStringLiteral("Minisprinkler");
    case 'r':
        return QStringLiteral("Rotolone");
    case 'p':
        return QStringLiteral("Personalizzato");
    default:
        return QString();
    }
}

int SessionStart::impiantoVolume(QChar code)
{
    switch (code.unicode()) {
    case 'i':
        return 20;
    case 'm':
        return 30;
    case 'r':
        return 40;
    default:
        return -1;
    }
}

bool SessionStart::prepareNewSession(SessionState &state, QString *error)
{
    const QString dir = SessionState::dataDirectory();
    // The profile of an earlier opening left with Esci is referenced by no one.
    // One that stays only takes room, and the new session gets a new number:
    // the log hears of it, the user's start goes on.
    if (!state.lInizializzato && !state.cFileProfilo.isEmpty())
        WorkFiles::eraseOrLog(dir + state.cFileProfilo);

    const QString number = WorkFiles::freeSessionNumber(dir);
    state.cFileBilancio = QStringLiteral("Utente") + number;
    state.cFileProfilo = QStringLiteral("Profilo") + number + QStringLiteral(".Irr");

    QString why;
    if (!CreaUser(dir + state.cFileProfilo, &why)) {
        if (error)
            *error = why;
        return false;
    }
    DBServer profile(dir + state.cFileProfilo);
    const bool filled = ProfiloUtente::appendDefaults(profile);
    if (!filled)
        why = profile.status();
    profile.close();
    if (!filled) {
        // A profile without its record would be refused by every reader.
        // The user reads why the start failed; a clean-up that failed as
        // well goes to the log, not to a second box.
        WorkFiles::eraseOrLog(dir + state.cFileProfilo);
        if (error)
            *error = why;
    }
    return filled;
}

bool SessionStart::readProfile(const SessionState &state, ProfileValues &values, QString *error)
{
    DriverMessages messages;
    DBServer profile(SessionState::dataFile(state.cFileProfilo));
    const auto unreadable = [&] {
        if (error)
            *error = messages.lastOr(QStringLiteral("errore della tabella"));
        return false;
    };
    // A record the file does not give is no blank profile.
    if (!profile.isOpen() || !profile.goTop())
        return unreadable();
    const int damagedBefore = profile.damagedReads();
    values.utente = profile.fieldGet(ProfiloUtente::UTENTE).toString();
    values.bietola = profile.fieldGet(ProfiloUtente::BIETOLA).toString();
    values.rotolone = profile.fieldGet(ProfiloUtente::ROTOLONE).toString();
    values.vi = profile.fieldGet(ProfiloUtente::VI).toInt();
    values.eff = profile.fieldGet(ProfiloUtente::EFF).toInt();
    // A volume or an efficiency that is no number is no 0 to show.
    if (profile.damagedReads() > damagedBefore)
        return unreadable();
    profile.close();
    return true;
}

QString SessionStart::check(const SessionChoices &choices)
{
    if (choices.efficienza > 100 || choices.efficienza < 0)
        return QStringLiteral("Efficienza non corretta!!!");
    // The profile keeps the volume in two digits: 100 would not read back.
    if (choices.volume > maxVolume || choices.volume < 0)
        return QStringLiteral("Volume Irriguo non corretto!!!");
    // The reserved name passes the list's rule without a table; a session
    // cannot run on a province without its temperatures.
    const QString trimmed = choices.provincia.trimmed();
    if (Tem::existingFile(trimmed).isEmpty())
        return QStringLiteral("Manca la tabella delle temperature della provincia %1 (%1.TEM).")
            .arg(trimmed);
    return QString();
}

bool SessionStart::rebuildTemperatureIndex(const QString &trimmedProvince, QString *error)
{
    const QString table = Tem::existingFile(trimmedProvince);
    if (table.isEmpty()) {
        if (error)
            *error
                = QStringLiteral("Manca la tabella delle temperature della provincia %1 (%1.TEM).")
                      .arg(trimmedProvince);
        return false;
    }
    DBServer tem(table);
    const bool made = tem.isOpen()
        && tem.createIndex(
            resolveFilePath(SessionState::dataFile(trimmedProvince + QStringLiteral(".ntx"))),
            QStringLiteral("_Field->NProg"));
    // The table held by the temperature editor is there and sound: the user
    // is told where to let it go, in the words the daily entry uses.
    if (!made && error)
        *error = tem.openFailure() == OpenFailure::InUse ? Tem::inUsoAltrove(table) : tem.status();
    tem.close();
    return made;
}

bool SessionStart::emptyWorkBalance(
    const SessionState &state, const QString &extension, QString *error)
{
    if (state.cFileBilancio.isEmpty())
        return false;
    DBServer balance(SessionState::dataFile(state.cFileBilancio + extension), false);
    bool emptied = balance.isOpen();
    if (emptied && !balance.damage().isEmpty()) {
        // A balance cut short, or with days beyond its header's count, takes
        // no change and no pack: it is emptied whole, keeping nothing of it.
        emptied = balance.zap();
    } else if (emptied) {
        // A day the file does not give is not the end of the balance.
        emptied = balance.goTop();
        while (emptied && !balance.eof())
            emptied = balance.deleteRecord() && balance.skip(1);
        emptied = emptied && balance.pack();
    }
    if (!emptied && error)
        *error = balance.status();
    balance.close();
    return emptied;
}

SessionStart::Outcome SessionStart::entra(const SessionChoices &choices, SessionState &state,
    const std::function<bool()> &confirm, QString *error)
{
    const QString refusal = check(choices);
    if (!refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return Outcome::Refused;
    }

    const QString t = choices.provincia.trimmed();
    const QString dir = SessionState::dataDirectory();
    // The computations find the days through this index: without it nothing starts.
    QString why;
    if (!rebuildTemperatureIndex(t, &why)) {
        if (error)
            *error = why;
        return Outcome::Refused;
    }

    DBServer profile(dir + state.cFileProfilo);
    if (!profile.isOpen()) {
        // The choices would be kept nowhere: nothing starts.
        if (error)
            *error = QStringLiteral("Il profilo della sessione non si può aprire: %1.")
                         .arg(asClause(profile.status()));
        return Outcome::Refused;
    }
    // A record the file does not give is no blank profile, which would
    // look changed and have the balance emptied.
    if (!profile.goTop()) {
        if (error)
            *error = QStringLiteral("Il profilo della sessione non si può leggere: %1.")
                         .arg(asClause(profile.status()));
        return Outcome::Refused;
    }

    if (!state.lInizializzato) {
        // Without its work balance the session would start on a table that
        // does not exist: the creation's reason is the one to tell.
        const bool started = CreaBilancio(dir + state.cFileBilancio + QStringLiteral(".irr"), &why)
            && adoptChoices(choices, profile, state, dir + t + QStringLiteral(".TEM"), &why);
        profile.close();
        if (!started) {
            if (error)
                *error = why;
            return Outcome::Refused;
        }
        return Outcome::Started;
    }

    const QString storedSeason = profile.fieldGet(ProfiloUtente::BIETOLA).toString();
    // Names compare whole: a name that merely begins with the stored one is
    // another province with another temperature table.
    const bool changed = t != trimmedText(profile.fieldGet(ProfiloUtente::UTENTE))
        || (choices.primaverile && storedSeason != QStringLiteral("P"))
        || (!choices.primaverile && storedSeason != QStringLiteral("A"))
        || choices.volume != profile.fieldGet(ProfiloUtente::VI).toInt();

    if (changed) {
        if (!confirm()) {
            profile.close();
            return Outcome::NotConfirmed;
        }
        // Emptied first: a balance that cannot be emptied must not be shown
        // under the new province, season or volume.
        if (!emptyWorkBalance(state, QStringLiteral(".irr"), &why)) {
            profile.close();
            if (error)
                *error = QStringLiteral("Il bilancio attuale non si può vuotare: %1.")
                             .arg(asClause(why));
            return Outcome::Refused;
        }
        const bool adopted
            = adoptChoices(choices, profile, state, dir + t + QStringLiteral(".TEM"), &why);
        profile.close();
        if (!adopted) {
            if (error)
                *error = why;
            return Outcome::Refused;
        }
        return Outcome::Started;
    }

    const QString provincia = profile.fieldGet(ProfiloUtente::UTENTE).toString();
    if (!writeProfile(choices, profile, false)) {
        if (error)
            *error = profile.status();
        profile.close();
        return Outcome::Refused;
    }
    profile.close();
    applyChoices(choices, state);
    state.cFileTem = dir + t + QStringLiteral(".TEM");
    state.cProvincia = provincia;
    return Outcome::Started;
}
