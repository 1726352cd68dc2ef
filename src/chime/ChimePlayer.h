#pragma once

// The entry points of the alert sound's player module, looked up by name with
// QLibrary::resolve. Plain C functions, so the caller needs nothing of Qt
// Multimedia to call them.
extern "C" {
// Whether this machine offers an audio output.
using TvChimeAudioAvailableFn = bool (*)();
// Starts the sound at url (a "qrc:" URL of the calling program) and returns at
// once; a second call while it plays starts it again. Nothing is heard and
// false is returned where there is no audio output.
using TvChimePlayFn = bool (*)(const char *url);
}

#define TV_CHIME_AUDIO_AVAILABLE "tvChimeAudioAvailable"
#define TV_CHIME_PLAY "tvChimePlay"
