/*
 * Defines the session profile table: structure() lists eight fields in the order the Field enum's
 * positions assume, CreaUser makes the empty table from it, and appendDefaults then writes its one
 * record.
 */
#include "data/ProfiloUtente.h"

#include "runtime/DBFileSpec.h"

DBStructure ProfiloUtente::structure()
{
    return {
        { QStringLiteral("UTENTE"), 'C', 20, 0 },
        { QStringLiteral("FGEL"), 'C', 10, 0 },
        { QStringLiteral("BIETOLA"), 'C', 1, 0 },
        { QStringLiteral("ROTOLONE"), 'C', 1, 0 },
        { QStringLiteral("AZZERA"), 'C', 1, 0 },
        { QStringLiteral("VI"), 'N', 2, 0 },
        { QStringLiteral("KC"), 'C', 1, 0 },
        { QStringLiteral("EFF"), 'N', 3, 0 },
    };
}

bool ProfiloUtente::appendDefaults(DBServer &profile)
{
    // The chain stops at the first refused step, so commit runs only after the append and every
    // put succeeded; UTENTE and BIETOLA are never written here.
    return profile.append() && profile.fieldPut(FGEL, defaultFgel)
        && profile.fieldPut(ROTOLONE, defaultRotolone) && profile.fieldPut(AZZERA, defaultAzzera)
        && profile.fieldPut(VI, defaultVi) && profile.fieldPut(KC, defaultKc)
        && profile.fieldPut(EFF, defaultEff) && profile.commit();
}

bool CreaUser(const QString &cFile, QString *error)
{
    DBFileSpec spec;
    const bool made = spec.create(cFile, ProfiloUtente::structure());
    if (!made && error)
        *error = spec.error();
    return made;
}
