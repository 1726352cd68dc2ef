/*
 * Keeps the driver's process-wide settings in one function-local static Settings, built on the
 * first call to settings(), and gives each setting a setter and a getter that read and write that
 * object directly, with no locking.
 */
#include "runtime/RuntimeSettings.h"

#include <QStandardPaths>

namespace {
struct Settings
{
    bool exclusive = false;
    bool deletedHidden = true;
    QString defaultFolder; // empty: the program's data folder under XDG_DATA_HOME
    int epoch = 1960;
};

Settings &settings()
{
    static Settings s;
    return s;
}

} // namespace

namespace RuntimeSettings {

void setExclusive(bool on)
{
    settings().exclusive = on;
}
bool exclusive()
{
    return settings().exclusive;
}
void setDeleted(bool hide)
{
    settings().deletedHidden = hide;
}
bool deletedHidden()
{
    return settings().deletedHidden;
}

void setDefault(const QString &folder)
{
    // Backslashes become slashes and one trailing slash is added, so "C:\dati" is kept as
    // "C:/dati/"; an empty folder stays empty, which makes getDefault fall back to the data
    // folder.
    QString f = folder;
    f.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    settings().defaultFolder = f;
}

QString getDefault()
{
    if (!settings().defaultFolder.isEmpty())
        return settings().defaultFolder;
    // Looked up each time so that a changed XDG_DATA_HOME (tests) is followed.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Vesk/Zolvena/");
}

void setEpoch(int year)
{
    settings().epoch = year;
}
int epoch()
{
    return settings().epoch;
}

} // namespace RuntimeSettings
