/*
 * Sends each beep to the handler a test installed, or else to the toolkit's beep.
 */
#include "gui/Beep.h"

#include <QApplication>

namespace {
std::function<void()> &handler()
{
    static std::function<void()> current;
    return current;
}
} // namespace

namespace Beep {

void play()
{
    if (handler())
        handler()();
    else
        QApplication::beep();
}

std::function<void()> install(std::function<void()> newHandler)
{
    return std::exchange(handler(), std::move(newHandler));
}

} // namespace Beep
