#include "controls/ImageResource.h"

#include "controls/TwinIconEngine.h"

#include "CompiledPictures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <QtDebug>

#include <algorithm>

// The resource library is static: without this call the linker would drop its pictures.
static void initImageResources()
{
    Q_INIT_RESOURCE(images);
}

namespace {

const QString folder = QStringLiteral(":/images/");
const QString highDpiSuffix = QStringLiteral("@2x");

// Lower-case name -> resource path of the base picture, built once from the compiled folder.
const QHash<QString, QString> &catalogue()
{
    static const QHash<QString, QString> byName = [] {
        initImageResources();
        QHash<QString, QString> names;
        const QStringList files = QDir(folder).entryList({ QStringLiteral("*.png") }, QDir::Files);
        for (const QString &file : files) {
            const QString base = file.chopped(4);
            if (!base.endsWith(highDpiSuffix))
                names.insert(base.toLower(), folder + file);
        }
        return names;
    }();
    return byName;
}

QString basePath(const QString &name)
{
    // The compiled pictures are named in lower case, so a name usually finds its file at once;
    // the catalogue, which lists the whole folder, answers only for the rest.
    initImageResources();
    const QString lower = name.trimmed().toLower();
    if (lower.isEmpty() || lower.endsWith(highDpiSuffix))
        return catalogue().value(lower);
    const QString direct = folder + lower + QStringLiteral(".png");
    return QFile::exists(direct) ? direct : catalogue().value(lower);
}

QString highDpiPath(const QString &basePath)
{
    return basePath.chopped(4) + highDpiSuffix + QStringLiteral(".png");
}

// The compiled pixels of the picture at path, or null when it has none (full colour, a
// high-DPI twin). They are used in place and copied only if someone paints on them.
QImage compiledPicture(const QString &path)
{
    if (!path.startsWith(folder) || !path.endsWith(QLatin1String(".png")))
        return QImage();
    const QByteArray name = QStringView(path).sliced(folder.size()).chopped(4).toLatin1();
    const CompiledPicture *end = compiledPictures + compiledPictureCount;
    const CompiledPicture *found = std::lower_bound(compiledPictures, end, name,
        [](const CompiledPicture &p, const QByteArray &n) { return n.compare(p.name) > 0; });
    if (found == end || name != found->name)
        return QImage();
    QImage image(found->bits, found->width, found->height, found->bytesPerLine,
        QImage::Format(found->format));
    image.setColorTable(QList<QRgb>(found->colours, found->colours + found->colourCount));
    return image;
}

// Every picture is a PNG: naming the format spares the reader its search through the
// image-format plugins, which would load every one of them on the first picture. A picture
// compiled in as pixels is not decoded at all.
QImage decodePng(const QString &path)
{
    if (QImage compiled = compiledPicture(path); !compiled.isNull())
        return compiled;
    QImageReader reader(path, QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// A picture is decoded once per run: the toolbars cut many cells from one strip and several
// windows show the same icons. QImage shares its pixels until written, so a caller that
// paints on its copy never changes what the next caller gets.
QImage loadFile(const QString &path)
{
    // An empty path would make Qt warn about a nameless file on top of our own report.
    if (path.isEmpty())
        return QImage();
    static QMutex mutex;
    static QHash<QString, QImage> decoded;
    const QMutexLocker lock(&mutex);
    auto found = decoded.constFind(path);
    if (found == decoded.constEnd())
        found = decoded.insert(path, decodePng(path));
    return found.value();
}

qreal wantedRatio(qreal devicePixelRatio)
{
    if (devicePixelRatio > 0)
        return devicePixelRatio;
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

void reportMissing(const QString &name)
{
    qWarning().noquote()
        << QStringLiteral("Picture \"%1\" is missing from the program's resources").arg(name);
}

// What a missing picture shows instead: grey with a red cross, so the gap is seen, not hidden.
QImage standIn(QSize size)
{
    if (!size.isValid() || size.isEmpty())
        size = QSize(16, 16);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(200, 200, 200));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(200, 0, 0), qMax(1, size.width() / 12)));
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    painter.drawLine(0, 0, size.width() - 1, size.height() - 1);
    painter.drawLine(size.width() - 1, 0, 0, size.height() - 1);
    return image;
}

// The twice-as-large twin of a picture, or a null image when it has none of the right size.
QImage highDpiTwin(const QString &path, const QImage &base)
{
    const QImage large = loadFile(path.isEmpty() ? path : highDpiPath(path));
    return !large.isNull() && large.size() == base.size() * 2 ? large : QImage();
}

// The high-DPI picture when the screen wants one and it exists, else the base picture; the
// pixmap keeps the base size in device-independent pixels either way.
QPixmap pixmapFor(const QString &path, const QImage &base, qreal devicePixelRatio)
{
    if (wantedRatio(devicePixelRatio) > 1.0) {
        const QImage large = highDpiTwin(path, base);
        if (!large.isNull()) {
            QPixmap pixmap = QPixmap::fromImage(large);
            pixmap.setDevicePixelRatio(2.0);
            return pixmap;
        }
    }
    return QPixmap::fromImage(base);
}

// Whether a picture has a high-DPI twin, without decoding it.
bool hasTwin(const QString &path)
{
    return !path.isEmpty() && QFile::exists(highDpiPath(path));
}

// The base picture now, the twin when a screen first asks for it.
QIcon iconFor(const QString &path, const QImage &base)
{
    TwinIconEngine::Loader sharp;
    if (hasTwin(path))
        sharp = [path] { return QPixmap::fromImage(loadFile(highDpiPath(path))); };
    return QIcon(new TwinIconEngine(QPixmap::fromImage(base), std::move(sharp)));
}

} // namespace

QStringList imageResourceNames()
{
    QStringList names;
    for (auto it = catalogue().cbegin(); it != catalogue().cend(); ++it)
        names << it.key().toUpper();
    names.sort();
    return names;
}

bool imageResourceExists(const QString &name)
{
    return !basePath(name).isEmpty();
}

QImage imageResource(const QString &name, QSize fallbackSize)
{
    const QImage image = loadFile(basePath(name));
    if (image.isNull()) {
        reportMissing(name);
        return standIn(fallbackSize);
    }
    return image;
}

QPixmap pixmapResource(const QString &name, QSize fallbackSize, qreal devicePixelRatio)
{
    const QImage base = imageResource(name, fallbackSize);
    return pixmapFor(basePath(name), base, devicePixelRatio);
}

QIcon iconResource(const QString &name, QSize fallbackSize)
{
    return iconFor(basePath(name), imageResource(name, fallbackSize));
}

ImageResource::ImageResource(const char *name, Kind kind, QSize statedSize)
    : m_name(QString::fromLatin1(name).toUpper())
    , m_kind(kind)
    , m_statedSize(statedSize)
    , m_path(basePath(m_name))
{
    m_image = loadFile(m_path);
    if (m_image.isNull()) {
        m_missing = true;
        reportMissing(m_name);
        m_image = standIn(statedSize);
    }
}

QPixmap ImageResource::pixmap(qreal devicePixelRatio) const
{
    if (m_missing)
        return QPixmap::fromImage(m_image);
    return pixmapFor(m_path, m_image, devicePixelRatio);
}

QIcon ImageResource::icon() const
{
    if (m_missing)
        return QIcon(QPixmap::fromImage(m_image));
    return iconFor(m_path, m_image);
}

ImageStrip::ImageStrip(const char *name, int cellCount)
    : BitmapResource(name, QSize(cellSize * cellCount, cellSize))
    , m_cellCount(cellCount)
    , m_hasTwin(!isMissing() && hasTwin(path()))
{
}

QPixmap ImageStrip::cell(int n, qreal devicePixelRatio) const
{
    if (n < 1 || n > m_cellCount) {
        qWarning().noquote() << QStringLiteral("Picture \"%1\" has no cell %2 (cells 1 to %3)")
                                    .arg(name())
                                    .arg(n)
                                    .arg(m_cellCount);
        return QPixmap::fromImage(standIn(QSize(cellSize, cellSize)));
    }
    // Cut from the decoded picture, so only the cell is converted for the screen.
    const QImage large = !isMissing() && wantedRatio(devicePixelRatio) > 1.0
        ? highDpiTwin(path(), image())
        : QImage();
    const qreal ratio = large.isNull() ? 1.0 : 2.0;
    const int side = qRound(cellSize * ratio);
    QPixmap tile = QPixmap::fromImage(
        (large.isNull() ? image() : large).copy((n - 1) * side, 0, side, side));
    tile.setDevicePixelRatio(ratio);
    return tile;
}

QIcon ImageStrip::cellIcon(int n) const
{
    if (n < 1 || n > m_cellCount || isMissing())
        return QIcon(cell(n, 1.0));
    TwinIconEngine::Loader sharp;
    if (m_hasTwin) {
        // By value: the strip object is often a temporary, gone before the icon is painted.
        sharp = [path = path(), base = image(), n] {
            const QImage large = highDpiTwin(path, base);
            const int side = 2 * cellSize;
            return large.isNull() ? QPixmap()
                                  : QPixmap::fromImage(large.copy((n - 1) * side, 0, side, side));
        };
    }
    return QIcon(new TwinIconEngine(cell(n, 1.0), std::move(sharp)));
}
