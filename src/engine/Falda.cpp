#include "engine/Falda.h"

#include "runtime/RuntimeSettings.h"

int Falda::profondita(const QString &pdf)
{
    const QString t = pdf.trimmed();
    if (t.compare(Assente, Qt::CaseInsensitive) == 0)
        return 0;
    return int(Val(t));
}

QString Falda::testo(int profondita)
{
    if (profondita == 0)
        return Assente;
    return QStringLiteral("%1").arg(profondita, 3, 10, QLatin1Char('0'));
}
