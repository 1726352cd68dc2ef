#include "gui/FontSubstitutes.h"

#include <QApplication>
#include <QFont>
#include <QStringList>

void installFontSubstitutes()
{
    // Metric-compatible with Arial, which is as wide as the classic dialog
    // font at the sizes the windows use; the first one installed wins.
    const QStringList narrowSans { QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
        QStringLiteral("Arimo"), QStringLiteral("Arial"), QStringLiteral("Helvetica") };
    for (const char *family :
        { "MS Sans Serif", "Microsoft Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2" })
        QFont::insertSubstitutions(QString::fromLatin1(family), narrowSans);

    // Windows that keep the application font get the same family.
    QFont font = QApplication::font();
    font.setFamilies(narrowSans);
    QApplication::setFont(font);
}
