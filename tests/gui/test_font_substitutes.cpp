#include "gui/FontSubstitutes.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QtEndian>

#include <cstring>
#include <gtest/gtest.h>

namespace {

const char *const kDialogFonts[]
    = { "MS Sans Serif", "Microsoft Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2" };

// The font file with another maker's tag in its OS/2 table: the same family
// from a second foundry, as when two packagings of a font are installed.
QByteArray fromAnotherFoundry(QByteArray font)
{
    const int tables = qFromBigEndian<quint16>(font.constData() + 4);
    for (int i = 0; i < tables; ++i) {
        const char *entry = font.constData() + 12 + 16 * i;
        if (std::memcmp(entry, "OS/2", 4) == 0) {
            const quint32 offset = qFromBigEndian<quint32>(entry + 8);
            std::memcpy(font.data() + offset + 58, "TVTS", 4); // achVendID
            return font;
        }
    }
    return QByteArray();
}

} // namespace

// A family installed from two foundries is still found: the dialog fonts are
// mapped onto it alone, not onto the whole list of stand-ins.
TEST(FontSubstitutes, AFamilyFromTwoFoundriesIsFound)
{
    QFile file(QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"));
    if (!QFontDatabase::hasFamily(QStringLiteral("Liberation Sans"))
        || !file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "Liberation Sans (fonts-liberation2) is not installed";
    const QByteArray twin = fromAnotherFoundry(file.readAll());
    ASSERT_FALSE(twin.isEmpty());
    const int id = QFontDatabase::addApplicationFontFromData(twin);
    ASSERT_NE(id, -1);
    ASSERT_FALSE(QFontDatabase::families().contains(QStringLiteral("Liberation Sans")))
        << "the family is not listed per foundry: the case this test is about is not made";

    for (const char *family : kDialogFonts)
        QFont::removeSubstitutions(QString::fromLatin1(family));
    installFontSubstitutes();
    for (const char *family : kDialogFonts) // Qt keeps substitutes in lower case
        EXPECT_EQ(QFont::substitutes(QString::fromLatin1(family)),
            QStringList { QStringLiteral("liberation sans") })
            << family;
    EXPECT_EQ(QApplication::font().families(), QStringList { QStringLiteral("Liberation Sans") });
    QFontDatabase::removeApplicationFont(id);
}
