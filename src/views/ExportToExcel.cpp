#include "views/ExportToExcel.h"

#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "runtime/DBServer.h"
#include "runtime/DriverMessages.h"
#include "runtime/SystemErrorText.h"
#include "runtime/Temporaries.h"
#include "runtime/WholeFile.h"
#include "runtime/XBaseFunctions.h"
#include "views/BilancioModel.h"
#include "views/XlsxWriterLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

// Excel's colour index 1 and 15 of its default palette.
constexpr int kNero = 0x000000;
constexpr int kGrigio = 0xC0C0C0;
constexpr double kAltezzaIntestazione = 25.5;

QString trimRight(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

// The column's number format: integers plain, other numbers with their
// field's decimals.
QString formatoNumero(int decimali)
{
    return decimali <= 0 ? QStringLiteral("0")
                         : QStringLiteral("0.") + QString(decimali, QLatin1Char('0'));
}

// One exported column: where its field is.
struct Colonna
{
    int pos = 0;
    DBField campo;
    int larghezza = 0; // characters of the longest text shown
};

// Moves to the next record; false when the cursor did not move (a table
// that failed under the reader), so the export cannot loop for ever, or the
// next record cannot be read, so that it is not taken for the end.
bool avanza(DBServer &bilancio)
{
    const int prima = bilancio.recNo();
    return bilancio.skip() && (bilancio.eof() || bilancio.recNo() != prima);
}

} // namespace

QString nomeWorkbookExcel(
    const QString &cBilancioSalvato, const QString &cProvincia, const QDate &oggi)
{
    const QString estensione = QStringLiteral(".xlsx");
    if (cBilancioSalvato == QLatin1String("Predefinito")) {
        // The program's date text reads dd/mm/yyyy.
        const QString data = DToC(oggi);
        return SessionState::dataDirectory() + cProvincia.trimmed() + QLatin1Char(' ')
            + data.mid(0, 2) + QLatin1Char('-') + data.mid(3, 2) + QLatin1Char('-') + data.mid(6, 4)
            + estensione;
    }
    // The archive's own ending (".SAV") goes; a name without one keeps all.
    QString base = cBilancioSalvato;
    const qsizetype punto = base.size() - 4;
    if (punto >= 0 && base.at(punto) == QLatin1Char('.')
        && !base.mid(punto + 1).contains(QLatin1Char('/')))
        base.truncate(punto);
    return base + estensione;
}

QStringList campiEsportati(bool amministratore)
{
    // The workbook holds what the level sees in the balance grid.
    QStringList campi;
    for (const BilancioModel::Colonna colonna : BilancioModel::colonneDelLivello(
             amministratore ? QStringLiteral("Amministratore") : QString()))
        campi << BilancioModel::campo(colonna);
    return campi;
}

ExportToExcel::ExportToExcel(const QString &cFileExcel)
    : m_cFileExcel(cFileExcel)
{
}

bool ExportToExcel::fallisce(const QString &motivo)
{
    // The reason may be a report of its own (the balance's, which names its
    // file): it ends this sentence, whose full stop is the only one.
    m_errore = QStringLiteral("Impossibile scrivere il foglio Excel \"%1\": %2.")
                   .arg(QDir::toNativeSeparators(m_cFileExcel), asClause(motivo));
    return false;
}

bool ExportToExcel::EsportaExcel(bool amministratore)
{
    Bilancio bilancio;
    if (!bilancio.isOpen())
        return fallisce(bilancio.status().isEmpty() ? QStringLiteral("il bilancio non si apre")
                                                    : bilancio.status());
    return EsportaExcel(bilancio, amministratore);
}

bool ExportToExcel::EsportaExcel(DBServer &bilancio, bool amministratore)
{
    m_errore.clear();
    // A balance cut short, or a value that reads as nothing because its text
    // is damaged, would give a workbook that looks whole and is not.
    if (!bilancio.damage().isEmpty())
        return fallisce(bilancio.damage());
    const int danneggiatiPrima = bilancio.damagedReads();
    const QStringList campi = campiEsportati(amministratore);
    const DBStructure struttura = bilancio.dbStruct();
    std::vector<Colonna> colonne;
    for (const QString &nome : campi) {
        const int pos = bilancio.fieldPos(nome);
        if (pos <= 0)
            return fallisce(QStringLiteral("il bilancio non ha il campo %1").arg(nome));
        colonne.push_back({ pos, struttura.at(pos - 1), int(nome.size()) });
    }

    const XlsxWriterLibrary &modulo = XlsxWriterLibrary::instance();
    if (!modulo.caricata()) {
        m_errore = modulo.errore();
        return false;
    }

    XlsxSheet foglio;
    foglio.name = QStringLiteral("Bilancio");
    foglio.header.height = kAltezzaIntestazione;
    foglio.header.bold = true;
    foglio.header.border = kNero;
    foglio.header.fill = kGrigio;
    foglio.header.alignTop = true;
    for (size_t i = 0; i < colonne.size(); ++i) {
        XlsxColumn colonna;
        colonna.header = campi.at(qsizetype(i));
        if (colonne[i].campo.type == 'N')
            colonna.numberFormat = formatoNumero(colonne[i].campo.decimals);
        else if (colonne[i].campo.type == 'D')
            colonna.numberFormat = QStringLiteral("dd/mm/yyyy");
        foglio.columns.push_back(colonna);
    }

    bool letto = bilancio.goTop();
    while (letto && !bilancio.eof()) {
        if (bilancio.deleted()) {
            letto = avanza(bilancio);
            continue;
        }
        std::vector<QVariant> riga(colonne.size());
        for (size_t i = 0; i < colonne.size(); ++i) {
            Colonna &c = colonne[i];
            const QVariant valore = bilancio.fieldGet(c.pos);
            QString testo;
            if (!valore.isValid() || valore.isNull()) {
                continue; // a blank field leaves its cell empty
            } else if (c.campo.type == 'N') {
                const double numero = valore.toDouble();
                riga[i] = numero;
                testo = QString::number(numero, 'f', std::max(0, c.campo.decimals));
            } else if (c.campo.type == 'D') {
                const QDate giorno = valore.toDate();
                if (!giorno.isValid())
                    continue;
                riga[i] = giorno;
                testo = DToC(giorno);
            } else if (c.campo.type == 'L') {
                riga[i] = valore.toBool();
                testo = valore.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else {
                // Codes such as "090" must stay text.
                testo = trimRight(valore.toString());
                if (testo.isEmpty())
                    continue;
                riga[i] = testo;
            }
            c.larghezza = std::max(c.larghezza, int(testo.size()));
        }
        foglio.rows.push_back(std::move(riga));
        if (bilancio.damagedReads() > danneggiatiPrima)
            break;
        letto = avanza(bilancio);
    }
    if (bilancio.damagedReads() > danneggiatiPrima || !letto)
        return fallisce(bilancio.status());

    // The columns are as wide as their longest text, with a little room for
    // the bold header and the cell margins.
    for (size_t i = 0; i < colonne.size(); ++i)
        foglio.columns[i].width = colonne[i].larghezza + 2.0;

    // The workbook is written under a name of its own in the target's folder
    // and put in place once whole (WholeFileReplacement), so a failure never
    // leaves half a workbook and an older one under the same name survives
    // it.
    const QFileInfo destinazione(m_cFileExcel);
    if (destinazione.fileName().isEmpty())
        return fallisce(QStringLiteral("il nome del file è vuoto"));
    if (!destinazione.absoluteDir().exists())
        return fallisce(QStringLiteral("la cartella non esiste"));
    // The user may export to any folder: the replacement removes what a
    // killed export left in the folder it writes to.
    WholeFileReplacement workbook(m_cFileExcel);
    QString perche;
    if (!workbook.begin(perche))
        return fallisce(perche);
    // The library's own parts, in a folder of ours removed once it is done,
    // beside the workbook's temporary: that folder is the one the next
    // export there, and the next start, clean, wherever the user's links
    // lead.
    Temporaries::Claim parti;
    if (!parti.makeFolder(QFileInfo(workbook.temporaryPath()).absolutePath()))
        return fallisce(systemErrorText(errno));
    if (!modulo.scrivi(workbook.temporaryPath(), parti.pathName(), foglio, &perche))
        return fallisce(perche);
    parti.remove();
    if (!workbook.commit(perche))
        return fallisce(perche);
    return true;
}
