#include "data/CsvStaging.h"

#include "data/DriverMessages.h"

#include "runtime/DBServer.h"
#include "runtime/FileSpec.h"
#include "runtime/RuntimeSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cmath>

namespace {

QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

} // namespace

QString CsvStaging::numeroCorsa(const QString &folder, const QStringList &prefixes)
{
    long long n = std::llround(Seconds());
    for (;; ++n) {
        const QString number = QString::number(n);
        bool taken = false;
        for (const QString &prefix : prefixes)
            taken = taken || QFileInfo::exists(resolveFilePath(folder + prefix + number + ".dbf"));
        if (!taken)
            return number;
    }
}

QList<int> CsvStaging::righeConDati(const QString &textFile)
{
    QFile file(resolveFilePath(textFile));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // Decoded as the delimited append decodes it, so a blank line is blank
    // for both.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    QList<int> lines;
    int number = 0;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        ++number;
        if (!line.trimmed().isEmpty())
            lines << number;
    }
    return lines;
}

bool CsvStaging::cancella(const QString &path, QString *error)
{
    const QString found = resolveFilePath(path);
    QFile file(found);
    if (!file.exists() || file.remove())
        return true;
    if (error)
        *error = QStringLiteral("impossibile cancellare \"%1\": %2").arg(found, file.errorString());
    return false;
}

QString CsvStaging::converti(const QString &csvFile, const QString &fileTesto,
    const QString &fileTabella, const Conversione &riga)
{
    DriverMessages messages;
    QString error;
    {
        DBServer tabella(fileTabella, true);
        DBServer testo(fileTesto, true);
        if (!tabella.isOpen()) {
            error = QStringLiteral("Impossibile preparare la tabella \"%1\": %2")
                        .arg(fileTabella, messages.why(tabella));
        } else if (!testo.isOpen()) {
            error = QStringLiteral("Impossibile preparare la tabella \"%1\": %2")
                        .arg(fileTesto, messages.why(testo));
        } else if (testo.appendDelimited(csvFile, QLatin1Char(',')) < 0) {
            error = messages.why(testo);
        } else {
            const QList<int> lines = righeConDati(csvFile);
            testo.goTop();
            testo.skip(); // the header line
            while (error.isEmpty() && !testo.eof()) {
                const int record = testo.recNo();
                const int line = record - 1 < lines.size() ? lines.at(record - 1) : record;
                QString why;
                if (!tabella.append())
                    why = messages.why(tabella);
                else
                    why = riga(testo, tabella);
                if (!why.isEmpty())
                    error = QStringLiteral("Riga %1 del file \"%2\": %3")
                                .arg(line)
                                .arg(fileName(csvFile), why);
                testo.skip();
            }
            if (error.isEmpty() && !tabella.commit())
                error = QStringLiteral("Impossibile scrivere la tabella \"%1\": %2")
                            .arg(fileTabella, messages.why(tabella));
        }
    }
    cancella(fileTesto);
    if (!error.isEmpty())
        cancella(fileTabella);
    return error;
}
