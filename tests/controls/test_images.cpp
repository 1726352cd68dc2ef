/*
 * Checks the picture resources behind the icon and bitmap classes, and the lookups by name. Each
 * class case builds a fresh object through a factory and compares it with imageResource for the
 * same name in any letter case. A second table covers pictures asked for by name only. Further
 * tests tie each palette picture to the pixels compiled into the program, check the doubled @2x
 * files, and check the warnings given for missing names or out-of-range strip cells. They also
 * check how the strips RMain and RPrincipale are cut into 49-pixel cells.
 */
#include "WarningCatcher.h"

#include "controls/Bitmaps.h"
#include "controls/Icons.h"

#include "CompiledPictures.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// One row per picture class: how to build it, the resource name it must load, its kind, its size
// and the largest palette it may have.
struct ImageClassCase
{
    const char *className;
    // Builds a new object on each call, so each test owns its picture and any warning from
    // construction happens inside that test's WarningCatcher.
    std::function<std::unique_ptr<ImageResource>()> make;
    const char *resourceName;
    ImageResource::Kind kind;
    int width;
    int height;
    int colours;
};

// Wraps default construction of T; for example, maker<IEmail>() gives a function that returns a
// new IEmail as an ImageResource.
template <typename T> std::function<std::unique_ptr<ImageResource>()> maker()
{
    return [] { return std::make_unique<T>(); };
}

// Lets gtest print a failing case by its class name instead of the raw bytes of the struct.
void PrintTo(const ImageClassCase &c, std::ostream *os)
{
    *os << c.className;
}

constexpr auto Icon = ImageResource::Kind::Icon;
constexpr auto Bitmap = ImageResource::Kind::Bitmap;

// The 28 picture classes with the size and colour count each window was laid out for.
const ImageClassCase imageClasses[] = {
    { "IUscita", maker<IUscita>(), "IUSCITA", Icon, 32, 32, 16 },
    { "ISfoglia", maker<ISfoglia>(), "ISFOGLIA", Icon, 32, 32, 16 },
    { "ICalcola", maker<ICalcola>(), "ICALCOLA", Icon, 32, 32, 16 },
    { "IGenerica", maker<IGenerica>(), "IGENERICA", Icon, 32, 32, 16 },
    { "IExcel", maker<IExcel>(), "IEXCEL", Icon, 16, 16, 256 },
    { "IEmail", maker<IEmail>(), "IEMAIL", Icon, 32, 32, 16 },
    { "IEsegui", maker<IEsegui>(), "IESEGUI", Icon, 32, 32, 16 },
    { "IHelp", maker<IHelp>(), "IHELP", Icon, 62, 62, 256 },
    { "IPass", maker<IPass>(), "IPASS", Icon, 32, 32, 16 },
    { "IVesk1", maker<IVesk1>(), "IVESK1", Icon, 32, 32, 256 },
    { "IVesk", maker<IVesk>(), "IVESK", Icon, 32, 32, 256 },
    { "BSpento", maker<BSpento>(), "BSPENTO", Bitmap, 32, 32, 16 },
    { "BRosso", maker<BRosso>(), "BROSSO", Bitmap, 32, 32, 256 },
    { "BGiallo", maker<BGiallo>(), "BGIALLO", Bitmap, 32, 32, 256 },
    { "BVerde", maker<BVerde>(), "BVERDE", Bitmap, 32, 32, 256 },
    { "BPioggia", maker<BPioggia>(), "BPIOGGIA", Bitmap, 62, 62, 256 },
    { "BTemom", maker<BTemom>(), "BTEMOM", Bitmap, 61, 61, 256 },
    { "BIrri", maker<BIrri>(), "BIRRI", Bitmap, 61, 61, 256 },
    { "BFalda", maker<BFalda>(), "BFALDA", Bitmap, 61, 61, 256 },
    { "BCalcola", maker<BCalcola>(), "BCALCOLA", Bitmap, 62, 62, 256 },
    { "BHelp64", maker<BHelp64>(), "BHELP64", Bitmap, 62, 62, 256 },
    { "BCalcolatrice", maker<BCalcolatrice>(), "BCALCOLATRICE", Bitmap, 57, 62, 256 },
    { "BExplorer", maker<BExplorer>(), "BEXPLORER", Bitmap, 32, 32, 256 },
    { "BVesk", maker<BVesk>(), "BVESK", Bitmap, 50, 50, 256 },
    { "BUscita16", maker<BUscita16>(), "BUSCITA16", Bitmap, 16, 16, 256 },
    { "BSalva", maker<BSalva>(), "BSALVA", Bitmap, 15, 15, 256 },
    { "RMain", maker<RMain>(), "RMAIN", Bitmap, 392, 49, 256 },
    { "RPrincipale", maker<RPrincipale>(), "RPRINCIPALE", Bitmap, 490, 49, 256 },
};

class ImagesByClass : public ::testing::TestWithParam<ImageClassCase>
{
};

TEST_P(ImagesByClass, LoadsItsOwnPictureAtTheStatedSizeAndColours)
{
    const ImageClassCase &c = GetParam();
    // Collects the warnings printed while the picture is built, so a resource that loads with a
    // complaint fails here.
    WarningCatcher warnings;
    const auto picture = c.make();

    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
    EXPECT_FALSE(picture->isMissing());
    EXPECT_EQ(picture->name(), QString::fromLatin1(c.resourceName));
    EXPECT_EQ(picture->kind(), c.kind);
    EXPECT_EQ(picture->size(), QSize(c.width, c.height));
    // A palette picture of at most the stated colour count, as the windows were laid out for.
    EXPECT_EQ(picture->image().format(), QImage::Format_Indexed8);
    // The palette holds at most the stated count, for example up to 256 entries for IExcel, and it
    // must hold more than two colours.
    EXPECT_LE(picture->image().colorCount(), c.colours);
    EXPECT_GT(picture->image().colorCount(), 2) << "a picture, not a blank";

    EXPECT_EQ(picture->pixmap(1.0).size(), QSize(c.width, c.height));
    // At ratio 2.0 the pixmap has twice the pixels, so a 32x32 icon gives 64x64 device pixels that
    // still lay out as 32x32.
    const QPixmap sharp = picture->pixmap(2.0);
    EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
    EXPECT_EQ(sharp.deviceIndependentSize().toSize(), QSize(c.width, c.height));
    EXPECT_FALSE(picture->icon().isNull());
}

// Icons keep their transparent surround (the platform's icon mask); bitmaps are opaque.
TEST_P(ImagesByClass, OnlyIconsAreTransparent)
{
    const ImageClassCase &c = GetParam();
    const auto picture = c.make();
    // Converting to ARGB32 turns the palette's transparency into a per-pixel alpha, so the alpha
    // of the top-left corner can be read: 0 for each icon and non-zero for each bitmap.
    const QImage argb = picture->image().convertToFormat(QImage::Format_ARGB32);
    const bool cornerClear = qAlpha(argb.pixel(0, 0)) == 0;
    EXPECT_EQ(cornerClear, c.kind == Icon) << "corner alpha " << qAlpha(argb.pixel(0, 0));
}

TEST_P(ImagesByClass, NameIsFoundWhateverTheLetterCase)
{
    const ImageClassCase &c = GetParam();
    // The class's own picture is the reference that all three spellings must equal, for example
    // BCalcolatrice, bcalcolatrice and BCALCOLATRICE.
    const QImage byClass = c.make()->image();
    for (const QString &spelling : { QString::fromLatin1(c.className),
             QString::fromLatin1(c.resourceName).toLower(), QString::fromLatin1(c.resourceName) }) {
        EXPECT_TRUE(imageResourceExists(spelling)) << spelling.toStdString();
        EXPECT_EQ(imageResource(spelling), byClass) << spelling.toStdString();
    }
}

// Names each instance after its class, so a failure is reported under the class name, such as
// BRosso.
INSTANTIATE_TEST_SUITE_P(ImagesAll, ImagesByClass, ::testing::ValuesIn(imageClasses),
    [](const auto &info) { return std::string(info.param.className); });

TEST(ImagesFresh, EachConstructionLoadsAFreshPicture)
{
    // About shows IEmail on two buttons: two objects, each with the whole picture.
    const IEmail first;
    const IEmail second;
    // The two images have equal pixels at different addresses, so the second object does not hand
    // out the first object's image.
    EXPECT_EQ(first.image(), second.image());
    EXPECT_NE(&first.image(), &second.image());
}

// A picture that has no class: the spelling used to look it up, its size, and whether it carries
// an alpha channel.
struct NamedPictureCase
{
    const char *spelling;
    int width;
    int height;
    bool alpha;
};

class ImagesByName : public ::testing::TestWithParam<NamedPictureCase>
{
};

// The pictures loaded by name without a class: the large pictures of the initialisation,
// entry and modification dialogs, and the control library's button pictures.
TEST_P(ImagesByName, ExistsAtItsStatedSize)
{
    const NamedPictureCase &c = GetParam();
    WarningCatcher warnings;
    ASSERT_TRUE(imageResourceExists(c.spelling));
    const QImage image = imageResource(c.spelling);
    EXPECT_TRUE(warnings.messages().isEmpty());
    EXPECT_EQ(image.size(), QSize(c.width, c.height));
    EXPECT_EQ(image.hasAlphaChannel(), c.alpha);
    // The 2.0 pixmap lays out at the stated size, for example 157x435 for IRRIGA.
    EXPECT_EQ(pixmapResource(c.spelling, {}, 2.0).deviceIndependentSize().toSize(),
        QSize(c.width, c.height));
    EXPECT_FALSE(iconResource(c.spelling).isNull());
}

INSTANTIATE_TEST_SUITE_P(ImagesLargeAndControl, ImagesByName,
    ::testing::Values(NamedPictureCase { "IRRIGA", 157, 435, true },
        NamedPictureCase { "IrrigaBis", 605, 151, false },
        NamedPictureCase { "logo", 95, 59, false }, NamedPictureCase { "LogoQZ", 260, 102, false },
        NamedPictureCase { "IBM_CALUP", 26, 21, false },
        NamedPictureCase { "ibm_caldn", 26, 21, false },
        NamedPictureCase { "IBM_FOLDUP", 22, 21, false },
        NamedPictureCase { "IBM_FOLDDN", 22, 21, false },
        NamedPictureCase { "IBM_MAGNIFUP", 22, 21, false },
        NamedPictureCase { "IBM_MAGNIFDN", 22, 21, false },
        NamedPictureCase { "CALCUP", 30, 20, false }, NamedPictureCase { "CalcDn", 30, 20, false },
        NamedPictureCase { "POPUPCALCICO", 32, 32, true }),
    [](const auto &info) {
        // Underscores become x in the instance name, so IBM_CALUP is reported as IBMxCALUP and the
        // names stay letters and digits.
        std::string name = info.param.spelling;
        for (char &ch : name)
            ch = ch == '_' ? 'x' : ch;
        return name;
    });

// Every name a window of the programs asks for, by class or by name.
TEST(ImagesNames, EveryNameAWindowAsksForExists)
{
    // Spellings such as LOGO and LOGOQZ differ in case from the table's logo and LogoQZ, so the
    // lookup must ignore case.
    const QStringList asked = { // main window, initialisation, load and save, login, About, help
        "IVesk1", "IEsegui", "IUscita", "BHelp64", "IRRIGA", "LOGO", "LOGOQZ", "ISfoglia", "IPass",
        "IGenerica", "IEmail", "BExplorer", "BVesk", "IHelp", "RMain",
        // entry, modification, advice
        "ICalcola", "BCalcola", "BPioggia", "BIrri", "BTemom", "BFalda", "IRRIGABIS", "BSpento",
        "BRosso", "BGiallo", "BVerde",
        // balance window and its side windows
        "RPrincipale", "IExcel", "BCalcolatrice",
        // never shown, still held
        "BUscita16", "BSalva", "IVesk"
    };
    for (const QString &name : asked)
        EXPECT_TRUE(imageResourceExists(name)) << name.toStdString();
    // Only a count check: the resource list may hold names that no window asks for.
    EXPECT_GE(imageResourceNames().size(), asked.size());
}

TEST(ImagesNames, EveryPictureHasAHighDpiTwinOfTwiceItsSize)
{
    for (const QString &name : imageResourceNames()) {
        const QImage base = imageResource(name);
        const QImage twin(QStringLiteral(":/images/%1@2x.png").arg(name.toLower()));
        EXPECT_EQ(twin.size(), base.size() * 2) << name.toStdString();
    }
}

// A picture of 256 colours or fewer is shown from the pixels compiled into the program, used in
// place; it is the same image the PNG reader gives, and a caller that paints on its copy gets
// pixels of its own.
TEST(ImagesCompiled, EveryPaletteImageIsTheCompiledPixelsOfItsPng)
{
    // Requires at least one compiled picture, so that the final count match cannot pass on an
    // empty table.
    ASSERT_GT(compiledPictureCount, 0);
    int palettePictures = 0;
    for (const QString &name : imageResourceNames()) {
        const QString path = QStringLiteral(":/images/%1.png").arg(name.toLower());
        // Decodes the PNG afresh, giving the reference that the shown image must match in format,
        // colour table and pixels.
        QImageReader reader(path, "png");
        const QImage decoded = reader.read();
        ASSERT_FALSE(decoded.isNull()) << name.toStdString();
        const QImage shown = imageResource(name);
        EXPECT_EQ(shown.format(), decoded.format()) << name.toStdString();
        EXPECT_EQ(shown.colorTable(), decoded.colorTable()) << name.toStdString();
        EXPECT_EQ(shown, decoded) << name.toStdString();

        const auto compiled
            = std::find_if(compiledPictures, compiledPictures + compiledPictureCount,
                [&](const CompiledPicture &p) { return name.toLower() == QLatin1String(p.name); });
        // A decoded image with a colour table is a palette picture; these names, and no others,
        // must have a compiled entry.
        const bool palette = decoded.colorCount() > 0;
        EXPECT_EQ(compiled != compiledPictures + compiledPictureCount, palette)
            << name.toStdString();
        if (palette && compiled != compiledPictures + compiledPictureCount) {
            ++palettePictures;
            // The shown image has the same address as the compiled pixels, so it uses them in
            // place and not as a copy.
            EXPECT_EQ(shown.constBits(), compiled->bits) << name.toStdString();
        }
    }
    // Each name matches at most one entry, so this equality means every compiled entry belongs to
    // a listed picture.
    EXPECT_EQ(palettePictures, compiledPictureCount);
}

// QImage takes pixels in place only on a 32-bit boundary, every row included.
TEST(ImagesCompiled, ThePixelsStartOnA32BitBoundary)
{
    for (const CompiledPicture *p = compiledPictures; p != compiledPictures + compiledPictureCount;
         ++p) {
        // Both the start address and the row stride must divide by 4; for example, a 57-pixel row
        // of 8-bit pixels must be stored as 60 bytes.
        EXPECT_EQ(reinterpret_cast<quintptr>(p->bits) % 4, 0u) << p->name;
        EXPECT_EQ(p->bytesPerLine % 4, 0) << p->name;
    }
}

TEST(ImagesCompiled, PaintingOnACopyLeavesTheCompiledPixelsAlone)
{
    QImage copy = imageResource(QStringLiteral("RMAIN"));
    const QImage before = copy.copy();
    // Filling the copy gives it pixels of its own, so a later lookup of RMAIN still returns the
    // untouched image.
    copy.fill(0);
    EXPECT_EQ(imageResource(QStringLiteral("RMAIN")), before);
    EXPECT_NE(imageResource(QStringLiteral("RMAIN")), copy);
}

// A bitmap class whose name has no resource, built with an explicit size of 40x30.
class MissingPicture : public BitmapResource
{
public:
    MissingPicture()
        : BitmapResource("BMANCANTE", QSize(40, 30))
    {
    }
};

TEST(ImagesMissing, AClassWhosePictureIsMissingWarnsAndShowsAStandIn)
{
    WarningCatcher warnings;
    const MissingPicture picture;
    EXPECT_TRUE(picture.isMissing());
    ASSERT_EQ(warnings.messages().size(), 1);
    EXPECT_TRUE(warnings.messages().first().contains("BMANCANTE"));
    // Not a blank: the stand-in has the stated size and visible red marks.
    EXPECT_EQ(picture.size(), QSize(40, 30));
    // The object still gives an image of the stated size, with a red 200,0,0 pixel at the top
    // left.
    EXPECT_EQ(QColor(picture.image().pixel(0, 0)), QColor(200, 0, 0));
    EXPECT_EQ(picture.pixmap().size(), QSize(40, 30));
}

TEST(ImagesMissing, AMissingNameWarnsEveryTimeItIsLoaded)
{
    WarningCatcher warnings;
    EXPECT_FALSE(imageResourceExists("NESSUNA"));
    // An empty name is not found either.
    EXPECT_FALSE(imageResourceExists(""));
    const QImage image = imageResource("Nessuna", QSize(20, 10));
    const QPixmap pixmap = pixmapResource("Nessuna");
    // Two warnings, one for each load, because a missing name is not remembered between calls.
    ASSERT_EQ(warnings.messages().size(), 2);
    EXPECT_TRUE(warnings.messages().at(0).contains("Nessuna"));
    EXPECT_EQ(image.size(), QSize(20, 10));
    // Given no size, the pixmap comes out at 16x16; given one, the image takes it, here 20x10.
    EXPECT_EQ(pixmap.size(), QSize(16, 16));
}

// Strips: cell n is the n-th 49-pixel column from the left, at both resolutions.
template <typename Strip> void expectCellsCutFromTheStrip(int cells)
{
    // The strip is 49 pixels high and 49 pixels wide per cell; cell n is cut at x = (n - 1) * 49,
    // so cell 3 of RMain covers x 98 to 146.
    const Strip strip;
    ASSERT_EQ(strip.cellCount(), cells);
    ASSERT_EQ(strip.size(), QSize(49 * cells, 49));
    const QImage whole = strip.image().convertToFormat(QImage::Format_ARGB32);
    for (int n = 1; n <= cells; ++n) {
        const QPixmap cell = strip.cell(n, 1.0);
        EXPECT_EQ(cell.size(), QSize(49, 49));
        EXPECT_EQ(cell.toImage().convertToFormat(QImage::Format_ARGB32),
            whole.copy((n - 1) * 49, 0, 49, 49))
            << "cell " << n;
        // At ratio 2.0 each cell has 98x98 pixels but lays out as 49x49.
        const QPixmap sharp = strip.cell(n, 2.0);
        EXPECT_EQ(sharp.size(), QSize(98, 98));
        EXPECT_EQ(sharp.deviceIndependentSize().toSize(), QSize(49, 49));
        EXPECT_FALSE(strip.cellIcon(n).isNull());
    }
}

TEST(ImagesStrips, MainStripHasEightCells)
{
    expectCellsCutFromTheStrip<RMain>(8);
}

TEST(ImagesStrips, BalanceStripHasTenCells)
{
    expectCellsCutFromTheStrip<RPrincipale>(10);
}

TEST(ImagesStrips, ACellOutsideTheStripIsReported)
{
    const RMain strip;
    // 0 and -1 lie before the first cell and 9 lies past RMain's eighth; each still gives a 49x49
    // pixmap and exactly one warning naming the strip.
    for (int n : { 0, 9, -1 }) {
        // A new catcher for each value, so each count covers one call only.
        WarningCatcher warnings;
        const QPixmap cell = strip.cell(n);
        EXPECT_EQ(cell.size(), QSize(49, 49));
        ASSERT_EQ(warnings.messages().size(), 1) << n;
        EXPECT_TRUE(warnings.messages().first().contains("RMAIN"));
    }
}

enum class Frame { Green, Red, Blue, Olive, Black, Orange, Teal };

// Reads the pixel at x 1, y 24, on a cell's left edge halfway down its 49 rows. A dark pixel
// (value under 60) gives Black; otherwise hue ranges pick the colour, for example hue 50 gives
// Olive and hue 350 gives Red.
Frame frameOf(const QPixmap &cell)
{
    const QColor c(cell.toImage().pixel(1, 24));
    if (c.value() < 60)
        return Frame::Black;
    const int hue = c.hsvHue();
    if (hue < 15 || hue > 340)
        return Frame::Red;
    if (hue < 40)
        return Frame::Orange;
    if (hue < 70)
        return Frame::Olive;
    if (hue < 160)
        return Frame::Green;
    if (hue < 200)
        return Frame::Teal;
    return Frame::Blue;
}

// The balance window's toolbar follows its menu order, so its buttons show cells
// 1, 2, 3, 4, 5, 9, 6, 10, 7, 8; each cell's frame colour tells its picture: the sixth
// button (Stampa) shows the printer in its olive frame, not the spreadsheet's green.
TEST(ImagesStrips, BalanceToolbarOrderShowsTheRightFrames)
{
    const RPrincipale strip;
    // From the sixth button on, the toolbar order leaves the strip order: button 6 shows cell 9
    // and button 7 shows cell 6.
    const int toolbarCells[] = { 1, 2, 3, 4, 5, 9, 6, 10, 7, 8 };
    const Frame expected[] = { Frame::Green, Frame::Red, Frame::Red, Frame::Blue, Frame::Blue,
        Frame::Olive, Frame::Green, Frame::Teal, Frame::Black, Frame::Orange };
    for (int button = 0; button < 10; ++button)
        EXPECT_EQ(frameOf(strip.cell(toolbarCells[button], 1.0)), expected[button])
            << "button " << button + 1 << " (cell " << toolbarCells[button] << ")";
}

} // namespace
