/*
 * Serves an icon from a base picture and a larger twin that is decoded lazily. Every clone shares
 * one Shared block, so the loader runs at most once across all copies and they all see its result.
 * best picks the picture for a request. actualSize, pixmap and paint all build on best, adding
 * scaling, the style's mode looks and the device pixel ratio.
 */
#include "controls/TwinIconEngine.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

TwinIconEngine::TwinIconEngine(const QPixmap &base, Loader sharp)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->base = base;
    m_shared->loader = std::move(sharp);
}

const QPixmap &TwinIconEngine::best(const QSize &size)
{
    Shared &s = *m_shared;
    // For example, a 16x16 base asked for 24x24 does not cover it, so the twin is tried.
    const bool baseCovers = s.base.width() >= size.width() && s.base.height() >= size.height();
    if (baseCovers)
        return s.base;
    if (!s.loaded) {
        // Marked loaded even when there is no loader. The loader is dropped after its one call,
        // and a null twin falls back to the base.
        s.loaded = true;
        if (s.loader)
            s.sharp = s.loader();
        s.loader = nullptr;
    }
    return s.sharp.isNull() ? s.base : s.sharp;
}

QSize TwinIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    QSize actual = best(size).size();
    // Only shrinks, keeping the aspect ratio: a 32x32 twin asked for 24x24 gives 24x24, while a
    // 16x16 base asked for 32x32 stays 16x16.
    if (actual.width() > size.width() || actual.height() > size.height())
        actual.scale(size, Qt::KeepAspectRatio);
    return actual;
}

QPixmap TwinIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    QPixmap result = best(size);
    const QSize actual = actualSize(size, mode, state);
    if (result.size() != actual)
        result = result.scaled(actual, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Mode looks need a widget style, so under a plain QGuiApplication every mode returns the
    // normal picture.
    if (mode != QIcon::Normal && qobject_cast<QApplication *>(QCoreApplication::instance())) {
        QStyleOption option;
        option.palette = QApplication::palette();
        const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, result, &option);
        if (!generated.isNull())
            result = generated;
    }
    return result;
}

void TwinIconEngine::paint(
    QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    // Asks in device pixels: a 16x16 rect at ratio 2 requests 32x32, which decodes the twin. The
    // ratio set on the picture then draws it back into the logical rect.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    QPixmap picture = pixmap(rect.size() * ratio, mode, state);
    picture.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect, picture);
}

QList<QSize> TwinIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    QList<QSize> sizes { m_shared->base.size() };
    // Only the twin's existence is asked here, so it need not be decoded yet.
    if (m_shared->loaded ? !m_shared->sharp.isNull() : bool(m_shared->loader))
        sizes << m_shared->base.size() * 2;
    return sizes;
}

bool TwinIconEngine::isNull()
{
    return m_shared->base.isNull();
}

QIconEngine *TwinIconEngine::clone() const
{
    // The copy shares m_shared, so the loaded state and the twin are shared as well.
    return new TwinIconEngine(*this);
}

QString TwinIconEngine::key() const
{
    return QStringLiteral("TwinIconEngine");
}

bool TwinIconEngine::sharpLoaded() const
{
    return m_shared->loaded;
}
