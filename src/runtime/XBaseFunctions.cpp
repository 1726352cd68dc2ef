#include "runtime/XBaseFunctions.h"

#include "runtime/DbfFormat.h"
#include "runtime/RuntimeSettings.h"

#include <QDir>
#include <QTime>
#include <cfloat>
#include <cmath>

namespace {
int digitsAt(const QString &text, int &pos)
{
    int value = 0;
    int count = 0;
    while (pos < text.size() && text.at(pos).isDigit() && count < 5) {
        value = value * 10 + text.at(pos).digitValue();
        ++pos;
        ++count;
    }
    return count ? value : -1;
}
} // namespace

QString DToC(const QDate &date)
{
    if (!date.isValid())
        return QStringLiteral("  /  /    ");
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QDate CToD(const QString &text)
{
    const QString t = text.trimmed();
    int pos = 0;
    const int day = digitsAt(t, pos);
    if (day < 0 || pos >= t.size() || t.at(pos) != QLatin1Char('/'))
        return {};
    ++pos;
    const int month = digitsAt(t, pos);
    if (month < 0 || pos >= t.size() || t.at(pos) != QLatin1Char('/'))
        return {};
    ++pos;
    const int start = pos;
    int year = digitsAt(t, pos);
    if (year < 0 || pos != t.size())
        return {};
    const int yearDigits = pos - start;
    if (yearDigits <= 2) {
        const int epoch = RuntimeSettings::epoch();
        year += epoch / 100 * 100;
        if (year < epoch)
            year += 100;
    } else if (yearDigits != 4) {
        return {};
    }
    return QDate(year, month, day); // invalid (null) when the day does not exist
}

QString DToS(const QDate &date)
{
    if (!date.isValid())
        return QStringLiteral("        ");
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    if (year >= 1 && year <= 9999) {
        // Eight digits written directly: index keys are built from this
        // on every seek by date.
        const char16_t digits[8] = { char16_t('0' + year / 1000), char16_t('0' + year / 100 % 10),
            char16_t('0' + year / 10 % 10), char16_t('0' + year % 10), char16_t('0' + month / 10),
            char16_t('0' + month % 10), char16_t('0' + day / 10), char16_t('0' + day % 10) };
        return QString(reinterpret_cast<const QChar *>(digits), 8);
    }
    return QStringLiteral("%1%2%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QDate SToD(const QString &text)
{
    if (text.size() != 8)
        return {};
    bool ok1 = false, ok2 = false, ok3 = false;
    const int y = text.left(4).toInt(&ok1);
    const int m = text.mid(4, 2).toInt(&ok2);
    const int d = text.mid(6, 2).toInt(&ok3);
    if (!ok1 || !ok2 || !ok3)
        return {};
    return QDate(y, m, d);
}

double Val(const QString &text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    const qsizetype start = i;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    bool digits = false;
    while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        ++i;
        digits = true;
    }
    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    // Only a sign, digits and a point: read as a number kept as text, which
    // gives the correctly rounded value without the locale-aware parser.
    QByteArray latin1(i - start, ' ');
    for (qsizetype k = start; k < i; ++k)
        latin1[k - start] = char(text.at(k).unicode());
    double v = 0.0;
    const bool read = DbfFormat::readNumberText(latin1.constData(), int(latin1.size()), v);
    return read && std::isfinite(v) ? v : 0.0; // too many digits is no number
}

double Round(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    static constexpr double kPowers[]
        = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15 };
    const double scale
        = decimals >= 0 && decimals < 16 ? kPowers[decimals] : std::pow(10.0, decimals);
    const double scaled = value * scale;
    // From 2^52 on every double is a whole number at this scale: there is
    // nothing to round, and a nudge would move the value itself.
    if (std::abs(scaled) >= 4503599627370496.0)
        return value;
    // A few units in the last place, so 1.005 (stored as 1.00499...) rounds up;
    // only while those units are a sliver of the digit rounded to: on larger
    // values they would carry a plain ...0.49 or even ...0.3 to the next digit.
    double nudge = std::abs(scaled) * 8 * DBL_EPSILON;
    if (nudge > 1e-3)
        nudge = 0.0;
    return std::round(scaled + std::copysign(nudge, scaled)) / scale;
}

QString Str(double value, int width, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    QString text;
    if (std::isfinite(value)) {
        double r = Round(value, decimals);
        if (r == 0.0)
            r = 0.0; // no "-0.00"
        text = QString::number(r, 'f', decimals);
    }
    if (text.isEmpty() || text.size() > width)
        return QString(width, QLatin1Char('*'));
    return text.rightJustified(width, QLatin1Char(' '));
}

QString CurDrive()
{
    return {};
}

QString CurDir()
{
    QString dir = QDir::currentPath();
    while (dir.startsWith(QLatin1Char('/')))
        dir.remove(0, 1);
    while (dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

double Seconds()
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}
