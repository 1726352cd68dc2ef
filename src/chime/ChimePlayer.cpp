#include "ChimePlayer.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QString>
#include <QUrl>

#include <type_traits>

namespace {

// One effect per sound for the whole run, so that a quick second refusal
// restarts the sound instead of loading the file again.
QSoundEffect *effectFor(const QUrl &url)
{
    static QSoundEffect *effect = nullptr;
    if (!effect) {
        effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(url);
    } else if (effect->source() != url) {
        effect->setSource(url);
    }
    return effect;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) bool tvChimeAudioAvailable()
{
    return QCoreApplication::instance() && !QMediaDevices::audioOutputs().isEmpty();
}

__attribute__((visibility("default"))) bool tvChimePlay(const char *url)
{
    if (!tvChimeAudioAvailable())
        return false;
    QSoundEffect *effect = effectFor(QUrl(QString::fromUtf8(url)));
    effect->stop();
    effect->play(); // starts once loaded; never waits
    return true;
}
}

static_assert(std::is_same_v<decltype(&tvChimeAudioAvailable), TvChimeAudioAvailableFn>);
static_assert(std::is_same_v<decltype(&tvChimePlay), TvChimePlayFn>);
