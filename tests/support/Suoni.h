#pragma once

#include "gui/AlertSound.h"

#include <functional>

// Counts the alert sounds for the life of a test, and puts back the sound
// that was in force when it ends, however the test ends: an early return of
// a failed assertion leaves no sound calling into a test that is gone.
class Suoni
{
public:
    Suoni()
    {
        m_precedente = AlertSound::install([this] { ++m_suoni; });
    }
    ~Suoni() { AlertSound::install(m_precedente); }
    Suoni(const Suoni &) = delete;
    Suoni &operator=(const Suoni &) = delete;

    int conteggio() const { return m_suoni; }
    void azzera() { m_suoni = 0; }

private:
    int m_suoni = 0;
    std::function<void()> m_precedente;
};
