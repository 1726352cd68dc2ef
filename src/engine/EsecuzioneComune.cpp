#include "engine/EsecuzioneComune.h"

#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "engine/Consiglio.h"
#include "engine/Falda.h"
#include "engine/IndiceBilancio.h"
#include "engine/TabellaDanneggiata.h"
#include "engine/TemperatureProvincia.h"
#include "runtime/DriverMessages.h"
#include "runtime/XBaseFunctions.h"

#include <utility>

namespace {

// Holds the balance's notifications for the whole run and, at its end, puts
// the server on its last record and sends the single refresh.
class NotificheSospese
{
public:
    explicit NotificheSospese(Bilancio &bilancio)
        : m_bilancio(bilancio)
    {
        m_bilancio.suspendNotification();
    }
    ~NotificheSospese()
    {
        m_bilancio.goBottom();
        m_bilancio.resetNotification();
        m_bilancio.notify(NotifyFileChange);
    }
    NotificheSospese(const NotificheSospese &) = delete;
    NotificheSospese &operator=(const NotificheSospese &) = delete;

private:
    Bilancio &m_bilancio;
};

EsecuzioneComune::BeforePutBack &beforePutBack()
{
    static EsecuzioneComune::BeforePutBack step;
    return step;
}

} // namespace

namespace EsecuzioneComune {

EsitoCalcolo rifiuto(const QString &messaggio)
{
    EsitoCalcolo esito;
    esito.stato = EsitoCalcolo::Rifiutato;
    esito.messaggio = messaggio;
    return esito;
}

EsitoCalcolo tabellaDanneggiata(const QString &messaggio)
{
    EsitoCalcolo esito;
    esito.stato = EsitoCalcolo::FormuleNonValide;
    esito.messaggio = messaggio;
    return esito;
}

QString bilancioDanneggiato(const DBServer &bilancio, int daRecord)
{
    if (const QString danno = TabellaDanneggiata::delFile(bilancio, bilancio.filePath());
        !danno.isEmpty())
        return danno;
    DBServer lettore;
    if (!lettore.openBeside(bilancio))
        return QString();
    return TabellaDanneggiata::primoValoreIlleggibile(lettore, daRecord);
}

EsitoCalcolo nonSalvato(const QString &motivo)
{
    EsitoCalcolo esito;
    esito.stato = EsitoCalcolo::Interrotto;
    esito.messaggio = QStringLiteral("Calcolo non salvato: %1. Il bilancio resta com'era.")
                          .arg(asClause(motivo));
    return esito;
}

EsitoCalcolo fuoriCampagna(const QDate &giorno)
{
    return rifiuto(QStringLiteral("DATA ") + DToC(giorno) + QStringLiteral(" FUORI CAMPAGNA!!"));
}

std::optional<EsitoCalcolo> rifiutoDelleTemperature(TemperatureProvincia &tem, const QDate &giorno)
{
    // A damaged table is said as such before any date is judged by it: a
    // table that cannot be read must not make a good date look outside the
    // campaign.
    if (const QString danno = tem.danno(); !danno.isEmpty())
        return tabellaDanneggiata(danno);
    if (!tem.aperta())
        return rifiuto(tem.tabellaNonDisponibile());
    const std::optional<bool> trovato = tem.cerca(giorno);
    if (!trovato)
        return tabellaDanneggiata(asSentence(tem.illeggibile()));
    if (!*trovato)
        return fuoriCampagna(giorno);
    return std::nullopt;
}

bool precipitazioniAmmesse(double mm)
{
    return mm >= 0 && mm <= PrecipitazioniMassime;
}

bool irrigazioniAmmesse(double mm)
{
    return mm >= 0 && mm <= IrrigazioniMassime;
}

QString controllaValori(const InserimentoGiorno &in)
{
    if (in.temperatureManuali
        && (in.minima < -10 || in.minima > 50 || in.massima < -10 || in.massima > 50
            || in.massima < in.minima))
        return QStringLiteral("TEMPERATURE ERRATE!!!");
    if (!precipitazioniAmmesse(in.prec))
        return QStringLiteral("LIVELLO PRECIPITAZIONI ERRATO!!!");
    if (!irrigazioniAmmesse(in.irri))
        return QStringLiteral("LIVELLO IRRIGAZIONI ERRATO!!!");
    if (in.kcManuale && (in.kc < 0 || in.kc > 1.5))
        return QStringLiteral("COEFFICIENTE COLTURALE ERRATO!!!");
    return QString();
}

double volumeDelGiorno(SessionState &stato, const QDate &giorno)
{
    stato.nVolumeIrriguo
        = Consiglio::volumeDelGiorno(giorno, stato.lRotolone, stato.nVolumeIrriguo);
    return stato.nVolumeIrriguo;
}

std::optional<IngressoGiorno> ingressoDalModulo(
    const InserimentoGiorno &in, int nprog, TemperatureProvincia &tem, QString &motivo)
{
    IngressoGiorno g;
    g.nprog = nprog;
    g.prec = in.prec;
    g.irri = in.irri;
    g.profondita = Falda::profondita(in.pdf);
    if (in.temperatureManuali) {
        g.massima = in.massima;
        g.minima = in.minima;
    } else {
        // Read again, under the run: what the check before it found may
        // have gone since (a disk that fails, a file changed under it).
        const std::optional<bool> trovato = tem.cerca(in.data);
        if (!trovato || !*trovato) {
            motivo = trovato ? QStringLiteral("il giorno non è più nella tabella delle temperature")
                             : tem.illeggibile();
            return std::nullopt;
        }
        g.massima = tem.massima();
        g.minima = tem.minima();
    }
    if (in.kcManuale)
        g.kcManuale = in.kc;
    return g;
}

EsitoCalcolo eseguiSulBilancio(Bilancio &bilancio, const QString &fileBilancio,
    TemperatureProvincia &tem, const std::function<EsitoCalcolo()> &corsa)
{
    IndiceBilancio::cancella(fileBilancio);
    EsitoCalcolo esito;
    {
        NotificheSospese sospese(bilancio);
        // The run reaches the file as one step, stopped or not: the days it
        // wrote stay, a server in another program finds them, they are on
        // the disk itself when the user is told the run is done, and a crash
        // or a kill on the way leaves the balance as it was before the click.
        if (!bilancio.beginAtomic())
            esito = nonSalvato(bilancio.status());
        else {
            esito = corsa();
            if (!bilancio.endAtomic())
                esito = nonSalvato(bilancio.status());
        }
    }
    tem.chiudi();
    return esito;
}

CopiaRecord::CopiaRecord(const DBServer &tabella)
    : m_record(tabella.recordBytes())
{
}

bool CopiaRecord::ripristina(DBServer &tabella) const
{
    return tabella.restoreRecord(m_record);
}

QString descrizione(int riga, const ExpressionResult &r)
{
    EsitoCatena e;
    e.riga = riga;
    e.errore = r.error;
    return e.descrizione();
}

BeforePutBack setBeforePutBack(BeforePutBack step)
{
    return std::exchange(beforePutBack(), std::move(step));
}

QString rifiutatoDallaTabella(DBServer &bilancio, const CopiaRecord &copia, bool *ripristinato)
{
    QString motivo = asClause(bilancio.status());
    if (beforePutBack())
        beforePutBack()(bilancio);
    const bool rimesso = copia.ripristina(bilancio);
    if (ripristinato)
        *ripristinato = rimesso;
    if (!rimesso)
        motivo
            += QStringLiteral("; il giorno non torna com'era: %1").arg(asClause(bilancio.status()));
    return QStringLiteral("un valore non entra nel suo campo (%1)").arg(motivo);
}

QString ricalcoloInterrotto(const QDate &giorno, const QString &motivo, const QString &seguito)
{
    return QStringLiteral("Ricalcolo interrotto al giorno %1: %2. %3")
        .arg(DToC(giorno), motivo, seguito);
}

} // namespace EsecuzioneComune
