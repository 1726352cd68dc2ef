#pragma once

#include <functional>

// The alert sound "glass.Wav" with which a dialog refuses input, played
// without waiting. Tests replace it with a counter.
namespace SuonoAvviso {
void play();
// Installs what play() does (an empty function restores the real sound);
// returns the previous handler.
std::function<void()> install(std::function<void()> handler);
} // namespace SuonoAvviso
