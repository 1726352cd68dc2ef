#pragma once

#include <QChar>
#include <QString>
#include <functional>

class SessionState;

// What the initialisation dialog collects for Entra.
struct SessionChoices
{
    QString provincia; // as listed; its trimmed form names the temperature table
    bool primaverile = true; // the spring radio is pressed (else the autumn one)
    QChar impianto; // 'i', 'm', 'r', 'p', or null when no system radio is pressed
    int volume = 0; // mm
    int efficienza = 0; // percent
};

// The profile as the initialisation dialog shows it.
struct ProfileValues
{
    QString utente; // field 1, blanks kept
    QString bietola; // field 3
    QString rotolone; // field 4
    int vi = 0; // field 6
    int eff = 0; // field 8
};

// The start of a session, apart from the dialog that collects its inputs:
// the work-file names and default profile of a new session, and Entra with
// its three paths (first start, confirmed change, no change).
namespace SessionStart {
enum class Outcome {
    Refused, // an input was refused; nothing changed
    NotConfirmed, // the change was not confirmed; nothing changed
    Started, // the session is set; the balance window is to open
};

// The largest volume the profile's two-digit field can hold.
inline constexpr int maxVolume = 99;

// Display name and volume of a system code ("i" -> "Impianto Goccia", 20).
QString impiantoName(QChar code);
int impiantoVolume(QChar code);

// While no session exists: draws a session number, names the work files
// after it and makes the profile with its defaults. A profile left by an
// earlier opening that never became a session is erased first. False when
// the profile could not be made, with the driver's reason in error; no
// profile is then left.
[[nodiscard]] bool prepareNewSession(SessionState &state, QString *error = nullptr);
// Reads the session profile; false when it cannot be read (its record, or a
// number of it that is damaged), with *error (when given) the driver's
// sentence.
[[nodiscard]] bool readProfile(
    const SessionState &state, ProfileValues &values, QString *error = nullptr);

// The refusal of the inputs, in the order they are checked; empty when Entra
// may go on.
QString check(const SessionChoices &choices);
// Entra. confirm asks whether the balance may be emptied (Yes = true); error
// receives the message of a refusal.
Outcome entra(const SessionChoices &choices, SessionState &state,
    const std::function<bool()> &confirm, QString *error = nullptr);

// Rebuilds the province's temperature index (named after the trimmed
// province, on NPROG); false when the table cannot be opened or indexed,
// with the reason in error (for a table another program holds, the same
// sentence the daily entry says).
[[nodiscard]] bool rebuildTemperatureIndex(
    const QString &trimmedProvince, QString *error = nullptr);
// Empties the work balance (every record deleted, then packed; a damaged
// balance, which takes neither, is zapped); false when there is no session,
// or, with the driver's reason in error, when it could not be opened for
// exclusive use, changed or packed.
[[nodiscard]] bool emptyWorkBalance(const SessionState &state,
    const QString &extension = QStringLiteral(".irr"), QString *error = nullptr);
} // namespace SessionStart
