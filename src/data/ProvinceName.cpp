#include "data/ProvinceName.h"

#include "runtime/Cp850.h"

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
    // stored as '?', and the name would no longer be the table's.
    if (Cp850::toUnicode(Cp850::fromUnicode(name)) != name)
        return QStringLiteral(
            "Il nome della provincia \"%1\" contiene caratteri che la tabella delle "
            "province non può conservare.")
            .arg(name);
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return QStringLiteral(
                "Il nome della provincia \"%1\" contiene caratteri non ammessi in un "
                "nome di file.")
                .arg(name);
    }
    return QString();
}
