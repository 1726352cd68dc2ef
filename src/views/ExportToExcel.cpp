#include "views/ExportToExcel.h"

#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "runtime/DBServer.h"
#include "runtime/RuntimeSettings.h"
#include "views/XlsxWriterLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Excel's colour index 1 and 15 of its default palette.
constexpr lxw_color_t kNero = LXW_COLOR_BLACK; // plain 0x000000 reads as "no colour"
constexpr lxw_color_t kGrigio = 0xC0C0C0;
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

// One exported column: where its field is and how its cells are written.
struct Colonna
{
    int pos = 0;
    DBField campo;
    lxw_format *formato = nullptr;
    int larghezza = 0; // characters of the longest text shown
};

// Moves to the next record; false when the cursor did not move (a table
// that failed under the reader), so the export cannot loop for ever.
bool avanza(DBServer &bilancio)
{
    const int prima = bilancio.recNo();
    bilancio.skip();
    return bilancio.eof() || bilancio.recNo() != prima;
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
    if (amministratore)
        return { "NPROG", "DATA", "MAX", "MIN", "RA", "ET0", "ET0CD", "KC", "ETC", "PDF", "ETF",
            "PREC", "IRRI", "DEFICIT", "RISULTATO" };
    return { "NPROG", "DATA", "MAX", "MIN", "PDF", "PREC", "IRRI", "DEFICIT", "RISULTATO" };
}

ExportToExcel::ExportToExcel(const QString &cFileExcel)
    : m_cFileExcel(cFileExcel)
{
}

bool ExportToExcel::fallisce(const QString &motivo)
{
    m_errore = QStringLiteral("Impossibile scrivere il foglio Excel \"%1\": %2.")
                   .arg(QDir::toNativeSeparators(m_cFileExcel), motivo);
    return false;
}

bool ExportToExcel::EsportaExcel(bool amministratore)
{
    Bilancio bilancio;
    if (!bilancio.isOpen())
        return fallisce(QStringLiteral("il bilancio non si apre (%1)").arg(bilancio.status()));
    return EsportaExcel(bilancio, amministratore);
}

bool ExportToExcel::EsportaExcel(DBServer &bilancio, bool amministratore)
{
    m_errore.clear();
    // A balance cut short, or a value that reads as nothing because its text
    // is damaged, would give a workbook that looks whole and is not.
    const auto danneggiato = [this](QString perche) {
        if (perche.endsWith(QLatin1Char('.')))
            perche.chop(1);
        return fallisce(perche);
    };
    if (!bilancio.damage().isEmpty())
        return danneggiato(bilancio.damage());
    const int danneggiatiPrima = bilancio.damagedReads();
    const QStringList campi = campiEsportati(amministratore);
    const DBStructure struttura = bilancio.dbStruct();
    std::vector<Colonna> colonne;
    for (const QString &nome : campi) {
        const int pos = bilancio.fieldPos(nome);
        if (pos <= 0)
            return fallisce(QStringLiteral("il bilancio non ha il campo %1").arg(nome));
        colonne.push_back({ pos, struttura.at(pos - 1), nullptr, int(nome.size()) });
    }

    const XlsxWriterLibrary &lxw = XlsxWriterLibrary::instance();
    if (!lxw.caricata())
        return fallisce(lxw.errore());

    // The workbook is written under a name of its own in the target's folder
    // and renamed into place once whole, so a failure never leaves half a
    // workbook and an older one under the same name survives it.
    const QFileInfo destinazione(m_cFileExcel);
    if (destinazione.fileName().isEmpty())
        return fallisce(QStringLiteral("il nome del file è vuoto"));
    if (!destinazione.absoluteDir().exists())
        return fallisce(QStringLiteral("la cartella non esiste"));
    QTemporaryFile provvisorio(
        destinazione.absoluteDir().filePath(QStringLiteral(".esportazione-XXXXXX.xlsx")));
    if (!provvisorio.open())
        return fallisce(QStringLiteral("la cartella non è scrivibile"));
    provvisorio.close();
    // Like any file the user makes, not one only its owner may read.
    provvisorio.setPermissions(
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const QByteArray percorso = QFile::encodeName(provvisorio.fileName());

    lxw_workbook *workbook = lxw.workbook_new(percorso.constData());
    if (!workbook)
        return fallisce(QStringLiteral("la libreria non ha potuto creare il foglio"));
    lxw_worksheet *foglio = lxw.workbook_add_worksheet(workbook, "Bilancio");

    lxw_format *intestazione = lxw.workbook_add_format(workbook);
    lxw.format_set_bold(intestazione);
    lxw.format_set_border(intestazione, LXW_BORDER_THIN);
    lxw.format_set_border_color(intestazione, kNero);
    lxw.format_set_pattern(intestazione, LXW_PATTERN_SOLID);
    lxw.format_set_bg_color(intestazione, kGrigio);
    lxw.format_set_align(intestazione, LXW_ALIGN_VERTICAL_TOP);
    lxw_format *data = lxw.workbook_add_format(workbook);
    lxw.format_set_num_format(data, "dd/mm/yyyy");
    for (Colonna &c : colonne) {
        if (c.campo.type == 'N') {
            c.formato = lxw.workbook_add_format(workbook);
            lxw.format_set_num_format(
                c.formato, formatoNumero(c.campo.decimals).toLatin1().constData());
        } else if (c.campo.type == 'D') {
            c.formato = data;
        }
    }

    lxw.worksheet_set_row(foglio, 0, kAltezzaIntestazione, nullptr);
    for (size_t i = 0; i < colonne.size(); ++i)
        lxw.worksheet_write_string(
            foglio, 0, lxw_col_t(i), campi.at(qsizetype(i)).toUtf8().constData(), intestazione);

    lxw_row_t riga = 1;
    for (bilancio.goTop(); !bilancio.eof();) {
        if (bilancio.deleted()) {
            if (!avanza(bilancio))
                break;
            continue;
        }
        for (size_t i = 0; i < colonne.size(); ++i) {
            Colonna &c = colonne[i];
            const lxw_col_t col = lxw_col_t(i);
            const QVariant valore = bilancio.fieldGet(c.pos);
            QString testo;
            if (!valore.isValid() || valore.isNull()) {
                continue; // a blank field leaves its cell empty
            } else if (c.campo.type == 'N') {
                const double numero = valore.toDouble();
                lxw.worksheet_write_number(foglio, riga, col, numero, c.formato);
                testo = QString::number(numero, 'f', std::max(0, c.campo.decimals));
            } else if (c.campo.type == 'D') {
                const QDate giorno = valore.toDate();
                if (!giorno.isValid())
                    continue;
                lxw_datetime quando {};
                quando.year = giorno.year();
                quando.month = giorno.month();
                quando.day = giorno.day();
                lxw.worksheet_write_datetime(foglio, riga, col, &quando, c.formato);
                testo = DToC(giorno);
            } else if (c.campo.type == 'L') {
                lxw.worksheet_write_boolean(foglio, riga, col, valore.toBool(), nullptr);
                testo = valore.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else {
                // Codes such as "090" must stay text.
                testo = trimRight(valore.toString());
                if (testo.isEmpty())
                    continue;
                lxw.worksheet_write_string(foglio, riga, col, testo.toUtf8().constData(), nullptr);
            }
            c.larghezza = std::max(c.larghezza, int(testo.size()));
        }
        ++riga;
        if (bilancio.damagedReads() > danneggiatiPrima || !avanza(bilancio))
            break;
    }
    if (bilancio.damagedReads() > danneggiatiPrima) {
        lxw.workbook_close(workbook); // the unfinished workbook goes with its temporary file
        return danneggiato(bilancio.status());
    }

    // The columns are as wide as their longest text, with a little room for
    // the bold header and the cell margins.
    for (size_t i = 0; i < colonne.size(); ++i)
        lxw.worksheet_set_column(
            foglio, lxw_col_t(i), lxw_col_t(i), colonne[i].larghezza + 2.0, nullptr);

    const lxw_error esito = lxw.workbook_close(workbook);
    if (esito != LXW_NO_ERROR)
        return fallisce(QString::fromUtf8(lxw.lxw_strerror(esito)));
    if (std::rename(percorso.constData(), QFile::encodeName(m_cFileExcel).constData()) != 0)
        return fallisce(QStringLiteral("non si può sostituire il file che già esiste"));
    return true;
}
