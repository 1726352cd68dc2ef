#include "gui/ExtensionArrowStyle.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QStyleOption>

namespace {

// The arrows Qt's common style ships, by overflow direction, at their sizes.
QIcon arrowIcon(const QString &stem, std::initializer_list<int> sizes)
{
    QIcon icon;
    for (int size : sizes) {
        QImageReader reader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                                .arg(stem)
                                .arg(size),
            QByteArrayLiteral("png"));
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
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
    // Should a Qt release move its arrows, the stock icon still shows.
    return icon.isNull() ? QProxyStyle::standardIcon(standardIcon, option, widget) : icon;
}
