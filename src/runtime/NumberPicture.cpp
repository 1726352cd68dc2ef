/*
 * Formats numbers into a digit picture and reads them back. transform counts the picture's digit
 * places before and after its point, lets Str write the number at that width and decimals, then
 * copies those characters into the picture from the right. toNumber drops separators and, when
 * text and picture are equally long, the picture's literal characters, before passing the rest to
 * Val.
 */
#include "runtime/NumberPicture.h"

#include "runtime/XBaseFunctions.h"

namespace NumberPicture {

namespace {
    bool isDigitPlace(QChar p)
    {
        return p == QLatin1Char('9') || p == QLatin1Char('#');
    }
} // namespace

bool isTemplate(const QString &picture)
{
    if (picture.isEmpty() || picture.startsWith(QLatin1Char('@')))
        return false;
    return picture.contains(QLatin1Char('9')) || picture.contains(QLatin1Char('#'));
}

QString transform(double value, const QString &picture, int width, int decimals)
{
    if (!isTemplate(picture))
        return Str(value, width, decimals);

    // Only the first point divides whole places from decimal ones.
    const qsizetype point = picture.indexOf(QLatin1Char('.'));
    int wholePlaces = 0;
    int decimalPlaces = 0;
    for (qsizetype k = 0; k < picture.size(); ++k) {
        if (isDigitPlace(picture.at(k)))
            ++(point >= 0 && k > point ? decimalPlaces : wholePlaces);
    }
    // The point takes a place of its own: "999.99" asks Str for width 6 with 2 decimals.
    const QString digits = decimalPlaces > 0
        ? Str(value, wholePlaces + 1 + decimalPlaces, decimalPlaces)
        : Str(value, wholePlaces, 0);
    const QString overflow(picture.size(), QLatin1Char('*'));
    // Any asterisk in Str's text is taken as the number not fitting.
    if (digits.contains(QLatin1Char('*')))
        return overflow;

    // Filled from the right, so that the number stays right-aligned whatever
    // separators and literal characters the picture puts between its digits.
    QString out(picture.size(), QLatin1Char(' '));
    qsizetype from = digits.size() - 1;
    const auto next = [&] { return from >= 0 ? digits.at(from) : QChar(); };
    for (qsizetype k = picture.size() - 1; k >= 0; --k) {
        const QChar p = picture.at(k);
        if (isDigitPlace(p)) {
            // Example: 12345 under "99,999" gives "12345"; 5, 4 and 3 fill the rightmost places,
            // the comma sees 2 and becomes a separator, giving "12,345".
            out[k] = from >= 0 ? digits.at(from--) : QLatin1Char(' ');
        } else if (k == point) {
            out[k] = kDecimalSeparator;
            // Str's own point is consumed here so it takes no digit place.
            if (next() == QLatin1Char('.'))
                --from;
        } else if (p == QLatin1Char(',') && (point < 0 || k < point)) {
            // Between two digits only; a minus sign may stand in its place so
            // that it stays next to the first digit.
            if (next().isDigit()) {
                out[k] = kThousandsSeparator;
            } else if (next() == QLatin1Char('-')) {
                out[k] = QLatin1Char('-');
                --from;
            }
        } else {
            out[k] = p;
        }
    }
    // Leading blanks left over are only padding; anything else means the picture had too few
    // places.
    while (from >= 0 && digits.at(from) == QLatin1Char(' '))
        --from;
    return from >= 0 ? overflow : out;
}

double toNumber(const QString &text, const QString &picture)
{
    QString t;
    // Picture characters can be matched by position only when text and picture are equally long.
    const bool sameLayout = isTemplate(picture) && picture.size() == text.size();
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text.at(k);
        if (c == kThousandsSeparator)
            continue;
        if (sameLayout) {
            const QChar p = picture.at(k);
            if (!isDigitPlace(p) && p != QLatin1Char('.') && p != QLatin1Char(','))
                continue; // a character of the picture itself
        }
        t += c == kDecimalSeparator ? QLatin1Char('.') : c;
    }
    return Val(t);
}

} // namespace NumberPicture
