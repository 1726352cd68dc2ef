#pragma once

#include <functional>

// The simple beep with which edits refuse input. Tests replace the sound with
// a counter to check that a refusal was signalled.
namespace Beep {
void play();
// Installs what play() does (an empty function restores the real beep);
// returns the previous handler.
std::function<void()> install(std::function<void()> handler);
} // namespace Beep
