#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The alert sound "glass.Wav" with which the entry dialogs refuse input. It
// is started and left playing: the dialog goes on at once. Where the machine
// has no audio output (a server, a headless test run) nothing is heard and
// nothing is reported. Tests replace the sound with a counter.
//
// The player lives in a module of its own ("libtervanola-chime.so"), loaded on
// the first real sound: the programs start without the audio libraries. When
// the module cannot be loaded the refusal goes on without a sound, and the
// reason is logged once.
namespace AlertSound {
void play();
// Installs what play() does (an empty function restores the real sound);
// returns the previous handler.
std::function<void()> install(std::function<void()> handler);
// Whether this machine offers an audio output for the real sound (false also
// when the player cannot be loaded).
bool audioAvailable();

// The module's file name and the folders it is looked for in, in order:
// beside the binary, the build tree's module folder two levels above it, the
// module folder of an installation as seen from the binary's folder, and the
// module folder of the configured installation.
QString moduleFileName();
QStringList moduleFolders();
// Looks for the module only in these folders; for tests, before anything has
// loaded it.
void setModuleFolders(const QStringList &folders);
// Loads the module if no one has tried yet; empty when the real sound can
// play, else why it cannot (the message that is logged).
QString unavailableReason();
} // namespace AlertSound
