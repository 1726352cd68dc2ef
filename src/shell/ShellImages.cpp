#include "shell/ShellImages.h"

#include "controls/Bitmaps.h"
#include "controls/Icons.h"
#include "controls/ImageResource.h"

QIcon ShellImages::mainIcon()
{
    return IVesk1().icon();
}

QList<QIcon> ShellImages::toolBarTiles()
{
    // One strip for all the tiles: the picture is found and asked for its twin once.
    const RMain strip;
    QList<QIcon> tiles;
    tiles.reserve(strip.cellCount());
    for (int n = 1; n <= strip.cellCount(); ++n)
        tiles << strip.cellIcon(n);
    return tiles;
}

QPixmap ShellImages::picture(const QString &name)
{
    return pixmapResource(name);
}

QIcon ShellImages::enterIcon()
{
    return IEsegui().icon();
}

QIcon ShellImages::exitIcon()
{
    return IUscita().icon();
}

QIcon ShellImages::helpIcon()
{
    return BHelp64().icon();
}
