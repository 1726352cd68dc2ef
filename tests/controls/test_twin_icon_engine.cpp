/*
 * Checks the twin icon engine, which shows a base picture and decodes a second, sharper picture
 * only when a request needs more pixels than the base has. The tests count decodes through the
 * factory function the engine is given, and they identify which picture was used by its fill
 * colour (red for the base, blue for the twin). They also cover copied icons, disabled pixmaps,
 * painting on a high-DPI device, a missing or unreadable twin, and icons cut from a toolbar strip.
 */
#include "controls/Bitmaps.h"
#include "controls/TwinIconEngine.h"

#include <QIcon>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A square of one colour, so that any sampled pixel shows which picture was used.
QPixmap filled(int side, QColor colour)
{
    QPixmap pixmap(side, side);
    pixmap.fill(colour);
    return pixmap;
}

// An engine over a 10-pixel red base and a 20-pixel blue twin, counting the twin's decodes.
struct Fixture
{
    // Members initialise in declaration order, so the counter exists before the engine's factory
    // can touch it.
    int decodes = 0;
    // The lambda captures this, so a Fixture must stay where it was built: a copy would still
    // count into the original.
    TwinIconEngine *engine = new TwinIconEngine(filled(10, Qt::red), [this] {
        ++decodes;
        return filled(20, Qt::blue);
    });
    QIcon icon { engine }; // owns the engine
};

// Samples the middle pixel, so a result still shows its colour after scaling or greying.
QColor centre(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

TEST(TwinIconEngine, TheBaseSizeNeverDecodesTheTwin)
{
    Fixture f;
    for (const QSize size : { QSize(10, 10), QSize(8, 8) }) {
        const QPixmap picture = f.icon.pixmap(size, 1.0);
        EXPECT_EQ(picture.size(), size);
        EXPECT_EQ(centre(picture), QColor(Qt::red));
    }
    EXPECT_EQ(f.icon.actualSize(QSize(10, 10)), QSize(10, 10));
    // The twin's size is listed even though decodes stays at 0 below, so listing sizes does not
    // decode the twin.
    EXPECT_EQ(f.icon.availableSizes(), (QList<QSize> { QSize(10, 10), QSize(20, 20) }));
    EXPECT_FALSE(f.icon.isNull());
    EXPECT_EQ(f.decodes, 0);
    EXPECT_FALSE(f.engine->sharpLoaded());
}

TEST(TwinIconEngine, AHighDpiRequestDecodesTheTwinOnceForAllCopies)
{
    Fixture f;
    // A 10×10 logical request at ratio 2.0 needs 20×20 device pixels, more than the base has, so
    // the twin is decoded.
    const QPixmap sharp = f.icon.pixmap(QSize(10, 10), 2.0);
    EXPECT_EQ(sharp.size(), QSize(20, 20));
    EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
    EXPECT_EQ(centre(sharp), QColor(Qt::blue));

    QIcon copy = f.icon;
    // Detaching gives the copy its own engine, yet decodes stays at 1, so the decoded twin is
    // shared between the copies.
    copy.detach();
    EXPECT_EQ(centre(copy.pixmap(QSize(20, 20), 1.0)), QColor(Qt::blue));
    EXPECT_EQ(f.decodes, 1);
}

TEST(TwinIconEngine, DisabledLooksComeFromTheStyleWithoutTheTwin)
{
    Fixture f;
    const QPixmap disabled = f.icon.pixmap(QSize(10, 10), 1.0, QIcon::Disabled);
    EXPECT_EQ(disabled.size(), QSize(10, 10));
    EXPECT_NE(centre(disabled), QColor(Qt::red)) << "greyed, not the normal picture";
    EXPECT_EQ(f.decodes, 0);
}

TEST(TwinIconEngine, WithoutATwinTheBaseServesEveryRequest)
{
    // An empty function stands for an icon that has no twin at all.
    QIcon icon(new TwinIconEngine(filled(10, Qt::red), {}));
    EXPECT_EQ(icon.availableSizes(), QList<QSize> { QSize(10, 10) });
    const QPixmap picture = icon.pixmap(QSize(10, 10), 2.0);
    EXPECT_EQ(centre(picture), QColor(Qt::red));
    // A 40×40 request is capped at the base's 10×10.
    EXPECT_EQ(icon.actualSize(QSize(40, 40)), QSize(10, 10));

    // A twin that turns out missing or unreadable leaves the base as well.
    QIcon broken(new TwinIconEngine(filled(10, Qt::red), [] { return QPixmap(); }));
    // The factory returns a null pixmap, and the engine falls back to the red base.
    EXPECT_EQ(centre(broken.pixmap(QSize(20, 20), 1.0)), QColor(Qt::red));
}

TEST(TwinIconEngine, PaintsTheSharpPictureOnAHighDpiDevice)
{
    Fixture f;
    // 20×20 device pixels at ratio 2.0 make a 10×10 logical canvas, so painting into a 10×10
    // rectangle fills it and pixel (10, 10) is its centre.
    QImage canvas(20, 20, QImage::Format_ARGB32);
    canvas.setDevicePixelRatio(2.0);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        f.icon.paint(&painter, QRect(0, 0, 10, 10));
    }
    EXPECT_EQ(canvas.pixelColor(10, 10), QColor(Qt::blue));
    EXPECT_EQ(f.decodes, 1);
}

// The toolbar's cells: the icon of a strip's cell outlives the strip object
// and gives, at each resolution, the cell cut from that resolution's picture.
TEST(TwinIconEngine, StripCellIconsGiveTheCellAtBothResolutions)
{
    QIcon icon;
    QImage expectedBase;
    QImage expectedSharp;
    {
        // The strip is destroyed at the end of this block, so the checks below prove that the icon
        // does not depend on it.
        const RMain strip;
        icon = strip.cellIcon(3);
        expectedBase = strip.cell(3, 1.0).toImage();
        expectedSharp = strip.cell(3, 2.0).toImage();
    }
    // Converting to the expected format compares pixel data rather than the image format.
    EXPECT_EQ(icon.pixmap(QSize(49, 49), 1.0).toImage().convertToFormat(expectedBase.format()),
        expectedBase);
    const QImage sharp = icon.pixmap(QSize(49, 49), 2.0).toImage();
    // 49 logical pixels at ratio 2.0 come to 98 device pixels.
    ASSERT_EQ(sharp.size(), QSize(98, 98));
    EXPECT_EQ(sharp.convertToFormat(expectedSharp.format()), expectedSharp);
}

} // namespace
