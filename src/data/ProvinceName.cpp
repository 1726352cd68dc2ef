#include "data/ProvinceName.h"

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
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return QStringLiteral(
                "Il nome della provincia \"%1\" contiene caratteri non ammessi in un "
                "nome di file.")
                .arg(name);
    }
    return QString();
}
