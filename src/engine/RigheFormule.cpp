#include "engine/RigheFormule.h"

#include "data/Formule.h"
#include "engine/TabellaDanneggiata.h"
#include "runtime/RuntimeSettings.h"

QString nomeRiga(int riga)
{
    static const char *const Nomi[NumeroRigheFormule] = { "FormulaEt0Autunnale",
        "FormulaEt0Primaverile", "FormulaKcAutunnale", "FormulaKcPrimaverile", "FormulaEtc",
        "FormulaEtfFalda", "SogliaPioggia", "SogliaIrrigazione", "Et0cdPioggia", "Et0cdIrrigazione",
        "InizioKcAutunnale", "InizioKcPrimaverile", "FineKcAutunnale", "FineKcPrimaverile",
        "KcInizialeAutunnale", "KcInizialePrimaverile", "KcFinaleAutunnale", "KcFinalePrimaverile",
        "FattoreEtfAutunnale", "FattoreEtfPrimaverile", "SogliaKcFalda" };
    if (riga < 1 || riga > NumeroRigheFormule)
        return QString();
    return QLatin1String(Nomi[riga - 1]);
}

RigheFormule::RigheFormule(const std::array<QString, NumeroRigheFormule> &testi)
{
    for (int i = 0; i < NumeroRigheFormule; ++i)
        m_testi[std::size_t(i)] = testi[std::size_t(i)].trimmed();
    leggiNumeri();
}

void RigheFormule::leggiNumeri()
{
    for (std::size_t i = 0; i < m_testi.size(); ++i)
        m_numeri[i] = Val(m_testi[i]);
}

RigheFormule RigheFormule::leggi(Formule &tabella)
{
    RigheFormule righe;
    righe.m_danno = TabellaDanneggiata::delFile(tabella);
    // Read and step 21 times without an end test: past the end the field
    // reads blank, which is the empty text the missing rows stand for.
    for (int riga = 1; riga <= NumeroRigheFormule; ++riga) {
        QString &testo = righe.m_testi[std::size_t(riga - 1)];
        testo = tabella.Formula().toString().trimmed();
        if (righe.m_danno.isEmpty() && riga >= SogliaPioggia
            && !TabellaDanneggiata::numeroLeggibile(testo))
            righe.m_danno = TabellaDanneggiata::alRecord(tabella.filePath(), tabella.recNo());
        tabella.skip(1);
    }
    righe.leggiNumeri();
    return righe;
}

RigheFormule RigheFormule::leggi()
{
    Formule tabella;
    RigheFormule righe = leggi(tabella);
    tabella.close();
    return righe;
}

QString RigheFormule::testo(int riga) const
{
    if (riga < 1 || riga > NumeroRigheFormule)
        return QString();
    return m_testi[std::size_t(riga - 1)];
}

double RigheFormule::numero(int riga) const
{
    if (riga < 1 || riga > NumeroRigheFormule)
        return 0.0;
    return m_numeri[std::size_t(riga - 1)];
}
