#pragma once

#include "TempFolder.h"

#include <QString>

// A fresh XDG_DATA_HOME for one test: the program's data folder
// (<XDG_DATA_HOME>/Vesk/Zolvena and .../Vesk/irrigazione) lives under it and
// vanishes with it.
class TempDataDir
{
public:
    TempDataDir();
    ~TempDataDir();

    QString root() const { return m_dir.path(); }
    // <root>/Vesk/Zolvena/, created, with a trailing '/'.
    QString zolvena() const;
    // <root>/Vesk/irrigazione/, created, with a trailing '/'.
    QString irrigazione() const;
    // Copies one file of the shipped tables (built into the build tree) in.
    bool copyShipped(const QString &fileName) const;
    // Copies every shipped table into the data folder.
    void copyAllShipped() const;
    // The folder holding the shipped tables built by this build.
    static QString shippedDir();

private:
    TempFolder m_dir;
    QByteArray m_previous;
    bool m_hadPrevious;
};
