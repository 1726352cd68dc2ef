#pragma once

#include <QByteArray>
#include <QString>

// Code page 850, the character set the tables keep their text in (the
// language-driver byte of every table we write says so).
namespace Cp850 {
// Bytes to Unicode; every byte has a character.
QString toUnicode(const char *bytes, int length);
inline QString toUnicode(const QByteArray &bytes)
{
    return toUnicode(bytes.constData(), int(bytes.size()));
}
// Whether text is what toUnicode(bytes, length) gives, found without making it.
bool sameText(const QString &text, const char *bytes, int length);
// Unicode to bytes; a character the code page lacks becomes '?'.
QByteArray fromUnicode(const QString &text);
// Writes at most width bytes of text into out, returns how many were written.
int encodeInto(const QString &text, char *out, int width);
} // namespace Cp850
