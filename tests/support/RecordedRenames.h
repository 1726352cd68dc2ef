#pragma once

#include "Seam.h"
#include "runtime/PosixIo.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <utility>
#include <vector>

// Every rename a command asks PosixIo for while the object lives (the last
// move of each whole-file replacement), from and to, in order.
class RecordedRenames
{
public:
    RecordedRenames() { renames().clear(); }
    const std::vector<std::pair<QString, QString>> &operator*() const { return renames(); }
    const std::vector<std::pair<QString, QString>> *operator->() const { return &renames(); }

private:
    static std::vector<std::pair<QString, QString>> &renames()
    {
        static std::vector<std::pair<QString, QString>> made;
        return made;
    }
    static int recordingRename(const char *from, const char *to)
    {
        renames().emplace_back(QFile::decodeName(from), QFile::decodeName(to));
        return std::rename(from, to);
    }
    static PosixIo::Calls recording()
    {
        PosixIo::Calls calls = PosixIo::calls();
        calls.rename = recordingRename;
        return calls;
    }

    const Seam<PosixIo::Calls> m_io { setPosixIoCalls, recording() };
};
