/*
 * Plays the alert through a handler a test installed or through the chime module. The module is
 * found among ModuleFolders, loaded once with QLibrary, and its two entry points are resolved. The
 * result is cached for the run with any failure message, which is logged on first load. Nothing
 * loads before a QCoreApplication exists.
 */
#include "gui/AlertSound.h"

#include "chime/ChimePlayer.h"
#include "gui/ModuleFolders.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QtDebug>

// The sound is compiled into the static resource library: without this call
// the linker would drop it. The module plays it from this program's resources.
static void initSoundResources()
{
    Q_INIT_RESOURCE(sounds);
}

namespace {

const char soundUrl[] = "qrc:/sounds/glass.Wav";

std::function<void()> &handler()
{
    // An empty function means "play the real sound".
    static std::function<void()> current;
    return current;
}

struct Player
{
    TvChimeAudioAvailableFn audioAvailable = nullptr;
    TvChimePlayFn play = nullptr;
    QString failure;
};

Player loadPlayer()
{
    Player player;
    QString searched;
    // searched receives the folders that were tried, for the failure message.
    const QString path = ModuleFolders::find(AlertSound::moduleFileName(), &searched);
    if (path.isEmpty()) {
        player.failure = QStringLiteral("The alert sound is unavailable: its player \"%1\" is in "
                                        "none of the folders %2")
                             .arg(AlertSound::moduleFileName(), searched);
        return player;
    }
    // Never unloaded: the sound may still be playing when the program ends.
    QLibrary library(path);
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (library.load()) {
        player.audioAvailable
            = reinterpret_cast<TvChimeAudioAvailableFn>(library.resolve(TV_CHIME_AUDIO_AVAILABLE));
        player.play = reinterpret_cast<TvChimePlayFn>(library.resolve(TV_CHIME_PLAY));
    }
    // Both entry points or neither: a module missing one counts as not loaded, so callers only
    // test for null.
    if (!player.audioAvailable || !player.play) {
        player.audioAvailable = nullptr;
        player.play = nullptr;
        player.failure = QStringLiteral("The alert sound is unavailable: its player %1 cannot be "
                                        "loaded (%2)")
                             .arg(path, library.errorString());
    }
    return player;
}

// Loaded on first use and kept for the run; a failure is logged once.
const Player &player()
{
    static const Player loaded = [] {
        Player p = loadPlayer();
        if (!p.failure.isEmpty())
            qWarning().noquote() << p.failure;
        return p;
    }();
    return loaded;
}

void playGlass()
{
    // The comma expression registers the resources on the first real play only.
    static const bool registered = (initSoundResources(), true);
    Q_UNUSED(registered);
    // Without an application object the module is never loaded and nothing is logged.
    if (!QCoreApplication::instance())
        return;
    if (const Player &p = player(); p.play)
        p.play(soundUrl);
}

} // namespace

namespace AlertSound {

bool audioAvailable()
{
    if (!QCoreApplication::instance())
        return false;
    const Player &p = player();
    return p.audioAvailable && p.audioAvailable();
}

void play()
{
    if (handler())
        handler()();
    else
        playGlass();
}

std::function<void()> install(std::function<void()> newHandler)
{
    // Returns the previous handler so a test can put it back afterwards.
    return std::exchange(handler(), std::move(newHandler));
}

QString moduleFileName()
{
    return QStringLiteral("libtervanola-chime.so");
}

QStringList moduleFolders()
{
    return ModuleFolders::folders();
}

void setModuleFolders(const QStringList &folders)
{
    ModuleFolders::setFolders(folders);
}

QString unavailableReason()
{
    return player().failure;
}

} // namespace AlertSound
