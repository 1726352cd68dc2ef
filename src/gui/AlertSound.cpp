#include "gui/AlertSound.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

// The sound is compiled into the static resource library: without this call
// the linker would drop it.
static void initSoundResources()
{
    Q_INIT_RESOURCE(sounds);
}

namespace {

std::function<void()> &handler()
{
    static std::function<void()> current;
    return current;
}

// One effect for the whole run, so that a quick second refusal restarts the
// sound instead of loading the file again.
QSoundEffect *effect()
{
    static QSoundEffect *glass = [] {
        auto *e = new QSoundEffect(QCoreApplication::instance());
        e->setSource(QUrl(QStringLiteral("qrc:/sounds/glass.Wav")));
        return e;
    }();
    return glass;
}

void playGlass()
{
    static const bool registered = (initSoundResources(), true);
    Q_UNUSED(registered);
    if (!AlertSound::audioAvailable())
        return;
    QSoundEffect *glass = effect();
    glass->stop();
    glass->play(); // starts once loaded; never waits
}

} // namespace

namespace AlertSound {

bool audioAvailable()
{
    return QCoreApplication::instance() && !QMediaDevices::audioOutputs().isEmpty();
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
    return std::exchange(handler(), std::move(newHandler));
}

} // namespace AlertSound
