#pragma once

#include <functional>

// The alert sound "glass.Wav" with which the entry dialogs refuse input. It
// is started and left playing: the dialog goes on at once. Where the machine
// has no audio output (a server, a headless test run) nothing is heard and
// nothing is reported. Tests replace the sound with a counter.
namespace AlertSound {
void play();
// Installs what play() does (an empty function restores the real sound);
// returns the previous handler.
std::function<void()> install(std::function<void()> handler);
// Whether this machine offers an audio output for the real sound.
bool audioAvailable();
} // namespace AlertSound
