/*
 * Plays the alert sound through a handler that can be swapped. play() calls the installed function
 * when there is one. Otherwise it looks for the wave file beside the program and then in the data
 * folder, plays it, and falls back to the system beep when neither has it. install() swaps the
 * handler and returns the old one, so a caller can put it back.
 */
#include "views/SuonoAvviso.h"

#include "data/SessionState.h"
#include "runtime/FileSpec.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace SuonoAvviso {
namespace {

    std::function<void()> &handler()
    {
        // A function-local static, so it exists on first use whatever the order of static set-up;
        // while empty, play() gives the real sound.
        static std::function<void()> h;
        return h;
    }

    // The sound ships beside the program; the data folder may hold one too.
    QString fileSuono()
    {
        const QString nome = QStringLiteral("glass.Wav");
        const QStringList cartelle = { QCoreApplication::applicationDirPath() + QLatin1Char('/'),
            SessionState::dataDirectory() };
        // The program's folder is tried first, so a copy there wins over one in the data folder.
        for (const QString &cartella : cartelle) {
            const QString path = resolveFilePath(cartella + nome);
            if (QFileInfo::exists(path))
                return path;
        }
        return QString();
    }

    void suonoReale()
    {
        const QString path = fileSuono();
        if (path.isEmpty()) {
            QApplication::beep();
            return;
        }
        // One effect serves the whole run, parented to the application; each call only resets its
        // source and plays it.
        static QSoundEffect *effetto = nullptr;
        if (!effetto)
            effetto = new QSoundEffect(qApp);
        effetto->setSource(QUrl::fromLocalFile(path));
        effetto->play();
    }

} // namespace

void play()
{
    if (handler())
        handler()();
    else
        suonoReale();
}

std::function<void()> install(std::function<void()> h)
{
    std::function<void()> previous = handler();
    handler() = std::move(h);
    return previous;
}

} // namespace SuonoAvviso
