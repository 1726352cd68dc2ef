#pragma once

#include <QtGlobal>

#include <clocale>
#include <string>

// Puts the whole C library of the process in a locale (LC_ALL) for a scope,
// with nothing put back in the C locale, and restores what it was after: for
// tests of code that must not depend on the locale at all. A locale the
// machine lacks comes from the build's own (LOCPATH, for the scope only).
class InLocale
{
public:
    explicit InLocale(const char *name)
        : m_previous(std::setlocale(LC_ALL, nullptr))
        , m_ok(std::setlocale(LC_ALL, name) != nullptr)
    {
        if (!m_ok && !qEnvironmentVariableIsSet("LOCPATH")) {
            qputenv("LOCPATH", TV_LOCALE_DIR);
            m_setLocPath = true;
            m_ok = std::setlocale(LC_ALL, name) != nullptr;
        }
    }
    ~InLocale()
    {
        if (m_setLocPath)
            qunsetenv("LOCPATH");
        std::setlocale(LC_ALL, m_previous.c_str());
    }
    InLocale(const InLocale &) = delete;
    InLocale &operator=(const InLocale &) = delete;

    // The locale was found and is in use.
    bool ok() const { return m_ok; }

private:
    std::string m_previous;
    bool m_ok;
    bool m_setLocPath = false;
};

// The locales a user of the programs may have: the Italian desktop, two
// more with a decimal comma, and C.
inline constexpr const char *kUsersLocales[] = { "C", "it_IT.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8" };
