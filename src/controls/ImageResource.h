#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

// The pictures compiled into the program, found by name without regard to letter case
// ("IrrigaBis" finds "IRRIGABIS").  Each has a picture at the size the windows were laid out
// for and a twice-as-large one for high-DPI screens.  A missing picture is reported with a
// warning naming it and replaced by a visible stand-in (a red cross on grey), never a blank.

// Upper-case names of every picture the program holds.
QStringList imageResourceNames();
bool imageResourceExists(const QString &name);

// The picture at its base size.  When it is missing, the stand-in has fallbackSize (16 x 16
// when none is given).
QImage imageResource(const QString &name, QSize fallbackSize = {});
// For a label or button: the high-DPI picture on a screen that wants it (devicePixelRatio 0
// asks the running application), the base picture otherwise.
QPixmap pixmapResource(const QString &name, QSize fallbackSize = {}, qreal devicePixelRatio = 0);
// Both resolutions, for a window icon or a button icon.
QIcon iconResource(const QString &name, QSize fallbackSize = {});

// A picture the windows create by class (IUscita, BPioggia, RMain).  Each object holds the
// whole picture; the pixels are decoded once per run and shared until someone writes to them.
class ImageResource
{
public:
    enum class Kind { Icon, Bitmap };

    virtual ~ImageResource() = default;

    // The resource name in capitals ("BHELP64").
    const QString &name() const { return m_name; }
    Kind kind() const { return m_kind; }
    bool isMissing() const { return m_missing; }
    QSize size() const { return m_image.size(); }

    // The picture at its base size and colour count.
    const QImage &image() const { return m_image; }
    QPixmap pixmap(qreal devicePixelRatio = 0) const;
    QIcon icon() const;

protected:
    ImageResource(const char *name, Kind kind, QSize statedSize);

private:
    QString m_name;
    Kind m_kind;
    QSize m_statedSize;
    // Where the base picture was found (empty when missing), so that cutting or
    // converting it never looks the name up again.
    QString m_path;
    QImage m_image;
    bool m_missing = false;

protected:
    const QString &path() const { return m_path; }
};

// Parent of the icon classes (a window's small icon, a push button's image).
class IconResource : public ImageResource
{
protected:
    IconResource(const char *name, QSize statedSize)
        : ImageResource(name, Kind::Icon, statedSize)
    {
    }
};

// Parent of the bitmap classes (fixed pictures, button images, toolbar strips).
class BitmapResource : public ImageResource
{
protected:
    BitmapResource(const char *name, QSize statedSize)
        : ImageResource(name, Kind::Bitmap, statedSize)
    {
    }
};

// A toolbar's image strip: a row of square cells of 49 x 49 pixels, cell 1 at the left edge.
class ImageStrip : public BitmapResource
{
public:
    static constexpr int cellSize = 49;

    int cellCount() const { return m_cellCount; }
    // Cell n (1 to cellCount()); any other n is reported and gives the missing-picture stand-in.
    QPixmap cell(int n, qreal devicePixelRatio = 0) const;
    QIcon cellIcon(int n) const;

protected:
    ImageStrip(const char *name, int cellCount);

private:
    int m_cellCount;
    // Whether the strip has a high-DPI twin: asked once, not for every cell.
    bool m_hasTwin;
};
