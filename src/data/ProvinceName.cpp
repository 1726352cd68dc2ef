#include "data/ProvinceName.h"

#include "runtime/Cp850.h"

#include <QList>

QString ProvinceName::fromFileName(const QString &fileName)
{
    QString name = fileName.normalized(QString::NormalizationForm_C);
    name.replace(QChar(0x2019), QLatin1Char('\''));
    return name;
}

// Trailing blanks would vanish into the field's filling, while the table file
// kept them: the province could then never find its own table.
QString ProvinceName::forUserTable(const QString &csvBaseName)
{
    QString name = csvBaseName.toUpper();
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    return QStringLiteral("+ ") + name;
}

QString ProvinceName::error(const QString &nome)
{
    QString name = nome;
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    if (name.trimmed().isEmpty())
        return QStringLiteral("Il nome della provincia è vuoto.");
    if (name.size() > maxLength)
        return QStringLiteral("Il nome della provincia \"%1\" ha %2 caratteri: il massimo è %3.")
            .arg(name)
            .arg(name.size())
            .arg(maxLength);
    // NOME keeps its text in code page 850: a character it lacks would be
    // stored as '?', and the name would no longer be the table's. The one
    // named first; its code as well, since it may be an accent standing
    // alone or a sign the user's font does not draw.
    for (const uint code : name.toUcs4()) {
        const char32_t c = code;
        const QString one = QString::fromUcs4(&c, 1);
        if (Cp850::toUnicode(Cp850::fromUnicode(one)) != one)
            return QStringLiteral(
                "Il nome della provincia \"%1\" contiene il carattere \"%2\" (U+%3), che la "
                "tabella delle province non può conservare.")
                .arg(name, one,
                    QStringLiteral("%1").arg(quint32(c), 4, 16, QLatin1Char('0')).toUpper());
    }
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return QStringLiteral(
                "Il nome della provincia \"%1\" contiene caratteri non ammessi in un "
                "nome di file.")
                .arg(name);
    }
    return QString();
}
