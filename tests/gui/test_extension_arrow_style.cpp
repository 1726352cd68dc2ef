/*
 * Tests a style that supplies the toolbar extension arrows. A main window with a menu bar and a
 * toolbar is shown under it, and the process's memory map must show no image-format plugin. The
 * arrow icons are compared pixel by pixel with Fusion's at each listed size, in both layout
 * directions, both as pixmaps and as painted onto an image, including at a size of 12 that must be
 * scaled. Other standard icons must match Fusion's unchanged.
 */
#include "gui/ExtensionArrowStyle.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Reads the Linux map of the process's mappings: any mapped path containing "/imageformats/"
// counts as a plugin. If the file cannot be opened, the result is also false.
bool imagePluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

QImage picture(const QIcon &icon, int side)
{
    // The ratio is fixed at 1.0 and the format at ARGB32, so that QImage equality compares pixels
    // rather than pixel formats or screen scaling.
    return icon.pixmap(QSize(side, side), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

// A window with a menu bar and a toolbar comes up without a single image-format plugin.
TEST(ExtensionArrowStyle, AWindowWithMenuAndToolbarLoadsNoImagePlugin)
{
    // QApplication takes ownership of a style passed to setStyle.
    QApplication::setStyle(new ExtensionArrowStyle);
    QMainWindow window;
    window.setMenuBar(new QMenuBar);
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.addToolBar(QStringLiteral("Strumenti"))->addAction(QStringLiteral("Uno"));
    window.show();
    EXPECT_FALSE(imagePluginLoaded());
}

struct ArrowCase
{
    const char *name;
    QStyle::StandardPixmap arrow;
    Qt::LayoutDirection direction;
    // The widths that availableSizes must report, in this order; for example, {8, 16, 32} for the
    // horizontal arrow.
    QList<int> sizes;
};

class ExtensionArrows : public ::testing::TestWithParam<ArrowCase>
{
};

// The arrows are the stock style's own, at every size it has, in either direction.
TEST_P(ExtensionArrows, AreTheStockArrows)
{
    const ArrowCase &c = GetParam();
    ExtensionArrowStyle ours;
    const std::unique_ptr<QStyle> stock(QStyleFactory::create(QStringLiteral("fusion")));
    QStyleOption option;
    option.direction = c.direction;

    const QIcon mine = ours.standardIcon(c.arrow, &option);
    const QIcon theirs = stock->standardIcon(c.arrow, &option);
    ASSERT_FALSE(mine.isNull());
    QList<int> sides;
    // Only widths are collected, so the arrows' heights are not checked here.
    for (const QSize &size : mine.availableSizes())
        sides << size.width();
    EXPECT_EQ(sides, c.sizes);
    for (int side : c.sizes)
        EXPECT_EQ(picture(mine, side), picture(theirs, side)) << side;
}

// Drawn on a button, the arrows (decoded only then) look like the stock ones, at
// a size the icon has and at one it must be scaled to.
TEST_P(ExtensionArrows, PaintLikeTheStockArrows)
{
    const ArrowCase &c = GetParam();
    ExtensionArrowStyle ours;
    const std::unique_ptr<QStyle> stock(QStyleFactory::create(QStringLiteral("fusion")));
    QStyleOption option;
    option.direction = c.direction;
    const auto painted = [](const QIcon &icon, int side) {
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        icon.paint(&painter, image.rect());
        painter.end();
        return image;
    };
    // The first listed size (8 or 5) is one the icon has; 12 is in neither list, so both icons
    // must scale to it alike.
    for (int side : { c.sizes.first(), 12 }) {
        EXPECT_EQ(painted(ours.standardIcon(c.arrow, &option), side),
            painted(stock->standardIcon(c.arrow, &option), side))
            << side;
        // actualSize must agree too, so layouts that ask the icon for its size get the same answer
        // as with the stock style.
        EXPECT_EQ(ours.standardIcon(c.arrow, &option).actualSize(QSize(side, side)),
            stock->standardIcon(c.arrow, &option).actualSize(QSize(side, side)))
            << side;
    }
}

INSTANTIATE_TEST_SUITE_P(ExtensionArrowStyle, ExtensionArrows,
    ::testing::Values(ArrowCase { "Horizontal", QStyle::SP_ToolBarHorizontalExtensionButton,
                          Qt::LeftToRight, { 8, 16, 32 } },
        ArrowCase { "HorizontalRightToLeft", QStyle::SP_ToolBarHorizontalExtensionButton,
            Qt::RightToLeft, { 8, 16, 32 } },
        ArrowCase { "Vertical", QStyle::SP_ToolBarVerticalExtensionButton, Qt::LeftToRight,
            { 5, 10, 20 } }),
    [](const auto &info) { return std::string(info.param.name); });

// Every other picture is the stock style's.
TEST(ExtensionArrowStyle, OtherIconsAreTheStockOnes)
{
    ExtensionArrowStyle ours;
    const std::unique_ptr<QStyle> stock(QStyleFactory::create(QStringLiteral("fusion")));
    // Two unrelated icons serve as samples of everything the style does not override.
    for (QStyle::StandardPixmap other : { QStyle::SP_MessageBoxWarning, QStyle::SP_DialogOkButton })
        EXPECT_EQ(picture(ours.standardIcon(other), 32), picture(stock->standardIcon(other), 32));
}

} // namespace
