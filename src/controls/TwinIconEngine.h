#pragma once

#include <QIconEngine>
#include <QPixmap>

#include <functional>
#include <memory>

// An icon of a picture and its twice-as-large twin in which the twin is
// decoded only when something asks for more pixels than the base picture
// has (a high-DPI screen, a larger button). A plain QIcon holding both would
// decode the twin of every toolbar cell at start, for screens that never
// show it. Disabled and selected looks come from the style, as for any icon.
class TwinIconEngine final : public QIconEngine
{
public:
    using Loader = std::function<QPixmap()>;

    // sharp gives the twin (a null pixmap when there is none); it is called
    // at most once, by the first request that needs it, and shared by copies.
    TwinIconEngine(const QPixmap &base, Loader sharp);

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override;
    QIconEngine *clone() const override;
    QString key() const override;

    // Whether the twin has been decoded; for tests.
    bool sharpLoaded() const;

private:
    struct Shared
    {
        QPixmap base;
        Loader loader;
        QPixmap sharp;
        bool loaded = false;
    };

    // The smallest picture that covers size, else the largest there is.
    const QPixmap &best(const QSize &size);

    std::shared_ptr<Shared> m_shared;
};
