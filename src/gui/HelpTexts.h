#pragma once

#include <QString>
#include <QStringList>

// The help text of the window whose class is ownerClass ("PrimaWin",
// "Principale", "Inserimento", "WinModifica"); empty for any other class.
QString helpTextFor(const QString &ownerClass);
