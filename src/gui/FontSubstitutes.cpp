#include "gui/FontSubstitutes.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace {

// The first of the families the machine has, alone; all of them, in order, when it has none.
// A font that names one family finds it at once and asks for stand-ins only for a character it
// lacks, whereas a list makes Qt look up the whole chain of stand-ins with the first text shown.
// Asked by family name: the list of QFontDatabase::families() spells a family that several
// foundries make as "Liberation Sans [1ASC]", one entry per foundry, never plainly.
QStringList firstInstalled(const QStringList &families)
{
    for (const QString &family : families) {
        if (QFontDatabase::hasFamily(family))
            return { family };
    }
    return families;
}

} // namespace

void installFontSubstitutes()
{
    // Metric-compatible with Arial, which is as wide as the classic dialog
    // font at the sizes the windows use; the first one installed wins.
    const QStringList narrowSans
        = firstInstalled({ QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
            QStringLiteral("Arimo"), QStringLiteral("Arial"), QStringLiteral("Helvetica") });
    for (const char *family :
        { "MS Sans Serif", "Microsoft Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2" })
        QFont::insertSubstitutions(QString::fromLatin1(family), narrowSans);

    // Windows that keep the application font get the same family.
    QFont font = QApplication::font();
    font.setFamilies(narrowSans);
    QApplication::setFont(font);
}
