#include "engine/RigheFormule.h"

#include "data/Formule.h"
#include "engine/TabellaDanneggiata.h"
#include "runtime/Expression.h"
#include "runtime/XBaseFunctions.h"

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

bool rigaNumerica(int riga)
{
    return riga >= SogliaPioggia && riga <= NumeroRigheFormule;
}

QString rifiutoDellaRiga(const QString &file, int riga, const QString &testo)
{
    if (!rigaNumerica(riga) || TabellaDanneggiata::numeroLeggibile(testo))
        return QString();
    return QStringLiteral("Tabella %1: la riga %2 (%3) deve essere un numero, non \"%4\"")
        .arg(TabellaDanneggiata::nome(file))
        .arg(riga)
        .arg(nomeRiga(riga), testo);
}

RigheFormule::RigheFormule(const std::array<QString, NumeroRigheFormule> &testi)
{
    for (int i = 0; i < NumeroRigheFormule; ++i)
        m_testi[std::size_t(i)] = testi[std::size_t(i)].trimmed();
    leggiNumeri();
}

void RigheFormule::leggiNumeri()
{
    for (std::size_t i = 0; i < m_testi.size(); ++i) {
        m_numeri[i] = Val(m_testi[i]);
        m_soglie[i] = Soglia::leggi(m_testi[i]);
    }
}

namespace {

// Why a number row whose text is not a number (rifiuto) stops the
// computation. A formula such as "2*3" was written there on purpose (by
// hand, or kept from a table older than the editor's check of number rows)
// and is said as such (read as a number it would be 2); anything else ("u"
// where a flipped bit turned "5") cannot have been typed and is damage.
QString numeroNonLeggibile(const Formule &tabella, const QString &testo, const QString &rifiuto)
{
    const Expression formula = Expression::compile(testo);
    if (formula.isValid() && formula.unknownName().isEmpty())
        return rifiuto;
    return TabellaDanneggiata::alRecord(tabella.filePath(), tabella.recNo());
}

} // namespace

RigheFormule RigheFormule::leggi(Formule &tabella)
{
    RigheFormule righe;
    righe.m_danno = TabellaDanneggiata::delFile(tabella);
    // Read and step 21 times without an end test: past the end the field
    // reads blank, which is the empty text the missing rows stand for. A row
    // the file does not give stands for nothing: the table is refused.
    const int fallitePrima = tabella.failedReads();
    tabella.goTop();
    for (int riga = 1; riga <= NumeroRigheFormule; ++riga) {
        QString &testo = righe.m_testi[std::size_t(riga - 1)];
        testo = tabella.Formula().toString().trimmed();
        if (righe.m_danno.isEmpty()) {
            if (const QString rifiuto = rifiutoDellaRiga(tabella.filePath(), riga, testo);
                !rifiuto.isEmpty())
                righe.m_danno = numeroNonLeggibile(tabella, testo, rifiuto);
        }
        tabella.skip(1);
    }
    if (righe.m_danno.isEmpty() && tabella.failedReads() > fallitePrima)
        righe.m_danno = TabellaDanneggiata::nonLeggibile(tabella);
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

Soglia RigheFormule::soglia(int riga) const
{
    if (riga < 1 || riga > NumeroRigheFormule)
        return Soglia();
    return m_soglie[std::size_t(riga - 1)];
}
