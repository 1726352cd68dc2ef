#include "gui/ExtensionArrowStyle.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>

namespace {

QString arrowPath(const QString &stem, int size)
{
    return QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
        .arg(stem)
        .arg(size);
}

// The arrows Qt's common style ships, by overflow direction, at their sizes.
QIcon decodeArrows(const QString &stem, const QList<int> &sizes)
{
    QIcon icon;
    for (int size : sizes) {
        QImageReader reader(arrowPath(stem, size), QByteArrayLiteral("png"));
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

// The overflow buttons exist from the first menu bar and toolbar on, but show
// only when a bar is too narrow for its items: their arrows are decoded the
// first time one is drawn or measured, not while the window is being built.
class LazyArrowEngine : public QIconEngine
{
public:
    LazyArrowEngine(QString stem, QList<int> sizes)
        : m_stem(std::move(stem))
        , m_sizes(std::move(sizes))
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        painter->drawPixmap(rect, decoded().pixmap(rect.size(), ratio, mode, state));
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return pixmap(size, mode, state).size();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return decoded().pixmap(size, 1.0, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return decoded().availableSizes(mode, state);
    }

    bool isNull() override { return false; }

    QIconEngine *clone() const override { return new LazyArrowEngine(*this); }

private:
    const QIcon &decoded()
    {
        if (m_decoded.isNull())
            m_decoded = decodeArrows(m_stem, m_sizes);
        return m_decoded;
    }

    QString m_stem;
    QList<int> m_sizes;
    QIcon m_decoded;
};

QIcon arrowIcon(const QString &stem, const QList<int> &sizes)
{
    // Should a Qt release move its arrows (all of them go together), the
    // caller falls back to the stock icon.
    if (!QFile::exists(arrowPath(stem, sizes.first())))
        return {};
    return QIcon(new LazyArrowEngine(stem, sizes));
}

} // namespace

ExtensionArrowStyle::ExtensionArrowStyle() = default;

QIcon ExtensionArrowStyle::standardIcon(
    StandardPixmap standardIcon, const QStyleOption *option, const QWidget *widget) const
{
    QIcon icon;
    if (standardIcon == SP_ToolBarHorizontalExtensionButton) {
        const bool rightToLeft = option ? option->direction == Qt::RightToLeft
                                        : QGuiApplication::layoutDirection() == Qt::RightToLeft;
        icon = arrowIcon(
            rightToLeft ? QStringLiteral("toolbar-ext-h-rtl") : QStringLiteral("toolbar-ext-h"),
            { 8, 16, 32 });
    } else if (standardIcon == SP_ToolBarVerticalExtensionButton) {
        icon = arrowIcon(QStringLiteral("toolbar-ext-v"), { 5, 10, 20 });
    }
    return icon.isNull() ? QProxyStyle::standardIcon(standardIcon, option, widget) : icon;
}
