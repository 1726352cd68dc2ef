#pragma once

#include "runtime/PosixIo.h"

#include <functional>
#include <utility>

// A seam of the programs (a hook a test sets, through the setter that
// answers the hook it replaces) set for as long as the object lives; what
// was there is put back when it goes, however the test leaves, a failed
// assertion included:
//
//     const Seam seam(Temporaries::setBetweenOpenAndLock, [&](const QByteArray &path) {...});
//
// or, as a fixture's member, Seam<DBServer::ErrorHook> m_hook { DBServer::setErrorHook, ... }.
template <typename Hook> class Seam
{
public:
    using Setter = Hook (*)(Hook);

    template <typename Value>
    Seam(Setter set, Value &&hook)
        : m_set(set)
        , m_saved(set(Hook(std::forward<Value>(hook))))
    {
    }
    ~Seam() { m_set(std::move(m_saved)); }
    Seam(const Seam &) = delete;
    Seam &operator=(const Seam &) = delete;

private:
    Setter m_set;
    Hook m_saved;
};

template <typename Hook, typename Value> Seam(Hook (*)(Hook), Value &&) -> Seam<Hook>;

// The disk calls of PosixIo as a seam with a setter, as the others are:
//
//     PosixIo::Calls calls = PosixIo::calls();
//     calls.rename = recordingRename;
//     const Seam io(setPosixIoCalls, calls);
inline PosixIo::Calls setPosixIoCalls(PosixIo::Calls calls)
{
    return std::exchange(PosixIo::calls(), calls);
}
