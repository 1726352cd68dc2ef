#include "engine/Falda.h"

#include "runtime/XBaseFunctions.h"

int Falda::profondita(const QString &pdf)
{
    const QStringView t = QStringView(pdf).trimmed();
    if (t.compare(Assente, Qt::CaseInsensitive) == 0)
        return 0;
    // The stored depths are a few digits: read them without the general
    // number reader, which every recomputed day would otherwise run.
    if (!t.isEmpty() && t.size() <= 9) {
        int cm = 0;
        for (const QChar c : t) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return int(Val(t.toString()));
            cm = cm * 10 + (c.unicode() - '0');
        }
        return cm;
    }
    return int(Val(t.toString()));
}

QString Falda::testo(int profondita)
{
    if (profondita == 0)
        return Assente;
    if (profondita > 0 && profondita < 1000) {
        const char16_t cifre[3] = { char16_t('0' + profondita / 100),
            char16_t('0' + profondita / 10 % 10), char16_t('0' + profondita % 10) };
        return QString(reinterpret_cast<const QChar *>(cifre), 3);
    }
    return QStringLiteral("%1").arg(profondita, 3, 10, QLatin1Char('0'));
}
