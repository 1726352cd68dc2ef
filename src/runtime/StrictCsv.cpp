#include "runtime/StrictCsv.h"

#include "runtime/DbfFormat.h"
#include "runtime/FileSpec.h"
#include "runtime/RuntimeSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cmath>

namespace {

const QString kRegola = QStringLiteral(
    "Il file deve avere le celle separate dalla virgola \",\" e il punto \".\" come segno "
    "decimale.");

// A line as a message quotes it: long ones shortened, so the box stays readable.
QString citata(QStringView line)
{
    const QString t = line.trimmed().toString();
    return t.size() > 60 ? t.left(57) + QStringLiteral("...") : t;
}

// The character that no text file holds: a control character other than the
// tab and the line ends (an end-of-file mark is fine as the very last byte).
bool nonTesto(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n') || u == 0x7F;
}

// Why a number cell does not read, empty when it reads into value.
QString leggiNumero(const QString &cella, const StrictCsv::Column &colonna, double &value)
{
    const QString t = cella.trimmed();
    const QByteArray text = t.toLatin1();
    if (QString::fromLatin1(text) != t
        || !DbfFormat::readNumber(text.constData(), int(text.size()), value))
        return QStringLiteral("\"%1\" non è un numero.").arg(t);
    if (value < colonna.minimo || value > colonna.massimo)
        return QStringLiteral("\"%1\" è fuori dall'intervallo da %2 a %3.")
            .arg(t, QString::number(colonna.minimo), QString::number(colonna.massimo));
    // Written into its field and read back, the number must be the one in the
    // cell: a value the field could keep only rounded, or not at all, is refused.
    const int length = colonna.campo.length;
    QByteArray field(length, ' ');
    double back = 0.0;
    if (!DbfFormat::formatNumber(value, length, colonna.campo.decimals, field.data())
        || !DbfFormat::readNumber(field.constData(), length, back) || back != value)
        return QStringLiteral("\"%1\" non entra nella tabella, che tiene %2 caratteri con %3 "
                              "decimali.")
            .arg(t, QString::number(length), QString::number(colonna.campo.decimals));
    return QString();
}

// Why a cell does not read, empty when it reads into value.
QString leggiCella(const QString &cella, const StrictCsv::Column &colonna, QVariant &value)
{
    const QString t = cella.trimmed();
    if (t.isEmpty()) {
        if (!colonna.vuotaAmmessa)
            return QStringLiteral("la cella è vuota.");
        value = colonna.campo.type == 'D' ? QVariant(QDate()) : QVariant(0.0);
        return QString();
    }
    if (colonna.campo.type == 'D') {
        const QDate date = CToD(t);
        if (!date.isValid())
            return QStringLiteral("\"%1\" non è una data esistente.").arg(t);
        value = date;
        return QString();
    }
    double number = 0.0;
    const QString why = leggiNumero(t, colonna, number);
    if (why.isEmpty())
        value = number;
    return why;
}

} // namespace

namespace StrictCsv {

QString decodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes); // a Windows file that is not UTF-8
}

QStringList splitCells(const QString &line, QChar delimiter)
{
    QStringList cells;
    QString cell;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (true) {
        cell.clear();
        qsizetype j = i;
        while (j < n && line.at(j) == QLatin1Char(' '))
            ++j;
        if (j < n && line.at(j) == QLatin1Char('"')) {
            ++j;
            while (j < n) {
                if (line.at(j) == QLatin1Char('"')) {
                    if (j + 1 < n && line.at(j + 1) == QLatin1Char('"')) {
                        cell += QLatin1Char('"');
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                cell += line.at(j++);
            }
            while (j < n && line.at(j) != delimiter) // anything after the closing quote
                ++j;
        } else {
            j = i;
            while (j < n && line.at(j) != delimiter)
                cell += line.at(j++);
        }
        cells << cell;
        if (j >= n)
            break;
        i = j + 1;
    }
    return cells;
}

Result leggi(const QString &path, const std::vector<Column> &colonne)
{
    Result result;
    const QString nomeFile = QFileInfo(path).fileName();
    QFile file(resolveFilePath(path));
    if (!file.open(QIODevice::ReadOnly)) {
        result.errore
            = QStringLiteral("Impossibile leggere \"%1\": %2").arg(path, file.errorString());
        return result;
    }
    QString text = decodeText(file.readAll());
    if (file.error() != QFileDevice::NoError) {
        result.errore
            = QStringLiteral("Impossibile leggere \"%1\": %2").arg(path, file.errorString());
        return result;
    }
    if (text.endsWith(QChar(DbfFormat::kFileEnd)))
        text.chop(1);
    if (text.trimmed().isEmpty()) {
        result.errore
            = QStringLiteral("Il file \"%1\" è vuoto: non c'è nulla da importare.").arg(nomeFile);
        return result;
    }

    const auto fallita = [&result](const QString &errore) {
        result.righe.clear();
        result.errore = errore;
        return result;
    };
    bool intestazione = true;
    int numero = 0;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        ++numero;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        for (qsizetype c = 0; c < line.size(); ++c) {
            if (nonTesto(line.at(c)))
                return fallita(QStringLiteral("Il file \"%1\" non è un file di testo: la riga %2 "
                                              "contiene al carattere %3 il byte %4, che non è un "
                                              "carattere. %5")
                                   .arg(nomeFile, QString::number(numero), QString::number(c + 1),
                                       QStringLiteral("0x%1").arg(
                                           line.at(c).unicode(), 2, 16, QLatin1Char('0')),
                                       kRegola));
        }
        if (line.trimmed().isEmpty())
            continue; // blank lines (a final one above all) carry no record
        if (intestazione) {
            intestazione = false; // the header is never read, whatever it holds
            continue;
        }
        const QString riga
            = QStringLiteral("Riga %1 del file \"%2\"").arg(QString::number(numero), nomeFile);
        const QStringList cells = splitCells(line.toString(), QLatin1Char(','));
        const QString attese
            = QStringLiteral("Ogni riga deve avere %1 celle. ").arg(colonne.size());
        // A line of another dialect is named as such, whether its commas
        // happen to give the right number of cells or not.
        const auto dialetto = [&]() -> QString {
            if (line.contains(QLatin1Char(';')))
                return QStringLiteral("%1: le celle sono separate da \";\" (\"%2\"), come in un "
                                      "CSV salvato da un foglio di calcolo italiano. %3%4")
                    .arg(riga, citata(line), attese, kRegola);
            if (line.contains(QLatin1Char('\t')))
                return QStringLiteral("%1: le celle sono separate da tabulazioni (\"%2\"). %3%4")
                    .arg(riga, citata(line), attese, kRegola);
            return QString();
        };
        if (cells.size() != qsizetype(colonne.size())) {
            if (const QString altro = dialetto(); !altro.isEmpty())
                return fallita(altro);
            const QString virgola = cells.size() > qsizetype(colonne.size())
                ? QStringLiteral(" (una virgola usata come segno decimale divide la cella in due)")
                : QString();
            return fallita(
                QStringLiteral("%1: %2 celle invece di %3%4 (\"%5\"). %6%7")
                    .arg(riga, QString::number(cells.size()), QString::number(colonne.size()),
                        virgola, citata(line), attese, kRegola));
        }
        Row row;
        row.riga = numero;
        row.valori.resize(colonne.size());
        for (size_t c = 0; c < colonne.size(); ++c) {
            const Column &colonna = colonne[c];
            const QString why = leggiCella(cells.at(qsizetype(c)), colonna, row.valori[c]);
            if (why.isEmpty())
                continue;
            if (const QString altro = dialetto(); !altro.isEmpty())
                return fallita(altro);
            return fallita(
                QStringLiteral("%1, colonna %2 (%3): %4 Formato richiesto: %5.")
                    .arg(riga, QString::number(c + 1), colonna.nome, why, colonna.formato));
        }
        result.righe.push_back(std::move(row));
    }
    if (result.righe.empty())
        result.errore = QStringLiteral("Il file \"%1\" non ha righe di dati dopo l'intestazione: "
                                       "non c'è nulla da importare.")
                            .arg(nomeFile);
    return result;
}

} // namespace StrictCsv
