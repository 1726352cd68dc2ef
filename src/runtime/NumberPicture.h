#pragma once

#include <QChar>
#include <QString>

// Numbers written under an edit's picture, and read back from such a text.
// The program writes numbers with the point as decimal separator and the
// comma between thousands, whatever the locale, and never changes them.
namespace NumberPicture {
constexpr QChar kDecimalSeparator = QLatin1Char('.');
constexpr QChar kThousandsSeparator = QLatin1Char(',');

// Whether a picture lays out digits: "9999.99", "999,999.99", "99:99". A
// function picture ("@!") or none does not.
bool isTemplate(const QString &picture);

// The number as a field shows it. With a template picture: right-aligned in
// the picture's width, "9" and "#" take the digits and the sign, "." the
// decimal separator (the decimals are the picture's), "," a thousands
// separator shown only between digits, any other character stands as it is.
// Without one: width characters with decimals decimals. A number that does
// not fit is shown as asterisks over the whole width.
QString transform(double value, const QString &picture, int width, int decimals);

// The number a text shows that was written under picture: the picture's own
// characters and the thousands separators are skipped, a leading minus is the
// sign; a text that holds no number gives 0.
double toNumber(const QString &text, const QString &picture = QString());
} // namespace NumberPicture
