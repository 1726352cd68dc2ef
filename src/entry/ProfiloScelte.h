#pragma once

#include "data/ProfiloUtente.h"

#include <QString>

class QWidget;

// The choices the entry dialogs keep in the session profile (deficit reset,
// Kc mode). Each read and each write opens the profile by name, touches one
// field of its single record by position and closes it again, so the choice
// is on disk the moment the user makes it.
namespace ProfiloScelte {
// The field's text, blanks removed. When the profile cannot be read (no
// file, no record) the dialogs open with what a new profile holds, deficit
// reset on and automatic Kc, rather than with both choices silently off.
// A record the file does not give is not a missing one, and the user's
// choice may differ from a new profile's: the same text then, with
// illeggibile set to the sentence that says why (left as it is otherwise),
// which the caller says before anything is computed with the choice.
QString leggi(ProfiloUtente::Field campo, QString &illeggibile);
// The two choices the entry dialogs open with, as leggi reads them; a
// profile the disk does not give is said in an error box over owner.
struct Scelte
{
    bool azzera = false;
    bool kcAutomatico = false;
};
Scelte leggiScelte(QWidget *owner);
// False when the profile could not be opened or the value did not reach the
// file; the user is then told why in an error box over owner.
bool scrivi(ProfiloUtente::Field campo, const QString &valore, QWidget *owner);
} // namespace ProfiloScelte
