/*
 * Supplies the temperature table's four-field layout, finds a province's table file in the default
 * data folder, words the message shown when another program holds a table, and creates an empty
 * table from that layout through DBFileSpec, passing the driver's reason back when the file cannot
 * be made.
 */
#include "data/Tem.h"

#include "runtime/DBFileSpec.h"
#include "runtime/FileSpec.h"
#include "runtime/RuntimeSettings.h"

#include <QFileInfo>

DBStructure Tem::structure()
{
    return {
        { QStringLiteral("NPROG"), 'N', 3, 0 },
        { QStringLiteral("DATA"), 'D', 8, 0 },
        { QStringLiteral("MAX"), 'N', 5, 2 },
        { QStringLiteral("MIN"), 'N', 5, 2 },
    };
}

QString Tem::existingFile(const QString &province)
{
    const QString name = province.trimmed();
    // A name with either separator could point outside the data folder, so it gets an empty result
    // before any path is built.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QString();
    const QString path
        = resolveFilePath(RuntimeSettings::getDefault() + name + QStringLiteral(".TEM"));
    return QFileInfo(path).isFile() ? path : QString();
}

QString Tem::inUsoAltrove(const QString &file)
{
    return QStringLiteral("TABELLA TEMPERATURE %1 IN USO IN UN ALTRO PROGRAMMA: CHIUDERLA LÌ!!!")
        .arg(QFileInfo(file).fileName().toUpper());
}

bool CreaFile(const QString &cFile, QString *error)
{
    DBFileSpec spec;
    const bool made = spec.create(cFile, Tem::structure());
    if (!made && error)
        *error = spec.error();
    return made;
}
