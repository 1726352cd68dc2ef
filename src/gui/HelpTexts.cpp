/*
 * Gives each help-offering window its guide text, looked up by the window's class name. Each text
 * is kept as an array of UTF-8 C strings, one element per displayed line. helpTextFor picks the
 * array by an exact name match, and joined decodes and joins its elements into one QString. The
 * text is built again on every call and nothing is cached, so the read-only arrays are the only
 * state.
 */
#include "gui/HelpTexts.h"

// The user guide, one text per window that offers help. Lines end with CR LF
// (none after the last line); the blanks inside them belong to the text.

namespace {
// Help for "PrimaWin". Adjacent string literals are concatenated by the compiler, so one element
// can span several source lines: the element starting "IMPIANTO IRRIGUO" is one help line made of
// two literals. Counting elements rather than literals, this array holds 13 lines, joined with 12
// CR LF pairs.
const char *const kHelpPrimaWin[] = {
    "INIZIALIZZAZIONE ",
    "PROVINCIA Selezionare la provincia di ubicazione del terreno;",
    "COLTURA selezionare il tipo di coltura: primaverile o autunnale;",
    "IMPIANTO IRRIGUO selezionare il tipo di impianto irriguo per scegliere il volume  di acqua da "
    "distribuire:",
    "-selezionando 'impianto a goccia' il programma imposta automaticamente un volume di 20 mm",
    "-selezionando 'mini sprinkler' il programma imposta automaticamente un volume di 30 mm",
    "-selezionando 'rotolone' il programma imposta automaticamente un volume di 30 mm fino al 20 "
    "di maggio ",
    "  e poi di 40 mm per il periodo successivo",
    "-selezionando 'personalizzato' si apre una finestra in cui è possibile impostare un volume",
    "EFFICIENZA IMPIANTO cliccando sulla casella è possibile impostare l'efficienza del proprio "
    "impianto ",
    "(per default uguale a 100%). Il programma consiglia un volume di irrigazione che, sulla base "
    "dell'efficienza scelta,",
    "faccia arrivare sulla coltura la quantità di acqua prevista.",
    "Cliccando sul tasto ENTRA il programma apre la schermata",
};
// Help for "Principale". Each element is one line of the text, so moving part of a long sentence
// into a new element adds a line break, while splitting it into another adjacent literal does not.
const char *const kHelpPrincipale[] = {
    "SCHERMATA CON PROSPETTO DATI",
    "Tasto inserimento dati: permette di inserire dati relativi ad una nuova data",
    "Tasto modifica dati: permette di modificare i dati relativi ad una data già presente.",
    "(selezionando un record, con un doppio click del mouse si accede direttamente alla finestra "
    "modifica",
    "Tasto cancella dati: permette di selezionare una data o un range di data da eliminare al "
    "prospetto",
    "Tasto per scorrere al primo o all'ultimo record del prospetto",
    "Tasto per stampare il bilancio",
    "Tasto per esportare la tabella in Excel",
    "Tasto per conoscere il numero dei gg di pioggia e di irrigazione (con i rispettivi totali) in "
    "un determinato periodo ",
    "Tasto di aiuto",
    "Tasto per uscire dalla tabella",
};
// Help for "Inserimento". The accented letters and the degree sign reach the QString through
// QString::fromUtf8 in joined, so this source must stay encoded as UTF-8; bytes in another
// encoding would show as wrong characters.
const char *const kHelpInserimento[] = {
    "INSERIMENTO E CALCOLO",
    "Cliccare sul tasto INSERIMENTO per iniziare la procedura di inserimento dati",
    "DATA DI AVVIO. Cliccare 2 volte in corrispondenza della data e successivamente sul "
    "calendario, usare le frecce per ",
    "cambiare mese, selezionare con un doppio click del mouse il giorno di avvio del calcolo.",
    "Si consiglia di avviare il calcolo dopo un periodo di forti piogge nel mese di aprile, oppure "
    "all'inizio della stagione",
    "irrigua es. 1° maggio per la coltura primaverile o 1° aprile per quella autunnale.",
    "INSERIMENTO DATI. Il programma per ogni giorno ha bisogno delle temperature massime e minime, "
    "delle eventuali",
    "piogge e/o irrigazioni, della profondità di falda e del coefficiente colturale (Kc).  "
    "Intervallo di funzionamento 1/03-31/08",
    "per coltura primaverile; 1/01-31/07 per coltura autunnale.",
    "TEMPERATURE con selezione in automatico il programma utilizza le temperature storiche della "
    "provincia scelta.",
    "Con selezione in manuale l'utente deve inserire i valori di temperatura max e min.",
    "PRECIPITAZIONI cliccare sulla casella per inserire le eventuali piogge cadute nella data "
    "scelta.",
    "IRRIGAZIONI cliccare sulla casella per inserire le eventuali irrigazioni effettuate nella "
    "data scelta.",
    "PROFONDITA' DI FALDA per default è assente. Se è presente cliccare sulla freccia e scegliere "
    "la profondità.",
    "(Se la falda si trova a meno di 90 cm dal piano di campo impostare la profondità a 90 cm, se "
    "è compresa tra",
    "230 e 300 cm impostare la profondità a 230, se maggiore di 300 scegliere 'assente'. Una volta "
    "impostata la profondità,",
    "viene sempre utilizzata nel calcolo di tutti giorni successivi fino a quando l'utente non "
    "interviene per modificarla. ",
    "COEFFICIENTE COLTURALE con selezione in automatico (scelta consigliata) il programma utilizza "
    "il Kc corrispondente ",
    "alla data selezionata. Con selezione in manuale l'utente deve inserire manualmente i valori "
    "Kc (solo per utenti esperti).",
    "Una volta impostato in manuale il Kc, il valore viene sempre utilizzato nel calcolo di tutti  "
    "giorni successivi fino a ",
    "quando l'utente non interviene per modificarlo.",
    "Cliccando il tasto CALCOLA si riapre la schermata con i dati relativi al primo giorno e "
    "compare un messaggio con le ",
    "indicazioni sull'irrigazione. ",
    "Cliccando sul tasto INSERIMENTO si riapre la maschera di inserimento dati per inserire i dati "
    "successivi seguendo la ",
    "stessa procedura.",
};
// Help for "WinModifica". Most of its lines repeat those of kHelpInserimento with small changes of
// wording; the two arrays are separate, so a correction meant for both texts has to be made in
// each.
const char *const kHelpWinModifica[] = {
    "MODIFICA E RICALCOLO",
    "Cliccare sul tasto MODIFICA per iniziare la procedura di inserimento dati",
    "DATA DA MODIFICARE. Selezionare sul calendario la data da modificare, usando le frecce per "
    "cambiare mese e con ",
    "un doppio click del mouse sul giorno.",
    "TEMPERATURE con selezione in automatico il programma utilizza le temperature storiche della "
    "provincia scelta.",
    "Con selezione in manuale l'utente può modificare i valori di temperatura max e min.",
    "PRECIPITAZIONI cliccare sulla casella per inserire le eventuali piogge cadute nella data "
    "scelta.",
    "IRRIGAZIONI cliccare sulla casella per inserire le eventuali irrigazioni effettuate nella "
    "data scelta.",
    "PROFONDITA' DI FALDA per default è assente. Se è presente cliccare sulla freccia e scegliere "
    "la profondità.",
    "(Se la falda si trova a meno di 90 cm dal piano di campo impostare la profondità a 90 cm, se "
    "è compresa tra",
    "230 e 300 cm impostare la profondità a 230, se maggiore di 300 scegliere 'assente'. Una volta "
    "impostata la profondità,",
    "viene sempre utilizzata nel calcolo di tutti giorni successivi fino a quando l'utente non "
    "interviene per modificarla.",
    "COEFFICIENTE COLTURALE con selezione in automatico (scelta consigliata) il programma utilizza "
    "il Kc corrispondente alla ",
    "data selezionata. Con selezione in manuale l'utente deve inserire manualmente i valori Kc "
    "(solo per utenti esperti).",
    "Una volta impostato in manuale il Kc, il valore viene sempre utilizzato nel calcolo di tutti  "
    "giorni successivi fino a",
    "quando l'utente non interviene per modificarlo.",
    "Cliccando il tasto CALCOLA si riapre la schermata con i dati modificati relativi al giorno "
    "scelto e compare un messaggio",
    "con le indicazioni sull'irrigazione.",
};

// N is deduced from the array reference, so each array's line count comes from its own initializer
// and no length has to be kept in step by hand.
template <std::size_t N> QString joined(const char *const (&lines)[N])
{
    QStringList out;
    for (const char *line : lines)
        out << QString::fromUtf8(line);
    // join puts the separator only between elements: kHelpPrincipale's 11 lines give 10 CR LF
    // pairs, and a one-element array would come back with none.
    return out.join(QStringLiteral("\r\n"));
}
} // namespace

// Compares ownerClass against the four names in turn, exactly and case-sensitively; the first
// match wins. Any other name, an empty one included, falls through to an empty result.
QString helpTextFor(const QString &ownerClass)
{
    if (ownerClass == QLatin1String("PrimaWin"))
        return joined(kHelpPrimaWin);
    if (ownerClass == QLatin1String("Principale"))
        return joined(kHelpPrincipale);
    if (ownerClass == QLatin1String("Inserimento"))
        return joined(kHelpInserimento);
    if (ownerClass == QLatin1String("WinModifica"))
        return joined(kHelpWinModifica);
    // A null QString, for which both isNull() and isEmpty() are true, so a caller may test either
    // to learn that the window has no help.
    return QString();
}
